// The engine's life on this platform: start, frames, end and relaunch.
#include "engine/Runner/Runner_Main.h"

#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/IO/IO_Input.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Arguments.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Runner/Runner_Wiring.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Support/Support_Console.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Support/Support_FilePath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

RunnerSettings g_RunnerSettings;
bool Runner_FirstLaunch = true;
bool Runner_CheckingFlag = true;

namespace {

std::string g_FirstCommandLine;
std::string g_CommandLine;

// Written by qvw_player_run: the game to switch to and the one to return to afterwards.
struct RelaunchRequest {
    std::string game;
    std::string exitGame;
};
RelaunchRequest g_Relaunch;

std::vector<std::string> g_Arguments;
int32_t g_FrameDepth = 0;
RunnerLoop g_Loop{};

std::string Quoted(const char* format, const std::string& a)
{
    std::vector<char> text(a.size() + 64);
    std::snprintf(text.data(), text.size(), format, a.c_str());
    return text.data();
}

// Splits at characters 0x20 and below outside double quotes; the quotes are not copied. Tokens
// past the list's size or the buffer's length are not kept (the shell never builds such a line).
std::vector<std::string> Tokenise(const char* line)
{
    std::vector<std::string> tokens;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line ? line : "");
    size_t used = 0;
    while (*p) {
        while (*p && *p <= 0x20)
            ++p;
        if (!*p)
            break;
        std::string token;
        bool quoted = false;
        while (*p && (quoted || *p > 0x20)) {
            if (*p == '"')
                quoted = !quoted;
            else
                token += char(*p);
            ++p;
        }
        used += token.size() + 1;
        if (int32_t(tokens.size()) < kRunnerMaxArguments && used <= RUNNER_TOKEN_BUFFER)
            tokens.push_back(token);
    }
    return tokens;
}

} // namespace

void Runner_SetFirstCommandLine(const char* text)
{
    g_FirstCommandLine = text ? text : "";
}

const char* Runner_CommandLine()
{
    return g_CommandLine.c_str();
}

void Runner_SetLoop(const RunnerLoop& loop)
{
    g_Loop = loop;
}

bool Runner_LoopStart()
{
    return g_Loop.start && g_Loop.start();
}

bool Runner_GameRunning()
{
    return g_Loop.running && g_Loop.running();
}

void Runner_ParseCommandLine(const char* commandLine)
{
    RunnerSettings& s = g_RunnerSettings;
    s = RunnerSettings{};
    g_Arguments = Tokenise(commandLine);
    std::vector<const char*> tokens;
    for (const std::string& token : g_Arguments)
        tokens.push_back(token.c_str());
    Runner_SetArguments(int32_t(tokens.size()), tokens.data());
    bool gameSeen = false;
    const size_t n = g_Arguments.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& t = g_Arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 < n)
                out = g_Arguments[++i];
        };
        if (t == "-game") {
            value(s.game);
            gameSeen = true;
        } else if (t == "-exit") {
            value(s.exitGame);
        } else if (t == "-dir") {
            value(s.dir);
        } else if (t == "-qvdebugpath") {
            value(s.debugPath);
        } else if (t == "-debug") {
            // A game named first is being run, not debugged.
            if (!gameSeen) {
                s.debugMode = true;
                s.audioDebugLevel = 2;
                g_DebugDisplayFlags = kOverlayFps;
            }
        } else if (t == "-trace" || t == "-vmtrace") {
            s.trace = true;
        } else if (t == "-ext") {
            s.extensionLogging = true;
        } else if (t == "-noerrors") {
            g_ErrorBoxEnabled = false;
        } else if (t == "-noaudio") {
            s.noAudio = true;
        } else if (t == "-inawindow") {
            s.inAWindow = true;
        } else if (t == "-record") {
            value(s.recordFile);
            s.recording = true;
        } else if (t == "-playback") {
            value(s.playbackFile);
            s.playingBack = true;
        } else if (t == "-steam") {
            s.steam = true;
        } else if (t == "-intel") {
            s.intel = true;
        } else if (t == "-audiodebug") {
            s.audioDebugLevel |= 0x10;
        } else if (t == "-networkdebug") {
            s.networkDebug = true;
        } else if (t == "-output") {
            value(s.output);
        } else if (t == "-debugoutput") {
            value(s.debugOutput);
            g_ReleaseConsole.SetPrinting(true);
        } else if (t == "-headless") {
            s.headless = true;
        } else if (t == "-profiledump") {
            value(s.profileDump);
            std::string count;
            value(count);
            s.profileCount = std::atoi(count.c_str());
        } else if (t == "-debugserver") {
            std::string port;
            value(port);
            s.debugServerPort = std::atoi(port.c_str());
            if (s.debugServerPort < 0 || s.debugServerPort > 65535)
                s.debugServerPort = -1;
        } else if (t == "-sleepmargin") {
            std::string margin;
            value(margin);
            s.sleepMargin = std::atoi(margin.c_str());
        } else if (t.compare(0, 9, "qxplayer:") == 0) {
            std::string address = t.compare(0, 11, "qxplayer://") == 0 ? t.substr(11) : t.substr(9);
            if (!address.empty() && address.back() == '/')
                address.pop_back();
            s.playerAddress = address;
        }
    }
    // The modules read their settings where they always did.
    g_RunnerGameName = s.game.empty() ? nullptr : s.game.c_str();
    g_RunnerHeadless = s.headless;
    if (s.headless) {
        g_ErrorHeadless = true;
        g_ErrorBoxEnabled = false;
    }
    g_RunnerInAWindow = s.inAWindow;
    g_Audio.audioOff = s.noAudio;
    Debug_RequestedPort = s.debugServerPort;
    IO_RecordSettings = IORecordSettings{s.recording, s.playingBack, s.recordFile.c_str(), s.playbackFile.c_str()};
}

