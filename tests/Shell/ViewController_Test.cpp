// The root view controller's orientation answers and its system-gesture preferences.
#include "engine/Platform/Platform_Display.h"
#include "platform/Platform_ViewController.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewController, OrientationAnswers)
{
    // Portrait only: the platform mask is 2 and a landscape status bar does not rotate.
    EXPECT_EQ(RunnerViewController::SupportedInterfaceOrientations(4), 2u);
    EXPECT_EQ(RunnerViewController::SupportedInterfaceOrientations(15), 30u);
    EXPECT_EQ(RunnerViewController::SupportedInterfaceOrientations(1 | 8), 12u);
    const struct {
        uint32_t allowed;
        int32_t statusBar, device;
        bool rotates;
    } cases[] = {{4, 3, 0, false}, {4, 1, 0, true},  {1, 3, 0, true}, {2, 4, 0, true},
                 {8, 2, 0, true},  {4, 0, 5, false}, {4, 0, 6, false}, {0, 0, 1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(RunnerViewController::ShouldAutorotate(c.allowed, c.statusBar, c.device), c.rotates)
            << c.allowed << " " << c.statusBar << " " << c.device;
    Platform_SetAllowedOrientations(true, false, true, false);
    EXPECT_EQ(Platform_OrientationMask(), 3u);
    Platform_SetAllowedOrientations(false, false, false, false);
    EXPECT_EQ(Platform_OrientationMask(), 15u);
}

TEST(ViewController, SystemGestureModeMovesTheHomeIndicatorAndEdges)
{
    Platform_SetSystemGestureMode(true);
    EXPECT_FALSE(RunnerViewController::PrefersHomeIndicatorAutoHidden());
    EXPECT_EQ(RunnerViewController::PreferredScreenEdgesDeferringSystemGestures(), 15u);
    Platform_SetSystemGestureMode(false);
    EXPECT_TRUE(RunnerViewController::PrefersHomeIndicatorAutoHidden());
    EXPECT_EQ(RunnerViewController::PreferredScreenEdgesDeferringSystemGestures(), 0u);
    Platform_ResetDisplay();
}

} // namespace
