// Script objects: creation and reuse from the free list, slots, properties, disposal, the object
// table, the write barrier and object values.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Variable/Variable_Names.h"

#include <string>

namespace {

class ScriptObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(4, 4);
        Code_Variable_SetName("speed", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("label", VARIABLE_SCOPE_INSTANCE, 1);
    }
    void TearDown() override
    {
        Code_Variable_ScriptObjectsOn = false;
        ScriptObject_FreeAll();
        Code_Variable_Reset();
    }
};

std::string Text(const DynValue* value)
{
    return value && value->Kind() == KIND_STRING && value->str && value->str->text ? value->str->text : "";
}

TEST_F(ScriptObjectTest, CreateWritesTheInitialKindUnlessUndefined)
{
    CScriptObject* real = CScriptObject::Create(3, KIND_REAL, true);
    ASSERT_NE(real->slots, nullptr);
    EXPECT_EQ(real->slotCount, 3);
    EXPECT_EQ(real->slotCapacity, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(real->slots[i].kind, uint32_t(KIND_REAL));
    EXPECT_TRUE(real->IsExtensible());
    EXPECT_EQ(real->objectClass, OBJECT_CLASS_PLAIN);

    // Undefined leaves the kind words as the zeroed array has them.
    CScriptObject* undefined = CScriptObject::Create(2, KIND_UNDEFINED, true);
    EXPECT_EQ(undefined->slots[0].kind, 0u);
    EXPECT_EQ(undefined->slots[1].kind, 0u);

    // Without the flag there is no array: slots come from the map, with the initial kind.
    CScriptObject* mapped = CScriptObject::Create(5, KIND_UNSET, false);
    EXPECT_EQ(mapped->slots, nullptr);
    EXPECT_EQ(mapped->FindSlot(2), nullptr);
    DynValue* slot = mapped->GetSlot(2);
    EXPECT_EQ(slot->kind, uint32_t(KIND_UNSET));
    EXPECT_EQ(mapped->GetSlot(2), slot);
    EXPECT_EQ(mapped->FindSlot(2), slot);
    EXPECT_EQ(mapped->slotMap->Count(), 1);

    for (CScriptObject* o : {real, undefined, mapped})
        CScriptObject::Dispose(o, false);
}

TEST_F(ScriptObjectTest, ObjectsComeBackFromTheFreeList)
{
    CScriptObject* small = CScriptObject::Create(2, KIND_REAL, false);
    small->GetSlot(0)->real = 4;
    // A frozen object with hooks whose "dispose" was looked up already.
    small->className = "String";
    small->getHook = small->deleteHook = small->defineHook = [] {};
    small->objectFlags = SCRIPT_OBJECT_DISPOSED;
    CScriptObject::Dispose(small, true);
    EXPECT_EQ(small->tableIndex, -1);
    ASSERT_NE(small->slotMap, nullptr);  // a small map is kept, empty
    EXPECT_EQ(small->slotMap->Count(), 0);

    // Reused with a larger n: the count follows n; an array only with the flag.
    CScriptObject* again = CScriptObject::Create(6, KIND_REAL, false);
    EXPECT_EQ(again, small);
    EXPECT_EQ(again->slotCount, 6);
    EXPECT_EQ(again->slots, nullptr);
    // Nothing of the previous life: no class, no hooks, extensible, "dispose" not yet looked up.
    EXPECT_EQ(again->className, nullptr);
    EXPECT_EQ(again->getHook, nullptr);
    EXPECT_EQ(again->deleteHook, nullptr);
    EXPECT_EQ(again->defineHook, nullptr);
    EXPECT_EQ(again->objectFlags, SCRIPT_OBJECT_EXTENSIBLE);
    CScriptObject::Dispose(again, false);
    EXPECT_EQ(again->slotMap, nullptr);

    CScriptObject* withArray = CScriptObject::Create(9, KIND_BOOL, true);
    EXPECT_EQ(withArray, small);
    ASSERT_NE(withArray->slots, nullptr);
    EXPECT_GE(withArray->slotCapacity, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(withArray->slots[i].kind, uint32_t(KIND_BOOL));
    CScriptObject::Dispose(withArray, false);
}

TEST_F(ScriptObjectTest, ObjectTableReusesTheFirstFreeEntry)
{
    CScriptObject* objects[5];
    for (int i = 0; i < 5; ++i) {
        objects[i] = CScriptObject::Create(0, KIND_UNSET, false);
        EXPECT_EQ(objects[i]->tableIndex, i);
    }
    EXPECT_EQ(ObjectTable.count, 5);
    CScriptObject::Dispose(objects[3], false);
    CScriptObject::Dispose(objects[1], false);
    EXPECT_EQ(ObjectTable.count, 3);
    EXPECT_EQ(CScriptObject::Create(0, KIND_UNSET, false)->tableIndex, 1);
    EXPECT_EQ(CScriptObject::Create(0, KIND_UNSET, false)->tableIndex, 3);

    // Growth by half once every entry is taken.
    for (int i = 5; i < 128; ++i)
        CScriptObject::Create(0, KIND_UNSET, false);
    EXPECT_EQ(ObjectTable.capacity, 128);
    CScriptObject* beyond = CScriptObject::Create(0, KIND_UNSET, false);
    EXPECT_EQ(ObjectTable.capacity, 192);
    EXPECT_EQ(beyond->tableIndex, 128);
    for (int32_t i = 0; i < ObjectTable.capacity; ++i) {
        if (ObjectTable.entries[i])
            CScriptObject::Dispose(ObjectTable.entries[i], false);
    }
    EXPECT_EQ(ObjectTable.count, 0);
}

TEST_F(ScriptObjectTest, PropertiesByName)
{
    CScriptObject* o = CScriptObject::Create(4, KIND_UNSET, false);
    EXPECT_FALSE(o->HasProperty("speed"));  // no map yet
    EXPECT_EQ(o->FindProperty("nothing"), nullptr);
    o->FindProperty("speed");               // creates the slot, unset
    EXPECT_FALSE(o->HasProperty("speed"));

    o->AddPropertyReal("speed", 2.5, 1);
    EXPECT_TRUE(o->HasProperty("speed"));
    EXPECT_EQ(o->FindProperty("speed")->real, 2.5);
    EXPECT_EQ(o->FindProperty("speed")->flags, 1u);
    o->AddPropertyString("label", "door", 2);
    o->AddPropertyInt("label", 7, 0);       // the string is released first
    EXPECT_EQ(o->FindProperty("label")->real, 7.0);
    o->AddPropertyString("fresh", "new name", 0);
    EXPECT_EQ(Text(o->FindProperty("fresh")), "new name");
    EXPECT_EQ(Variable_FindInstance("fresh"), 2);

    DynValue text = DynValue_Undefined();
    Value_MakeString(text, "shared");
    text.flags = 0;
    o->AddPropertyValue("label", text, 4);
    EXPECT_EQ(text.str->refCount, 2);
    EXPECT_EQ(o->FindProperty("label")->flags, 4u);

    // A closed object takes nothing.
    o->objectFlags &= ~SCRIPT_OBJECT_EXTENSIBLE;
    o->AddPropertyReal("speed", 9, 0);
    o->AddPropertyValue("label", DynValue_Real(1), 0);
    EXPECT_EQ(o->FindProperty("speed")->real, 2.5);
    EXPECT_EQ(Text(o->FindProperty("label")), "shared");

    CScriptObject::Dispose(o, false);
    EXPECT_EQ(text.str->refCount, 1);
    text.Destroy();
}

TEST_F(ScriptObjectTest, CopySlotsSharesStringsAndArrays)
{
    CScriptObject* from = CScriptObject::Create(4, KIND_UNSET, false);
    Value_MakeString(*from->GetSlot(1), "hello");
    DynValue::SetIndexed(*from->GetSlot(3), DynValue_Real(5), 2);
    CScriptObject* to = CScriptObject::Create(4, KIND_UNSET, false);
    CScriptObject::CopySlots(to, from);
    EXPECT_EQ(to->slotMap->Count(), 2);
    EXPECT_EQ(to->GetSlot(1)->str, from->GetSlot(1)->str);
    EXPECT_EQ(from->GetSlot(1)->str->refCount, 2);
    EXPECT_EQ(to->GetSlot(3)->arr, from->GetSlot(3)->arr);
    EXPECT_EQ(from->GetSlot(3)->arr->refCount, 2);
    CScriptObject::Dispose(from, false);
    EXPECT_EQ(to->GetSlot(1)->str->refCount, 1);
    CScriptObject::Dispose(to, false);
}

TEST_F(ScriptObjectTest, FunctionObjectsAreDeletedAndNamedMethods)
{
    DynValue method = DynValue_Undefined();
    Value_NewObjectConstructed(method);
    ASSERT_EQ(method.Kind(), KIND_OBJECT);
    EXPECT_EQ(method.obj->objectClass, OBJECT_CLASS_FUNCTION);
    EXPECT_STREQ(DynValue_KindName(method), "method");
    EXPECT_EQ(ObjectTable.count, 1);

    DynValue plain = DynValue_Undefined();
    Value_NewObject(plain);
    EXPECT_STREQ(DynValue_KindName(plain), "object");
    EXPECT_EQ(plain.obj->slotCount, Code_Variable_InstanceCount());

    // A function object never waits on the free list: the next object is a new one.
    CScriptObject::Dispose(method.obj, false);
    CScriptObject::Dispose(plain.obj, false);
    EXPECT_EQ(ObjectTable.count, 0);
    CScriptObject* reused = CScriptObject::Create(0, KIND_UNSET, false);
    EXPECT_EQ(reused, plain.obj);
    CScriptObject::Dispose(reused, false);
}

TEST_F(ScriptObjectTest, WriteBarrierActsOnlyWithScriptObjectsOn)
{
    CScriptObject* young = CScriptObject::Create(1, KIND_UNSET, false);
    CScriptObject* old = CScriptObject::Create(1, KIND_UNSET, false);
    old->generation = 3;
    old->AddPropertyObject("speed", young, 0);
    for (const GCGeneration& g : GC_Generations)
        EXPECT_EQ(g.remembered.Count(), 0);
    EXPECT_EQ(young->generation, 0);

    Code_Variable_ScriptObjectsOn = true;
    old->AddPropertyObject("label", young, 0);
    EXPECT_TRUE(GC_Generations[0].remembered.Contains(young));
    EXPECT_TRUE(GC_Generations[1].remembered.Contains(old));
    EXPECT_TRUE(GC_Generations[2].remembered.Contains(old));
    EXPECT_FALSE(GC_Generations[3].remembered.Contains(old));
    // Copies of object values record through the current owner.
    GC_PushOwner(old);
    DynValue copy = DynValue_Undefined();
    young->generation = 1;
    copy.InitCopy(*old->FindProperty("label"));
    EXPECT_TRUE(GC_Generations[1].remembered.Contains(young));
    GC_PopOwner();
    EXPECT_EQ(GC_CurrentOwner(), nullptr);
    // A value copied into an object records on behalf of that object, with no owner current.
    CScriptObject* holder = CScriptObject::Create(1, KIND_UNSET, false);
    CScriptObject* fresh = CScriptObject::Create(1, KIND_UNSET, false);
    holder->generation = 2;
    DynValue freshValue = DynValue_Undefined();
    freshValue.obj = fresh;
    freshValue.kind = KIND_OBJECT;
    holder->AddPropertyValue("speed", freshValue, 0);
    EXPECT_TRUE(GC_Generations[0].remembered.Contains(fresh));
    EXPECT_TRUE(GC_Generations[1].remembered.Contains(holder));
    EXPECT_FALSE(GC_Generations[2].remembered.Contains(holder));
    for (CScriptObject* o : {young, old, holder, fresh})
        CScriptObject::Dispose(o, false);
}

TEST_F(ScriptObjectTest, SlotsComeBackThroughTheRecycledList)
{
    CScriptObject* o = CScriptObject::Create(0, KIND_UNSET, false);
    for (int32_t n = 0; n < 20; ++n)
        o->GetSlot(n);
    int32_t handedOut = SlotPool::HandedOut();
    EXPECT_EQ(handedOut, 20);
    EXPECT_EQ(SlotPool::FreeCount(), SlotPool::kChunkSlots - 20);
    CScriptObject::Dispose(o, false);
    CScriptObject* next = CScriptObject::Create(0, KIND_UNSET, false);
    for (int32_t n = 0; n < 20; ++n)
        next->GetSlot(n);
    EXPECT_EQ(SlotPool::HandedOut(), handedOut);  // all twenty recycled, none new
    DynValue outside;
    EXPECT_EQ(SlotPool::Release(&outside), 0);
    SlotPool::CheckFreeList();
    CScriptObject::Dispose(next, false);
}

} // namespace
