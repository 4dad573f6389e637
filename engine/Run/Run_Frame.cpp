// The frame driver and its timing.
#include "engine/Run/Run_Frame.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/IO/IO_Async.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Run/Run_Services.h"
#include "engine/Run/Run_Step.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/TimeLine/TimeLine_Main.h"

#include <algorithm>
#include <cmath>

RunServices Run_Services = {};
RunFrameState Run_FrameState;
bool Run_DisplayChanged = false;

namespace {

constexpr RunFrameState kStart = {0, 0, 0, 0, 60, 0, 0, true, 1, 1, 60.0f, false, false, 0, false, false, nullptr};

int32_t RoomRate()
{
    if (LayerGameFlag)
        return int32_t(Run_GameFrameTimer.GetFPS());
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return 60;
    if (room->speed <= 0)
        room->speed = 1;
    return room->speed;
}

// The wait before the step, and the swap interval when the display can pace the frames instead.
void ChooseWait(RunFrameState& s, int32_t speed, bool noRate, bool matchAllowed)
{
    if (noRate) {
        s.wait = 0;
    } else {
        float w = 1000000.0f / float(speed) - float(s.elapsed);
        w = std::max(w, 0.0f);
        s.wait = std::min(int64_t(w), int64_t(1000000));
    }
    if (!s.frameLimiting)
        return;
    if (!s.timingMethodSleep && s.displayLinkInUse) {
        s.chosenSwapInterval = s.baseSwapInterval;
        if (matchAllowed) {
            float r = s.displayRefreshRate / float(speed);
            float d = r - std::floor(r);
            if (std::min(1.0f - d, d) < 0.1f) {
                int32_t n = int32_t(1.0f - d < d ? std::ceil(r) : std::floor(r));
                if (n <= 4) {
                    s.chosenSwapInterval = std::max(s.baseSwapInterval, n);
                    s.wait = 0;
                }
            }
        }
    }
    Timing_Spin(s.wait);
}

} // namespace

void Run_Init()
{
    Run_ResetFrameState();
    Runner_SetModuleStep(kRunnerStep_TimeLinePrepare, TimeLine_Prepare);
    Runner_SetModuleStep(kRunnerStep_RunStart, [] {
        Run_Start();
        return true;
    });
    Async_SetEventPerformer(Run_PerformAsyncEvent);
    Sound_SetFrameRateQuery(Run_FrameRate);
}

void Run_Free()
{
    Run_ClearQueuedLoad();
    Run_FreeRunningRooms();
    Run_FreeCarriedInstances();
    Run_FreePendingLists();
    Collision_Free();
    Run_ResetFrameState();
    Async_SetEventPerformer(nullptr);
    Sound_SetFrameRateQuery(nullptr);
}

void Run_ResetFrameState()
{
    MEM_FREE(Run_FrameState.gameToLaunch);
    Run_FrameState = kStart;
    Run_DisplayChanged = false;
}

double Run_FrameRate()
{
    return double(Run_FrameState.speedUsed);
}

void Run_Start()
{
    RunFrameState& s = Run_FrameState;
    if (!s.gameRunning) {
        s.gameRunning = true;
        Run_StartGame();
    }
    s.gameRunning = true;
    s.pausedByDebugger = false;
    int64_t t = Timing_Time();
    s.lastFrameEnd = t;
    Run_GameState.fps = 0;
    s.framesThisSecond = 0;
    s.secondStart = t;
    g_DebugConsole.Output("**********************************.\n");
    g_DebugConsole.Output("Entering main loop.\n");
    g_DebugConsole.Output("**********************************.\n");
    MemoryManager_Checkpoint();
    Run_LastStepTime = Timing_Time();
    Sound_SetFrameRateQuery(Run_FrameRate);
    if (!g_DataFile.debuggerOff) {
        const RunnerSettings& settings = g_RunnerSettings;
        g_Profiler.Init(settings.profileDump.empty() ? nullptr : settings.profileDump.c_str(),
                        settings.profileDump.empty() ? 0 : settings.profileCount);
    }
}

int32_t Run_Frame()
{
    RunFrameState& s = Run_FrameState;
    Code_ResetTempStrings();
    g_Profiler.BeginFrame();
    MemoryManager_CountFrame();
    s.frameStart = Timing_Time();
    if (s.frameStart < s.lastFrameEnd)
        s.lastFrameEnd = s.frameStart;

    int32_t speed = 60;
    bool matchAllowed = true;
    bool noRate = false;
    if (LayerGameFlag) {
        Run_GameFrameTimer.Tick();
        if (Run_GameFrameTimer.rate > 0) {
            speed = int32_t(Run_GameFrameTimer.GetFPS());
        } else {
            matchAllowed = false;
            noRate = true;
        }
    } else if (Run_CurrentRoom) {
        if (Run_CurrentRoom->speed <= 0)
            Run_CurrentRoom->speed = 1;
        speed = Run_CurrentRoom->speed;
    }
    if (speed <= 0)
        speed = 1;
    s.speedUsed = speed;
    s.elapsed = s.frameStart - s.lastFrameEnd;
    if (g_ProfilingActive)
        s.elapsed -= int64_t(g_Profiler.previousOverhead);
    ChooseWait(s, speed, noRate, matchAllowed);

    s.lastFrameEnd = Timing_Time();
    if (s.lastFrameEnd < s.secondStart)
        s.secondStart = s.lastFrameEnd;
    if (s.lastFrameEnd / 1000000 > s.secondStart / 1000000) {
        Run_GameState.fps = s.framesThisSecond;
        s.framesThisSecond = 1;
        s.secondStart = s.lastFrameEnd;
    } else {
        ++s.framesThisSecond;
    }
    SoundTick();

    if (!s.pausedByDebugger) {
        if (s.graphicsResetCountdown >= 2) {
            if (Run_Services.checkDeferredReset)
                Run_Services.checkDeferredReset();
            --s.graphicsResetCountdown;
        } else if (s.graphicsResetCountdown == 1) {
            if (Run_Services.resetAfterDisplayChange)
                Run_Services.resetAfterDisplayChange();
            s.graphicsResetCountdown = 0;
        }
        if (Run_Services.startFrame)
            Run_Services.startFrame();
        const bool profiling = g_ProfilingActive != 0;
        if (profiling)
            g_Profiler.BeginStep();
        DoAStep();
        if (profiling)
            g_Profiler.EndStep();
        if (Run_Services.drawVirtualKeys)
            Run_Services.drawVirtualKeys();
        if (Run_Services.endFrame)
            Run_Services.endFrame(Run_DrawEnabled && Run_RoomRequest < 0);
        if (s.gameToLaunch) {
            Run_RoomRequest = ROOM_REQUEST_ABORT;
            s.gameRunning = false;
            return 60;
        }
        int32_t request = Run_RoomRequest;
        if (request == ROOM_REQUEST_ABORT || request == ROOM_REQUEST_END_GAME) {
            s.gameRunning = false;
            return 60;
        }
        if (request == ROOM_REQUEST_RESTART) {
            Run_EndGame();
            if (Run_Services.gamepadsRediscover)
                Run_Services.gamepadsRediscover();
            if (Run_Services.debugEndRestart)
                Run_Services.debugEndRestart();
            Run_StartGame();
        } else if (request != ROOM_REQUEST_NONE) {
            SwitchRoom(request);
        }
    }
    g_Profiler.EndFrame();
    if (Run_Services.debugUpdate)
        Run_Services.debugUpdate();
    return RoomRate();
}
