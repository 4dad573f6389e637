// A window with a real GL ES context and no display (SDL's offscreen driver on Mesa's software
// renderer), the engine's GL calls going to it: the set-up of every test that draws or compiles for real.
#pragma once

#include "platform/host/Host_Window.h"

class TestHeadlessWindow {
public:
    // Opens a width x height window and points the engine's GL entry table at its context; false when
    // no context could be made.
    bool Open(int width, int height);
    void Close() { m_window.Close(); }

private:
    CHostWindow m_window;
};
