// Lists: positions, growth, the insertion sort, nested destruction and copies with marks.
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/DataStructures/DsTest.h"

using List = DsTest;

namespace {

DynValue Marked(int32_t handle, uint32_t mark)
{
    DynValue v = DynValue_Real(handle);
    v.kind |= mark;
    return v;
}

std::string Texts(const CDsList& list)
{
    std::string s;
    for (int32_t i = 0; i < list.m_count; ++i)
        s += TextOf(list.m_elements[i]) + ",";
    return s;
}

} // namespace

TEST_F(List, PositionsOutsideTheListAndGrowth)
{
    CDsList list;
    list.Set(5, Value(7), nullptr);
    ASSERT_EQ(list.Size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.m_elements[i].kind, uint32_t(KIND_REAL)) << i;
    EXPECT_EQ(list.m_elements[5].real, 7.0);

    list.Insert(6, Value(8));   // at count: appends
    list.Insert(8, Value(9));   // past count: nothing
    list.Insert(-1, Value(9));
    EXPECT_EQ(list.Size(), 7);
    list.Replace(7, Value(1));
    list.Delete(7);
    list.Delete(-1);
    EXPECT_EQ(list.Size(), 7);
    list.Delete(6);
    EXPECT_EQ(list.Size(), 6);
    EXPECT_EQ(list.m_elements[6].kind, uint32_t(KIND_REAL));
    EXPECT_EQ(list.m_elements[6].real, 0.0);
    EXPECT_EQ(list.GetItem(6), nullptr);

    Value old;
    EXPECT_EQ(list.Set(5, Value(1), &old.v), &old.v);
    EXPECT_EQ(old.v.real, 7.0);
    EXPECT_THROW(list.Set(-1, Value(1), nullptr), FatalError);
    EXPECT_EQ(Test_Errors().back(), "DS_LIST index is negative (-1)\n");

    CDsList big;
    big.Set(119, Value(1), nullptr);   // set grows by a flat 16: capacity 136
    for (int i = 120; i < 136; ++i)
        big.Add(Value(i));
    EXPECT_EQ(big.m_capacity, 136);
    big.Add(Value(136));   // add doubles
    EXPECT_EQ(big.m_capacity, 272);
}

TEST_F(List, InsertAndDeleteMoveStringsWithoutLosingThem)
{
    CDsList list;
    for (const char* t : {"b", "d"})
        list.Add(Value(t));
    list.Insert(0, Value("a"));
    list.Insert(2, Value("c"));
    EXPECT_EQ(Texts(list), "a,b,c,d,");
    list.Delete(1);
    EXPECT_EQ(Texts(list), "a,c,d,");
    EXPECT_EQ(list.FindIndex(Value("d")), 2);
    EXPECT_EQ(list.FindIndex(Value("b")), -1);

    CDsList numbers;
    numbers.Add(DynValue_Int32(1));
    EXPECT_EQ(numbers.FindIndex(Value(1)), 0);
}

TEST_F(List, SortOrdersAndReversesEqualsWhenDescending)
{
    CDsList list;
    for (double x : {3.0, 1.0, 2.0})
        list.Add(Value(x));
    list.Sort(true);
    EXPECT_EQ(list.m_elements[0].real, 1.0);
    EXPECT_EQ(list.m_elements[2].real, 3.0);
    list.Sort(false);
    EXPECT_EQ(list.m_elements[0].real, 3.0);
    EXPECT_EQ(list.m_elements[2].real, 1.0);

    // Two records of equal text: a descending sort swaps them, an ascending one keeps them.
    CDsList strings;
    strings.Add(Value("same"));
    strings.Add(Value("same"));
    SharedString* first = strings.m_elements[0].str;
    strings.Sort(true);
    EXPECT_EQ(strings.m_elements[0].str, first);
    strings.Sort(false);
    EXPECT_EQ(strings.m_elements[1].str, first);

    strings.Shuffle();
    EXPECT_EQ(strings.Size(), 2);
}

TEST_F(List, ClearingDestroysMarkedNestedStructures)
{
    // list 0 -> map 0 (marked) -> list 1 (marked).
    int32_t inner = g_DsListTable.Insert(new CDsList);
    CDsMap* map = new CDsMap;
    map->Add(Value("child"), Marked(inner, DS_MARK_LIST));
    int32_t mapHandle = g_DsMapTable.Insert(map);
    int32_t outer = g_DsListTable.Insert(new CDsList);
    g_DsListTable.Get(outer)->Add(Marked(mapHandle, DS_MARK_MAP));
    g_DsListTable.Get(outer)->Clear();
    EXPECT_FALSE(g_DsMapTable.Exists(mapHandle));
    EXPECT_FALSE(g_DsListTable.Exists(inner));
    EXPECT_TRUE(g_DsListTable.Exists(outer));
}

TEST_F(List, DestroyingReleasesEveryElementAndWhatMarkedOnesOwn)
{
    // Strings before and after a marked map, and one in the storage past the list's end.
    Value text("held");
    SharedString* record = text.v.str;
    int32_t map = g_DsMapTable.Insert(new CDsMap);
    int32_t handle = g_DsListTable.Insert(new CDsList);
    CDsList* list = g_DsListTable.Get(handle);
    list->Add(text.v);
    list->Add(Marked(map, DS_MARK_MAP));
    list->Add(text.v);
    list->Add(text.v);
    list->m_count = 3;
    EXPECT_EQ(record->refCount, 4);
    DsList_DestroyNested(handle);
    EXPECT_FALSE(g_DsListTable.Exists(handle));
    EXPECT_FALSE(g_DsMapTable.Exists(map));
    EXPECT_EQ(record->refCount, 1);
}

