// Time lines: moments kept in time order, found around a position, added, replaced and cleared;
// time lines added to and deleted from the table at run time.
#include "tests/support/Test_Support.h"

#include "engine/TimeLine/TimeLine_Main.h"

#include <vector>

namespace {

std::vector<int32_t> Times(const CTimeLine& line)
{
    std::vector<int32_t> times;
    for (int32_t i = 0; i < line.GetCount(); ++i)
        times.push_back(line.GetTime(i));
    return times;
}

constexpr uintptr_t Script(int32_t index)
{
    return uintptr_t(index) * 2 + 1;
}

class TimeLineTest : public testing::Test {
protected:
    void TearDown() override { TimeLine_FreeAll(); }
};

TEST_F(TimeLineTest, MomentsStayInTimeOrder)
{
    CTimeLine line;
    line.AddMoment(50, 2);
    line.AddMoment(10, 1);
    line.AddMoment(30, 3);
    EXPECT_EQ(Times(line), (std::vector<int32_t>{10, 30, 50}));
    EXPECT_EQ(line.GetEvent(1), Script(3));

    line.AddMoment(30, 9);
    EXPECT_EQ(Times(line), (std::vector<int32_t>{10, 30, 50})) << "a moment at an existing time is not added";
    EXPECT_EQ(line.GetEvent(1), Script(3));
    line.SetMomentScript(30, 9);
    EXPECT_EQ(line.GetEvent(1), Script(9)) << "the moment's content is replaced";
    line.SetMomentScript(31, 4);
    EXPECT_EQ(Times(line), (std::vector<int32_t>{10, 30, 50}));

    struct Find {
        double at;
        int32_t firstAtOrAfter, lastAtOrBefore;
    } finds[] = {{60, 3, 2}, {5, 0, -1}, {30, 1, 1}, {29.5, 1, 0}, {10, 0, 0}, {50.5, 3, 2}};
    for (const Find& f : finds) {
        EXPECT_EQ(line.FirstMomentAtOrAfter(f.at), f.firstAtOrAfter) << f.at;
        EXPECT_EQ(line.LastMomentAtOrBefore(f.at), f.lastAtOrBefore) << f.at;
    }

    line.ClearMoment(20);
    EXPECT_EQ(Times(line), (std::vector<int32_t>{10, 30, 50}));
    line.ClearMoment(10);
    EXPECT_EQ(Times(line), (std::vector<int32_t>{30, 50}));
    EXPECT_EQ(line.GetEvent(0), Script(9));
    EXPECT_EQ(line.GetEvent(2), 0u) << "outside the moments";
    EXPECT_EQ(line.GetTime(-1), 0);
}

TEST_F(TimeLineTest, TimeLinesAddedAndDeletedAtRunTime)
{
    EXPECT_EQ(TimeLine_Add(), 0);
    EXPECT_EQ(TimeLine_Add(), 1);
    EXPECT_STREQ(TimeLine_GetName(0), "__newtimeline0");
    EXPECT_STREQ(TimeLine_GetName(1), "__newtimeline1");
    EXPECT_EQ(TimeLine_FindByName("__newtimeline1"), 1);
    EXPECT_EQ(TimeLine_CountDefined(), 2);
    TimeLine_GetTimeLine(1)->AddMoment(4, 7);

    EXPECT_TRUE(TimeLine_Delete(0));
    EXPECT_FALSE(TimeLine_Delete(1));
    EXPECT_EQ(TimeLine_Count(), 1);
    EXPECT_STREQ(TimeLine_GetName(0), "__newtimeline1") << "the later ones move down";
    EXPECT_EQ(TimeLine_GetTimeLine(0)->GetTime(0), 4);
    EXPECT_STREQ(TimeLine_GetName(1), "<undefined>");
    EXPECT_EQ(TimeLine_FindByName(nullptr), -1);
}

} // namespace
