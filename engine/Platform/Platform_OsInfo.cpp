// The system facts the engine reports, and their read-only variables.
#include "engine/Platform/Platform_OsInfo.h"

#include "engine/Support/Support_Convert.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_BuiltInCommon.h"

#include <cstdlib>

namespace {

// The system version this stand-in device reports.
const char* const kSystemVersion = "13.0";
constexpr int32_t kSimulatorDeviceType = 18;

int32_t g_DisplayWidth = 0;
int32_t g_DisplayHeight = 0;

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
    return kSimulatorDeviceType;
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
