// Runs a writer-made data file headless: both loader passes, the run module, game start and the
// first room, then whole frames on a fake clock that moves only by the time a frame waits. No
// display, input or sound device is involved (their run services stay empty).
//
//   class MyTest : public RunWorldTest { ... };
//   BootGame(bytes, codeCount, codeTable, variableRefs);   // game start, first room
//   RunFrames(3);                                          // three frames: three steps
//   StopGame();                                            // or let TearDown do it
#pragma once

#include "tests/support/Test_GameWorld.h"

#include "engine/IO/IO_Input.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Run/Run_Services.h"
#include "engine/Run/Run_Step.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/TimeLine/TimeLine_Main.h"

// Microseconds that only move when something waits.
struct TestFakeClock {
    static inline int64_t now = 0;
    static int64_t Now() { return now; }
    static void Wait(int64_t microseconds) { now += microseconds; }
};
inline const TimingClock kTestFakeClock = {TestFakeClock::Now, TestFakeClock::Wait};

class RunWorldTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        g_ErrorHeadless = true;
        Console_SetCaptureHook([](const char*) {});
        TestFakeClock::now = 0;
        Timing_SetClock(&kTestFakeClock);
        Instance_StaticInit();
        Event_Init();
        Variable_InitGlobalFlags();
    }

    void TearDown() override
    {
        StopGame();
        Timing_SetClock(nullptr);
        ResetErrorState();
    }

    // Loads the file with its compiled code, starts the run module and the game.
    void BootGame(const std::vector<uint8_t>& file, uint32_t codeCount, CodeTableEntry* codeTable,
                  VariableRef** variableRefs)
    {
        StartWorld(codeCount, variableRefs, codeTable);
        Run_CurrentRoom = nullptr;
        bytes = file;
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
        Run_Init();
        Run_Start();
        booted = true;
    }

    // Runs up to n frames, stopping after the frame that ends the game; answers the frames run.
    int32_t RunFrames(int32_t n)
    {
        int32_t run = 0;
        while (run < n && Run_FrameState.gameRunning) {
            Run_Frame();
            ++run;
        }
        return run;
    }

    // Frees the game and every module the boot started; safe to call twice.
    void StopGame()
    {
        if (!booted)
            return;
        booted = false;
        Room_FreeAll();
        Run_Free();
        TimeLine_FreeAll();
        Run_GameState_Free();
        Run_ResetGameEndCodes();
        StopWorld();
        Run_LastInstanceId = 100000;
        Run_StepCounter = 0;
        Run_DrawEnabled = true;
        Run_Services = RunServices{};
        LayerGameFlag = false;
        IO_Clear();
    }

    bool booted = false;
};
