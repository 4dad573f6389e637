// The window and GL ES 2 context of the Linux host, standing in for the phone's GL view.
#pragma once

#include <cstdint>
#include <vector>

// What the window reports between refreshes, in window pixels.
struct HostInputEvent {
    enum Kind { MouseDown, MouseMove, MouseUp, Wheel, KeyDown, KeyUp, Text, FocusLost, FocusGained } kind;
    int32_t x = 0, y = 0;           // mouse position; Wheel: y > 0 up
    int32_t button = 0;             // 1 left, 2 right, 3 middle
    int32_t key = 0;                // the SDL key code
    bool repeat = false;            // a key held long enough to repeat
    uint32_t codePoint = 0;         // Text: one character typed
};
typedef void (*HostInputHandler)(const HostInputEvent& event, void* context);

struct HostWindowConfig {
    const char* title = "";
    int width = 0;
    int height = 0;
    bool headless = false;   // SDL's offscreen driver: a real GL ES context with no display
    bool vsync = true;       // pace frames by the display refresh (ignored when headless)
};

class CHostWindow {
public:
    CHostWindow() = default;
    ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    // Opens the window and makes its context current. False (with the reason logged) when it cannot.
    bool Open(const HostWindowConfig& config);
    void Close();

    // Drains pending window events, handing input to the handler; false once the user asked to quit.
    bool PollEvents(HostInputHandler handler = nullptr, void* context = nullptr);
    void SwapBuffers();

    // The back buffer as top-down RGBA8 rows (call before SwapBuffers).
    std::vector<uint8_t> ReadPixels() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsHeadless() const { return m_headless; }

private:
    void* m_window = nullptr;
    void* m_context = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_headless = false;
};
