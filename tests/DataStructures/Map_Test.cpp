// Maps: key matching across kinds, bucket-order iteration, sizes, replacement and copies.
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Support/Support_Digest.h"
#include "tests/DataStructures/DsTest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Map = DsTest;

namespace {

std::string Keys(const CDsMap& map)
{
    std::string s;
    map.ForEach([&](DsMapEntry& e) { s += TextOf(e.key) + ","; });
    return s;
}

} // namespace

TEST_F(Map, AddKeepsTheFirstValueAndKeysMatchAcrossNumberKinds)
{
    CDsMap map;
    EXPECT_EQ(map.Add(Value("k"), Value(1)), 1);
    EXPECT_EQ(map.Add(Value("k"), Value(2)), 0);
    EXPECT_EQ(map.Find(Value("k"))->value.real, 1.0);

    map.Add(Value(3), Value("three"));
    EXPECT_EQ(TextOf(map.Find(DynValue_Int32(3))->value), "three");
    EXPECT_EQ(map.Find(Value("3")), nullptr);
    EXPECT_EQ(map.Find(Value(-0.0)), nullptr);
    map.Add(Value(0.0), Value(1));
    EXPECT_EQ(map.Find(Value(-0.0)), nullptr) << "0 and -0 hash differently";

    map.Set(DynValue_Int32(3), Value("set"), nullptr);
    DsMapEntry* e = map.Find(Value(3));
    EXPECT_EQ(e->key.kind, uint32_t(KIND_INT32));
    EXPECT_EQ(TextOf(e->value), "set");

    Value out;
    map.Set(Value("new"), Value(5), &out.v);
    EXPECT_EQ(out.v.real, 5.0);
    EXPECT_EQ(map.Replace(Value("new"), Value(6)), 1);
    EXPECT_EQ(map.Replace(Value("other"), Value(6)), 0);
    EXPECT_EQ(map.Size(), 5);
    EXPECT_EQ(map.Delete(Value("new")), 1);
    EXPECT_EQ(map.Delete(Value("new")), 0);
    EXPECT_EQ(map.AddKeyValue("name", "text", 0), 1);
    EXPECT_EQ(map.AddKeyValue("real", nullptr, 2.5), 1);
    EXPECT_EQ(map.Find(Value("real"))->value.real, 2.5);
    EXPECT_EQ(TextOf(map.Find(Value("name"))->value), "text");
}

