// The window and GL ES 2 context of the Linux host, standing in for the phone's GL view.
#pragma once

#include <cstdint>
#include <vector>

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

    // Drains pending window events; false once the user asked to quit.
    bool PollEvents();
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
