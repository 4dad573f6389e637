// Bounds, rays and instance utilities.
#include "tests/Game/Game_World.h"

#include "engine/Sprite/Sprite_Main.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

class BoundsTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 100, 100);
        tile = Sprite(16, 16);
        SetGlobal("XView_0", 0);
        SetGlobal("YView_0", 0);
        SetGlobal("WView_0", 320);
        SetGlobal("HView_0", 180);
        SetGlobal("roomWid", 1000);
        SetGlobal("roomHei", 1000);
    }
    double S(const char* script, const std::vector<Value>& args = {}) { return Script(script, self, args).real(); }
    std::vector<double> Box(CGameInstance* i)
    {
        return {Real(i, "x1"), Real(i, "y1"), Real(i, "x2"), Real(i, "y2")};
    }
    int32_t tile = -1;
    CGameInstance* self = nullptr;
};

TEST_F(BoundsTest, SpriteAndMaskRectangles)
{
    const int32_t sprite = Sprite(32, 16);
    CSprite* s = Sprite_GetSprite(sprite);
    s->xorigin = 16;
    s->yorigin = 8;
    s->bboxLeft = 4;
    s->bboxTop = 2;
    s->bboxRight = 27;
    s->bboxBottom = 13;
    self->SetSpriteIndex(sprite);
    S("GetBounds");
    EXPECT_EQ(Box(self), (std::vector<double>{84, 92, 116, 108}));
    Set(self, "image_xscale", -1);
    S("GetBounds");
    EXPECT_EQ(Box(self), (std::vector<double>{84, 92, 116, 108}));
    S("GetBounds", {2});
    EXPECT_EQ(Box(self), (std::vector<double>{82, 90, 118, 110}));
    Set(self, "image_xscale", 2);
    S("GetCollisionBounds");
    EXPECT_EQ(Box(self), (std::vector<double>{76, 94, 122, 105}));
    Set(self, "image_xscale", -1);
    S("GetCollisionBounds");
    EXPECT_EQ(Box(self), (std::vector<double>{112, 94, 89, 105}));   // not reordered
}

TEST_F(BoundsTest, WrappingRoundTheViewAndGettingOutOfWalls)
{
    const double wraps[][2] = {{321, 1}, {-1, 319}, {320, 320}, {0, 0}};
    for (const auto& w : wraps) {
        Set(self, "x", w[0]);
        S("CameraWrap");
        EXPECT_EQ(Real(self, "x"), w[1]) << w[0];
    }
    CGameInstance* box = Create(gworld::Mover, 100, 100, tile);
    Create(obj_block, 104, 96, tile);   // covers x 104-119
    GameFrame frame("test", box, box, 0, nullptr);
    Script("getout", box);
    EXPECT_EQ(Real(box, "x"), 95);   // its half-width line (x to x + 8) clear of the wall
    EXPECT_EQ(Real(box, "y"), 100);
}

TEST_F(BoundsTest, ThickLinesAndRays)
{
    CGameInstance* wall = Create(obj_block, 200, 96, tile);   // y 96-111
    // Rows at y - 10, y, y + 10: at y = 120 only the upper row meets the wall.
    EXPECT_EQ(S("CollisionLineThick", {100, 110, 300, 110, obj_block, 0, 0, 10, 0}), 1);
    EXPECT_EQ(S("CollisionLineThick", {100, 110, 300, 110, obj_block, 0, 0, 10, 1}), 0);
    EXPECT_EQ(S("CollisionLineThick", {100, 104, 300, 104, obj_block, 0, 0, 4, 1}), 1);
    EXPECT_EQ(S("CollisionLineThick", {100, 150, 300, 150, obj_block, 0, 0, 10, 0}), 0);
    EXPECT_EQ(S("CollisionLineThick", {100, 104, 300, 104, obj_block, 0, 0, 0, 0}), 0);
    EXPECT_EQ(ErrorOf([&] { S("CollisionLineThick", {100, 104, 300, 104, obj_block, 0, 0, 4}); }),
              "referencing argument index out of range 8");

    EXPECT_EQ(S("Raycast", {100, 100, 0}), 1);
    EXPECT_EQ(Real(self, "hitObj"), wall->id);
    EXPECT_EQ(Real(self, "hitX"), 199);   // backed off to the first point outside the wall
    // Starting inside the wall: the backward walk ends behind the start.
    EXPECT_EQ(S("Raycast", {205, 100, 0, obj_block, 5}), 1);
    EXPECT_EQ(Real(self, "hitX"), 199);
    // Off screen with offscreen false: nothing, at the start point.
    EXPECT_EQ(S("Raycast", {-40, 100, 180}), 0);
    EXPECT_EQ(Real(self, "hitX"), -40);
    EXPECT_EQ(Real(self, "hitObj"), -4);
    // With offscreen true it stops at the room's edge.
    EXPECT_EQ(S("Raycast", {-40, 100, 180, obj_block, 5, 1}), 0);
    EXPECT_EQ(S("Raycast", {100, 100, 0, obj_block, 0}), 0);   // a step of 0 never advances
    EXPECT_EQ(S("place_meeting_several", {205, 100, obj_SafePlatform, obj_block}), 0);   // self has no sprite
}

