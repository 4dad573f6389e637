// Gamepad slots: SDL virtual controllers through discovery into slots 1 to 4 with their events,
// the slot arithmetic of thresholds and dead zones, the arcade slot, the built-ins' defaults and
// the hardware-mapping texts.
#include "engine/Code/Code_Error.h"
#include "engine/IO/IO_Gamepad.h"
#include "platform/host/Host_GameController.h"
#include "tests/Buffer/Async_Harness.h"

#include <SDL2/SDL.h>

namespace {

constexpr int32_t gp_face1 = 32769, gp_shoulderlb = 32775, gp_axislh = 32785, gp_axislv = 32786;

// A virtual SDL game controller with every standard button and axis.
class VirtualPad {
public:
    explicit VirtualPad(const char* name)
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(device);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Unplug(); }
    void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down); }
    void Axis(SDL_GameControllerAxis axis, int16_t value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }
    void Unplug()
    {
        if (!m_joystick)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int d = 0; d < SDL_NumJoysticks(); ++d)
            if (SDL_JoystickGetDeviceInstanceID(d) == id)
                SDL_JoystickDetachVirtual(d);
    }

private:
    SDL_Joystick* m_joystick = nullptr;
};

class GamepadTest : public AsyncHarness {
protected:
    using AsyncHarness::Text;
    using BuiltinCallTest::Text;
    void SetUp() override
    {
        AsyncHarness::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        g_ErrorHeadless = true;
        Gamepad_RegisterBuiltins();
    }
    void TearDown() override
    {
        Gamepad_ShutdownAll();
        Host_CloseControllers();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        g_ErrorHeadless = false;
        AsyncHarness::TearDown();
    }
    // The connection events one pass delivers, as "event_type pad_index".
    static std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        for (const Delivery& d : Pass()) {
            EXPECT_EQ(d.event, 75);
            events.push_back(d.values.at("event_type") + " " + d.values.at("pad_index"));
        }
        return events;
    }
    static std::string Description(int slot) { return Text("gamepad_get_description", {slot}); }
    TestFileAreas m_areas;
};

using Strings = std::vector<std::string>;

TEST_F(GamepadTest, AVirtualControllerPressesAOnceAndIsLostWhenUnplugged)
{
    VirtualPad pad("Test Pad");
    Gamepad_Update();
    EXPECT_EQ(Events(), Strings{"gamepad discovered 1"});
    EXPECT_EQ(Real("gamepad_is_connected", {1}), 1);
    EXPECT_EQ(Description(1), "Test Pad");
    EXPECT_EQ(Real("gamepad_button_count", {1}), 26);
    EXPECT_EQ(Real("gamepad_axis_count", {1}), 4);
    EXPECT_EQ(Real("gamepad_get_device_count"), 5);

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);   // stick pushed up
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_button_check", {1, gp_face1}), 1);
    EXPECT_EQ(Real("gamepad_button_check_pressed", {1, gp_face1}), 1);
    EXPECT_EQ(Real("gamepad_button_value", {1, gp_face1}), 1);
    EXPECT_EQ(Real("gamepad_axis_value", {1, gp_axislv}), -1);   // up reads negative
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_button_check", {1, gp_face1}), 1);
    EXPECT_EQ(Real("gamepad_button_check_pressed", {1, gp_face1}), 0);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_button_check", {1, gp_face1}), 0);
    EXPECT_EQ(Real("gamepad_button_check_released", {1, gp_face1}), 1);
    EXPECT_TRUE(Events().empty());

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Gamepad_Update();
    pad.Unplug();
    Gamepad_Update();
    EXPECT_EQ(Events(), Strings{"gamepad lost 1"});
    EXPECT_EQ(Real("gamepad_is_connected", {1}), 0);
    EXPECT_EQ(Description(1), "");
    EXPECT_EQ(Real("gamepad_button_check", {1, gp_face1}), 0);
    Gamepad_Update();
    EXPECT_TRUE(Events().empty());
}

TEST_F(GamepadTest, WhenTheFirstOfTwoControllersGoesTheSecondSlotIsLost)
{
    VirtualPad first("First");
    VirtualPad second("Second");
    Gamepad_Update();
    EXPECT_EQ(Events(), (Strings{"gamepad discovered 1", "gamepad discovered 2"}));
    first.Unplug();
    second.Button(SDL_CONTROLLER_BUTTON_B, true);
    Gamepad_Update();
    EXPECT_EQ(Events(), Strings{"gamepad lost 2"});
    // Slot 1 keeps its description; its values now follow the second controller.
    EXPECT_EQ(Description(1), "First");
    EXPECT_EQ(Real("gamepad_button_check", {1, gp_face1 + 1}), 1);
    // A restarted game hears of the pads still present.
    Gamepad_PostDiscovered();
    EXPECT_EQ(Events(), Strings{"gamepad discovered 1"});
}

