// The random-number generator: seeding, the draw sequence and the derived draws.
#include "tests/support/Test_Support.h"

#include "engine/Support/Support_Random.h"

#include <vector>

namespace {

std::vector<uint32_t> Draws(uint32_t seed, int n)
{
    Random_Seed(seed);
    std::vector<uint32_t> draws;
    for (int i = 0; i < n; i++)
        draws.push_back(Random_Next());
    return draws;
}

class RandomTest : public testing::Test {
protected:
    void TearDown() override
    {
        Random_SetOldVersion(false);
        Random_Seed(0);
    }
};

// Reference values from an independent implementation of the published WELL512a.
TEST_F(RandomTest, SeededSequencesMatchReference)
{
    EXPECT_EQ(Draws(0, 4), (std::vector<uint32_t>{0xcf0c5fec, 0xe6e40fce, 0x4d8d590e, 0xee447205}));
    EXPECT_EQ(Draws(12345, 3), (std::vector<uint32_t>{0x8e600b78, 0xd85cca32, 0x3b1712bc}));
    // The first seeding step shifts arithmetically: a seed whose first product has the top bit set.
    EXPECT_EQ(Draws(0x80000000u, 4), (std::vector<uint32_t>{0xdbe05474, 0xcac4ad13, 0x13577cf8, 0xfdd7342d}));
    EXPECT_EQ(Random_GetSeed(), 0x80000000u);
}

TEST_F(RandomTest, SameSeedSameSequence)
{
    EXPECT_EQ(Draws(0, 100), Draws(0, 100));
    EXPECT_NE(Draws(1, 100), Draws(2, 100));
}

TEST_F(RandomTest, OldVersionMaskDiffersOnlyInABitTheTemperingClears)
{
    // The two masks differ in bit 2, which (e << 5) never has set: the sequences agree.
    std::vector<uint32_t> current = Draws(77, 200);
    Random_SetOldVersion(true);
    EXPECT_EQ(Draws(77, 200), current);
}

TEST_F(RandomTest, IntUsesTheMagnitudeAndZeroGivesTheRawDraw)
{
    for (uint32_t seed : {0u, 5u, 99u}) {
        Random_Seed(seed);
        uint32_t raw = Random_Next();
        Random_Seed(seed);
        EXPECT_EQ(Random_Int(0), raw);
        Random_Seed(seed);
        EXPECT_EQ(Random_Int(6), raw % 6);
        Random_Seed(seed);
        EXPECT_EQ(Random_Int(-6), raw % 6);
        Random_Seed(seed);
        EXPECT_EQ(Random_Int(INT64_MIN), raw);  // magnitude 2^63 is larger than any draw
    }
}

TEST_F(RandomTest, RealScalesIntoTheHalfOpenRange)
{
    Random_Seed(3);
    uint32_t raw = Random_Next();
    Random_Seed(3);
    EXPECT_EQ(Random_Real(1.0), raw / 4294967296.0);
    Random_Seed(3);
    EXPECT_EQ(Random_Real(10.0), raw / 4294967296.0 * 10.0);
    for (int i = 0; i < 1000; i++) {
        double unit = Random_Real(1.0);
        EXPECT_TRUE(unit >= 0.0 && unit < 1.0) << unit;
        double negative = Random_Real(-2.0);
        EXPECT_TRUE(negative > -2.0 && negative <= 0.0) << negative;
    }
}

} // namespace