TEST_F(BoundsTest, FacingsEditorSetUpAndDestruction)
{
    const double four[][4] = {{-90, 1, 1, 270}, {44.9, 2, 1, 0}, {135, 2, -1, 180}, {45, 2, 1, 0}, {315, 2, 1, 360},
                              {100, 3, 1, 90}};
    for (const auto& f : four) {
        S("sprite_angle", {f[0], 1, 2, 3});
        EXPECT_EQ(Real(self, "sprite_index"), f[1]) << f[0];
        EXPECT_EQ(Real(self, "xs"), f[2]) << f[0];
        EXPECT_EQ(Real(self, "faceang"), f[3]) << f[0];
    }
    // -90 lies outside 0-360: the side sprite, xs kept from the call before.
    const double eight[][3] = {{0, 3, 1},   {180, 3, -1}, {270, 1, 1}, {315, 2, 1}, {225, 2, -1},
                               {45, 4, 1},  {135, 4, -1}, {-90, 3, -1}, {90, 5, 1}};
    for (const auto& f : eight) {
        S("sprite_angle8", {f[0], 1, 2, 3, 4, 5});
        EXPECT_EQ(Real(self, "sprite_index"), f[1]) << f[0];
        EXPECT_EQ(Real(self, "xs"), f[2]) << f[0];
    }

    CGameInstance* screen = Create(obj_SCREEN, 0, 0);
    Set(screen, "instSelected", -4);
    SetGlobal("canEdit", 0);
    SetGlobal("roomT", 5);
    EXPECT_EQ(S("StepInit"), 1);
    SetGlobal("roomT", 6);
    EXPECT_EQ(S("StepInit"), 0);
    SetGlobal("canEdit", 1);
    Set(self, "editorSpawner", 777);
    EXPECT_EQ(S("StepInit"), 0);
    Set(screen, "instSelected", 777);
    EXPECT_EQ(S("StepInit"), 1);
    Set(screen, "instSelected", self->id);
    EXPECT_EQ(S("StepInit"), 1);

    CGameInstance* companion = Create(gworld::Mover, 0, 0);
    CGameInstance* owner = Create(gworld::Mover, 0, 0);
    Set(companion, "owner", owner->id);
    owner->SetDeactivated(true);
    EXPECT_EQ(Script("KillWithOwner", companion).real(), 0);
    EXPECT_FALSE(owner->flags & INSTANCE_DEACTIVATED);
    Set(companion, "owner", -999999);
    EXPECT_EQ(Script("KillWithOwner", companion).real(), 1);
    EXPECT_TRUE(companion->flags & INSTANCE_DESTROYED);
    CGameInstance* a = Create(gworld::Walker, 0, 0);
    CGameInstance* b = Create(gworld::Walker, 0, 0);
    S("DestroyInstance", {gworld::Walker});
    EXPECT_TRUE((a->flags & INSTANCE_DESTROYED) && (b->flags & INSTANCE_DESTROYED));
    S("DestroyInstance", {-4});
    S("Destroy");
    EXPECT_TRUE(self->flags & INSTANCE_DESTROYED);
}

} // namespace
} // namespace game