TEST_F(List, CopiesOwnCopiesOfNestedStructures)
{
    int32_t inner = g_DsListTable.Insert(new CDsList);
    g_DsListTable.Get(inner)->Add(Value("deep"));
    CDsList source;
    source.Add(Marked(inner, DS_MARK_LIST));
    CDsList copy;
    copy.Copy(&source);
    int32_t copied = DynValue_ToInt32(copy.m_elements[0]);
    EXPECT_NE(copied, inner);
    EXPECT_EQ(copy.m_elements[0].kind & DS_MARKS, DS_MARK_LIST);
    ASSERT_TRUE(g_DsListTable.Exists(copied));
    EXPECT_EQ(TextOf(g_DsListTable.Get(copied)->m_elements[0]), "deep");

    // Destroying one side leaves the other's nested list alive; a new list may take the freed
    // handle without being destroyed by the copy later.
    source.Clear();
    EXPECT_FALSE(g_DsListTable.Exists(inner));
    EXPECT_TRUE(g_DsListTable.Exists(copied));
    int32_t unrelated = g_DsListTable.Insert(new CDsList);
    EXPECT_EQ(unrelated, inner);
    copy.Clear();
    EXPECT_FALSE(g_DsListTable.Exists(copied));
    EXPECT_TRUE(g_DsListTable.Exists(unrelated));
}

TEST_F(List, StructuresThatOwnThemselvesStopTheRecursion)
{
    // A list marked as owning itself, and a list and a map that own each other.
    int32_t self = g_DsListTable.Insert(new CDsList);
    g_DsListTable.Get(self)->Add(Marked(self, DS_MARK_LIST));
    CDsList copy;
    copy.Copy(g_DsListTable.Get(self));
    EXPECT_EQ(copy.m_elements[0].kind, uint32_t(KIND_REAL)) << "the cycle's copy keeps a plain handle";
    g_DsListTable.Get(self)->Clear();
    EXPECT_TRUE(g_DsListTable.Exists(self));
    DsList_DestroyNested(self);
    EXPECT_FALSE(g_DsListTable.Exists(self));

    int32_t list = g_DsListTable.Insert(new CDsList);
    CDsMap* map = new CDsMap;
    int32_t mapHandle = g_DsMapTable.Insert(map);
    map->Add(Value("list"), Marked(list, DS_MARK_LIST));
    g_DsListTable.Get(list)->Add(Marked(mapHandle, DS_MARK_MAP));
    map->Clear();
    EXPECT_TRUE(g_DsMapTable.Exists(mapHandle));
    EXPECT_FALSE(g_DsListTable.Exists(list));
}

TEST_F(List, ReferencesJoiningAListOfNumbersAreReleasedWithIt)
{
    // Each way a reference can reach storage that has held only numbers, then growth past it:
    // destroying the list must still release the string, and a marked element its map.
    Value text("held");
    char* written = nullptr;
    {
        CDsList holder;
        holder.Add(text.v);
        holder.Write(&written);
    }
    using Way = void (*)(CDsList&, const DynValue&, const char*);
    const std::pair<const char*, Way> ways[] = {
        {"add", [](CDsList& l, const DynValue& v, const char*) { l.Add(v); }},
        {"insert", [](CDsList& l, const DynValue& v, const char*) { l.Insert(1, v); }},
        {"set past the end", [](CDsList& l, const DynValue& v, const char*) { l.Set(40, v, nullptr); }},
        {"replace", [](CDsList& l, const DynValue& v, const char*) { l.Replace(0, v); }},
        {"copy", [](CDsList& l, const DynValue& v, const char*) {
             CDsList source;
             source.Add(v);
             l.Copy(&source);
         }},
        {"read", [](CDsList& l, const DynValue&, const char* t) { ASSERT_TRUE(l.Read(t, false)); }},
    };
    for (const auto& [name, way] : ways) {
        int32_t handle = g_DsListTable.Insert(new CDsList);
        CDsList* list = g_DsListTable.Get(handle);
        for (int i = 0; i < 20; ++i)
            list->Add(Value(i).v);
        way(*list, text.v, written);
        for (int i = 0; i < 40; ++i)
            list->Add(Value(i).v);
        int32_t at = list->FindIndex(text.v);
        ASSERT_GE(at, 0) << name;
        Value held(list->m_elements[at]);   // the stored record, whichever it is
        const int32_t before = held.v.str->refCount;
        DsList_DestroyNested(handle);
        EXPECT_EQ(held.v.str->refCount, before - 1) << name;
    }
    MEM_FREE(written);

    int32_t map = g_DsMapTable.Insert(new CDsMap);
    int32_t handle = g_DsListTable.Insert(new CDsList);
    CDsList* list = g_DsListTable.Get(handle);
    list->Add(Value(map).v);
    ASSERT_NE(list->Mark(0, DS_MARK_MAP), nullptr);
    for (int i = 0; i < 40; ++i)
        list->Add(Value(i).v);
    DsList_DestroyNested(handle);
    EXPECT_FALSE(g_DsMapTable.Exists(map));
}
