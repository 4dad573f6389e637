// Random built-ins: ranges, the number of generator steps each call takes, seeding, and the
// typed entries giving the same numbers as their built-ins.
#include "engine/Support/Support_Random.h"
#include "tests/Function/Builtin_Harness.h"

#include <cmath>
#include <set>

using RandomTest = BuiltinTest;

namespace {

// The raw draws that follow a seed.
std::vector<uint32_t> DrawsAfter(uint32_t seed, int count)
{
    Random_Seed(seed);
    std::vector<uint32_t> draws;
    for (int n = 0; n < count; ++n)
        draws.push_back(Random_Next());
    return draws;
}

} // namespace

TEST_F(RandomTest, EachCallTakesItsDrawsAndUsesThem)
{
    std::vector<uint32_t> d = DrawsAfter(42, 8);
    Call("random_set_seed", {42.0});
    EXPECT_EQ(Real("random_get_seed", {}), 42.0);

    // random: one draw, u * x.
    EXPECT_EQ(Real("random", {10.0}), double(d[0]) * (1.0 / 4294967296.0) * 10.0);
    // irandom: two draws forming a 63-bit number, modulo n + 1.
    uint64_t r = (uint64_t(d[2] & 0x7FFFFFFF) << 32) | d[1];
    EXPECT_EQ(Real("irandom", {1000.0}), double(r % 1001));
    // irandom_range: two draws, low + r mod span.
    r = (uint64_t(d[4] & 0x7FFFFFFF) << 32) | d[3];
    EXPECT_EQ(Real("irandom_range", {9.0, 4.0}), double(4 + r % 6));
    // random_range: one draw, as d * u + low fused.
    EXPECT_EQ(Real("random_range", {5.0, 1.0}), std::fma(4.0, double(d[5]) * (1.0 / 4294967296.0), 1.0));
    // choose: one draw modulo the count.
    EXPECT_EQ(Real("choose", {10.0, 20.0, 30.0}), (d[6] % 3 + 1) * 10.0);
    EXPECT_EQ(Random_Next(), d[7]);
}

TEST_F(RandomTest, RangesHoldForEverySign)
{
    Call("random_set_seed", {7.0});
    std::set<double> negative, range;
    for (int n = 0; n < 400; ++n) {
        EXPECT_EQ(Real("irandom", {0.0}), 0.0);
        negative.insert(Real("irandom", {-3.0}));
        range.insert(Real("irandom_range", {5.0, 2.0}));
        double x = Real("random", {-10.0});
        EXPECT_TRUE(x > -10.0 && x <= 0.0) << x;
        double y = Real("random_range", {5.0, 1.0});
        EXPECT_TRUE(y >= 1.0 && y < 5.0) << y;
    }
    EXPECT_EQ(negative, (std::set<double>{-3, -2, -1, 0}));
    EXPECT_EQ(range, (std::set<double>{2, 3, 4, 5}));
    EXPECT_EQ(Real("irandom", {2.7}) <= 2.0, true);  // truncated toward zero
    EXPECT_EQ(Real("random_range", {3.0, 3.0}), 3.0);
    EXPECT_EQ(Real("random", {0.0}), 0.0);

    // The bounds n + 1 and n - 1 of the extreme 64-bit integers keep their signs.
    Value largest, smallest;
    largest.v = DynValue_Int64(INT64_MAX);
    smallest.v = DynValue_Int64(INT64_MIN);
    for (int n = 0; n < 20; ++n) {
        EXPECT_GE(Real("irandom", {largest}), 0.0);
        EXPECT_LE(Real("irandom", {smallest}), 0.0);
        double any = Real("irandom_range", {smallest, largest});
        EXPECT_TRUE(any >= -9.3e18 && any <= 9.3e18);
    }
}

TEST_F(RandomTest, ChooseKeepsTheKind)
{
    EXPECT_EQ(Text("choose", {"only"}), "only");
    EXPECT_EQ(Real("choose", {}), 0.0);
    std::set<uint32_t> kinds;
    for (int n = 0; n < 50; ++n)
        kinds.insert(Call("choose", {1.0, "a"}).kind());
    EXPECT_EQ(kinds, (std::set<uint32_t>{KIND_REAL, KIND_STRING}));
}

TEST_F(RandomTest, SeedsRepeatAndRandomizeReportsItsSeed)
{
    Call("random_set_seed", {42.0});
    double a = Real("random", {1.0});
    Call("random_set_seed", {42.0});
    EXPECT_EQ(Real("random", {1.0}), a);
    double seed = Real("randomize", {});
    EXPECT_EQ(Real("random_get_seed", {}), seed);
    EXPECT_EQ(Real("random_set_seed", {4294967295.0}), 0.0);
    EXPECT_EQ(Real("random_get_seed", {}), 4294967295.0);
    EXPECT_EQ(Real("random_use_old_version", {0.0}), 0.0);
}

TEST_F(RandomTest, TypedEntriesGiveTheBuiltInsNumbers)
{
    struct Case {
        double builtin;
        double typed;
    };
    std::vector<Case> cases;
    auto both = [&](auto builtin, auto typed) {
        Random_Seed(99);
        double b = builtin();
        Random_Seed(99);
        double t = typed();
        cases.push_back({b, t});
    };
    both([] { return Real("random", {-7.5}); }, [] { return Math_Random(-7.5); });
    both([] { return Real("random_range", {2.0, -3.0}); }, [] { return Math_RandomRange(2.0, -3.0); });
    both([] { return Real("irandom", {-12.0}); }, [] { return double(Math_IRandom(-12)); });
    both([] { return Real("irandom", {1e6}); }, [] { return double(Math_IRandom(1000000)); });
    both([] { return Real("irandom_range", {-5.0, 5.0}); }, [] { return double(Math_IRandomRange(-5, 5)); });
    for (const Case& c : cases)
        EXPECT_TRUE(SameBits(c.builtin, c.typed)) << c.builtin << " " << c.typed;

    Value args[3] = {1.0, "b", 3.0};
    DynValue* pointers[3] = {&args[0].v, &args[1].v, &args[2].v};
    for (int n = 0; n < 10; ++n) {
        Random_Seed(uint32_t(n));
        Value byName = Call("choose", {args[0], args[1], args[2]});
        Random_Seed(uint32_t(n));
        DynValue typed = DynValue_Undefined();
        Math_Choose(&typed, 3, pointers);
        Value held = Value::Take(typed);
        EXPECT_EQ(held.kind(), byName.kind());
        EXPECT_EQ(held.kind() == KIND_REAL ? held.real() : 0, byName.kind() == KIND_REAL ? byName.real() : 0);
    }
}
