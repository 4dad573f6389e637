// Instance motion: direction and speed in step with hspeed and vspeed, friction and gravity, and
// following a path through its four end actions.
#include "tests/Instance/Instance_World.h"

#include <cmath>

namespace {

class MotionTest : public InstanceWorld {
protected:
    // A straight, open path of 100 pixels along x.
    int32_t TwoPointPath()
    {
        auto* path = new CPath;
        path->SetClosed(false);
        path->AddPoint(0, 0, 100);
        path->AddPoint(100, 0, 100);
        return Path_Register(path);
    }
};

TEST_F(MotionTest, DirectionAndSpeedFollowTheComponents)
{
    CGameInstance* i = Make(-100);
    i->SetDirection(450);
    EXPECT_EQ(i->direction, 90.0f);
    i->SetDirection(-90);
    EXPECT_EQ(i->direction, -90.0f);

    i->SetSpeed(2);
    EXPECT_EQ(i->hspeed, 0.0f);   // snapped from the cosine's remainder
    EXPECT_EQ(i->vspeed, 2.0f);

    i->SetVSpeed(0);
    EXPECT_EQ(i->direction, 0.0f);
    EXPECT_EQ(i->speed, 0.0f);

    i->SetHSpeed(3);
    i->SetVSpeed(-4);
    EXPECT_NEAR(i->direction, 53.130, 0.001);
    EXPECT_NE(i->direction, 53.0f);
    EXPECT_EQ(i->speed, 5.0f);

    i->AddMotion(180, 3);
    EXPECT_EQ(i->hspeed, 0.0f);
    EXPECT_EQ(i->direction, 90.0f);
    EXPECT_EQ(i->speed, 4.0f);
}

TEST_F(MotionTest, FrictionStopsAndGravityPulls)
{
    CGameInstance* i = Make(-100);
    i->SetDirection(45);
    i->SetSpeed(0.5f);
    i->friction = 1;
    i->ApplyFrictionGravity();
    EXPECT_EQ(i->speed, 0.0f);
    EXPECT_EQ(i->hspeed, 0.0f);
    EXPECT_EQ(i->vspeed, 0.0f);
    i->ApplyFrictionGravity();   // nothing left to slow
    EXPECT_EQ(i->speed, 0.0f);
    EXPECT_EQ(i->direction, 45.0f);

    i->friction = 0.25f;
    i->SetSpeed(1);
    i->ApplyFrictionGravity();
    EXPECT_EQ(i->speed, 0.75f);

    CGameInstance* falling = Make(-100);
    falling->gravity = 0.5f;
    falling->ApplyFrictionGravity();
    falling->ApplyFrictionGravity();
    EXPECT_EQ(falling->direction, 270.0f);
    EXPECT_EQ(falling->speed, 1.0f);
    EXPECT_EQ(falling->vspeed, 1.0f);
}

TEST_F(MotionTest, APathThroughItsEndActions)
{
    int32_t path = TwoPointPath();
    struct Case {
        const char* what;
        int32_t endAction;
        float afterEndX;       // where the step that reaches the end leaves the instance
        int32_t indexAfter;    // path_index after it
        float nextX;           // and the step after that
    };
    const Case cases[] = {
        {"stop", 0, 100, -1, 100},
        {"restart", 1, 0, 0, 25},
        {"continue", 2, 100, 0, 125},
        {"reverse", 3, 100, 0, 75},
        {"anything else stops at the end", 7, 100, -1, 100},
    };
    for (const Case& c : cases) {
        CGameInstance* i = Make(-100, 40, 40);
        i->StartPath(path, false, c.endAction, 25, 1, 0);
        EXPECT_EQ(i->x, 0.0f) << c.what;
        EXPECT_EQ(i->y, 0.0f) << c.what;
        for (int step = 1; step <= 3; ++step) {
            EXPECT_FALSE(i->AdvancePath()) << c.what;
            EXPECT_EQ(i->x, 25.0f * step) << c.what;
            EXPECT_EQ(i->speed, 0.0f) << c.what;
            EXPECT_EQ(i->direction, 0.0f) << c.what;
        }
        EXPECT_TRUE(i->AdvancePath()) << c.what;
        EXPECT_EQ(i->x, c.afterEndX) << c.what;
        EXPECT_EQ(i->pathRecord->path_index, c.indexAfter == 0 ? path : -1) << c.what;
        i->AdvancePath();
        EXPECT_EQ(i->x, c.nextX) << c.what;
        EXPECT_EQ(i->y, 0.0f) << c.what;
    }
}

TEST_F(MotionTest, PathStartsAndStandstills)
{
    int32_t path = TwoPointPath();
    CGameInstance* backwards = Make(-100);
    backwards->StartPath(path, false, 0, -25, 1, 0);
    EXPECT_EQ(backwards->pathRecord->path_position, 1.0f);
    EXPECT_EQ(backwards->x, 100.0f);
    backwards->AdvancePath();
    EXPECT_EQ(backwards->x, 75.0f);
    EXPECT_EQ(backwards->direction, 180.0f);

    // Relative: the path starts where the instance stands; turned a quarter, it runs upwards.
    CGameInstance* relative = Make(-100, 50, 50);
    relative->StartPath(path, true, 0, 25, 2, 90);
    EXPECT_EQ(relative->x, 50.0f);
    relative->AdvancePath();
    EXPECT_NEAR(relative->x, 50.0f, 1e-4);
    EXPECT_NEAR(relative->y, 25.0f, 1e-4);

    // At its end with speed 0 nothing has ended and nothing stops.
    CGameInstance* still = Make(-100);
    still->StartPath(path, false, 0, 0, 1, 0);
    still->SetPathPosition(1.5f);
    EXPECT_EQ(still->pathRecord->path_position, 1.0f);
    EXPECT_FALSE(still->AdvancePath());
    EXPECT_EQ(still->pathRecord->path_index, path);

    // Unknown paths, empty ones and negative scales leave no path.
    CGameInstance* none = Make(-100, 5, 5);
    none->StartPath(99, false, 0, 25, 1, 0);
    EXPECT_EQ(none->pathRecord->path_index, -1);
    none->StartPath(path, false, 0, 25, -1, 0);
    EXPECT_EQ(none->pathRecord->path_index, -1);
    EXPECT_FALSE(none->AdvancePath());
}

TEST_F(MotionTest, APathScaleOfZeroDoesNotAdvance)
{
    int32_t path = TwoPointPath();
    CGameInstance* i = Make(-100, 10, 20);
    i->StartPath(path, true, 0, 25, 0, 0);
    for (int step = 0; step < 3; ++step)
        EXPECT_FALSE(i->AdvancePath());
    EXPECT_EQ(i->pathRecord->path_position, 0.0f);
    EXPECT_EQ(i->x, 10.0f);
    EXPECT_EQ(i->y, 20.0f);
    EXPECT_FALSE(std::isnan(i->direction));
}

} // namespace
