// The motion commands: snapping, sliding to contact and out of it, both bounces and the wrap of
// the drag-and-drop action, against 16 x 16 solid walls.
#include "tests/Run/Collision_World.h"

#include "engine/Run/Run_MotionCommands.h"

namespace {

class MotionTest : public CollisionWorld {};

TEST_F(MotionTest, SnapGoesToTheNearestMultipleWithHalvesToEven)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    const struct {
        float x, hsnap, expected;
    } cases[] = {{24, 16, 32}, {8, 16, 0}, {25, 16, 32}, {7, 16, 0}, {13.5f, 0, 13.5f}, {-8, 16, 0}};
    for (const auto& c : cases) {
        hero->SetPosition(c.x, 5);
        Command_MoveSnap(hero, c.hsnap, 0);
        EXPECT_EQ(hero->x, c.expected) << c.x << " by " << c.hsnap;
        EXPECT_EQ(hero->y, 5);
    }
}

TEST_F(MotionTest, ContactAndOutsideStopWhereTheyShould)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    Put(iworld::Wall, 100, 0);
    Command_MoveContact(hero, false, 0, 0);
    EXPECT_EQ(hero->x, 84) << "up to the wall, at most 1000 steps";
    Command_MoveContact(hero, false, 180, 10);
    EXPECT_EQ(hero->x, 74) << "at most the maximum distance";

    hero->SetPosition(95, 0);
    Command_MoveContact(hero, false, 180, 0);
    EXPECT_EQ(hero->x, 95) << "inside a solid it does not move";

    EXPECT_FALSE(Command_MoveOutside(hero, false, 0, 5)) << "five steps are not enough";
    EXPECT_EQ(hero->x, 100);
    EXPECT_TRUE(Command_MoveOutside(hero, false, 0, 0));
    EXPECT_EQ(hero->x, 116);
}

TEST_F(MotionTest, PlainBounceReversesTheBlockedComponents)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    Put(iworld::Wall, 20, 0);   // a wall to the right
    hero->SetHSpeed(5);
    hero->SetVSpeed(3);
    Command_MoveBounce(hero, false, false);
    EXPECT_EQ(hero->hspeed, -5);
    EXPECT_EQ(hero->vspeed, 3);

    // An outside corner: only the diagonal step is blocked.
    CGameInstance* other = Put(iworld::Hero, 200, 200);
    Put(iworld::Wall, 220, 220);
    other->SetHSpeed(5);
    other->SetVSpeed(5);
    Command_MoveBounce(other, false, false);
    EXPECT_EQ(other->hspeed, -5);
    EXPECT_EQ(other->vspeed, -5);
}

TEST_F(MotionTest, AdvancedBounce)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    hero->SetDirection(40);
    hero->SetSpeed(4);
    Command_MoveBounce(hero, true, false);
    EXPECT_EQ(hero->direction, 40) << "free all round and not colliding: unchanged";

    // Moved into a wall with both first probes from the old position free: it turns round.
    hero->SetPosition(300, 300);
    hero->xprevious = 300;
    hero->yprevious = 300;
    Put(iworld::Wall, 300, 300);
    hero->xprevious = 0;
    hero->yprevious = 0;
    hero->SetDirection(44);
    Command_MoveBounce(hero, true, false);
    EXPECT_EQ(hero->x, 0);
    EXPECT_EQ(hero->direction, 220) << "base 40 plus 180";
}

TEST_F(MotionTest, TheActionWrapAddsTheSpriteWidth)
{
    room.width = 320;
    CGameInstance* hero = Put(iworld::Hero, -1, 10);
    hero->SetHSpeed(-2);
    Command_Wrap(hero, true, false);
    EXPECT_EQ(hero->x, 320 + 15);
    CGameInstance* right = Put(iworld::Hero, -1, 10);
    right->SetHSpeed(2);
    Command_Wrap(right, true, true);
    EXPECT_EQ(right->x, -1);
}

} // namespace
