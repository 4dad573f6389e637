// The system facts the engine reports, and their read-only variables.
#include "engine/Platform/Platform_OsInfo.h"

#include "engine/Code/Code_Constant.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Platform/Platform_AchievementCache.h"
#include "engine/Platform/Platform_Device.h"
#include "engine/Platform/Platform_DeviceModels.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "platform/host/Host_Device.h"
#include "engine/IO/IO_Async.h"
#include "engine/Support/Support_Console.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_BuiltInCommon.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <initializer_list>

namespace {

bool g_PauseRequested = false;
bool g_Paused = false;

// The system version this stand-in device reports.
const char* const kSystemVersion = "13.0";

int32_t GV_OsType(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Platform_GetOsType());
}

int32_t GV_OsDevice(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Platform_GetDeviceType());
}

int32_t GV_OsVersion(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Platform_GetOsVersion());
}

int32_t GV_OsBrowser(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, -1);
}

int32_t GV_BrowserWidth(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Display_GetWidth());
}

int32_t GV_BrowserHeight(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Display_GetHeight());
}

// The next "."-separated component, truncated to an integer; the cursor moves past its ".".
int64_t Component(const char*& cursor)
{
    char* end = nullptr;
    double value = std::strtod(cursor, &end);
    cursor = end && *end == '.' ? end + 1 : nullptr;
    return Real_ToInt64(value);
}

} // namespace

int32_t Platform_GetOsType()
{
    return PLATFORM_OS_TYPE;
}

int32_t Platform_GetDeviceType()
{
    const DeviceModelEntry* row = Platform_FindDeviceModel(Platform_HardwareModel());
    return row ? row->deviceType : 1;
}

double Platform_PackOsVersion(const char* version)
{
    if (!version)
        return 0;
    const char* cursor = version;
    int64_t major = Component(cursor);
    int64_t minor = cursor ? Component(cursor) & 0xFFFF : 0;
    int64_t patch = cursor ? Component(cursor) & 0xFFF : 0;
    return double((major << 24) | (minor << 12) | patch);
}

double Platform_GetOsVersion()
{
    return Platform_PackOsVersion(kSystemVersion);
}

void Display_SetSize(int32_t width, int32_t height)
{
    g_DisplayWidth = width;
    g_DisplayHeight = height;
}

int32_t Display_GetWidth()
{
    return g_DisplayWidth;
}

int32_t Display_GetHeight()
{
    return g_DisplayHeight;
}

void Builtins_RegisterOsVariables()
{
    Variable_BuiltIn_Add("os_type", GV_OsType, nullptr);
    Variable_BuiltIn_Add("os_device", GV_OsDevice, nullptr);
    Variable_BuiltIn_Add("os_version", GV_OsVersion, nullptr);
    Variable_BuiltIn_Add("os_browser", GV_OsBrowser, nullptr);
    Variable_BuiltIn_Add("browser_width", GV_BrowserWidth, nullptr);
    Variable_BuiltIn_Add("browser_height", GV_BrowserHeight, nullptr);
}