TEST_F(Map, IterationRunsInBucketOrder)
{
    CDsMap map;
    std::vector<std::pair<uint32_t, std::string>> expected;
    for (const char* k : {"a", "b", "c", "level", "score", "zz"}) {
        map.Add(Value(k), Value(1));
        expected.emplace_back(CRC32_ComputeString(k) & 255, k);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string order;
    for (const auto& [bucket, key] : expected)
        order += key + ",";
    EXPECT_EQ(Keys(map), order);

    EXPECT_EQ(TextOf(map.FindFirst()->key), expected.front().second);
    EXPECT_EQ(TextOf(map.FindLast()->key), expected.back().second);
    EXPECT_EQ(TextOf(map.FindNext(Value(expected[0].second.c_str()))->key), expected[1].second);
    EXPECT_EQ(TextOf(map.FindPrevious(Value(expected[1].second.c_str()))->key), expected[0].second);
    EXPECT_EQ(map.FindNext(Value(expected.back().second.c_str())), nullptr);
    EXPECT_EQ(map.FindPrevious(Value(expected.front().second.c_str())), nullptr);
    EXPECT_EQ(map.FindNext(Value("missing")), nullptr);
}

TEST_F(Map, OrderHoldsAcrossTheChainAndTheBucketsAndAfterDeletes)
{
    // Small maps keep a chain and larger ones buckets: either way the order is bucket, then
    // insertion, and a map emptied by Clear starts over.
    for (int32_t n : {5, 16, 17, 40}) {
        CDsMap map;
        std::vector<std::string> live;
        for (int32_t i = 0; i < n; ++i) {
            live.push_back("k" + std::to_string(i));
            map.Add(Value(live.back().c_str()), Value(i));
        }
        for (int32_t i = 0; i < n; i += 3) {
            EXPECT_EQ(map.Delete(Value(("k" + std::to_string(i)).c_str())), 1);
            live.erase(std::find(live.begin(), live.end(), "k" + std::to_string(i)));
        }
        map.Add(Value("late"), Value(0));
        live.push_back("late");
        std::stable_sort(live.begin(), live.end(), [](const std::string& x, const std::string& y) {
            return (CRC32_ComputeString(x.c_str()) & 255) < (CRC32_ComputeString(y.c_str()) & 255);
        });
        std::string order;
        for (const std::string& key : live)
            order += key + ",";
        EXPECT_EQ(Keys(map), order) << n;
        EXPECT_EQ(map.Size(), int32_t(live.size()));
        EXPECT_EQ(TextOf(map.FindLast()->key), live.back()) << n;
        EXPECT_EQ(TextOf(map.FindPrevious(Value(live.back().c_str()))->key), live[live.size() - 2]) << n;
        for (const std::string& key : live)
            EXPECT_NE(map.Find(Value(key.c_str())), nullptr) << key;
        map.Clear();
        EXPECT_EQ(map.FindFirst(), nullptr);
        map.Add(Value("again"), Value(1));
        EXPECT_EQ(Keys(map), "again,");
        map.Destroy();
    }
}

TEST_F(Map, SlotsFreedByDeletesAreTakenAgainWithoutChangingTheOrder)
{
    // Entries share one slot array that grows and takes deleted slots again: whichever slot an
    // entry lands in, iteration stays bucket, then insertion, and every entry keeps its value.
    for (int32_t buckets : {1, 256}) {
        std::unique_ptr<CDsMap> map(CDsMap::CreateSized(buckets));
        std::vector<std::string> live;   // insertion order
        uint32_t seed = 12345;
        for (int32_t step = 0; step < 400; ++step) {
            seed = seed * 1103515245u + 12345u;
            if (!live.empty() && (seed >> 16) % 3 == 0) {
                const size_t at = (seed >> 4) % live.size();
                ASSERT_EQ(map->Delete(Value(live[at].c_str())), 1) << live[at];
                live.erase(live.begin() + std::ptrdiff_t(at));
            } else {
                live.push_back("key" + std::to_string(step));
                ASSERT_EQ(map->Add(Value(live.back().c_str()), Value(live.back().c_str())), 1);
            }
        }
        std::vector<std::string> order = live;
        std::stable_sort(order.begin(), order.end(), [&](const std::string& x, const std::string& y) {
            return (CRC32_ComputeString(x.c_str()) & uint32_t(buckets - 1)) <
                   (CRC32_ComputeString(y.c_str()) & uint32_t(buckets - 1));
        });
        std::string expected;
        for (const std::string& key : order)
            expected += key + ",";
        EXPECT_EQ(Keys(*map), expected) << buckets;
        EXPECT_EQ(map->Size(), int32_t(live.size()));
        for (const std::string& key : live) {
            const DsMapEntry* entry = map->Find(Value(key.c_str()));
            ASSERT_NE(entry, nullptr) << key;
            EXPECT_EQ(TextOf(entry->value), key);
        }
        map->Destroy();
    }
}

TEST_F(Map, SizedMapsRoundUpToAPowerOfTwo)
{
    struct Case {
        int32_t asked, buckets;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 4}, {256, 256}, {257, 512}};
    for (const Case& c : cases) {
        std::unique_ptr<CDsMap> map(CDsMap::CreateSized(c.asked));
        EXPECT_EQ(map->BucketCount(), c.buckets) << c.asked;
        map->Destroy();
    }
    std::unique_ptr<CDsMap> one(CDsMap::CreateSized(1));
    for (const char* k : {"q", "w", "e", "r"})
        one->Add(Value(k), Value(0.0));
    EXPECT_EQ(Keys(*one), "q,w,e,r,");
    one->Destroy();
}

TEST_F(Map, CopiesDuplicateNestedStructuresAndClearingFreesThem)
{
    int32_t list = g_DsListTable.Insert(new CDsList);
    CDsMap* source = new CDsMap;
    int32_t sourceHandle = g_DsMapTable.Insert(source);
    DynValue marked = DynValue_Real(list);
    marked.kind |= DS_MARK_LIST;
    source->Add(Value("list"), marked);
    source->Add(Value("plain"), Value("text"));

    CDsMap* copy = new CDsMap;
    g_DsMapTable.Insert(copy);
    copy->Copy(source);
    EXPECT_EQ(copy->Size(), 2);
    int32_t copied = DynValue_ToInt32(copy->Find(Value("list"))->value);
    EXPECT_NE(copied, list);
    EXPECT_TRUE(g_DsListTable.Exists(copied));

    DsMap_DestroyNested(sourceHandle);
    EXPECT_FALSE(g_DsListTable.Exists(list));
    EXPECT_TRUE(g_DsListTable.Exists(copied));
    copy->Clear();
    EXPECT_TRUE(copy->Empty());
    EXPECT_FALSE(g_DsListTable.Exists(copied));
}
