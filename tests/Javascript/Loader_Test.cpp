// The loader starts the object runtime when the data file's header switches script objects on,
// after every variable name is known, and names the game's resources once the chunks are read.
#include "tests/Javascript/ScriptWorld.h"
#include "tests/Interpreter/Interpreter_Assembler.h"
#include "tests/Object/Object_World.h"

#include "engine/Object/Object_Collector.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Variable/Variable_Access.h"

namespace {

class LoaderTest : public ObjectWorld {
protected:
    void TearDown() override
    {
        if (Code_Variable_ScriptObjectsOn) {
            GC_DisposeAll();
            GC_FlushDisposals();
        }
        Code_Variable_ScriptObjectsOn = false;
        GC_Init();
        JSTest_ForgetRuntime();
        ObjectWorld::TearDown();
    }

    // Objects A..P and three scripts, one of them named like object "B".
    void LoadGame(uint32_t infoFlags)
    {
        DFGeneral general;
        general.infoFlags = infoFlags;
        CDataFileWriter writer;
        writer.WriteGeneral(general);
        writer.WriteObjects(world::Objects());
        writer.WriteScripts({{false, "scr_first", -1}, {false, "B", -1}, {false, "scr_last", -1}});
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
    }
    static DynValue Get(CScriptObject* o, const char* name)
    {
        DynValue v;
        JS_GetProperty(o, &v, name);
        return v;
    }
};

TEST_F(LoaderTest, TheHeaderFlagStartsTheRuntimeAndNamesTheResources)
{
    LoadGame(0x10 | kInfoFlag_Collector);
    ASSERT_TRUE(Code_Variable_ScriptObjectsOn);
    ASSERT_NE(JS_ObjectPrototype, nullptr);
    CScriptObject* global = Variable_GlobalObject;
    ASSERT_NE(global, nullptr);
    // The runtime's properties are found by the ids the names have after loading.
    DynValue object = Get(global, "Object");
    ASSERT_EQ(object.Kind(), KIND_OBJECT);
    EXPECT_EQ(object.obj->FindSlot(JS_SLOT_PROTOTYPE)->obj, JS_ObjectPrototype);
    EXPECT_EQ(Get(global, "qx").obj, JS_QxObject);
    EXPECT_EQ(global->scope, JS_QxObject);
    // The compiled code's variables kept their ids.
    EXPECT_EQ(world::g_Hp.id, world::kHp);
    EXPECT_EQ(Variable_Find("hp", 0), world::kHp);

    DynValue resource = Get(global, "resource");
    ASSERT_EQ(resource.Kind(), KIND_OBJECT);
    EXPECT_EQ(resource.flags, uint32_t(PROP_ENUMERABLE));
    const struct {
        const char* name;
        double index;
    } names[] = {{"A", world::A}, {"P", world::P}, {"scr_first", 0}, {"scr_last", 2}, {"B", 1}};
    for (const auto& n : names) {
        DynValue v = Get(resource.obj, n.name);
        ASSERT_EQ(v.Kind(), KIND_REAL) << n.name;
        EXPECT_EQ(v.real, n.index) << n.name << ": a later kind overwrites an earlier one";
    }

    // At the game's end every object goes, and nothing links to the runtime's any more.
    GC_DisposeAll();
    EXPECT_EQ(JS_ObjectPrototype, nullptr);
    EXPECT_EQ(JS_ArrayPrototype, nullptr);
    EXPECT_EQ(JS_QxObject, nullptr);
}

double g_Score = 0;
int32_t GetScore(CGameInstance*, int32_t, DynValue* out)
{
    *out = DynValue_Real(g_Score);
    return 1;
}
int32_t SetScore(CGameInstance*, int32_t, DynValue* value)
{
    g_Score = value->real;
    return 1;
}

TEST_F(LoaderTest, TheScopeChainRunsFromTheGlobalObjectToQx)
{
    Variable_BuiltIn_Add("score", GetScore, SetScore);
    LoadGame(0x10 | kInfoFlag_Collector);
    ASSERT_EQ(Variable_ScopeChain, Variable_GlobalObject);
    auto id = [](const char* name) { return VARIABLE_USER_BASE + Variable_GetOrAddForObject(Variable_GlobalObject, name); };
    DynValue v = DynValue_Undefined();

    // "score" is an accessor of qx, past the global object.
    g_Score = 12;
    EXPECT_EQ(Variable_GetFromScopeChain(id("score"), ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 12);
    Variable_SetInScopeChain(id("score"), ARRAY_NO_INDEX, DynValue_Real(7));
    EXPECT_EQ(g_Score, 7);
    // A new name goes to the head, configurable; deleting it takes it away again.
    Variable_SetInScopeChain(id("fresh"), ARRAY_NO_INDEX, DynValue_Real(3));
    EXPECT_EQ(Variable_GlobalObject->FindProperty("fresh")->flags, 7u);
    EXPECT_EQ(Variable_GetFromScopeChain(id("fresh"), ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.real, 3);
    EXPECT_EQ(Variable_DeleteFromScopeChain(id("fresh"), ARRAY_NO_INDEX), 1);
    EXPECT_EQ(Variable_GetFromScopeChain(id("fresh"), ARRAY_NO_INDEX, v), 0);
    EXPECT_EQ(v.Kind(), KIND_UNSET);
    // The constructors are not configurable: they stay.
    EXPECT_EQ(Variable_DeleteFromScopeChain(id("Object"), ARRAY_NO_INDEX), 0);
    EXPECT_EQ(Variable_GetFromScopeChain(id("Object"), ARRAY_NO_INDEX, v), 1);
    EXPECT_EQ(v.Kind(), KIND_OBJECT);
}

TEST_F(LoaderTest, TheInterpreterReadsAndWritesTheScopeChain)
{
    using namespace vmasm;
    Variable_BuiltIn_Add("score", GetScore, SetScore);
    LoadGame(0x10 | kInfoFlag_Collector);
    auto id = [](const char* name) { return VARIABLE_USER_BASE + Variable_GetOrAddForObject(Variable_GlobalObject, name); };
    // fresh = 5; return score + fresh
    Asm a;
    a.Real(5).Conv(R, V).PopVar(-11, id("fresh")).PushVar(-11, id("score")).PushVar(-11, id("fresh"));
    a.Binary(VM_OP_ADD, V, V);
    CCode code;
    code.name = "gml_ScopeChain";
    VMCodeLimits limits = VM_CurrentLimits();
    limits.localVariables = 4;
    ASSERT_TRUE(VM_SetBytecode(&code, reinterpret_cast<const uint8_t*>(a.words.data()), int32_t(a.words.size() * 4), 4,
                               limits));
    g_Score = 12;
    DynValue result = DynValue_Undefined();
    VM_ExecCode(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
    ASSERT_EQ(result.Kind(), KIND_REAL);
    EXPECT_EQ(result.real, 17);
    EXPECT_EQ(Variable_GlobalObject->FindProperty("fresh")->real, 5);
}

TEST_F(LoaderTest, InstancesCarryTheirEngineVariablesAsAccessors)
{
    Variable_BuiltIn_Add("score", GetScore, SetScore);
    Variable_BuiltIn_Add("image_speed", GetScore, SetScore);
    LoadGame(0x10 | kInfoFlag_Collector);
    CGameInstance* a = Make(world::A);
    EXPECT_EQ(a->objectClass, OBJECT_CLASS_INSTANCE);
    DynValue* speed = a->FindProperty("image_speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(JS_IsAccessorProperty(*speed));
    EXPECT_EQ(speed->flags, uint32_t(PROP_ENUMERABLE));
    g_Score = 4;
    DynValue v = DynValue_Undefined();
    JS_CallGetter(a, &v, speed);
    EXPECT_EQ(v.real, 4);
    // A game-wide one is "qx"'s, not the instance's.
    DynValue* score = a->FindProperty("score");
    EXPECT_TRUE(!score || score->Kind() == KIND_UNSET);
}

TEST_F(LoaderTest, WithoutTheFlagNothingStarts)
{
    LoadGame(0x10);
    EXPECT_FALSE(Code_Variable_ScriptObjectsOn);
    EXPECT_EQ(JS_ObjectPrototype, nullptr);
    EXPECT_EQ(Get(Variable_GlobalObject, "resource").Kind(), KIND_UNSET);
}

} // namespace
