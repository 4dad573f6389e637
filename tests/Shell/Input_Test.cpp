// The input state: simulated key events, the host's held keys, touches as mouse devices, the
// double-tap rule and the per-refresh touch events.
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Support/Support_Console.h"
#include "platform/Platform_Input.h"
#include "tests/support/Test_FileAreas.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int64_t g_Now = 0;

class InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Now = 1000000;
        IO_SetClock([] { return g_Now; });
        IO_Init();
        s_Log.clear();
        Console_SetCaptureHook([](const char* text) { s_Log.emplace_back(text); });
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        IO_Free();
        IO_Init();
        IO_SetClock(nullptr);
        IO_SetDoubleTap(true);
    }
    // A refresh, then a step.
    static void Step(int64_t microseconds = 16667)
    {
        g_Now += microseconds;
        Touch_CollectFrameEvents();
        IO_Update();
    }
    static std::string Key(int32_t k)
    {
        return std::string(IO_KeyDown(k) ? "held" : "-") + (IO_KeyPressed(k) ? " pressed" : "") +
               (IO_KeyReleased(k) ? " released" : "");
    }
    static std::string Button(int32_t b, int32_t device = 0)
    {
        return std::string(IO_MouseButtonDown(b, device) ? "held" : "-") + (IO_MouseButtonPressed(b, device) ? " pressed" : "") +
               (IO_MouseButtonReleased(b, device) ? " released" : "");
    }
    static inline std::vector<std::string> s_Log;
};

} // namespace

TEST_F(InputTest, ASimulatedKeyPressHoldsForOneStep)
{
    IO_QueueKeyEvent(0, 'A', 'a', 0);
    IO_QueueKeyEvent(0, 'A', 'a', 0);   // a second change of the same key waits a step
    Step();
    EXPECT_EQ(Key('A'), "held pressed");
    EXPECT_EQ(IO_GetKey(), 'A');
    EXPECT_STREQ(IO_GetKeyboardString(), "a");
    bool requeued = false;
    for (const std::string& line : s_Log)
        requeued = requeued || line == "Key already processed this frame, queueing for next frame..\n";
    EXPECT_TRUE(requeued);
    Step();
    EXPECT_EQ(Key('A'), "held");
    EXPECT_STREQ(IO_GetKeyboardString(), "aa");
    Step();
    EXPECT_EQ(Key('A'), "- released");
    EXPECT_EQ(IO_GetKey(), 0);
    EXPECT_EQ(IO_GetLastKey(), 'A');
    // Backspace removes the last character, and on an empty text does nothing.
    for (int i = 0; i < 3; ++i) {
        IO_QueueKeyEvent(0, 8, 8, 0);
        Step();
    }
    EXPECT_STREQ(IO_GetKeyboardString(), "");
}

TEST_F(InputTest, TheHostKeyboardHoldsItsKeysAndTypesText)
{
    Input_HandleEvent(HostInputEvent{HostInputEvent::KeyDown, 0, 0, 0, SDLK_LEFT}, nullptr);
    Input_HandleEvent(HostInputEvent{HostInputEvent::KeyDown, 0, 0, 0, 'x'}, nullptr);
    HostInputEvent text{HostInputEvent::Text};
    text.codePoint = 'x';
    Input_HandleEvent(text, nullptr);
    Step();
    EXPECT_EQ(Key(37), "held pressed");
    EXPECT_EQ(Key('X'), "held pressed");
    EXPECT_STREQ(IO_GetKeyboardString(), "x");
    Step();
    Step();
    EXPECT_EQ(Key(37), "held");
    Input_HandleEvent(HostInputEvent{HostInputEvent::KeyUp, 0, 0, 0, SDLK_LEFT}, nullptr);
    Step();
    EXPECT_EQ(Key(37), "- released");
    EXPECT_EQ(Key('X'), "held");
}

TEST_F(InputTest, TheMouseIsFingerZeroAndASecondQuickPressIsTheRightButton)
{
    auto mouse = [](HostInputEvent::Kind kind, int x, int y) {
        HostInputEvent e{kind};
        e.x = x;
        e.y = y;
        e.button = 1;
        Input_HandleEvent(e, nullptr);
    };
    mouse(HostInputEvent::MouseDown, 10, 20);
    g_Now += 16667;
    Touch_CollectFrameEvents();
    EXPECT_EQ(Touch_Events()[0].finger, 0);
    EXPECT_EQ(Touch_Events()[0].flags, TOUCH_VALID | TOUCH_DOWN);
    IO_Update();
    // The virtual keys' hit test has taken the refresh's events.
    EXPECT_EQ(Touch_Events()[0].flags, 0);
    EXPECT_EQ(Button(1), "held pressed");
    EXPECT_EQ(Window_GetMouseX(0), 10);
    EXPECT_EQ(Window_GetMouseY(0), 20);
    mouse(HostInputEvent::MouseMove, 30, 40);
    Step();
    EXPECT_EQ(Button(1), "held");
    EXPECT_EQ(Window_GetMouseX(0), 30);
    mouse(HostInputEvent::MouseUp, 30, 40);
    Step();
    EXPECT_EQ(Button(1), "- released");
    // Within 0.3 s of the last counted press: the right button, held until the finger lifts.
    mouse(HostInputEvent::MouseDown, 30, 40);
    Step(100000);
    EXPECT_EQ(Button(1), "-");
    EXPECT_EQ(Button(2), "held pressed");
    Step();
    EXPECT_EQ(Button(2), "held");
    mouse(HostInputEvent::MouseUp, 30, 40);
    Step();
    EXPECT_EQ(Button(2), "- released");
    // Later than that, and with the rule off, a press is the left button again.
    mouse(HostInputEvent::MouseDown, 30, 40);
    Step(400000);
    EXPECT_EQ(Button(1), "held pressed");
    mouse(HostInputEvent::MouseUp, 30, 40);
    Step();
    IO_SetDoubleTap(false);
    mouse(HostInputEvent::MouseDown, 30, 40);
    Step(1000);
    EXPECT_EQ(Button(1), "held pressed");
}

