// The window and GL ES 2 context of the Linux host, on SDL2.
#include "platform/host/Host_Window.h"

#include "platform/host/Host_Log.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace {

void LogSdlError(const char* what)
{
    std::string line = std::string(what) + ": " + SDL_GetError();
    Host_Log(line.c_str());
}

} // namespace

CHostWindow::~CHostWindow()
{
    Close();
}

bool CHostWindow::Open(const HostWindowConfig& config)
{
    // Without a display there is nothing to show: the offscreen driver still gives Mesa's GL ES.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    m_headless = config.headless || ((!display || !*display) && (!wayland || !*wayland));
    if (m_headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogSdlError("SDL video init failed");
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    SDL_Window* window = SDL_CreateWindow(config.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        LogSdlError("SDL_CreateWindow failed");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        LogSdlError("SDL_GL_CreateContext failed");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(config.vsync && !m_headless ? 1 : 0);

    m_window = window;
    m_context = context;
    SDL_GL_GetDrawableSize(window, &m_width, &m_height);
    return true;
}

void CHostWindow::Close()
{
    if (m_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    m_context = nullptr;
    m_window = nullptr;
}

bool CHostWindow::PollEvents()
{
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            keepRunning = false;
    }
    return keepRunning;
}

void CHostWindow::SwapBuffers()
{
    if (m_window)
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

std::vector<uint8_t> CHostWindow::ReadPixels() const
{
    const size_t stride = size_t(m_width) * 4;
    std::vector<uint8_t> pixels(stride * size_t(m_height));
    if (pixels.empty())
        return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; images run top-down.
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < m_height / 2; ++y) {
        uint8_t* top = pixels.data() + size_t(y) * stride;
        uint8_t* bottom = pixels.data() + size_t(m_height - 1 - y) * stride;
        std::copy(top, top + stride, row.begin());
        std::copy(bottom, bottom + stride, top);
        std::copy(row.begin(), row.end(), bottom);
    }
    return pixels;
}
