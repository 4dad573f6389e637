// Frame timing (the sections the main passes open and close, the measured frame rate) and the
// developer overlay drawn over every frame: the frame-rate line, the time bars and the information
// panel with its tap unlocks. The overlay is built only in developer builds (ORRERY_DEVELOPER);
// timing and the measured rate exist in every build.
#pragma once

#include <cstdint>

// The overlay's flags word, shared by the built-ins that switch its displays.
constexpr uint32_t kOverlayPanel = 0x01;
constexpr uint32_t kOverlayFps = 0x02;
constexpr uint32_t kOverlaySwitches = 0x08;
constexpr uint32_t kOverlayAudio = 0x10;
constexpr uint32_t kOverlaySyncGroup = 0x20;
// 2 shows the frame rate (show_debug_overlay); 16 draws the mixer's overlay and 32 the selected
// sync group (the audio debug built-ins). The flags persist for the run.
extern uint32_t g_DebugDisplayFlags;

// One timed section of the frame.
struct TimingSection {
    int64_t start, end;   // microseconds
    uint32_t colour;      // 0xAABBGGRR
    const char* name;     // not owned
};
constexpr int kTimingSections = 1024;
constexpr float kTimingBarScale = 66666.664f;   // microseconds per client width

struct TimingState {
    TimingSection sections[kTimingSections];
    int count;
    int open[kTimingSections];   // indices of the open sections, innermost last
    int depth;
    int64_t frameStart;
    bool frameOpen;
    float measuredFps;           // 1,000,000 / the last frame's "Total"
    int64_t lastFrameTotal;      // microseconds, measured by the platform around the whole frame
};
extern TimingState g_Timing;

void Timing_ResetOverlay();
void Timing_BeginFrame();
void Timing_BeginBar(uint32_t colour, const char* name);
void Timing_EndBar();
// The end of the frame: closes it, measures the frame rate and, in developer builds, draws the
// overlay the flags ask for (after handling this frame's taps on it).
void Debug_DrawOverlay();

// The back bar of the last frame's total, one bar per section and the five ticks, in one batch.
void Debug_DrawTimeBars();

// Back-buffer pixels for screen-space drawing (the overlay, the virtual keys) and back.
void Gfx_BeginScreenOverlay();
void Gfx_EndScreenOverlay();

// One line of debug text, in pixels (set when the overlay is reset).
extern float g_DebugLineHeight;

// Debug text in the debug font; widths in pixels.
float Debug_DrawText(uint32_t colour, const char* text, int limit, float x, float y, float xscale, float yscale);
void Debug_Print(uint32_t colour, float x, float y, const char* format, ...);
void Debug_PrintCentred(uint32_t colour, float y, float width, const char* format, ...);
float Debug_PrintOutlined(uint32_t outline, uint32_t colour, float x, float y, const char* format, ...);
float Debug_TextWidth(const char* text, int length);
void Debug_FillRect(uint32_t colour, float x, float y, float w, float h);

uint8_t Colour_AlphaToByte(float alpha);
uint32_t Colour_SetAlphaByte(uint32_t colour, uint8_t alpha);
uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t);

// This frame's tap on the overlay (developer builds): a release of mouse button 1 on device 0.
void Debug_HandleOverlayTouch();
// One tap at (x, y) in the client area's coordinates: the panel's switches, or the next step of the
// unlock sequence in force. Answers the sequence's step counter after it.
int32_t Debug_OverlayTap(int32_t x, int32_t y);
// The tap counter back to 0 and the flags cleared (tests, engine start).
void Debug_ResetOverlayState();
