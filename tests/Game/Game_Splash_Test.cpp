// The start-up object: the first set-up of the game and the splash's time before the controller's room.
#include "tests/Game/Game_World.h"

#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

class SplashTest : public GameWorld {};

TEST_F(SplashTest, CreateSetsTheStartUpGlobalsAndTheStepEntersTheControllersRoom)
{
    GameStandIns_RoomRequests().clear();
    CGameInstance* splash = Create(obj_obj_splash, 0, 0);
    // The platform the game runs as, from the build's configuration.
    EXPECT_EQ(Global("os_fake").real(), 3);
    EXPECT_EQ(Global("QX_version_0").real(), 7);
    EXPECT_EQ(Global("languageSetting").real(), -1);
    for (const char* sent : {"h_Luma_val", "h_Bright_val"})
        EXPECT_EQ(Global(sent).real(), -999999) << sent;
    EXPECT_EQ(Global("fully_initialized").real(), 0);
    EXPECT_EQ(Global("room_goto_val").real(), noone);
    EXPECT_EQ(Real(splash, "status"), 0);
    EXPECT_EQ(Real(splash, "splashAlpha"), 1);

    // 3.05 s of splash time at no more than a 60th of a second a step: at least 183 steps.
    Step(183);
    EXPECT_EQ(Real(splash, "status"), 0);
    EXPECT_TRUE(GameStandIns_RoomRequests().empty());
    for (int32_t i = 0; i < 400 && GameStandIns_RoomRequests().empty(); ++i)
        Step();
    // Faded out, nothing to reconcile with a cloud copy: at once into the controller's room.
    EXPECT_LT(Real(splash, "splashAlpha"), 1);
    EXPECT_EQ(Real(splash, "status"), 3);
    ASSERT_EQ(GameStandIns_RoomRequests().size(), 1u);
    EXPECT_EQ(GameStandIns_RoomRequests()[0], rm__rm_INIT);
    EXPECT_EQ(Global("room_goto_val").real(), noone);
}

} // namespace
} // namespace game
