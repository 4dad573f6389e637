// Paths: computed points, length and time, the smoothing, positions along them, the edits, the
// table, and the PATH entries the writer makes read back into the table.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Code/Code_Error.h"
#include "engine/Path/Path_Main.h"

#include <cmath>

namespace {

class PathTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Path_FreeAll();
        DataFileTest::TearDown();
    }

    static std::vector<std::pair<float, float>> Computed(const CPath& p)
    {
        std::vector<std::pair<float, float>> points;
        for (int32_t i = 0; i < p.GetComputedCount(); ++i)
            points.push_back({p.GetComputed(i).x, p.GetComputed(i).y});
        return points;
    }
};

TEST_F(PathTest, StraightPathsTheirLengthTimeAndPositions)
{
    CPath closed;
    closed.AddPoint(0, 0, 100);
    closed.AddPoint(100, 0, 100);
    EXPECT_EQ(Computed(closed), (std::vector<std::pair<float, float>>{{0, 0}, {100, 0}, {0, 0}}));
    EXPECT_EQ(closed.GetLength(), 200);
    EXPECT_EQ(closed.GetTime(), 200);

    CPath open;
    open.SetClosed(false);
    open.AddPoint(0, 0, 100);
    open.AddPoint(100, 0, 50);
    EXPECT_EQ(open.GetTime(), 100 / (150 * 0.005f));
    float x, y, speed;
    open.GetPosition(0.5f, &x, &y, &speed);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(speed, 75);
    EXPECT_EQ(open.GetX(2), 100) << "clamped to the end";

    // Both ends at speed 0: the segment adds no time rather than an infinite one.
    CPath still;
    still.SetClosed(false);
    still.AddPoint(0, 0, 0);
    still.AddPoint(30, 40, 0);
    still.AddPoint(30, 50, 100);
    EXPECT_EQ(still.GetLength(), 60);
    EXPECT_EQ(still.GetTime(), 10 / (100 * 0.005f));
    EXPECT_TRUE(std::isfinite(still.GetTime()));
}

TEST_F(PathTest, SettingsAreClampedAndPointEditsRecompute)
{
    CPath p;
    const struct {
        int32_t set, stored;
    } precisions[] = {{12, 8}, {-3, 0}, {5, 5}};
    for (const auto& c : precisions) {
        p.SetPrecision(c.set);
        EXPECT_EQ(p.GetPrecision(), c.stored) << c.set;
    }
    p.SetKind(5);
    EXPECT_EQ(p.GetKind(), 0);
    EXPECT_EQ(p.GetPoint(0).speed, 1) << "a fixed point outside the list";

    p.SetClosed(false);
    EXPECT_EQ(p.AddPoint(0, 0, 100), 0);
    EXPECT_EQ(p.AddPoint(10, 0, 100), 1);
    p.InsertPoint(1, 5, 5, 100);
    p.InsertPoint(9, 1, 1, 1);   // outside: nothing
    EXPECT_EQ(p.GetCount(), 3);
    EXPECT_EQ(p.GetPoint(1).y, 5);
    p.Reverse();
    EXPECT_EQ(p.GetPoint(0).x, 10);
    p.Mirror();   // about the centre x = 5
    EXPECT_EQ(p.GetPoint(0).x, 0);
    p.Shift(1, 2);
    EXPECT_EQ(p.GetPoint(0).y, 2);
    p.DeletePoint(1);
    EXPECT_EQ(p.GetCount(), 2);
    EXPECT_EQ(p.GetLength(), 10);
}

TEST_F(PathTest, SmoothCorners)
{
    CPath two;
    two.SetKind(1);
    two.SetClosed(false);
    two.AddPoint(0, 0, 100);
    two.AddPoint(100, 0, 100);
    EXPECT_EQ(Computed(two), (std::vector<std::pair<float, float>>{{0, 0}, {100, 0}}));

    // One corner at precision 1: just its middle point (A + 2B + C) / 4.
    CPath corner;
    corner.SetKind(1);
    corner.SetClosed(false);
    corner.SetPrecision(1);
    corner.AddPoint(0, 0, 100);
    corner.AddPoint(100, 0, 100);
    corner.AddPoint(100, 100, 100);
    EXPECT_EQ(Computed(corner), (std::vector<std::pair<float, float>>{{0, 0}, {87.5f, 12.5f}, {100, 100}}));
    // At precision 2 each long leg adds one more point either side; short legs add none.
    corner.SetPrecision(2);
    EXPECT_EQ(corner.GetComputedCount(), 5);
    CPath tiny;
    tiny.SetKind(1);
    tiny.SetClosed(false);
    tiny.SetPrecision(8);
    tiny.AddPoint(0, 0, 100);
    tiny.AddPoint(4, 0, 100);
    tiny.AddPoint(4, 4, 100);
    EXPECT_EQ(tiny.GetComputedCount(), 3) << "legs of 2 units get only the middle point";
}

TEST_F(PathTest, TheTableAddsDuplicatesAssignsAndNames)
{
    EXPECT_EQ(Path_Add(), 0);
    EXPECT_STREQ(Path_GetName(0), "__newpath0");
    Path_GetPath(0)->AddPoint(1, 2, 100);
    EXPECT_EQ(Path_Duplicate(0), 1);
    EXPECT_STREQ(Path_GetName(1), "__newpath1");
    EXPECT_EQ(Path_GetPath(1)->GetCount(), 1);
    EXPECT_EQ(Path_Duplicate(7), -1);
    EXPECT_TRUE(Path_Delete(1));
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_STREQ(Path_GetName(1), "<undefined>");
    EXPECT_EQ(Path_CountDefined(), 1);
    EXPECT_TRUE(Path_Assign(1, 0)) << "an empty slot gets a new path";
    EXPECT_EQ(Path_GetPath(1)->GetCount(), 1);

    g_ErrorHeadless = true;
    EXPECT_FALSE(Path_Assign(0, 0));
    EXPECT_NE(std::string(Error_GetLast()).find("ERROR: Can not assign a path to itself!"), std::string::npos);
    g_ErrorHeadless = false;
    Error_ClearAbort();
    EXPECT_EQ(Path_FindByName("__newpath0"), 0);
    EXPECT_EQ(Path_FindByName("nothing"), -1);
}

TEST_F(PathTest, WrittenPathsLoadIntoTheTable)
{
    DFPath smooth{false, "path_loop", 1, true, 12, {{0.0f, 0.0f, 100.0f}, {100.0f, 0.0f, 50.0f}, {50.5f, -8.0f, 25.0f}}};
    DFPath straight{false, "path_line", 0, false, 4, {{0.0f, 0.0f, 100.0f}, {30.0f, 40.0f, 100.0f}}};
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    w.WritePaths({smooth, {true}, straight});
    w.WriteStrings();
    ASSERT_TRUE(Load(w.Finish()));
    Path_Load(g_DataFile.paths, g_DataFile.pathCount);
    EXPECT_EQ(Path_Count(), 3);
    EXPECT_EQ(Path_CountDefined(), 2);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(Path_FindByName("path_line"), 2);
    const CPath* loop = Path_GetPath(0);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetPrecision(), 12) << "an entry's precision is taken as written";
    EXPECT_TRUE(loop->GetClosed());
    EXPECT_EQ(loop->GetPoint(2).x, 50.5f);
    EXPECT_EQ(Path_GetPath(2)->GetLength(), 50);
}

} // namespace
