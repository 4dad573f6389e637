// What the engine reports about the system it runs on: the platform type, the device class, the
// packed system version and the display size, and the read-only variables that carry them.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t PLATFORM_OS_TYPE = 3;   // the phone platform the game was made for

int32_t Platform_GetOsType();
// The device class of this stand-in device (the simulator's row of the device table).
int32_t Platform_GetDeviceType();
// major << 24 | (minor & 0xFFFF) << 12 | (patch & 0xFFF) of a "major.minor.patch" text.
double Platform_PackOsVersion(const char* version);
double Platform_GetOsVersion();

// The display size in pixels, as the shell last gave it (0 before).
void Display_SetSize(int32_t width, int32_t height);
int32_t Display_GetWidth();
int32_t Display_GetHeight();

// Registers os_type, os_device, os_version, os_browser, browser_width and browser_height, in
// this order, read-only; the global registrar calls it last.
void Builtins_RegisterOsVariables();

// Adds the platform's os_, device_, browser_, achievement, asset, ds_type and (in layer games)
// kbv_ constants after the engine's own; Code_Constant_AddBuiltIns calls it last.
void Builtins_RegisterOsConstants();

// The system's pause: a request (the application resigning active, or the window lost) makes
// os_is_paused answer 1 during the one step that follows.
void Platform_RequestPauseEvent();
// Once per step after the input update.
void Platform_PauseEvent();
bool Platform_IsPaused();
// Posts the map as system event 75.
void Platform_PostSystemEvent(int32_t mapIndex);

// The two-letter language of a preference text ("de_DE" gives "de"); "" when it is shorter.
std::string Platform_LanguageOf(const char* preference);
// The country code of a locale name ("en_GB.UTF-8" gives "GB"); "" when it has none.
std::string Platform_RegionOf(const char* locale);
// Worked out on first use and kept for the life of the process.
const char* Platform_GetLanguage();
const char* Platform_GetRegion();
// The device model's screen density; by the device class when the model is not in the table.
float Display_GetDpiX();
float Display_GetDpiY();
// 0 landscape, 1 portrait, -1 before the shell gave the display size.
int32_t Platform_GetOrientation();
// A new ds_map of the device's facts (the caller owns it): the fixed row of this stand-in device,
// the host's disk, memory and processors, the GL strings, and the app-specific device identifier.
int32_t Platform_DeviceInfoMap();
