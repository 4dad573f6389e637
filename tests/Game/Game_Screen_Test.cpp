// On-screen tests, touch slots and gamepad wrappers, and the shader helpers.
#include "tests/Game/Game_World.h"

#include "engine/Sprite/Sprite_Main.h"
#include "game/scripts/OnScreen.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Touch.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

class ScreenTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
        // R = 580, B = 320.
        SetGlobal("XView_0", 100);
        SetGlobal("YView_0", 50);
        SetGlobal("WView_0", 480);
        SetGlobal("HView_0", 270);
    }
    CGameInstance* self = nullptr;
};

TEST_F(ScreenTest, PointsBoxesAndSpritesAgainstViewZero)
{
    GameFrame frame("test", self, self, 0, nullptr);
    const double points[][4] = {{580, 320, 0, 1}, {580.5, 200, 0, 0}, {600, 200, 32, 1}, {99, 200, 0, 0},
                                {300, 200, -300, 0}, {100, 49.999999, 0, 1}};
    for (const auto& p : points)
        EXPECT_EQ(onscreen(p[0], p[1], p[2]).real(), p[3]) << p[0] << " " << p[1] << " " << p[2];
    // {x1, x2, y1, y2, margin, on screen}
    const double boxes[][6] = {{40, 100, 60, 80, 0, 0}, {40, 101, 60, 80, 0, 1}, {40, 95, 60, 80, 10, 1},
                               {580, 600, 60, 80, 0, 0}, {200, 220, 320, 330, 0, 0}};
    for (const auto& b : boxes) {
        Set(self, "x1", b[0]);
        Set(self, "x2", b[1]);
        Set(self, "y1", b[2]);
        Set(self, "y2", b[3]);
        EXPECT_EQ(onscreen_bounds(b[4]).real(), b[5]) << b[0] << " " << b[1] << " " << b[4];
        if (b[4] == 0)
            EXPECT_EQ(onscreen_bounds_fast().real(), b[5]);
    }
    const int32_t sprite = Sprite(32, 32);
    Sprite_GetSprite(sprite)->xorigin = 16;
    Sprite_GetSprite(sprite)->yorigin = 16;
    EXPECT_EQ(onscreen_sprite(560, 200, sprite).real(), 1);
    EXPECT_EQ(onscreen_sprite(650, 200, sprite, 3).real(), 0);
    EXPECT_EQ(onscreen_sprite(110, 200, sprite, 3).real(), 1);
    EXPECT_EQ(onscreen_sprite(200, 10, sprite).real(), 0);   // bottom 26 above the view
    EXPECT_EQ(onscreenWid(700, 200, 10, 10, 0).real(), 1);
    EXPECT_EQ(onscreenWid(700, 400, 10, 10, 0).real(), 0);
    EXPECT_EQ(onscreenWid(50, 20, 10, 10, 0).real(), 0);

    self->SetPosition(700, -40);
    GetOnScreen(16);
    EXPECT_EQ(Real(self, "x"), 596);
    EXPECT_EQ(Real(self, "y"), 34);
    self->SetPosition(300, 200);
    GetOnScreen(16);
    EXPECT_EQ(Real(self, "x"), 300);
    EXPECT_EQ(Real(self, "y"), 200);
}

TEST_F(ScreenTest, FreeFingersAndThePadsThatAreAsked)
{
    GameFrame frame("test", self, self, 0, nullptr);
    SetGlobal("touch_points_max", 5);
    Value pressed, xs, ys, slots;
    for (int32_t i = 0; i < 5; ++i) {
        pressed.Set(i, i == 0 || i == 1 || i == 2 || i == 3 ? 1 : 0);
        xs.Set(i, 0);
        ys.Set(i, 0);
    }
    pressed.Set(1, 0);   // finger 1 went down on an earlier step
    for (int32_t k = 0; k < 10; ++k)
        slots.Set(k, k == 4 ? 0 : -1);   // finger 0 is bound to slot 4
    SetGlobal("touchID", slots);
    const auto refresh = [&] {
        SetGlobal("touch_input_pressed", pressed);
        SetGlobal("touch_input_x_start", xs);
        SetGlobal("touch_input_y_start", ys);
    };
    refresh();
    EXPECT_EQ(touch_get_free(0).real(), 2);
    EXPECT_EQ(touch_get_free(4).real(), -1);
    EXPECT_EQ(touch_get_free(-1).real(), -1);

    // Fingers 1 and 3 free: the lowest number in reach wins, not the nearest.
    pressed.Set(1, 1);
    pressed.Set(2, 0);
    xs.Set(1, 140);
    ys.Set(1, 100);
    xs.Set(3, 120);
    ys.Set(3, 100);
    refresh();
    EXPECT_EQ(touch_get_free_circle(100, 100, 50).real(), 1);
    xs.Set(1, 150);
    refresh();
    EXPECT_EQ(touch_get_free_circle(100, 100, 50).real(), 3);
    xs.Set(1, 119);
    ys.Set(1, 109);
    xs.Set(3, 120);
    refresh();
    EXPECT_EQ(touch_get_free_box(100, 100, 40, 20).real(), 1);
    xs.Set(1, 300);
    refresh();
    EXPECT_EQ(touch_get_free_box(100, 100, 40, 20).real(), -1);   // (120, 100) is on the edge

    for (const auto& [os, count] : {std::pair{3.0, 1.0}, std::pair{20.0, 1.0}, std::pair{1.0, 4.0}}) {
        SetGlobal("os_real", os);
        EXPECT_EQ(scr_gamepad_get_device_count().real(), count) << os;
        EXPECT_EQ(scr_gamepad_is_connected(0).real(), count == 1 ? 1 : 0) << os;
    }
}

TEST_F(ScreenTest, UniformsAreSentOnlyWhenTheyChange)
{
    GameFrame frame("test", self, self, 0, nullptr);
    SetGlobal("h_Luma", 71);
    SetGlobal("h_Bright", 72);
    SetGlobal("h_Luma_val", -999999);
    SetGlobal("h_Bright_val", -999999);
    std::vector<std::pair<double, double>>& sent = GameStandIns_Calls().uniforms;
    shader_reset_FGR();
    EXPECT_EQ(GameStandIns_Calls().shader, 13);
    EXPECT_EQ(sent, (std::vector<std::pair<double, double>>{{71, 0}, {72, 1}}));
    sent.clear();
    shader_set_luma(0);
    shader_set_luma(0.5);
    shader_set_luma(0.500001);
    EXPECT_EQ(sent, (std::vector<std::pair<double, double>>{{71, 0.5}}));
    sent.clear();
    shader_reset_default();
    shader_set_bright(2);   // another shader is active: nothing changes
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Global("h_Bright_val").real(), 1);
    shader_reset_FGR();     // luma 0.5 -> 0 is sent, brightness 1 is not
    EXPECT_EQ(sent, (std::vector<std::pair<double, double>>{{71, 0}}));
    DrawWithXRay();
    EXPECT_EQ(GameStandIns_Calls().selfDraws, 1);
}

} // namespace
} // namespace game