TEST_F(GamepadTest, ThresholdAndDeadZoneArithmetic)
{
    Gamepad pad(26, 4);
    const struct {
        float deadZone, axis, expected;
    } axes[] = {{0.25f, 0.2f, 0.0f}, {0.25f, 0.625f, 0.5f}, {0.25f, -0.625f, -0.5f}, {1.0f, 0.5f, 0.0f},
                {1.0f, 1.0f, 1.0f},  {1.0f, -1.0f, -1.0f}, {0.0f, -0.3f, -0.3f}};
    for (const auto& c : axes) {
        float values[4] = {c.axis};
        pad.deadZone = c.deadZone;
        pad.Update(nullptr, values);
        EXPECT_FLOAT_EQ(pad.AxisValue(0), c.expected) << c.deadZone << " " << c.axis;
        EXPECT_FLOAT_EQ(pad.AxisValue(0 | GP_FLAG_NEGATE), -c.expected);
    }
    pad.deadZone = 0;
    // A press is seen in exactly one frame; 0.5 is down with the default threshold.
    const struct {
        float value;
        int down, pressed, released;
    } frames[] = {{0.4f, 0, 0, 0}, {0.6f, 1, 1, 0}, {0.5f, 1, 0, 0}, {0.49f, 0, 0, 1}};
    for (const auto& f : frames) {
        float buttons[26] = {f.value};
        pad.Update(buttons, nullptr);
        EXPECT_EQ(pad.ButtonDown(0), f.down) << f.value;
        EXPECT_EQ(pad.ButtonPressed(0), f.pressed) << f.value;
        EXPECT_EQ(pad.ButtonReleased(0), f.released) << f.value;
    }
    // Halves of an axis read as buttons; a button read as an axis; indices past the arrays read 0.
    float axesHalf[4] = {-0.8f, 0.7f};
    float buttons[26] = {0, 0.9f};
    pad.Update(buttons, axesHalf);
    EXPECT_EQ(pad.ButtonDown(0 | GP_FLAG_HALF | GP_FLAG_NEGATIVE), 1);
    EXPECT_FLOAT_EQ(pad.ButtonValue(0 | GP_FLAG_HALF | GP_FLAG_NEGATIVE), 0.8f);
    EXPECT_EQ(pad.ButtonDown(0 | GP_FLAG_HALF), 0);
    EXPECT_EQ(pad.ButtonDown(1 | GP_FLAG_HALF), 1);
    EXPECT_FLOAT_EQ(pad.AxisValue(1 | GP_FLAG_HALF), 0.9f);
    EXPECT_EQ(pad.ButtonValue(26), 0.0f);
    EXPECT_EQ(pad.AxisValue(9 | GP_FLAG_HALF | GP_FLAG_NEGATIVE), 0.0f);
    EXPECT_EQ(pad.ButtonDown(9 | GP_FLAG_HALF), 0);
    EXPECT_EQ(pad.ButtonDown(-1), 0);
}

TEST_F(GamepadTest, TheArcadeSlotAccumulatesDirectionsAndIsNeverConnected)
{
    Gamepad_ArcadeButton(1, 1);   // up
    Gamepad_ArcadeButton(32, 1);
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_axis_value", {0, gp_axislv}), -1);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face1}), 1);
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0);
    Gamepad_ArcadeButton(4, 1);   // down held as well
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_axis_value", {0, gp_axislv}), 0);
    Gamepad_ArcadeButton(1, 0);
    Gamepad_ArcadeButton(8, 1);
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_axis_value", {0, gp_axislv}), 1);
    EXPECT_EQ(Real("gamepad_axis_value", {0, gp_axislh}), -1);
    EXPECT_EQ(Real("gamepad_button_check", {0, 32777}), 0);   // no select on the arcade slot
}

