// The device's display as the engine asks about it: scale factor, allowed orientations and the
// system edge gestures. The Linux window stands in for the phone's screen.
#pragma once

#include <cstdint>

// Bits of the allowed orientations.
constexpr uint32_t kOrientation_Landscape = 1u << 0;
constexpr uint32_t kOrientation_Portrait = 1u << 1;
constexpr uint32_t kOrientation_LandscapeFlipped = 1u << 2;
constexpr uint32_t kOrientation_PortraitFlipped = 1u << 3;
constexpr uint32_t kOrientation_All = 0xF;

// The display's scale factor; 1 on this platform, whose window has no device entry.
int32_t Display_GetScaleFactor();
// Sets the interface orientations the game allows; none allowed means all four.
void Platform_SetAllowedOrientations(bool landscape, bool portrait, bool landscapeFlipped, bool portraitFlipped);
uint32_t Platform_GetAllowedOrientations();
// Keeps the interface in its current orientation.
void Platform_SetOrientationLocked();
bool Platform_IsOrientationLocked();
// Whether the view defers the system edge gestures and hides the home indicator.
void Platform_SetSystemGestureMode(bool defer);
bool Platform_GetSystemGestureMode();
// Back to the start: every orientation, unlocked, gestures not deferred.
void Platform_ResetDisplay();
