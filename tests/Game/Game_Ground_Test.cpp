// Line, oval and ground tests: swept circles, rays, safe directions, who is looking, hang times.
#include "tests/Game/Game_World.h"

#include "standin/Standin_Resources.h"

#include <cmath>

namespace game {
namespace {

class GroundTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 100, 100);
        tile = Sprite(16, 16);
    }
    double S(const char* script, const std::vector<Value>& args = {}) { return Script(script, self, args).real(); }
    int32_t tile = -1;
    CGameInstance* self = nullptr;
};

TEST_F(GroundTest, HangTimesAndTheOvalsBox)
{
    EXPECT_NEAR(S("GetHangTime", {4, 0.9}), 80.0 / 9, 1e-12);
    EXPECT_EQ(S("GetHangTimeSpecial", {5, 1}), 14);
    EXPECT_EQ(S("GetHangTimeSpecial", {0, 1}), 2);
    EXPECT_EQ(S("GetHangTimeSpecial", {5, 0}), 0);
    EXPECT_EQ(S("PointInOval", {0, 0, 9, 9, 20, 20}), 1);   // a corner of the box, outside the ellipse
    EXPECT_EQ(S("PointInOval", {0, 0, 10, 0, 20, 20}), 0);
    EXPECT_EQ(ErrorOf([&] { S("PointInOval", {0, 0, 1, 1, 2}); }), "referencing argument index out of range 5");
}

TEST_F(GroundTest, LinesCirclesAndOvalsMeetWalls)
{
    CGameInstance* wall = Create(obj_block, 200, 96, tile);
    EXPECT_EQ(S("CollisionLine", {100, 100, 300, 100, obj_block}), wall->id);
    EXPECT_EQ(S("CollisionLine", {100, 140, 300, 140, obj_block}), -4);
    EXPECT_EQ(ErrorOf([&] { S("CollisionLine", {100, 100, 300, 100}); }), "referencing argument index out of range 4");
    // Swept circles: 0, not noone, when nothing is met; a segment shorter than half the radius tests nothing.
    EXPECT_EQ(S("CollisionLineCircles", {100, 140, 300, 140, obj_block, 1, 1, 8}), 0);
    EXPECT_EQ(S("CollisionLineCircles", {100, 100, 300, 100, obj_block, 1, 1, 8}), wall->id);
    EXPECT_EQ(S("CollisionLineCircles", {198, 100, 199, 100, obj_block, 1, 1, 8}), 0);
    // The circles grow from a quarter of the radius: 20 below the wall the first circles (5 and 9.5
    // wide) miss it, the later ones (12.65, then toward 20) reach it.
    EXPECT_EQ(S("CollisionLineCircles", {150, 132, 150, 132.5, obj_block, 1, 1, 40}), 0);
    EXPECT_EQ(S("CollisionLineCircles", {150, 132, 260, 132, obj_block, 1, 1, 40}), wall->id);
    EXPECT_EQ(S("InOval", {208, 130, 20, 40, obj_block}), wall->id);
    EXPECT_EQ(S("InOval", {208, 130, 20, 20, obj_block}), -4);
    // A ray without an object is blocked by any wall, the block family included.
    EXPECT_EQ(S("RayBlocked", {100, 100, 150, 0}), 1);
    EXPECT_EQ(S("RayBlocked", {100, 100, 150, 180}), 0);
    EXPECT_EQ(S("RayBlocked", {100, 100, 150, 0, obj_SafePlatform}), 0);
    EXPECT_EQ(Global("lenSetLen").real(), 150);
    // The probe meets what lies at its point, then goes.
    EXPECT_EQ(S("CollisionTest", {205, 100, tile, obj_block}), 1);
    EXPECT_EQ(S("CollisionTest", {5, 5, tile, obj_block}), 0);
}

TEST_F(GroundTest, SafeDirectionsAreTriedInTurn)
{
    // Ground 100 pixels away at 315 degrees only: the eighth direction tried from 0.
    Create(obj_SafePlatform, 170, 170, tile);
    const double at315 = S("FindSafeLandingDir", {100, 100, 100, 0});
    EXPECT_EQ(at315, 315);
    EXPECT_EQ(S("FindSafeLandingDir", {100, 100, 100, 0, 100}), 0);   // 0, 100, 200: none safe
    EXPECT_EQ(S("FindSafeLandingDir", {100, 100, 100, 315, 45, -1}), 315);
    // A wall on the way makes it unsafe for landing (block) and dodging (its parent) alike.
    Create(obj_block, 130, 130, tile);
    EXPECT_EQ(S("FindSafeLandingDir", {100, 100, 100, 0}), 0);
    EXPECT_EQ(S("FindSafeDodgeDir", {100, 100, 100, 0}), 0);
}

TEST_F(GroundTest, ThePlayerLookingAtTheCaller)
{
    CGameInstance* player = Create(obj_char, 100, 200);
    Set(player, "dir", 90);   // up, toward the caller
    Set(player, "xx", 100);
    Set(player, "yy", 183);
    Set(player, "gunphase", "idle");
    CGameInstance* weapon = Create(gworld::Mover, 0, 0);
    Set(weapon, "family", 6);
    Set(player, "scnd", weapon->id);
    EXPECT_EQ(S("CharLookingAtMe"), 1);
    EXPECT_EQ(Real(self, "Look_Char"), player->id);
    EXPECT_EQ(Real(self, "Look_Wep"), 6);
    Set(player, "gunphase", "fire");
    EXPECT_EQ(S("CharLookingAtMe"), 2);
    Set(player, "dir", 110);   // exactly the tolerance off
    EXPECT_EQ(S("CharLookingAtMe"), 0);
    EXPECT_EQ(Real(self, "Look_Char"), -4);
    Set(player, "dir", 100);
    Create(obj_block, 96, 150, tile);
    EXPECT_EQ(S("CharLookingAtMe"), 0);
    EXPECT_EQ(S("CharLookingAtMe", {20, 1}), 2);
    EXPECT_EQ(S("CharLookingAtMe", {20, 2}), 0);
}

} // namespace
} // namespace game