TEST_F(GamepadTest, BuiltinDefaultsAndRangeErrors)
{
    EXPECT_EQ(Real("gamepad_is_connected", {7}), 0);
    EXPECT_EQ(Text("gamepad_get_description", {7}), "");
    EXPECT_EQ(Text("gamepad_get_mapping", {7}), "device index out of range");
    EXPECT_EQ(Text("gamepad_get_guid", {7}), "device index out of range");
    EXPECT_EQ(Text("gamepad_get_guid", {1}), "none");
    EXPECT_EQ(Text("gamepad_get_mapping", {1}), "no mapping");
    // No controller: no profile, so every code is missing on slots 1 to 4.
    EXPECT_EQ(Real("gamepad_button_check", {1, gp_shoulderlb}), 0);
    EXPECT_EQ(Real("gamepad_hat_count", {1}), 0);
    EXPECT_EQ(Real("gamepad_hat_value", {1, 0}), 0);

    EXPECT_EQ(Real("gamepad_set_button_threshold", {1, 1}), 0);
    EXPECT_EQ(Real("gamepad_get_button_threshold", {1}), 1);
    for (double bad : {1.01, -0.1}) {
        Console().clear();
        Call("gamepad_set_button_threshold", {2, bad});
        EXPECT_TRUE(Logged("ERROR!!! :: Button threshold is outside the accepted range")) << bad;
        EXPECT_EQ(Real("gamepad_get_button_threshold", {2}), 0.5);
    }
    Console().clear();
    Call("gamepad_set_axis_deadzone", {2, 2});
    EXPECT_TRUE(Logged("ERROR!!! :: Axis dead zone is outside the accepted range"));
    EXPECT_EQ(Real("gamepad_get_axis_deadzone", {2}), 0);

    Console().clear();
    Value set = Call("gamepad_set_option", {1, "rumble", 1});
    EXPECT_EQ(set.kind(), uint32_t(KIND_BOOL));
    EXPECT_EQ(set.real(), 0);
    EXPECT_TRUE(Logged("Failed to set option 'rumble' for gamepad 1.\n"));
    EXPECT_EQ(Call("gamepad_get_option", {1, "rumble"}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_TRUE(Logged("Could not get option 'rumble' for gamepad 1.\n"));
    Call("gamepad_set_colour", {1, 0x12345678});
    EXPECT_TRUE(Logged("setting pad color to 0x1345678\n"));
    Call("gamepad_set_vibration", {1, 2, -1});
    EXPECT_EQ(Gamepad_Slot(1)->vibrationLeft, 1.0f);
    EXPECT_EQ(Gamepad_Slot(1)->vibrationRight, 0.0f);
}

TEST_F(GamepadTest, MappingTexts)
{
    const struct {
        const char* text;
        const char* written;   // null: does not parse
    } cases[] = {
        {"guid,name", nullptr},
        {"guid,name,", "guid,name,platform:Windows,"},
        {"guid,name,a:b0,x,b:b1", "guid,name,platform:Windows,a:b0,"},
        // Numbers of more than one digit before the separator and the inversion mark.
        {"g,Pad,platform:Linux,dpup:h10.4,leftx:+a12~,b:b3,y:,guide:q7,bogus:b1",
         "g,Pad,platform:linux,b:b3,dpup:h10.4,leftx:a12,"},
        {"g,Pad,platform:Mac OS X,x:b2", "g,Pad,platform:Mac OS X,x:b2,"},
    };
    for (const auto& c : cases) {
        GamepadMapping* mapping = GamepadMapping_Parse(c.text);
        if (!c.written) {
            EXPECT_EQ(mapping, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(mapping, nullptr) << c.text;
        EXPECT_EQ(mapping->ToText(), c.written);
        delete mapping;
    }
    GamepadMapping* mapping = GamepadMapping_Parse("g,Pad,leftx:+a12~,dpup:h10.4");
    EXPECT_EQ(mapping->bindings[16].index, 12);
    EXPECT_EQ(mapping->bindings[16].modifiers, 1 | 4);
    EXPECT_EQ(mapping->bindings[12].hatMask, 4);
    delete mapping;
    EXPECT_TRUE(Logged("Unable to parse gamepad mapping value - q7"));

    Call("gamepad_test_mapping", {1, "g,Pad,a:b5"});
    EXPECT_EQ(Text("gamepad_get_mapping", {1}), "g,Pad,platform:Windows,a:b5,");
    Call("gamepad_remove_mapping", {1});
    EXPECT_EQ(Text("gamepad_get_mapping", {1}), "no mapping");
}

TEST_F(GamepadTest, TheDatabaseComesFromTheSaveAreaAndListsNewestFirst)
{
    TestFileAreas::Write(m_areas.bundle + "pads.txt", "b,Bundle,\n");
    TestFileAreas::Write(m_areas.save + "pads.txt", "# comment\r\nid1,One,a:b0\r\n\r\nbroken\nid2,Two,\n");
    Console().clear();
    EXPECT_EQ(Real("gamepad_add_hardware_mapping_from_file", {"pads.txt"}), 2);
    EXPECT_TRUE(Logged("Unable to parse mapping string - broken\n"));
    EXPECT_EQ(Text("gamepad_get_hardware_mappings"),
              "id2,Two,platform:Windows,\nid1,One,platform:Windows,a:b0,\n");
    EXPECT_EQ(Real("gamepad_add_hardware_mapping_from_file", {"missing.txt"}), 0);
    // A hardware mapping given as text is checked, not kept.
    Call("gamepad_add_hardware_mapping_from_string", {"only one,comma"});
    EXPECT_TRUE(Logged("Unable to parse mapping string - only one,comma\n"));
    EXPECT_EQ(Real("gamepad_add_hardware_mapping_from_file", {"../pads.txt"}), 0);
}

} // namespace
