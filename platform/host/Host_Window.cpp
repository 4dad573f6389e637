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

bool CHostWindow::PollEvents(HostInputHandler handler, void* context)
{
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HostInputEvent e{HostInputEvent::FocusLost};
        bool deliver = true;
        switch (event.type) {
        case SDL_QUIT: keepRunning = false; deliver = false; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.kind = event.type == SDL_MOUSEBUTTONDOWN ? HostInputEvent::MouseDown : HostInputEvent::MouseUp;
            e.x = event.button.x;
            e.y = event.button.y;
            e.button = event.button.button == SDL_BUTTON_RIGHT ? 2 : event.button.button == SDL_BUTTON_MIDDLE ? 3 : 1;
            break;
        case SDL_MOUSEMOTION:
            e.kind = HostInputEvent::MouseMove;
            e.x = event.motion.x;
            e.y = event.motion.y;
            e.button = (event.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
            break;
        case SDL_MOUSEWHEEL:
            e.kind = HostInputEvent::Wheel;
            e.y = event.wheel.y;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.kind = event.type == SDL_KEYDOWN ? HostInputEvent::KeyDown : HostInputEvent::KeyUp;
            e.key = event.key.keysym.sym;
            e.repeat = event.key.repeat != 0;
            break;
        case SDL_TEXTINPUT: {
            // One event per code point of the typed text.
            const unsigned char* p = reinterpret_cast<const unsigned char*>(event.text.text);
            while (*p) {
                uint32_t c = *p++;
                int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
                c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
                for (; more > 0 && (*p & 0xC0) == 0x80; --more)
                    c = (c << 6) | (*p++ & 0x3F);
                HostInputEvent t{HostInputEvent::Text};
                t.codePoint = c;
                if (handler)
                    handler(t, context);
            }
            deliver = false;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                e.kind = HostInputEvent::FocusLost;
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                e.kind = HostInputEvent::FocusGained;
            else
                deliver = false;
            break;
        default: deliver = false; break;
        }
        if (deliver && handler)
            handler(e, context);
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
