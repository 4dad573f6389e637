// The root view controller and the small device glue of the application delegate on the Linux host:
// the orientation answers, the system-gesture preferences, and the view appearing and disappearing.
#pragma once

#include <cstdint>

// Allowed orientations: 1 landscape right, 2 landscape left, 4 portrait, 8 portrait upside down.
uint32_t Platform_OrientationMask();

namespace RunnerViewController {

// The platform's orientation mask (8 landscape right, 16 landscape left, 2 portrait, 4 upside down)
// of an allowed mask.
uint32_t SupportedInterfaceOrientations(uint32_t allowed);
// Status-bar orientations 1 portrait, 2 upside down, 3 landscape right, 4 landscape left; device
// orientations 5 and 6 lie face up and face down.
bool ShouldAutorotate(uint32_t allowed, int32_t statusBarOrientation, int32_t deviceOrientation);
bool PrefersHomeIndicatorAutoHidden();
uint32_t PreferredScreenEdgesDeferringSystemGestures();
// Logs and pauses or resumes every playing sound.
void ViewDidAppear();
void ViewDidDisappear();

} // namespace RunnerViewController
