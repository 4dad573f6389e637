// The OS and device built-ins, and the registrar of the platform's families in their fixed order.
#include "engine/Function/Function_Platform.h"

#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_OtherPlatforms.h"
#include "engine/Function/Function_Services.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/IO/IO_VirtualKeys.h"
#include "engine/Javascript/Javascript_OperatorHelpers.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_AchievementCache.h"
#include "engine/Platform/Platform_Device.h"
#include "engine/Platform/Platform_DeviceModels.h"
#include "engine/Platform/Platform_Display.h"
#include "engine/Platform/Platform_GameCenter.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_FilePath.h"
#include "platform/host/Host_Device.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// No accelerometer on this host: the tilt stays level.
float g_Tilt[3];

void SetText(DynValue* result, const char* text)
{
    Value_SetString(*result, text ? text : "");
}

BUILTIN(F_GetTimer)
{
    Result_SetReal(result, double(Timing_Time()));
}

BUILTIN(F_GetPlatform)
{
    Result_SetReal(result, Platform_GetOsType());
}

BUILTIN(F_GetDevice)
{
    Result_SetReal(result, Platform_GetDeviceType());
}

BUILTIN(F_Zero)
{
    Result_SetReal(result, 0);
}

BUILTIN(F_One)
{
    Result_SetReal(result, 1);
}

BUILTIN(F_OsGetConfig)
{
    SetText(result, g_DataFile.hasGeneral ? g_DataFile.general.config : "");
}

BUILTIN(F_OsGetInfo)
{
    Result_SetReal(result, Platform_DeviceInfoMap());
}

BUILTIN(F_OsGetLanguage)
{
    SetText(result, Platform_GetLanguage());
}

BUILTIN(F_OsGetRegion)
{
    SetText(result, Platform_GetRegion());
}

BUILTIN(F_DisplayGetDpi)
{
    Result_SetReal(result, Display_GetDpiX());
}

BUILTIN(F_OsIsPaused)
{
    Result_SetReal(result, Platform_IsPaused() ? 1 : 0);
}

BUILTIN(F_TiltX)
{
    Result_SetReal(result, g_Tilt[0]);
}

BUILTIN(F_TiltY)
{
    Result_SetReal(result, g_Tilt[1]);
}

BUILTIN(F_TiltZ)
{
    Result_SetReal(result, g_Tilt[2]);
}

BUILTIN(F_OsIsNetworkConnected)
{
    Result_SetReal(result, Host_IsNetworkAvailable() ? 1 : 0);
}

BUILTIN(F_OsPowersaveEnable)
{
    Host_SetScreenSaverAllowed(QVGB(args, 0));
}

BUILTIN(F_OsLockOrientation)
{
    Result_SetReal(result, 0);
    if (QVGI32(args, 0) > 0) {
        const int32_t o = Platform_GetOrientation();
        Platform_SetAllowedOrientations(o == 0, o == 1, o == 2, o == 3);
    } else {
        const LaunchSettings& l = g_LaunchSettings;
        Platform_SetAllowedOrientations(l.orientLandscape, l.orientPortrait, l.orientLandscapeFlipped,
                                        l.orientPortraitFlipped);
    }
}

BUILTIN(F_QxsReleaseMode)
{
    Runner_SetReleaseMode(!(QVGR(args, 0) >= 0.5));
}

BUILTIN(F_PlayerLaunchArgs)
{
    SetText(result, g_RunnerSettings.playerAddress.c_str());
}

BUILTIN(F_PlayerRestarted)
{
    Result_SetReal(result, Runner_FirstLaunch ? 0 : 1);
}

// Switches to another game at the end of the frame; the save-area copy of the game is taken when
// there is one or the bundle has none. The save path (second argument) is not read.
BUILTIN(F_PlayerRun)
{
    const char* name = argc > 0 ? QVGS(args, 0) : nullptr;
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_SaveFileExists(name) || !LoadSave_BundleFileExists(name))
        LoadSave_SavePath(path, sizeof path, name);
    else
        LoadSave_BundlePath(path, sizeof path, name);
    // A name the resolver refuses leaves the running game as it is.
    if (path[0] == '\0') {
        g_DebugConsole.Output("qvw_player_run: cannot launch \"%s\"\n", name ? name : "");
        return;
    }
    Runner_RequestRelaunch(path, g_RunnerGameName ? g_RunnerGameName : "");
    g_DebugConsole.Output("Launching game from qvw_player_run..\n");
}

} // namespace

void Builtins_RegisterPlatform()
{
    AchievementCache_Init(GameCenter_IsAvailable() != 0);
    GameCenter_Reset();
    VirtualKey_RegisterFunctions();
    GameCenter_RegisterFunctions();
    Services_RegisterCloudFunctions();
    Services_RegisterUrlFunctions();
    Services_RegisterAdsAndRatingFunctions();
    OtherPlatforms_RegisterClickables();
    Code_Function_AddTable({{"Quill_GetTimer", F_GetTimer, 0},
              {"get_timer", F_GetTimer, 0},
              {"Quill_GetPlatform", F_GetPlatform, 0},
              {"Quill_GetDevice", F_GetDevice, 0},
              {"Quill_GetCPUDetails", F_Zero, 0},
              {"Quill_GetConfig", F_OsGetConfig, 0},
              {"os_get_config", F_OsGetConfig, 0},
              {"os_get_info", F_OsGetInfo, 0},
              {"os_get_language", F_OsGetLanguage, 0},
              {"os_get_region", F_OsGetRegion, 0},
              {"os_request_permission", F_Zero, 1},
              {"os_check_permission", F_Zero, 1},
              {"code_is_compiled", F_One, 0},
              {"display_get_dpi_x", F_DisplayGetDpi, 0},
              {"display_get_dpi_y", F_DisplayGetDpi, 0}});
    Gui_RegisterSizeFunctions();
    OtherPlatforms_RegisterOpenFeint();
    Gui_RegisterDeviceMouseFunctions();
    Code_Function_AddTable({{"device_get_tilt_x", F_TiltX, 0},
              {"Quill_GetTiltX", F_TiltX, 0},
              {"device_get_tilt_y", F_TiltY, 0},
              {"Quill_GetTiltY", F_TiltY, 0},
              {"device_get_tilt_z", F_TiltZ, 0},
              {"Quill_GetTiltZ", F_TiltZ, 0},
              {"device_is_keypad_open", F_Zero, 0},
              {"Quill_IsKeypadOpen", F_Zero, 0},
              {"Quill_OSPauseEvent", F_OsIsPaused, 0},
              {"os_is_paused", F_OsIsPaused, 0},
              {"window_has_focus", F_One, 0}});
    JS_RegisterOperatorHelpers();
}

void Builtins_RegisterPlatformAfterDigests()
{
    Code_Function_AddTable({{"os_is_network_connected", F_OsIsNetworkConnected, 0},
              {"os_powersave_enable", F_OsPowersaveEnable, 1},
              {"os_lock_orientation", F_OsLockOrientation, 1}});
    OtherPlatforms_RegisterAnalyticsAndTiles();
    Code_Function_AddTable({{"qxs_release_mode", F_QxsReleaseMode, 1}});
    Gui_RegisterAppSurfaceFunctions();
    Code_Function_AddTable({{"qvw_player_launch_args", F_PlayerLaunchArgs, 0},
              {"qvw_player_restarted", F_PlayerRestarted, 0},
              {"qvw_player_run", F_PlayerRun, 4}});
    OtherPlatforms_RegisterStubs();
}
