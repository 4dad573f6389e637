// Animation stepping: own-speed frames at both rates, wrapping with the overshoot, the destroying
// mode, the frame-change test and the end test.
#include "tests/Game/Game_World.h"

#include "engine/Sprite/Sprite_Main.h"
#include "game/scripts/Animation.h"

#include <cmath>

namespace game {
namespace {

class AnimationTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        four = Sprite(8, 8);
        Sprite_GetSprite(four)->frameCount = 4;
        self = Create(gworld::Mover, 0, 0, four);
        Script("ImgSpdInit", self, {0.5});
    }
    int32_t four = -1;
    CGameInstance* self = nullptr;
};

TEST_F(AnimationTest, ImgSpdInitTurnsTheEnginesAdvanceOff)
{
    EXPECT_EQ(Real(self, "imgspd"), 0.5);
    EXPECT_EQ(Real(self, "image_speed"), 0);
    Script("ImgSpdInit", self);
    EXPECT_EQ(Real(self, "imgspd"), 1);
    Script("ImgSpdInit", self, {"fast"});   // kept as given
    EXPECT_STREQ(Get(self, "imgspd").v.str->text, "fast");
}

TEST_F(AnimationTest, LoopingWrapsAtTheEndAndTakesTwiceAsManyStepsAtSixty)
{
    GameFrame frame("test", self, self, 0, nullptr);
    for (const auto& [factor, steps] : {std::pair{1.0, 8}, std::pair{0.5, 16}}) {
        SetGlobal("dt_factor", factor);
        Set(self, "image_index", 0);
        int32_t ended = 0;
        for (int32_t n = 1; n <= steps; ++n) {
            const double result = Animate(0).real();
            if (result == 1)
                ended = n;
            EXPECT_EQ(Real(self, "animDoneFlg"), result);
        }
        EXPECT_EQ(ended, steps) << factor;
        EXPECT_EQ(Real(self, "image_index"), 0);
        EXPECT_EQ(Animate(0).real(), 0);
        EXPECT_EQ(Real(self, "animDoneFlg"), 0);
    }
    SetGlobal("dt_factor", 1);
    Set(self, "image_index", 4.1);
    Animate(0);
    EXPECT_NEAR(Real(self, "image_index"), 0.6, 1e-6);   // the overshoot is kept
    // Backwards is never wrapped below 0.
    Set(self, "imgspd", -1);
    Set(self, "image_index", 0.5);
    EXPECT_EQ(Animate(0).real(), 0);
    EXPECT_EQ(Real(self, "image_index"), -0.5);
}

TEST_F(AnimationTest, TheDestroyingModeEndsPastTheStartOfTheLastFrame)
{
    GameFrame frame("test", self, self, 0, nullptr);
    Set(self, "image_index", 2.5);
    EXPECT_EQ(Animate(1).real(), 0);   // 3.0: still there
    EXPECT_FALSE(self->flags & INSTANCE_DESTROYED);
    Set(self, "imgspd", 0.25);
    EXPECT_EQ(Animate(1).real(), 1);   // 3.25
    EXPECT_TRUE(self->flags & INSTANCE_DESTROYED);
    EXPECT_EQ(Real(self, "animDoneFlg"), 1);
    EXPECT_EQ(Real(self, "image_index"), 3.25);
}

TEST_F(AnimationTest, FrameChangesAndTheEnd)
{
    GameFrame frame("test", self, self, 0, nullptr);
    // {oldImg, image_index, AtFrame(2)}
    const double at[][3] = {{1, 2.3, 1}, {2, 2.8, 0}, {1, 3.0, 0}};
    for (const auto& c : at) {
        Set(self, "oldImg", c[0]);
        Set(self, "image_index", c[1]);
        EXPECT_EQ(AtFrame(2).real(), c[2]) << c[0] << " " << c[1];
    }
    Set(self, "animDoneFlg", 0);
    Set(self, "image_index", 3.0);
    EXPECT_EQ(animdone().real(), 1);
    Set(self, "image_index", 3.5);
    Animate(0);   // 4.0 wraps to 0
    EXPECT_EQ(animdone().real(), 1);
    Animate(0);
    EXPECT_EQ(animdone().real(), 0);
    // A flag left from another sprite does not count.
    Set(self, "image_index", 3.5);
    Animate(0);
    self->SetSpriteIndex(Sprite(8, 8));
    Sprite_GetSprite(self->sprite_index)->frameCount = 6;
    Set(self, "image_index", 1);
    EXPECT_EQ(animdone().real(), 0);
    Set(self, "image_index", 5);
    EXPECT_EQ(animdone().real(), 1);
}

} // namespace
} // namespace game
