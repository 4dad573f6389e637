// CHashMap: growth points, probing, deletion and the bucket order that scripts can see.
#include "engine/Support/Support_HashMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

template <typename K, typename V>
std::vector<K> SlotOrder(const CHashMap<K, V>& map)
{
    std::vector<K> keys;
    for (int32_t i = 0; i < map.Capacity(); ++i) {
        if (static_cast<int32_t>(map.Entries()[i].hash) > 0)
            keys.push_back(map.Entries()[i].key);
    }
    return keys;
}

// Every live entry is reachable from its home slot without crossing an empty slot, and no entry
// sits further from home than the one before it allows (the robin-hood order).
template <typename K, typename V>
void ExpectRobinHoodLayout(const CHashMap<K, V>& map)
{
    uint32_t mask = static_cast<uint32_t>(map.Capacity() - 1);
    auto distance = [&](uint32_t slot) {
        return (slot + map.Capacity() - (map.Entries()[slot].hash & mask)) & mask;
    };
    for (uint32_t i = 0; i <= mask; ++i) {
        if (map.Entries()[i].hash == 0 || distance(i) == 0)
            continue;
        uint32_t before = (i - 1) & mask;
        ASSERT_NE(map.Entries()[before].hash, 0u) << "gap before slot " << i;
        EXPECT_GE(distance(before) + 1, distance(i)) << "slot " << i;
    }
}

} // namespace

TEST(HashMap, ThresholdsAndGrowthPoints)
{
    const std::vector<std::pair<int32_t, int32_t>> thresholds = {
        {4, 2}, {8, 4}, {16, 9}, {32, 19}, {64, 38}, {128, 76}, {256, 153}, {512, 307}};
    for (auto [capacity, threshold] : thresholds) {
        CHashMap<int32_t, int32_t> map(capacity);
        EXPECT_EQ(map.GrowThreshold(), threshold) << capacity;
    }

    // {initial capacity, entries held without growing}
    for (auto [capacity, holds] : std::vector<std::pair<int32_t, int32_t>>{{8, 5}, {128, 77}}) {
        CHashMap<int32_t, int32_t> map(capacity);
        for (int32_t k = 0; k < holds; ++k)
            map.Insert(k, k);
        EXPECT_EQ(map.Capacity(), capacity);
        map.Insert(holds, holds);
        EXPECT_EQ(map.Capacity(), capacity * 2);
        EXPECT_EQ(map.Count(), holds + 1);
        for (int32_t k = 0; k <= holds; ++k)
            EXPECT_EQ(map.Find(k), k);
    }
}

TEST(HashMap, ReplacesAndFindsZeroAndMissingKeys)
{
    CHashMap<int32_t, int32_t> map(8);
    map.Insert(0, 10);
    map.Insert(5, 50);
    map.Insert(0, 11);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Find(0), 11);
    ASSERT_NE(map.FindEntry(0), nullptr);
    EXPECT_EQ(map.FindEntry(0)->hash, 1u); // key 0 hashes to 1, clear of the empty mark
    EXPECT_EQ(map.Find(6), -1);
    EXPECT_EQ(map.FindEntry(6), nullptr);

    CHashMap<EventKey, const char*> events(8);
    EXPECT_EQ(events.Find(3ull << 32), nullptr);
}

TEST(HashMap, KeysWhoseHashIsZeroAfterMaskingAreKept)
{
    // k * 0x9E3779B1 + 1 is 0 or 0x80000000 for exactly these two keys.
    uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 0x9E3779B1u * inverse;
    const int32_t keys[] = {static_cast<int32_t>(0xFFFFFFFFu * inverse), static_cast<int32_t>(0x7FFFFFFFu * inverse)};
    CHashMap<int32_t, int32_t> map(8);
    for (int32_t key : keys) {
        ASSERT_EQ((static_cast<uint32_t>(key) * 2654435761u + 1u) & 0x7FFFFFFFu, 0u);
        map.Insert(key, 7);
    }
    map.Insert(1, 1);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(SlotOrder(map).size(), 3u);
    for (int32_t key : keys)
        EXPECT_EQ(map.Find(key), 7);
    map.Delete(keys[0]);
    EXPECT_EQ(map.Find(keys[0]), -1);
    EXPECT_EQ(map.Find(keys[1]), 7);
}

