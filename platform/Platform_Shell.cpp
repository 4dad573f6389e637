// The application shell: opens the view, drives one renderer refresh per display refresh, and
// shuts down.
#include "platform/Platform_Shell.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Extension/Extension_Bridge.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Platform/Platform_Refresh.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Support/Support_FilePath.h"
#include "platform/Platform_Dialogs.h"
#include "platform/Platform_Input.h"
#include "platform/Platform_Renderer.h"
#include "platform/Platform_Splash.h"
#include "platform/Platform_ViewController.h"
#include "platform/Shell_DemoGame.h"
#include "platform/Shell_EmbeddedGame.h"

#include "platform/host/Host_DisplayLink.h"
#include "platform/host/Host_Log.h"
#include "platform/host/Host_Paths.h"
#include "platform/host/Host_Png.h"
#include "platform/host/Host_Window.h"

#include <cstdio>
#include <filesystem>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kViewWidth = 960;
constexpr int kViewHeight = 540;

CHostWindow* g_Window = nullptr;

// The software renderer takes and frees buffers of a megabyte and more on every draw. With the
// allocator's defaults they go back to the system each time, to be faulted in again page by page,
// and every unmapping stalls all its rasteriser threads; kept in the heap they are simply reused.
void KeepFreedMemoryInTheHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

void Present()
{
    Dialogs_DrawPanel();
    g_Window->SwapBuffers();
}

void EndAndRelaunch()
{
    Runner_EndAndRelaunch();
    Runner_FirstLaunch = false;
}

// A game whose own link record carries no data file, or none at all, runs the embedded one.
CodeLinkRecord g_ShellRecord{};

void InstallGame(const CommandLine& commandLine)
{
    CodeLinkRecord* record = Code_Link_Record();
    if (!record) {
        record = &g_ShellRecord;
        Code_Link_Set(record);
    }
    if (!commandLine.gameFile.empty()) {
        record->dataFile = nullptr;
        record->dataSize = 0;
    } else if (!record->dataFile) {
        record->dataFile = Shell_EmbeddedGame(&record->dataSize);
        // The demonstration game brings its own few compiled functions.
        if (record == &g_ShellRecord) {
            record->codeCount = kDemoCodeCount;
            record->codeTable = Shell_DemoCodeTable();
        }
    }
}

// The user's engine options, then the bundle's game unless one was named.
std::string FirstCommandLine(CommandLine commandLine)
{
    // The named game's folder is the bundle: the engine gets the game by its full path inside it.
    for (size_t i = 0; i + 1 < commandLine.engineOptions.size(); ++i) {
        if (commandLine.engineOptions[i] == "-game") {
            std::error_code ignored;
            std::filesystem::path full = std::filesystem::absolute(commandLine.engineOptions[i + 1], ignored);
            commandLine.engineOptions[i + 1] = full.lexically_normal().string();
        }
    }
    std::string text = CommandLine_EngineText(commandLine);
    if (commandLine.gameFile.empty()) {
        const char* bundle = FilePath_GetBundleDirectory();
        if (!text.empty())
            text += ' ';
        text += std::string("-game \"") + (bundle ? bundle : "") + "games/game.ios\"";
    }
    return text;
}

} // namespace

int Shell_Run(const CommandLine& commandLine)
{
    if (commandLine.help) {
        std::fputs(CommandLine_Usage(), stdout);
        return 0;
    }
    KeepFreedMemoryInTheHeap();
    Host_InitPaths(commandLine.gameFile.empty() ? nullptr : commandLine.gameFile.c_str());
    CHostWindow window;
    HostWindowConfig config;
    config.title = "Orrery";
    config.width = kViewWidth;
    config.height = kViewHeight;
    config.headless = commandLine.headless;
    if (!window.Open(config))
        return 1;
    g_Window = &window;
    char line[96];
    std::snprintf(line, sizeof line, "Screen size is %f,%f", double(window.Width()), double(window.Height()));
    Host_Log(line);
    // The window's focus stands in for the audio session's interruptions (Input_HandleEvent).
    Host_Log(" * * * * * * Register  audio Interruption callback * * * *");
    // Without a display there is no one to answer an error box.
    g_ErrorHeadless = window.IsHeadless();
    g_ErrorBoxEnabled = !commandLine.noErrors && !window.IsHeadless();
    Display_SetSize(window.Width(), window.Height());
    Splash_SetWindowSize(window.Width(), window.Height());
    Touch_SetScreenScale(1.0);
    RunnerViewController::ViewDidAppear();

    InstallGame(commandLine);
    Dialogs_Install();
    Runner_SetFirstCommandLine(FirstCommandLine(commandLine).c_str());

    const RendererServices services{CHostDisplayLink::Now, Present, InitSplashScreen, FreeSplash, Runner_Main,
                                    Runner_Frame, Runner_GameRunning, EndAndRelaunch, Host_Log};
    ES2Renderer renderer(services);
    CHostDisplayLink displayLink;
    int status = 0;
    long frames = 0;
    bool quit = false;
    while (!quit && (commandLine.frames < 0 || frames < commandLine.frames)) {
        if (commandLine.paced)
            displayLink.Wait();
        if (!window.PollEvents(Input_HandleEvent, nullptr))
            break;
        Touch_CollectFrameEvents();
        const bool starting = renderer.State() == kRenderer_StartRunner;
        const bool firstStart = starting && Runner_FirstLaunch;
        renderer.Render();
        Dialogs_ShowPendingBox();
        if (firstStart && !Runner_GameRunning()) {
            // A game that cannot start on the first launch ends the program: there is nobody to
            // retry it for, and the next refresh would only fail again.
            Host_Log("The game could not be started.");
            status = 1;
            quit = true;
        }
        if (renderer.State() == kRenderer_Running && !starting)
            ++frames;
    }

    Host_Log("appWillTerminate!");
    iPad_RunnerAppDelegate::Broadcast("onStop");
    RunnerViewController::ViewDidDisappear();
    if (!commandLine.screenshot.empty() && status == 0) {
        // The last frame is still in the back buffer: it would be presented at the next refresh.
        std::vector<uint8_t> pixels = window.ReadPixels();
        if (!Host_WritePng(commandLine.screenshot.c_str(), window.Width(), window.Height(), pixels.data())) {
            Host_Log(("cannot write screenshot " + commandLine.screenshot).c_str());
            status = 1;
        }
    }
    if (renderer.State() == kRenderer_Running)
        Runner_EndAndRelaunch();
    Runner_FreeStart();
    FreeSplash();
    g_Window = nullptr;
    window.Close();
    return status;
}
