// The renderer's start-up state machine: one call per display refresh turns refreshes into show the
// splash, measure the display rate, start the engine, run frames, and start it again after a stop.
#pragma once

#include <cstdint>

// What the state machine drives. The shell installs the real ones; tests install fakes.
struct RendererServices {
    double (*now)();                // seconds of a monotonic clock
    void (*present)();              // shows the finished frame
    void (*clearAndSplash)();       // clears to transparent black and draws the splash
    void (*freeSplash)();
    void (*runnerMain)();           // the engine start
    int32_t (*runnerFrame)();       // one engine frame
    bool (*gameRunning)();          // the engine's game-running flag
    void (*endAndRelaunch)();       // the engine end, before the next start
    void (*log)(const char* line);  // the system log
};

enum RendererState : int32_t {
    kRenderer_Measuring = 1,
    kRenderer_ClearAndSplash = 2,
    kRenderer_SplashShown = 3,
    kRenderer_StartRunner = 4,
    kRenderer_Starting = 5,
    kRenderer_Running = 7,
};

class ES2Renderer {
public:
    explicit ES2Renderer(const RendererServices& services) : m_services(services) {}

    // One display refresh.
    void Render();

    int32_t State() const { return m_state; }
    bool FirstLaunch() const { return m_firstLaunch; }
    // Display-link mode presents at the start of the next refresh; otherwise at the end of this one.
    void SetDisplayLinkMode(bool on) { m_displayLinkMode = on; }
    bool DisplayLinkMode() const { return m_displayLinkMode; }

private:
    void PresentIfPending();
    void Measure(double now);

    RendererServices m_services;
    int32_t m_state = kRenderer_ClearAndSplash;
    bool m_displayLinkMode = true;
    bool m_firstLaunch = true;
    double m_lastRefresh = -1.0;
    int32_t m_refreshCounter = 1;
    int32_t m_sampleCounter = 1;
    double m_mean = 0.0;
    int32_t m_depth = 0;
};