TEST_F(InputTest, FingersAreReusedLowestFirstAndAnEleventhHasNone)
{
    for (int i = 0; i < 11; ++i)
        Touch_Began(100 + i, i, 2 * i);
    Step();
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(Button(1, d), "held pressed") << d;
    EXPECT_EQ(Touch_Events()[10].finger, -1);
    Touch_Ended(100);
    Step();
    EXPECT_EQ(Button(1, 0), "- released");
    Touch_Began(200, 7, 8);
    Step(400000);
    EXPECT_EQ(Button(1, 0), "held pressed");
    EXPECT_EQ(Window_GetMouseX(0), 7);
    // IO_Clear leaves devices 1 to 9 as they are.
    IO_Clear();
    EXPECT_EQ(Button(1, 0), "-");
    EXPECT_EQ(Button(1, 1), "held");
}

namespace {

using Record = std::vector<uint8_t>;

Record CurrentRecord()
{
    Record r(IO_RECORD_SIZE);
    IO_WriteRecord(r.data());
    return r;
}

// A scripted run: typed text, a key held and let go, a touch that presses, moves and lifts, a
// quick second press (the right button) and the wheel.
std::vector<Record> ScriptedRun(int64_t& now)
{
    std::vector<Record> steps;
    auto step = [&] {
        now += 16667;
        Touch_CollectFrameEvents();
        IO_Update();
        steps.push_back(CurrentRecord());
    };
    IO_QueueKeyEvent(0, 'H', 'h', 0);
    step();
    IO_QueueKeyEvent(0, 'I', 'i', 0);
    Touch_Began(1, 12, 34);
    step();
    Touch_Moved(1, 56, 78);
    IO_SetWheel(0, true);
    step();
    Touch_Ended(1);
    step();
    Touch_Began(2, 56, 78);
    step();
    Touch_Ended(2);
    IO_QueueKeyEvent(0, 8, 8, 0);
    step();
    step();
    return steps;
}

// Sets the recording options for the next IO_Init and puts them back afterwards.
struct RecordOptions {
    RecordOptions(bool record, bool playback, const char* recordFile, const char* playbackFile)
    {
        IO_RecordSettings = IORecordSettings{record, playback, recordFile, playbackFile};
    }
    ~RecordOptions() { IO_RecordSettings = IORecordSettings{false, false, nullptr, nullptr}; }
};

} // namespace

TEST_F(InputTest, ARecordingPlaysBackTheSameStateStepByStep)
{
    TestFileAreas areas;
    const std::string file = areas.save + "run.rec";
    std::vector<Record> recorded;
    {
        RecordOptions options(true, false, "run.rec", nullptr);
        IO_Free();
        IO_Init();
        recorded = ScriptedRun(g_Now);
        IO_Free();
    }
    ASSERT_EQ(recorded.size(), 7u);
    // One record per step, exactly the state the game saw.
    const std::string bytes = TestFileAreas::Read(file);
    ASSERT_EQ(bytes.size(), recorded.size() * IO_RECORD_SIZE);
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(Record(bytes.begin() + i * IO_RECORD_SIZE, bytes.begin() + (i + 1) * IO_RECORD_SIZE), recorded[i]) << i;
    EXPECT_EQ(recorded[1][4], 'h');
    EXPECT_EQ(recorded[1][8], 'i');

    // "-record" with "-playback" plays back and writes nothing; live input is not consulted.
    {
        RecordOptions options(true, true, "other.rec", file.c_str());
        IO_Init();
        for (size_t i = 0; i < recorded.size(); ++i) {
            IO_QueueKeyEvent(0, 'Z', 'z', 0);
            Touch_Began(int(100 + i), 1, 1);
            g_Now += 16667;
            Touch_CollectFrameEvents();
            IO_Update();
            EXPECT_EQ(CurrentRecord(), recorded[i]) << i;
        }
        // Past the end the state stays, with its pressed and released flags cleared.
        IO_Update();
        EXPECT_EQ(IO_GetMouseRawX(0), 56);
        EXPECT_STREQ(IO_GetKeyboardString(), "h");
        EXPECT_EQ(Button(1), "-");
        EXPECT_EQ(Key('Z'), "-");
        IO_Free();
    }
    EXPECT_FALSE(std::filesystem::exists(areas.save + "other.rec"));

    // A record cut short ends the playback at the last whole one.
    TestFileAreas::Write(areas.save + "cut.rec", bytes.substr(0, 2 * IO_RECORD_SIZE + 100));
    {
        RecordOptions options(false, true, nullptr, "cut.rec");
        IO_Init();
        IO_Update();
        IO_Update();
        EXPECT_EQ(CurrentRecord(), recorded[1]);
        IO_Update();
        IO_Update();
        EXPECT_STREQ(IO_GetKeyboardString(), "hi");
        EXPECT_EQ(IO_GetMouseRawX(0), 12);
        EXPECT_EQ(Key('I'), "held");
        IO_Free();
    }
}
