// The object collector: off it does nothing; on, unreachable objects go to the collector thread to
// be freed while the game goes on, reachable ones survive, and the steps pick their generation.
#include "tests/Object/Object_World.h"

#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_ScriptObject.h"

#include <algorithm>
#include <vector>

using world::A;
using world::kHp;

namespace {

class CollectorTest : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Load();
        GC_Init();
    }
    void TearDown() override
    {
        if (Code_Variable_ScriptObjectsOn) {
            GC_DisposeAll();
            GC_FlushDisposals();
        }
        Code_Variable_ScriptObjectsOn = false;
        GC_Init();
        ObjectWorld::TearDown();
    }

    // A plain object holding a few reals in its slot map.
    static CScriptObject* NewObject()
    {
        CScriptObject* o = CScriptObject::Create(4, KIND_UNSET, false);
        for (int32_t n = 0; n < 3; ++n)
            *o->GetSlot(n) = DynValue_Real(n);
        return o;
    }

    static DynValue ObjectValue(CScriptObject* o)
    {
        DynValue v = DynValue_Undefined();
        v.obj = o;
        v.kind = KIND_OBJECT;
        return v;
    }
};

TEST_F(CollectorTest, SwitchedOffEveryCallDoesNothing)
{
    CScriptObject* o = NewObject();
    const uint32_t collection = GC_CollectionNumber;
    const int32_t objects = ObjectTable.count;
    GC_StartThread();
    GC_Step();
    GC_Collect(0, 0);
    EXPECT_FALSE(GC_CollectAll(o));
    EXPECT_FALSE(GC_CollectAll(nullptr));
    GC_PushOwner(o);
    EXPECT_EQ(GC_CurrentOwner(), nullptr);
    GC_PopOwner();
    GC_DisposeAll();
    GC_FlushDisposals();
    EXPECT_FALSE(GC_ThreadRunning());
    EXPECT_EQ(GC_CollectionNumber, collection);
    EXPECT_EQ(GC_StepCount(), 0);
    EXPECT_EQ(ObjectTable.count, objects);
    EXPECT_GE(o->tableIndex, 0);
    CScriptObject::Dispose(o, false);
}

TEST_F(CollectorTest, ObjectsHeldByDataStructuresAreReachable)
{
    Ds_Init();
    Code_Variable_ScriptObjectsOn = true;
    CScriptObject* listed = NewObject();
    CScriptObject* mapped = NewObject();
    CScriptObject* gridded = NewObject();
    CScriptObject* loose = NewObject();
    auto* list = new CDsList();
    list->Add(ObjectValue(listed));
    g_DsListTable.Insert(list);
    auto* map = CDsMap::CreateSized(16);
    map->Add(DynValue_Real(1), ObjectValue(mapped));
    g_DsMapTable.Insert(map);
    auto* grid = new CDsGrid(2, 2);
    grid->Cell(1, 1) = ObjectValue(gridded);
    g_DsGridTable.Insert(grid);
    EXPECT_FALSE(GC_CollectAll(listed));
    EXPECT_FALSE(GC_CollectAll(mapped));
    EXPECT_FALSE(GC_CollectAll(gridded));
    EXPECT_TRUE(GC_CollectAll(loose));
    Ds_Free();
    EXPECT_TRUE(GC_CollectAll(listed));
}

TEST_F(CollectorTest, UnreachableObjectsAreFreedByTheThreadWhileReachableOnesSurvive)
{
    Code_Variable_ScriptObjectsOn = true;
    GC_StartThread();
    ASSERT_TRUE(GC_ThreadRunning());
    CGameInstance* a = Make(A);
    CScriptObject* kept = NewObject();
    Variable_SetValue(a, kHp, ARRAY_NO_INDEX, ObjectValue(kept));
    EXPECT_FALSE(GC_CollectAll(kept));

    // Rounds of garbage: each collection queues a batch for the thread while the next round is made.
    std::vector<CScriptObject*> swept;
    for (int32_t round = 0; round < 6; ++round) {
        for (int32_t i = 0; i < 200; ++i)
            swept.push_back(NewObject());
        EXPECT_TRUE(GC_CollectAll(swept.back()));
        GC_Collect(0, round);
        EXPECT_EQ(GC_Generations[0].lastFreed, 200) << round;
    }
    GC_Collect(0, 6);   // waits for the last batch and takes the freed objects back
    for (CScriptObject* o : swept)
        EXPECT_EQ(o->tableIndex, -1);
    EXPECT_GE(kept->tableIndex, 0);
    DynValue held = DynValue_Undefined();
    ASSERT_EQ(Variable_GetValue(a, kHp, ARRAY_NO_INDEX, held), 1);
    EXPECT_EQ(held.obj, kept);
    EXPECT_EQ(kept->GetSlot(2)->real, 2);
    // Freed objects are made again from the free list.
    CScriptObject* reused = CScriptObject::Create(2, KIND_UNSET, false);
    EXPECT_NE(std::find(swept.begin(), swept.end(), reused), swept.end());
    CScriptObject::Dispose(reused, false);
}

TEST_F(CollectorTest, CollectingTheOlderGenerationsPromotesAndCompacts)
{
    Code_Variable_ScriptObjectsOn = true;
    GC_SetThreadRequested(false);   // swept objects are disposed at once
    CGameInstance* a = Make(A);
    std::vector<CScriptObject*> garbage;
    for (int32_t i = 0; i < 10; ++i)
        garbage.push_back(NewObject());
    CScriptObject* kept = NewObject();
    Variable_SetValue(a, kHp, ARRAY_NO_INDEX, ObjectValue(kept));
    GC_Collect(2, 0);
    EXPECT_EQ(kept->generation, 1);
    // No gaps before the last object.
    int32_t last = -1;
    for (int32_t i = 0; i < ObjectTable.capacity; ++i) {
        if (ObjectTable.entries[i])
            last = i;
    }
    EXPECT_EQ(last + 1, ObjectTable.count);
    EXPECT_EQ(ObjectTable.entries[kept->tableIndex], kept);
}

TEST_F(CollectorTest, StepsStayInTheYoungestGenerationUntilTheyMarkMany)
{
    Code_Variable_ScriptObjectsOn = true;
    GC_SetThreadRequested(false);
    CGameInstance* a = Make(A);
    CScriptObject* holder = NewObject();
    Variable_SetValue(a, kHp, ARRAY_NO_INDEX, ObjectValue(holder));
    GC_Step();
    EXPECT_EQ(GC_CurrentGeneration(), 0);   // few marked
    for (int32_t i = 0; i < 300; ++i) {
        DynValue v = ObjectValue(NewObject());
        holder->GetSlot(10 + i)->Assign(v);
    }
    GC_Step();
    // Many marked and nothing freed: the step escalates to the next generation.
    EXPECT_EQ(GC_CurrentGeneration(), 1);
    EXPECT_EQ(GC_StepCount(), 2);
}

} // namespace
