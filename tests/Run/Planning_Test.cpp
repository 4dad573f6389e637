// Motion planning: grids and their breadth-first routes, and the straight-line and potential
// steps, in a room of 16 x 16 instances.
#include "tests/Run/Collision_World.h"

#include "engine/Motion/Motion_Grid.h"
#include "engine/Motion/Motion_Planning.h"
#include "engine/Path/Path_Main.h"

namespace {

class PlanningTest : public CollisionWorld {
protected:
    void TearDown() override
    {
        MotionGrid_FreeAll();
        Motion_Potential = MotionPotentialSettings{};
        CollisionWorld::TearDown();
    }

    static std::vector<std::pair<float, float>> Points(const CPath& p)
    {
        std::vector<std::pair<float, float>> points;
        for (int32_t i = 0; i < p.GetCount(); ++i)
            points.push_back({p.GetPoint(i).x, p.GetPoint(i).y});
        return points;
    }

    static bool OnlyFreeOrBlocked(int32_t grid, int32_t w, int32_t h)
    {
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t y = 0; y < h; ++y) {
                const int32_t v = MotionGrid_GetCell(grid, x, y);
                if (v != 0 && v != -1)
                    return false;
            }
        }
        return true;
    }
};

using Route = std::vector<std::pair<float, float>>;

TEST_F(PlanningTest, ThreeByThreeRoutesWithAndWithoutDiagonals)
{
    const Route around = {{16, 16}, {16, 48}, {16, 80}, {48, 80}, {80, 80}};
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> blocked;
        bool diagonals;
        int32_t found;
        Route route;
    } cases[] = {
        {"no diagonals", {}, false, 1, around},
        {"diagonals", {}, true, 1, {{16, 16}, {48, 48}, {80, 80}}},
        {"centre blocked", {{1, 1}}, true, 1, around},
        {"the corner closed off: no step between two blocked cells", {{1, 0}, {0, 1}}, true, 0, {{9, 9}}},
        {"goal blocked", {{2, 2}}, false, 0, {{9, 9}}},
    };
    for (const auto& c : cases) {
        const int32_t grid = MotionGrid_Create(0, 0, 3, 3, 32, 32);
        for (const auto& cell : c.blocked)
            MotionGrid_AddCell(grid, cell.first, cell.second);
        CPath path;
        path.AddPoint(9, 9, 100);
        EXPECT_EQ(MotionGrid_Path(grid, &path, 16, 16, 80, 80, c.diagonals), c.found) << c.what;
        EXPECT_EQ(Points(path), c.route) << c.what;
        EXPECT_TRUE(OnlyFreeOrBlocked(grid, 3, 3)) << c.what;
        MotionGrid_Destroy(grid);
    }
}

TEST_F(PlanningTest, GridCellsRectanglesAndOutsidePoints)
{
    const int32_t grid = MotionGrid_Create(0, 0, 4, 4, 32, 32);
    EXPECT_EQ(MotionGrid_Create(0, 0, 1, 1, 1, 1), 1);
    MotionGrid_Destroy(1);
    EXPECT_EQ(MotionGrid_Create(0, 0, 1, 1, 1, 1), 1) << "a freed slot is taken again";

    MotionGrid_AddRectangle(grid, 40, 40, 8, 8);
    for (int32_t x = 0; x < 4; ++x) {
        for (int32_t y = 0; y < 4; ++y)
            EXPECT_EQ(MotionGrid_GetCell(grid, x, y), x <= 1 && y <= 1 ? -1 : 0) << x << "," << y;
    }
    MotionGrid_ClearRectangle(grid, 31, 31, 32, 32);   // x 31 is column 0, 32 column 1
    EXPECT_EQ(MotionGrid_GetCell(grid, 0, 0), 0);
    EXPECT_EQ(MotionGrid_GetCell(grid, 1, 1), 0);
    EXPECT_EQ(MotionGrid_GetCell(grid, 1, 0), 0);
    EXPECT_EQ(MotionGrid_GetCell(grid, 0, 4), -1) << "outside";
    EXPECT_EQ(MotionGrid_GetCell(7, 0, 0), -1) << "no grid";

    MotionGrid_AddRectangle(grid, -5, 100, -5, 100);   // -5 truncates into column 0
    EXPECT_EQ(MotionGrid_GetCell(grid, 0, 3), -1);
    CPath path;
    EXPECT_EQ(MotionGrid_Path(grid, &path, -5, 16, 80, 80, false), 0) << "-5 lies outside for the search";
    EXPECT_EQ(path.GetCount(), 0);

    CGameInstance* wall = Put(iworld::Wall, 64, 64);
    MotionGrid_AddInstances(grid, wall, false);
    EXPECT_EQ(MotionGrid_GetCell(grid, 2, 2), -1);
    EXPECT_EQ(MotionGrid_GetCell(grid, 3, 3), 0) << "the box ends at 79, inside column 2";
}

TEST_F(PlanningTest, StraightAndPotentialSteps)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    const MotionObstacles solids = {-1, false};
    EXPECT_EQ(Motion_LinearStep(hero, 10, 0, 4, solids), 0);
    EXPECT_EQ(hero->x, 4);

    Put(iworld::Wall, 200, 0);
    hero->SetPosition(181, 0);
    EXPECT_EQ(Motion_LinearStep(hero, 186, 0, 4, solids), 0) << "a blocked step";
    EXPECT_EQ(hero->x, 181);
    hero->SetPosition(183, 0);
    EXPECT_EQ(Motion_LinearStep(hero, 186, 0, 4, solids), 1) << "blocked goal within a step";
    EXPECT_EQ(hero->x, 183);
    hero->SetPosition(184, 0);
    EXPECT_EQ(Motion_PotentialStep(hero, 186, 0, 4, solids), 1);
    EXPECT_EQ(hero->x, 184);

    Motion_PotentialSettings(0, 0, 0, false);
    EXPECT_EQ(Motion_Potential.maxRotation, 1);
    EXPECT_EQ(Motion_Potential.rotationStep, 1);
    EXPECT_EQ(Motion_Potential.ahead, 1);
    EXPECT_FALSE(Motion_Potential.onSpot);

    // A wall flush on the right: every direction within 30 degrees of the current one (0) is
    // blocked, so no try succeeds and the instance turns on the spot by 30.
    Motion_Potential = MotionPotentialSettings{};
    hero->SetPosition(0, 100);
    for (float y = 52; y <= 148; y += 16)
        Put(iworld::Wall, 16, y);
    hero->SetDirection(0);
    EXPECT_EQ(Motion_PotentialStep(hero, 100, 100, 4, solids), 0);
    EXPECT_EQ(hero->x, 0);
    EXPECT_EQ(hero->y, 100);
    EXPECT_EQ(hero->direction, 30);
}

TEST_F(PlanningTest, PathsFromStepsLeaveTheInstanceWhereItWas)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    CPath path;
    EXPECT_EQ(Motion_LinearPath(hero, &path, 10, 0, 4, {-1, false}), 1);
    EXPECT_EQ(Points(path), (Route{{0, 0}, {4, 0}, {8, 0}, {10, 0}}));
    EXPECT_EQ(hero->x, 0);

    Put(iworld::Wall, 17, 0);
    EXPECT_EQ(Motion_LinearPath(hero, &path, 40, 0, 4, {-1, false}), 0) << "the first step is blocked";
    EXPECT_EQ(Points(path), (Route{{0, 0}}));
    EXPECT_EQ(Motion_PotentialPath(hero, &path, 40, 0, 4, 0.5f, {-1, false}), 0) << "a factor below 1";
}

} // namespace