void Builtins_RegisterOsConstants()
{
    Code_Constant_AddPairs({{"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}, {"os_macosx", 1}});
    if (!LayerGameFlag)
        Code_Constant_AddPairs({{"os_psp", 2}});
    Code_Constant_AddPairs({{"os_ios", 3},        {"os_android", 4},   {"os_symbian", 5},  {"os_linux", 6},
                  {"os_winphone", 7},   {"os_tizen", 8},     {"os_win8native", 9}, {"os_wiiu", 10},
                  {"os_3ds", 11},       {"os_psvita", 12},   {"os_bb10", 13},    {"os_ps4", 14},
                  {"os_xboxone", 15},   {"os_ps3", 16},      {"os_xbox360", 17}, {"os_uwp", 18},
                  {"os_amazon", 19}});
    Code_Constant_AddPairs({{"os_llvm_win32", 65536},   {"os_llvm_macosx", 65537},  {"os_llvm_psp", 65538},
                  {"os_llvm_ios", 65539},     {"os_llvm_android", 65540}, {"os_llvm_symbian", 65541},
                  {"os_llvm_linux", 65542},   {"os_llvm_winphone", 65543}});
    Code_Constant_AddPairs({{"device_ios_unknown", -1}, {"device_ios_iphone", 0}, {"device_ios_iphone_retina", 1},
                  {"device_ios_ipad", 2},     {"device_ios_ipad_retina", 3}, {"device_ios_iphone5", 4},
                  {"device_emulator", 256},   {"device_tablet", 2}});
    Code_Constant_AddPairs({{"browser_not_a_browser", -1}, {"browser_unknown", 0},     {"browser_ie", 1},
                  {"browser_firefox", 2},        {"browser_chrome", 3},      {"browser_safari", 4},
                  {"browser_safari_mobile", 5},  {"browser_opera", 6},       {"browser_android_default", 7},
                  {"browser_windows_store", 8},  {"browser_tizen", 9},       {"browser_ie_mobile", 10}});
    Code_Constant_AddPairs({{"of_challenge_win", 0}, {"of_challenge_lose", 1}, {"of_challenge_tie", 2},
                  {"leaderboard_type_number", 0}, {"leaderboard_type_time_mins_secs", 1}});
    Code_Constant_AddPairs({{"achievement_our_info", 1002},
                  {"achievement_friends_info", 1003},
                  {"achievement_leaderboard_info", 1004},
                  {"achievement_achievement_info", 1005},
                  {"achievement_pic_loaded", 1006},
                  {"achievement_challenge_completed", 1007},
                  {"achievement_challenge_completed_by_remote", 1008},
                  {"achievement_challenge_received", 1009},
                  {"achievement_challenge_list_received", 1010},
                  {"achievement_challenge_launched", 1011},
                  {"achievement_stat_event", 1015},
                  {"achievement_filter_all_players", 0},
                  {"achievement_filter_friends_only", 1},
                  {"achievement_filter_favorites_only", 2},
                  {"achievement_filter_friends_alt", 3},
                  {"achievement_type_achievement_challenge", 0},
                  {"achievement_type_achievement_score", 1}});
    Code_Constant_AddPairs({{"asset_unknown", -1}, {"asset_object", 0}, {"asset_sprite", 1}, {"asset_sound", 2},
                  {"asset_room", 3},     {"asset_background", 4}, {"asset_path", 5}, {"asset_script", 6},
                  {"asset_font", 7},     {"asset_timeline", 8}});
    Code_Constant_AddPairs({{"ds_type_map", 1}, {"ds_type_list", 2}, {"ds_type_stack", 3}, {"ds_type_queue", 4},
                  {"ds_type_grid", 5}, {"ds_type_priority", 6}});
    if (LayerGameFlag) {
        Code_Constant_AddPairs({{"kbv_type_default", 0}, {"kbv_type_ascii", 1}, {"kbv_type_url", 2}, {"kbv_type_email", 3},
                      {"kbv_type_numbers", 4}, {"kbv_type_phone", 5}, {"kbv_type_phone_name", 6}});
        Code_Constant_AddPairs({{"kbv_returnkey_default", 0}, {"kbv_returnkey_go", 1},        {"kbv_returnkey_google", 2},
                      {"kbv_returnkey_join", 3},    {"kbv_returnkey_next", 4},      {"kbv_returnkey_route", 5},
                      {"kbv_returnkey_search", 6},  {"kbv_returnkey_send", 7},      {"kbv_returnkey_yahoo", 8},
                      {"kbv_returnkey_done", 9},    {"kbv_returnkey_continue", 10}, {"kbv_returnkey_emergency", 11}});
        Code_Constant_AddPairs({{"kbv_autocapitalize_none", 0}, {"kbv_autocapitalize_words", 1},
                      {"kbv_autocapitalize_sentences", 2}, {"kbv_autocapitalize_characters", 3}});
    }
}

void Platform_RequestPauseEvent()
{
    g_PauseRequested = true;
}

void Platform_PauseEvent()
{
    AchievementCache_Pump();
    if (g_PauseRequested) {
        g_DebugConsole.Output("Pause event has been registered for this frame\n");
        g_Paused = true;
        g_PauseRequested = false;
    } else if (g_Paused) {
        g_DebugConsole.Output("Pause event has been unregistered\n");
        g_Paused = false;
    }
}

bool Platform_IsPaused()
{
    return g_Paused;
}

void Platform_PostSystemEvent(int32_t mapIndex)
{
    Async_PostMapEvent(mapIndex, 75);
}

std::string Platform_LanguageOf(const char* preference)
{
    if (!preference || std::strlen(preference) < 2)
        return "";
    return std::string(preference, 2);
}

std::string Platform_RegionOf(const char* locale)
{
    // language[_TERRITORY][.codeset][@modifier]
    const char* underscore = locale ? std::strchr(locale, '_') : nullptr;
    if (!underscore)
        return "";
    std::string region(underscore + 1);
    region = region.substr(0, region.find_first_of(".@"));
    return region;
}

const char* Platform_GetLanguage()
{
    static const std::string language = [] {
        std::string l = Platform_LanguageOf(Host_PreferredLanguage());
        // The C and POSIX locales name no language.
        return l.empty() || l == "C" || l == "PO" ? std::string("en") : l;
    }();
    return language.c_str();
}

const char* Platform_GetRegion()
{
    static const std::string region = [] {
        std::string r = Platform_RegionOf(Host_CurrentLocale());
        if (r.empty())
            r = Platform_RegionOf(Host_SystemLocale());
        return r.empty() ? std::string("unknown") : r;
    }();
    return region.c_str();
}

float Display_GetDpiX()
{
    if (const DeviceModelEntry* row = Platform_FindDeviceModel(Platform_HardwareModel()))
        return float(row->dpi);
    return (Platform_GetDeviceType() & 1) ? 326.0f : 163.0f;
}

float Display_GetDpiY()
{
    return Display_GetDpiX();
}

int32_t Platform_GetOrientation()
{
    if (g_DisplayWidth <= 0 || g_DisplayHeight <= 0)
        return -1;
    return g_DisplayWidth >= g_DisplayHeight ? 0 : 1;
}

int32_t Platform_DeviceInfoMap()
{
    uint64_t freeBytes = 0, totalBytes = 0;
    const char* home = std::getenv("HOME");
    Host_DiskSpace(home ? home : "/", &freeBytes, &totalBytes);
    // The system hands these over as 32-bit values; the frequencies and the socket buffer size are
    // not told on this host.
    const double memory = double(std::min<uint64_t>(Host_MemoryBytes(), INT32_MAX));
    const DsMapTriple facts[] = {
        {"name", 0, "Linux"},
        {"systemName", 0, "iOS"},
        {"systemVersion", 0, kSystemVersion},
        {"model", 0, "iPhone"},
        {"localisedModel", 0, "iPhone"},
        {"uiIdiom", 0, nullptr},
        {"platform", 0, Platform_HardwareModel()},
        {"hwModel", 0, Platform_HardwareModel()},
        {"freeDiskSpace", double(freeBytes), nullptr},
        {"totalDiskSpace", double(totalBytes), nullptr},
        {"cpuFrequency", 0, nullptr},
        {"busFrequency", 0, nullptr},
        {"cpuCount", double(Host_ProcessorCount()), nullptr},
        {"totalMemory", memory, nullptr},
        {"userMemory", memory, nullptr},
        {"maxSocketBufferSize", 0, nullptr},
    };
    const int32_t map = DsMap_CreateWithValues(int32_t(std::size(facts)), facts);
    {
        DsMutexGuard lock;
        Gfx_QueryGLInfo(map);
    }
    char* id = nullptr;
    Platform_GetDeviceInfo(&id);
    if (id && std::strcmp(id, "NOT YET SUPPORTED") != 0)
        DsMap_AddStringUnchecked(map, "udid", std::string(id).substr(0, 2047).c_str());
    MEM_FREE(id);
    return map;
}
