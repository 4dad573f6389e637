// The compatibility layer's joysticks on gamepad slots, its sound and texture forwards and its
// start-up.
#include "tests/Game/Game_World.h"

#include "engine/Graphics/Graphics_Camera.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

// The joystick events the Watcher receives.
std::vector<int32_t> g_Events;

} // namespace

#define JOYSTICK_EVENT(n)                            \
    QXS_EVENT(Watcher, Mouse, n)                     \
    {                                                \
        QXS_LINE(); g_Events.push_back(n);           \
    }
JOYSTICK_EVENT(16)
JOYSTICK_EVENT(17)
JOYSTICK_EVENT(19)
JOYSTICK_EVENT(21)
JOYSTICK_EVENT(26)
JOYSTICK_EVENT(32)
JOYSTICK_EVENT(34)
JOYSTICK_EVENT(36)

namespace {

class CompatTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Events.clear();
        self = Create(gworld::Watcher, 0, 0);
        SetGlobal("os_real", 1);
        Script("__init_joystick", self);
    }
    double S(const char* script, const std::vector<Value>& args = {}) { return Script(script, self, args).real(); }
    CGameInstance* self = nullptr;
};

TEST_F(CompatTest, JoysticksAreTwoGamepadSlots)
{
    EXPECT_EQ(Global("__jstick_povangle")[9].real(), 315);
    EXPECT_EQ(Global("__jstick_povangle")[5].real(), -1);
    const double slots[][2] = {{2, 5}, {1, 4}, {7, 4}, {-1, 4}, {0, 4}};
    for (const auto& s : slots)
        EXPECT_EQ(S("__joystick_2_gamepad", {s[0]}), s[1]) << s[0];
    std::map<std::string, double>& buttons = GameStandIns_Calls().buttonValues;
    buttons["5:32775"] = 1;    // gp_shoulderlb of slot 5
    buttons["4:32778"] = 0.2;  // gp_start of slot 4, barely pressed
    EXPECT_EQ(S("joystick_check_button", {2, 5}), 1);
    EXPECT_EQ(S("joystick_check_button", {2, 6}), 0);
    EXPECT_EQ(S("joystick_check_button", {1, 32778}), 1);
    EXPECT_EQ(S("joystick_check_button", {1, 9}), 1);
    // The engine's pads (slot count 4, none connected) off the handheld; the extension's on it.
    EXPECT_EQ(S("joystick_exists", {7}), 0);
    SetGlobal("os_real", 20);
    EXPECT_EQ(S("joystick_exists", {7}), 1);
    EXPECT_EQ(S("sound_exists", {3}), 1);
    EXPECT_EQ(S("sound_exists", {30}), 0);
    EXPECT_STREQ(Script("sound_get_name", self, {3}).v.str->text, "snd3");
    S("texture_set_interpolation", {1});
    EXPECT_EQ(GameStandIns_Calls().texfilter, 1);
}

TEST_F(CompatTest, JoystickEventsFireOnlyWhenAsked)
{
    // The engine's pads have nothing connected: drive the extension's instead, which answers
    // connected, and 1 (right, down) on every axis, for every slot.
    SetGlobal("os_real", 3);
    std::map<std::string, double>& buttons = GameStandIns_Calls().buttonValues;
    buttons["4:32769"] = 1;   // joystick 1, button 0
    buttons["4:32775"] = 1;   // joystick 1, button 5
    buttons["5:32769"] = 1;   // joystick 2, button 0
    for (const Value& flag : {Value(1), Value(0.5)}) {
        S("joystick_process_events", {flag});
        EXPECT_TRUE(g_Events.empty());
    }
    S("joystick_process_events", {0});
    // Joystick 1 fires right, down and its buttons; joystick 2 its own events for the same.
    EXPECT_EQ(g_Events, (std::vector<int32_t>{17, 19, 21, 26, 32, 34, 36}));
    g_Events.clear();
    SetGlobal("os_real", 1);   // no pad connected
    S("joystick_process_events");
    EXPECT_TRUE(g_Events.empty());
}

TEST_F(CompatTest, TheStartUpSizesViewZeroAndSetsTheJoysticks)
{
    CViewCamera* camera = g_CameraTable.CreateCamera();
    room.views[0].camera = camera->id;
    SetGlobal("__jstick_pad1", 0);
    S("__init_global", {480, 270});
    EXPECT_EQ(camera->viewWidth, 480);
    EXPECT_EQ(camera->viewHeight, 270);
    EXPECT_EQ(Global("__jstick_pad1").real(), 4);
    EXPECT_EQ(GameStandIns_Calls().drawColour, 0);
    S("__init_action");
    EXPECT_EQ(Global("__part_type").v.arr->rows[0].length, 16);
    EXPECT_EQ(Global("__part_emit")[15].real(), -1);
    EXPECT_EQ(Global("__part_syst").real(), -1);
}

} // namespace
} // namespace game
