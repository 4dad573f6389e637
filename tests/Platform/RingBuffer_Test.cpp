// The byte ring buffer between the audio mixer and the output callback.
#include "engine/Support/Support_RingBuffer.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(RingBuffer, HoldsOneByteLessThanItsSize)
{
    MemoryManager_Init();
    CRingBuffer ring(8);
    std::vector<unsigned char> bytes(10);
    std::iota(bytes.begin(), bytes.end(), 1);
    EXPECT_EQ(ring.Write(bytes.data(), 10), 7);
    EXPECT_EQ(ring.Available(), 7);
    EXPECT_EQ(ring.Write(bytes.data(), 1), 0);
    unsigned char out[10] = {};
    EXPECT_EQ(ring.Read(out, 2), 2);
    EXPECT_EQ(ring.Write(bytes.data() + 7, 3), 2);
    EXPECT_EQ(ring.Read(out + 2, 10), 7);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out[i], i + 1) << i;
    EXPECT_EQ(ring.Available(), 0);
    EXPECT_EQ(ring.Read(out, 4), 0);
}

TEST(RingBuffer, WrapsAroundTheEnd)
{
    MemoryManager_Init();
    CRingBuffer ring(8);
    const unsigned char first[5] = {9, 9, 9, 9, 9};
    unsigned char out[8] = {};
    ASSERT_EQ(ring.Write(first, 5), 5);
    ASSERT_EQ(ring.Read(out, 5), 5);
    const unsigned char second[6] = {10, 11, 12, 13, 14, 15};
    EXPECT_EQ(ring.Write(second, 6), 6);
    EXPECT_EQ(ring.Available(), 6);
    EXPECT_EQ(ring.Read(out, 8), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], second[i]) << i;
    EXPECT_EQ(ring.Write(second, -1), 0);
    EXPECT_EQ(ring.Read(out, -1), 0);
}

} // namespace