void Runner_Main()
{
    DebugOutput("\n***************************************\n*     Quillworks iPad Runner V0.1      *\n"
                "***************************************\t \n");
    if (Runner_FirstLaunch) {
        g_CommandLine = g_FirstCommandLine;
        if (g_CommandLine.empty())
            g_CommandLine = Quoted("-game \"%sgames/game.ios\"", FilePath_GetBundleDirectory() ? FilePath_GetBundleDirectory() : "");
    }
    DebugOutput("CommandLine: %s\n", g_CommandLine.c_str());
    MemoryManager_Init();
    DebugOutput("MemoryManager allocated: %d\n", int(MemoryManager_Total()));
    Runner_ParseCommandLine(g_CommandLine.c_str());
    if (Runner_InitModules())
        Runner_StartEngine();
}

int Runner_InitModules()
{
    for (const RunnerModuleCall& call : Runner_InitSequence())
        if (call.run)
            call.run();
    return 1;
}

int32_t Runner_Frame()
{
    if (g_FrameDepth != 0)
        return 60;
    ++g_FrameDepth;
    const int32_t rate = g_Loop.frame ? g_Loop.frame() : 60;
    --g_FrameDepth;
    return rate;
}

void Runner_ShutdownIO()
{
    for (const RunnerModuleCall& call : Runner_ShutdownIOSequence())
        if (call.run)
            call.run();
}

namespace {
std::vector<const char*> g_FreeStepsRun;
}

void Runner_FreeAll()
{
    g_FreeStepsRun.clear();
    for (const RunnerModuleCall& call : Runner_FreeSequence()) {
        if (!call.run)
            continue;
        g_FreeStepsRun.push_back(call.name);
        call.run();
    }
}

int32_t Runner_FreeStepCount()
{
    return int32_t(g_FreeStepsRun.size());
}

const char* Runner_FreeStepName(int32_t index)
{
    return index >= 0 && index < int32_t(g_FreeStepsRun.size()) ? g_FreeStepsRun[size_t(index)] : nullptr;
}

void Runner_RequestRelaunch(const std::string& game, const std::string& exitGame)
{
    g_Relaunch = RelaunchRequest{game, exitGame};
    // The frame loop's own copy: it ends the run at the end of this frame.
    MEM_FREE(Run_FrameState.gameToLaunch);
    Run_FrameState.gameToLaunch = static_cast<char*>(MEM_ALLOC(game.size() + 1));
    std::memcpy(Run_FrameState.gameToLaunch, game.c_str(), game.size() + 1);
}

void Runner_PrepareRelaunch()
{
    // Another game was asked for: it runs in its own folder and returns to this one when it ends.
    // Otherwise a game with a return game goes back to it, and any other starts again.
    RunnerSettings& s = g_RunnerSettings;
    if (!g_Relaunch.game.empty()) {
        g_CommandLine = "-game \"" + g_Relaunch.game + "\"";
        if (!g_Relaunch.exitGame.empty())
            g_CommandLine += " -exit \"" + g_Relaunch.exitGame + "\"";
        std::printf("%s\n", g_CommandLine.c_str());
        ChainedGameFlag = true;
        FilePath_SetSavePrefix(g_Relaunch.game.c_str());
        FilePath_GetSaveDirectory();
        g_Relaunch = RelaunchRequest{};
    } else if (!s.exitGame.empty()) {
        Error_ClearAbort();
        g_CommandLine = Quoted("-game \"%s\"", s.exitGame);
        ChainedGameFlag = false;
        FilePath_SetSavePrefix(nullptr);
    }
}

void Runner_EndAndRelaunch()
{
    if (g_Loop.endGame)
        g_Loop.endGame();
    Runner_ShutdownIO();
    Runner_FreeAll();
    Runner_PrepareRelaunch();
    Run_GameState_Free();
}

void Runner_SetReleaseMode(bool checking)
{
    Runner_CheckingFlag = checking;
    Vertex_SelectWriters(checking);
}
