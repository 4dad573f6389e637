// The renderer's start-up state machine.
#include "platform/Platform_Renderer.h"

#include "engine/Platform/Platform_Refresh.h"

namespace {

// Intervals of this length or more are no display refreshes (a stall, a hidden window).
constexpr double kLongestRefresh = 0.05;
constexpr int32_t kFirstSampledRefresh = 11;
constexpr int32_t kSamplesDone = 11;   // the sample counter starts at 1: ten samples

} // namespace

void ES2Renderer::PresentIfPending()
{
    if (Platform_PresentPending && m_services.present)
        m_services.present();
}

void ES2Renderer::Measure(double now)
{
    const double d = now - m_lastRefresh;
    if (m_refreshCounter >= kFirstSampledRefresh && d > 0.0 && d < kLongestRefresh) {
        const double n = m_sampleCounter;
        m_mean = m_mean * (1.0 - 1.0 / n) + d / n;
        ++m_sampleCounter;
    }
    ++m_refreshCounter;
    if (m_sampleCounter >= kSamplesDone) {
        if (m_mean > 0.0)
            Platform_DisplayRate = 1.0 / m_mean;
        m_state = kRenderer_StartRunner;
    }
}

void ES2Renderer::Render()
{
    ++m_depth;
    // The frame drawn during the previous refresh goes out first, so drawing overlaps the wait.
    if (m_displayLinkMode)
        PresentIfPending();
    const double now = m_services.now();
    if (m_lastRefresh < 0.0)
        m_lastRefresh = now;
    Platform_PresentPending = true;

    switch (m_state) {
    case kRenderer_ClearAndSplash:
        m_state = kRenderer_SplashShown;
        m_services.clearAndSplash();
        break;
    case kRenderer_SplashShown:
        m_state = kRenderer_Measuring;
        break;
    case kRenderer_Measuring:
        Measure(now);
        break;
    case kRenderer_StartRunner:
        m_state = kRenderer_Starting;
        m_services.log("InitRunner");
        m_services.freeSplash();
        m_services.runnerMain();
        m_state = kRenderer_Running;
        break;
    case kRenderer_Running:
        Platform_PresentPending = false;
        m_services.runnerFrame();
        if (!m_services.gameRunning()) {
            m_state = kRenderer_StartRunner;
            m_services.endAndRelaunch();
            m_firstLaunch = false;
        }
        break;
    default:
        break;
    }

    if (!m_displayLinkMode)
        PresentIfPending();
    m_lastRefresh = now;
    --m_depth;
}
