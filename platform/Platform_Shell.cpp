// The application shell: opens the view, drives frames, and shuts down.
#include "platform/Platform_Shell.h"

#include "engine/Code/Code_Error.h"

#include "platform/host/Host_Log.h"
#include "platform/host/Host_Paths.h"
#include "platform/host/Host_Png.h"
#include "platform/host/Host_Window.h"

#include <GLES2/gl2.h>

#include <string>

namespace {

constexpr int kViewWidth = 960;
constexpr int kViewHeight = 540;

} // namespace

int Shell_Run(const CommandLine& commandLine)
{
    Host_InitPaths(commandLine.gameFile.empty() ? nullptr : commandLine.gameFile.c_str());
    CHostWindow window;
    HostWindowConfig config;
    config.title = "Orrery";
    config.width = kViewWidth;
    config.height = kViewHeight;
    config.headless = commandLine.headless;
    if (!window.Open(config))
        return 1;
    // Without a display there is no one to answer an error box.
    g_ErrorHeadless = window.IsHeadless();
    g_ErrorBoxEnabled = !commandLine.noErrors;

    std::vector<uint8_t> lastFrame;
    for (long frame = 0; commandLine.frames < 0 || frame < commandLine.frames; ++frame) {
        if (!window.PollEvents())
            break;
        glViewport(0, 0, window.Width(), window.Height());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (!commandLine.screenshot.empty() && frame + 1 == commandLine.frames)
            lastFrame = window.ReadPixels();
        window.SwapBuffers();
    }

    int status = 0;
    if (!commandLine.screenshot.empty()) {
        if (lastFrame.empty())
            lastFrame = window.ReadPixels();
        if (!Host_WritePng(commandLine.screenshot.c_str(), window.Width(), window.Height(), lastFrame.data())) {
            Host_Log(("cannot write screenshot " + commandLine.screenshot).c_str());
            status = 1;
        }
    }
    window.Close();
    return status;
}
