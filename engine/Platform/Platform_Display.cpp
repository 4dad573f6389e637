// The device's display as the engine asks about it.
#include "engine/Platform/Platform_Display.h"

namespace {

uint32_t g_AllowedOrientations = kOrientation_All;
bool g_OrientationLocked = false;
bool g_DeferSystemGestures = false;

} // namespace

int32_t Display_GetScaleFactor()
{
    return 1;
}

void Platform_SetAllowedOrientations(bool landscape, bool portrait, bool landscapeFlipped, bool portraitFlipped)
{
    uint32_t allowed = (landscape ? kOrientation_Landscape : 0) | (portrait ? kOrientation_Portrait : 0) |
                       (landscapeFlipped ? kOrientation_LandscapeFlipped : 0) |
                       (portraitFlipped ? kOrientation_PortraitFlipped : 0);
    g_AllowedOrientations = allowed ? allowed : kOrientation_All;
}

uint32_t Platform_GetAllowedOrientations()
{
    return g_AllowedOrientations;
}

void Platform_SetOrientationLocked()
{
    g_OrientationLocked = true;
}

bool Platform_IsOrientationLocked()
{
    return g_OrientationLocked;
}

void Platform_SetSystemGestureMode(bool defer)
{
    g_DeferSystemGestures = defer;
}

bool Platform_GetSystemGestureMode()
{
    return g_DeferSystemGestures;
}

void Platform_ResetDisplay()
{
    g_AllowedOrientations = kOrientation_All;
    g_OrientationLocked = false;
    g_DeferSystemGestures = false;
}
