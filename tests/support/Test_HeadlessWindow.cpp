// The headless test window.
#include "tests/support/Test_HeadlessWindow.h"

#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"

bool TestHeadlessWindow::Open(int width, int height)
{
    HostWindowConfig config;
    config.title = "test";
    config.width = width;
    config.height = height;
    config.headless = true;
    if (!m_window.Open(config))
        return false;
    GL_SetEntryPoints(GL_RealEntryPoints());
    return true;
}
