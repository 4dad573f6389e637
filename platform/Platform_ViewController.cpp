// The root view controller's answers and the delegate's device glue.
#include "platform/Platform_ViewController.h"

#include "engine/Platform/Platform_Display.h"
#include "engine/Sound/Sound_Audio.h"
#include "platform/host/Host_Log.h"

uint32_t Platform_OrientationMask()
{
    const uint32_t a = Platform_GetAllowedOrientations();
    return ((a & kOrientation_Landscape) ? 2u : 0u) | ((a & kOrientation_Portrait) ? 4u : 0u) |
           ((a & kOrientation_LandscapeFlipped) ? 1u : 0u) | ((a & kOrientation_PortraitFlipped) ? 8u : 0u);
}

namespace RunnerViewController {

uint32_t SupportedInterfaceOrientations(uint32_t allowed)
{
    return ((allowed & 1u) ? 8u : 0u) | ((allowed & 2u) ? 16u : 0u) | ((allowed & 4u) ? 2u : 0u) |
           ((allowed & 8u) ? 4u : 0u);
}

bool ShouldAutorotate(uint32_t allowed, int32_t statusBarOrientation, int32_t deviceOrientation)
{
    static const uint32_t kBits[] = {0, 4, 8, 1, 2};
    if (statusBarOrientation >= 1 && statusBarOrientation <= 4)
        return (allowed & kBits[statusBarOrientation]) != 0;
    return deviceOrientation != 5 && deviceOrientation != 6;
}

bool PrefersHomeIndicatorAutoHidden()
{
    return !Platform_GetSystemGestureMode();
}

uint32_t PreferredScreenEdgesDeferringSystemGestures()
{
    return Platform_GetSystemGestureMode() ? 15u : 0u;
}

void ViewDidAppear()
{
    Host_Log("View did appear");
    Audio_ResumeAll();
}

void ViewDidDisappear()
{
    Host_Log("View did disappear");
    Audio_PauseAll();
}

} // namespace RunnerViewController
