// Variable access by id: on one object, and read and written through targets, with the texts of the
// checked forms.
#include "tests/Object/Object_World.h"

using namespace world;

namespace {

constexpr int32_t kList = VARIABLE_USER_BASE + 2;

int32_t GetX(CGameInstance* self, int32_t, DynValue* destination)
{
    *destination = DynValue_Real(self->x);
    return 1;
}

int32_t SetX(CGameInstance* self, int32_t, DynValue* value)
{
    self->x = float(value->real);
    return 1;
}

int32_t GetSeven(CGameInstance*, int32_t, DynValue* destination)
{
    *destination = DynValue_Real(7);
    return 1;
}

class AccessTest : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Variable_BuiltIn_Add("bx", GetX, SetX);
        Variable_BuiltIn_Add("fixed", GetSeven, nullptr);
        Load();
    }

    static int32_t Id(const char* name) { return Variable_BuiltIn_Find(name); }
    static DynValue Real(double x) { return DynValue_Real(x); }
    static double HpOf(CGameInstance* instance)
    {
        DynValue* slot = instance->GetSlot(0);
        return slot->Kind() == KIND_REAL ? slot->real : -1;
    }
};

TEST_F(AccessTest, OneObjectById)
{
    CGameInstance* a = Make(A);
    DynValue v = Real(5);
    // Never written: nothing read, the destination unset, and no slot made.
    EXPECT_EQ(Variable_GetValue(a, kHp, ARRAY_NO_INDEX, v), 0);
    EXPECT_EQ(v.Kind(), KIND_UNSET);
    EXPECT_EQ(a->slotMap->Count(), 0);
    EXPECT_EQ(Variable_SetValue(a, kHp, ARRAY_NO_INDEX, Real(3)), 1);
    EXPECT_EQ(Variable_GetValue(a, kHp, ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 3.0);

    EXPECT_EQ(Variable_SetValue(a, kList, 2, Real(8)), 1);
    EXPECT_EQ(Variable_GetValue(a, kList, 2, v), 1);
    EXPECT_EQ(v.real, 8.0);
    g_VarAccessFailure.indexOutOfRange = false;
    EXPECT_EQ(Variable_GetValue(a, kList, 5, v), 0);
    EXPECT_TRUE(g_VarAccessFailure.indexOutOfRange);

    // Built-ins through their getters and setters; a read-only one refuses the write.
    EXPECT_EQ(Variable_SetValue(a, Id("bx"), ARRAY_NO_INDEX, Real(40)), 1);
    EXPECT_EQ(a->x, 40.0f);
    EXPECT_EQ(Variable_GetValue(a, Id("bx"), ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 40.0);
    EXPECT_EQ(Variable_SetValue(a, Id("fixed"), ARRAY_NO_INDEX, Real(1)), 0);
    // An id the table does not hold (yet below 10000) reads and writes nothing.
    for (int32_t id : {Variable_BuiltInCount, 9999, -1}) {
        v = Real(5);
        EXPECT_EQ(Variable_GetValue(a, id, ARRAY_NO_INDEX, v), 0) << id;
        EXPECT_EQ(v.Kind(), KIND_UNSET) << id;
        EXPECT_EQ(Variable_SetValue(a, id, ARRAY_NO_INDEX, Real(1)), 0) << id;
    }

    // An object without slots reads nothing and takes writes without storing them.
    CScriptObject* empty = CScriptObject::Create(0, KIND_UNSET, false);
    EXPECT_EQ(Variable_GetValue(empty, kHp, ARRAY_NO_INDEX, v), 0);
    EXPECT_EQ(Variable_SetValue(empty, kHp, ARRAY_NO_INDEX, Real(1)), 1);
    EXPECT_EQ(empty->slotMap, nullptr);
    CScriptObject::Dispose(empty, false);
}

TEST_F(AccessTest, ReadsThroughTargets)
{
    CGameInstance* a = Make(A);
    CGameInstance* c = Make(C);
    CGameInstance* sleeping = Make(G);
    CGameInstance* gone = Make(G);
    for (auto [instance, hp] : {std::pair{a, 1.0}, {c, 2.0}, {sleeping, 3.0}, {gone, 4.0}})
        Variable_SetValue(instance, kHp, ARRAY_NO_INDEX, Real(hp));
    sleeping->SetDeactivated(true);
    gone->flags |= INSTANCE_DESTROYED;

    struct Case {
        int32_t target;
        double hp;   // -1: no instance selected
    } cases[] = {
        {TARGET_ALL, 1}, {A, 1}, {B, 2}, {C, 2}, {c->id, 2},
        {sleeping->id, 3},   // found by its id although deactivated
        {G, -1},             // skipped through its object
        {gone->id, -1},      // destroyed
        {D, -1},             {99, -1}, {-1, -1}, {-4, -1}, {123456, -1},
    };
    for (const Case& k : cases) {
        DynValue v = Real(77);
        int32_t got = Variable_GetOfTarget(k.target, kHp, ARRAY_NO_INDEX, v);
        if (k.hp < 0) {
            EXPECT_EQ(got, 0) << k.target;
            EXPECT_TRUE(g_VarAccessFailure.noInstance) << k.target;
            EXPECT_EQ(v.real, 77.0) << k.target;  // untouched
        } else {
            EXPECT_EQ(got, 1) << k.target;
            EXPECT_FALSE(g_VarAccessFailure.noInstance) << k.target;
            EXPECT_EQ(v.real, k.hp) << k.target;
        }
        v = Real(77);
        EXPECT_EQ(Variable_GetSlotOfTarget(k.target, 0, ARRAY_NO_INDEX, v), k.hp >= 0) << k.target;
        EXPECT_EQ(v.real, k.hp >= 0 ? k.hp : 77.0) << k.target;
    }

    // An instance whose object change is pending is found through the pending list: by descent for
    // reads by id, by its exact object for slot reads.
    CGameInstance* changing = Make(A);
    Variable_SetValue(changing, kHp, ARRAY_NO_INDEX, Real(9));
    changing->SetObjectIndex(E);
    DynValue v = Real(0);
    EXPECT_EQ(Variable_GetOfTarget(D, kHp, ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 9.0);
    EXPECT_FALSE(Variable_GetSlotOfTarget(D, 0, ARRAY_NO_INDEX, v));
    EXPECT_TRUE(Variable_GetSlotOfTarget(E, 0, ARRAY_NO_INDEX, v));

    // A room without usable instances selects nothing for all.
    room = CGameRoom{};
    EXPECT_EQ(Variable_GetOfTarget(TARGET_ALL, kHp, ARRAY_NO_INDEX, v), 0);
    EXPECT_TRUE(g_VarAccessFailure.noInstance);
}

TEST_F(AccessTest, WritesThroughTargets)
{
    CGameInstance* a = Make(A);
    CGameInstance* c = Make(C);
    CGameInstance* sleeping = Make(C);
    sleeping->SetDeactivated(true);
    // Re-activated in this pass and not yet back in any list.
    auto* waking = new CGameInstance(++Run_LastInstanceId, A, false, 0, 0);
    InstanceIdTable->Insert(waking->id, waking);
    PendingActivationList.AppendUnique(waking);

    EXPECT_EQ(Variable_SetOfTargetChecked(A, kHp, ARRAY_NO_INDEX, Real(5)), 1);
    EXPECT_EQ(HpOf(a), 5.0);
    EXPECT_EQ(HpOf(c), 5.0);
    EXPECT_EQ(HpOf(waking), 5.0);
    EXPECT_EQ(HpOf(sleeping), -1.0);

    // Slot writes leave the activation list alone.
    EXPECT_EQ(Variable_SetSlotOfTarget(A, 0, ARRAY_NO_INDEX, Real(6)), 1);
    EXPECT_EQ(HpOf(a), 6.0);
    EXPECT_EQ(HpOf(waking), 5.0);
    EXPECT_EQ(Variable_SetSlotOfTarget(sleeping->id, 0, ARRAY_NO_INDEX, Real(8)), 1);
    EXPECT_EQ(HpOf(sleeping), 8.0);

    // A read-only built-in refuses on every instance.
    EXPECT_EQ(Variable_SetOfTargetChecked(A, Id("fixed"), ARRAY_NO_INDEX, Real(1)), 0);
    EXPECT_EQ(Variable_SetOfTargetChecked(TARGET_ALL, Id("bx"), ARRAY_NO_INDEX, Real(3)), 1);
    EXPECT_EQ(a->x, 3.0f);
    EXPECT_EQ(c->x, 3.0f);
    EXPECT_EQ(sleeping->x, 0.0f);
}

TEST_F(AccessTest, WritesThatSelectNothing)
{
    Make(A);
    Test_SetThrowOnFatal(false);
    struct Case {
        int32_t target;
        const char* error;   // of the checked forms; null: none, and result 0
    } cases[] = {
        {D, "Unable to find any instance for object index '3' name 'D'"},
        {50, "Unable to find any instance for object index '50' name '(null)'"},
        {123456, "Unable to find any instance for object index '123456'"},
        {-7, nullptr},
        {-1, nullptr},
    };
    for (const Case& k : cases) {
        for (int form = 0; form < 4; ++form) {
            Test_ClearErrors();
            Error_ClearAbort();
            int32_t result = 0;
            switch (form) {
            case 0: result = Variable_SetOfTargetChecked(k.target, kHp, ARRAY_NO_INDEX, Real(1)); break;
            case 1: result = Variable_SetSlotOfTargetChecked(k.target, 0, ARRAY_NO_INDEX, Real(1)); break;
            case 2: result = Variable_SetOfTarget(k.target, kHp, ARRAY_NO_INDEX, Real(1)); break;
            case 3: result = Variable_SetSlotOfTarget(k.target, 0, ARRAY_NO_INDEX, Real(1)); break;
            }
            bool checked = form < 2;
            if (checked && k.error) {
                EXPECT_EQ(Test_Errors(), std::vector<std::string>{k.error}) << k.target << " form " << form;
            } else {
                EXPECT_TRUE(Test_Errors().empty()) << k.target << " form " << form;
            }
            // The silent slot write answers 1 for a target it could have served.
            int32_t expected = (form == 3 && k.target >= 0) ? 1 : 0;
            EXPECT_EQ(result, expected) << k.target << " form " << form;
        }
    }
    // All instances, in a room that has none.
    room = CGameRoom{};
    Test_ClearErrors();
    EXPECT_EQ(Variable_SetOfTargetChecked(TARGET_ALL, kHp, ARRAY_NO_INDEX, Real(1)), 0);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{"Unable to find any instance for object index '-3'"});
}

TEST_F(AccessTest, FailedReadsStopTheGameWithTheirReason)
{
    CGameInstance* a = Make(A);
    Variable_SetValue(a, kList, 2, Real(1));
    Variable_SetValue(a, kHp, ARRAY_NO_INDEX, Real(4));
    const std::string id = std::to_string(a->id);
    struct Case {
        int32_t target, variable, index;
        std::string error;
    } cases[] = {
        {D, kHp, ARRAY_NO_INDEX, "Unable to find any instance for object index '3' name 'D'"},
        {50, kHp, ARRAY_NO_INDEX, "Unable to find any instance for object index '50' name '<undefined>'"},
        {a->id, kList, 5, "Variable Index [0,5] out of range [1,3] - " + id + ".100002(100002,5)"},
        {a->id, kTitle, ARRAY_NO_INDEX, "Variable Get " + id + " (100001, -2147483648)"},
        {A, kHp, ARRAY_NO_INDEX, ""},
    };
    for (const Case& k : cases) {
        DynValue result = DynValue_Undefined();
        EXPECT_EQ(Test_FatalText([&] { Variable_GetOfTargetOrError(k.target, k.variable, k.index, &result); }), k.error);
        Error_ClearAbort();
        if (k.error.empty()) {
            EXPECT_EQ(result.real, 4.0);
        }
        result.Destroy();
    }
}

TEST_F(AccessTest, TargetObjectNames)
{
    CGameInstance* c = Make(C);
    CGameInstance* gone = Make(G);
    gone->flags |= INSTANCE_DESTROYED;
    EXPECT_STREQ(Variable_GetTargetObjectName(TARGET_ALL), "C");
    EXPECT_STREQ(Variable_GetTargetObjectName(F), "F");
    EXPECT_STREQ(Variable_GetTargetObjectName(77), "<undefined>");
    EXPECT_STREQ(Variable_GetTargetObjectName(c->id), "C");
    EXPECT_STREQ(Variable_GetTargetObjectName(gone->id), "<unknown_object>");
    EXPECT_STREQ(Variable_GetTargetObjectName(-2), "<unknown_object>");
    room = CGameRoom{};
    g_VarAccessFailure.noInstance = false;
    EXPECT_STREQ(Variable_GetTargetObjectName(TARGET_ALL), "<unknown_object>");
    EXPECT_TRUE(g_VarAccessFailure.noInstance);
}

} // namespace
