// The OS and device built-ins and the GUI layer, application surface and device mouse built-ins:
// the fixed device row, the one-step pause, the locale texts, orientation lock, release mode and
// the GUI size rules.
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Platform.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Input.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_Display.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Runner/Runner_Main.h"
#include "tests/Buffer/Async_Harness.h"

namespace {

class PlatformBuiltins : public AsyncHarness {
protected:
    using AsyncHarness::Text;
    using BuiltinCallTest::Text;
    void SetUp() override
    {
        AsyncHarness::SetUp();
        Builtins_RegisterPlatform();
        Builtins_RegisterPlatformAfterDigests();
        Display_SetSize(800, 600);
        RoomDraw_Reset();
        Platform_ResetDisplay();
    }
    void TearDown() override
    {
        Display_SetSize(0, 0);
        RoomDraw_Reset();
        Platform_ResetDisplay();
        Runner_SetReleaseMode(true);
        AsyncHarness::TearDown();
    }
    // The map's entries as text.
    static std::map<std::string, std::string> Entries(int32_t index)
    {
        std::map<std::string, std::string> entries;
        if (CDsMap* map = DsMap_GetMap(index))
            map->ForEach([&](const DsMapEntry& e) { entries[AsyncHarness::Text(e.key)] = AsyncHarness::Text(e.value); });
        return entries;
    }
};

TEST_F(PlatformBuiltins, DeviceFactsComeFromTheSimulatorRow)
{
    EXPECT_EQ(Platform_GetDeviceType(), 18);
    EXPECT_EQ(Real("display_get_dpi_x"), 163);
    EXPECT_EQ(Real("display_get_dpi_y"), 163);
    EXPECT_EQ(Real("Quill_GetPlatform"), 3);
    EXPECT_EQ(Real("Quill_GetDevice"), 18);
    const std::map<std::string, std::string> facts = Entries(int32_t(Real("os_get_info")));
    EXPECT_EQ(facts.at("platform"), "x86_64");
    EXPECT_EQ(facts.at("systemName"), "iOS");
    EXPECT_EQ(facts.at("systemVersion"), "13.0");
    for (const char* key : {"name", "model", "uiIdiom", "freeDiskSpace", "cpuCount", "totalMemory",
                            "maxSocketBufferSize", "GL_VERSION", "GL_MAX_TEXTURE_SIZE"})
        EXPECT_EQ(facts.count(key), 1u) << key;
    // The identifier is an app-specific digest, the same on every call.
    const std::string udid = facts.at("udid");
    EXPECT_EQ(udid.size(), 40u);
    EXPECT_EQ(Entries(int32_t(Real("os_get_info"))).at("udid"), udid);
}

TEST_F(PlatformBuiltins, FixedAnswers)
{
    const struct {
        const char* name;
        double expected;
    } cases[] = {{"device_is_keypad_open", 0}, {"Quill_IsKeypadOpen", 0}, {"window_has_focus", 1},
                 {"code_is_compiled", 1},     {"Quill_GetCPUDetails", 0}, {"device_get_tilt_x", 0},
                 {"Quill_GetTiltZ", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.name), c.expected) << c.name;
    EXPECT_EQ(Real("os_request_permission", {"camera"}), 0);
    EXPECT_EQ(Text("os_get_config"), "");
}

TEST_F(PlatformBuiltins, APauseRequestShowsForExactlyOneStep)
{
    Platform_RequestPauseEvent();
    EXPECT_EQ(Real("os_is_paused"), 0);
    Platform_PauseEvent();
    EXPECT_EQ(Real("os_is_paused"), 1);
    EXPECT_EQ(Real("Quill_OSPauseEvent"), 1);
    Platform_PauseEvent();
    EXPECT_EQ(Real("os_is_paused"), 0);
    EXPECT_TRUE(Logged("Pause event has been registered for this frame\n"));
    EXPECT_TRUE(Logged("Pause event has been unregistered\n"));
}

TEST_F(PlatformBuiltins, LanguageAndRegionOfLocaleNames)
{
    const struct {
        const char* locale;
        const char* language;
        const char* region;
    } cases[] = {{"en_GB.UTF-8", "en", "GB"}, {"de_DE@euro", "de", "DE"}, {"fr", "fr", ""}, {"C", "", ""}, {"", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Platform_LanguageOf(c.locale), c.language) << c.locale;
        EXPECT_EQ(Platform_RegionOf(c.locale), c.region) << c.locale;
    }
    EXPECT_EQ(Text("os_get_language").size(), 2u);
    EXPECT_FALSE(Text("os_get_region").empty());
}

TEST_F(PlatformBuiltins, OrientationLockAndReleaseMode)
{
    const LaunchSettings kept = g_LaunchSettings;
    g_LaunchSettings.orientLandscape = true;
    g_LaunchSettings.orientLandscapeFlipped = true;
    g_LaunchSettings.orientPortrait = g_LaunchSettings.orientPortraitFlipped = false;
    // A landscape window locks to landscape; with no display size the orientation is unknown and
    // all four stay allowed; 0 restores the configured set.
    Call("os_lock_orientation", {1});
    EXPECT_EQ(Platform_GetAllowedOrientations(), kOrientation_Landscape);
    Display_SetSize(0, 0);
    Call("os_lock_orientation", {1});
    EXPECT_EQ(Platform_GetAllowedOrientations(), kOrientation_All);
    Call("os_lock_orientation", {0});
    EXPECT_EQ(Platform_GetAllowedOrientations(), kOrientation_Landscape | kOrientation_LandscapeFlipped);
    g_LaunchSettings = kept;

    Call("qxs_release_mode", {1});
    EXPECT_FALSE(Runner_CheckingFlag);
    Call("qxs_release_mode", {0.4});
    EXPECT_TRUE(Runner_CheckingFlag);
}

TEST_F(PlatformBuiltins, GuiSizeFollowsTheDisplayUnlessSet)
{
    Call("display_set_gui_size", {640, 360});
    EXPECT_EQ(Real("display_get_gui_width"), 640);
    EXPECT_EQ(Real("display_get_gui_height"), 360);
    Call("display_set_gui_size", {-1, -1});
    EXPECT_EQ(Real("display_get_gui_width"), 800);
    Call("display_set_gui_size", {640, 360});
    Call("display_set_gui_maximise");
    EXPECT_EQ(Real("display_get_gui_width"), 800);
    EXPECT_EQ(Real("display_get_gui_height"), 600);
    EXPECT_EQ(g_Gui.xoffset, kGuiOffsetUnset);
    Call("display_set_gui_maximize", {2, 3, 10});
    EXPECT_EQ(g_Gui.xscale, 2.0f);
    EXPECT_EQ(g_Gui.yscale, 3.0f);
    EXPECT_EQ(g_Gui.xoffset, 10.0f);
    EXPECT_EQ(g_Gui.yoffset, kGuiOffsetUnset);
}

TEST_F(PlatformBuiltins, DeviceMiceInRawAndGuiCoordinates)
{
    IO_Init();
    IO_SetMousePosition(3, 40, 70);
    // An inverse GUI transform that halves and shifts.
    for (int i = 0; i < 16; ++i)
        g_Gui.inverseView[i] = i % 5 == 0 ? 1.0f : 0.0f;
    g_Gui.inverseView[0] = g_Gui.inverseView[5] = 0.5f;
    g_Gui.inverseView[12] = -1.25f;
    EXPECT_EQ(Real("device_mouse_raw_x", {3}), 40);
    EXPECT_EQ(Real("Quill_MouseYRaw", {3}), 70);
    EXPECT_EQ(Real("device_mouse_x_to_gui", {3}), 18);   // floor(20 - 1.25)
    EXPECT_EQ(Real("device_mouse_y_to_gui", {3}), 35);
    EXPECT_EQ(Real("device_mouse_raw_x", {10}), 0);
    EXPECT_EQ(Call("device_mouse_x_to_gui", {10}).kind(), uint32_t(KIND_UNDEFINED));
    // No button held: mb_none is true, mb_any and button 1 false.
    EXPECT_EQ(Real("device_mouse_check_button", {3, 0}), 1);
    EXPECT_EQ(Real("device_mouse_check_button", {3, -1}), 0);
    EXPECT_EQ(Real("Quill_MouseCheckButtonPressed", {3, 1}), 0);
    IO_Free();
}

TEST_F(PlatformBuiltins, TheApplicationSurfaceComesBackAtItsOldSize)
{
    g_AppSurface.width = 320;
    g_AppSurface.height = 200;
    EXPECT_EQ(Real("application_surface_is_enabled"), 1);
    Call("application_surface_enable", {false});
    EXPECT_EQ(Real("application_surface_is_enabled"), 0);
    EXPECT_EQ(g_AppSurface.restoreWidth, 320);
    EXPECT_EQ(g_AppSurface.restoreHeight, 200);
    g_AppSurface.width = 800;
    Call("application_surface_enable", {true});
    EXPECT_EQ(g_AppSurface.restoreWidth, 320);   // kept while it was off
    EXPECT_EQ(Real("application_surface_is_enabled"), 1);
    Call("application_surface_draw_enable", {0});
    EXPECT_FALSE(g_AppSurface.drawEnabled);
    Value position = Call("application_get_position");
    EXPECT_EQ(position.length(), 4);
    g_Window.appSurfaceRequested = true;
    g_AppSurface.drawEnabled = true;
}

} // namespace