TEST(HashMap, TextKeysFindByContentAndReplaceByIdentity)
{
    EXPECT_EQ(HashMap_HashText(""), 0u);
    EXPECT_EQ(HashMap_HashText("hello"), 0x248BFA47u);
    EXPECT_EQ(HashMap_HashText("The quick brown fox jumps over the lazy dog"), 0x2E4FF723u);

    CHashMap<const char*, int32_t> map(8);
    static const char name[] = "score";
    std::string other = "score";
    map.Insert(name, 1);
    EXPECT_EQ(map.Find(other.c_str()), 1);
    map.Insert(name, 2);
    EXPECT_EQ(map.Count(), 1);
    EXPECT_EQ(map.Find("score"), 2);
    EXPECT_EQ(map.Find("scor"), -1);
}

TEST(HashMap, MatchesAReferenceMapUnderRandomInsertsAndDeletes)
{
    std::mt19937 random(12345);
    CHashMap<int32_t, int32_t> map(8);
    std::map<int32_t, int32_t> reference;
    for (int step = 0; step < 20000; ++step) {
        int32_t key = static_cast<int32_t>(random() % 600) - 100;
        if (random() % 3 == 0) {
            map.Delete(key);
            reference.erase(key);
        } else {
            map.Insert(key, step);
            reference[key] = step;
        }
        if (step % 997 == 0)
            ExpectRobinHoodLayout(map);
    }
    ASSERT_EQ(map.Count(), static_cast<int32_t>(reference.size()));
    EXPECT_EQ(SlotOrder(map).size(), reference.size());
    for (int32_t key = -150; key < 550; ++key) {
        auto it = reference.find(key);
        EXPECT_EQ(map.Find(key), it == reference.end() ? -1 : it->second) << key;
    }
    ExpectRobinHoodLayout(map);
}

TEST(HashMap, BucketOrderIsFixed)
{
    // The orders scripts see when they walk these maps; computed from the probing rules alone.
    CHashMap<int32_t, int32_t> numbers(8);
    for (int32_t k = 0; k < 20; ++k)
        numbers.Insert(k, k);
    for (int32_t k : {3, 7, 11})
        numbers.Delete(k);
    EXPECT_EQ(numbers.Capacity(), 32);
    EXPECT_EQ(SlotOrder(numbers), (std::vector<int32_t>{15, 0, 17, 2, 19, 4, 6, 8, 10, 12, 14, 16, 1, 18, 5, 9, 13}));

    static const char* const names[] = {"x",     "y",    "score", "health", "speed",  "direction",
                                        "image_index", "alarm", "lives", "room", "hp_max", "target"};
    CHashMap<const char*, int32_t> text(8);
    for (int32_t i = 0; i < 12; ++i)
        text.Insert(names[i], i);
    text.Delete("speed");
    std::vector<std::string> order;
    for (const char* key : SlotOrder(text))
        order.emplace_back(key);
    EXPECT_EQ(text.Capacity(), 32);
    EXPECT_EQ(order, (std::vector<std::string>{"score", "alarm", "hp_max", "image_index", "y", "lives", "health",
                                               "room", "target", "direction", "x"}));

    auto key = [](uint64_t type, uint64_t number) { return type << 32 | number; };
    CHashMap<EventKey, int32_t> events(8);
    const EventKey keys[] = {key(0, 0), key(3, 0), key(3, 1), key(3, 2), key(8, 0), key(2, 5), key(7, 10), key(7, 60)};
    for (int32_t i = 0; i < 8; ++i)
        events.Insert(keys[i], i);
    EXPECT_EQ(events.Capacity(), 16);
    EXPECT_EQ(SlotOrder(events), (std::vector<EventKey>{key(3, 0), key(0, 0), key(3, 2), key(7, 10), key(3, 1),
                                                        key(8, 0), key(2, 5), key(7, 60)}));
}

TEST(HashMap, ClearEmptiesAndKeepsCapacity)
{
    CHashMap<int32_t, int32_t> map(4);
    for (int32_t k = 0; k < 10; ++k)
        map.Insert(k, k);
    int32_t capacity = map.Capacity();
    map.Clear();
    EXPECT_EQ(map.Capacity(), capacity);
    EXPECT_EQ(map.Count(), 0);
    EXPECT_TRUE(SlotOrder(map).empty());
    EXPECT_EQ(map.Find(3), -1);
}
