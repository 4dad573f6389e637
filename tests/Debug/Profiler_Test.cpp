// The profiler on a fake clock: the call tree, the dump file's lines and its timing, the debugger's
// reply with and without samples, and a profiler that was never started.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Function.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_FileAreas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int64_t g_Now = 0;
const TimingClock kClock = {[] { return g_Now; }, [](int64_t us) { g_Now += us; }};

void Noop(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*) {}

class ProfilerTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Now = 1000000;
        Timing_SetClock(&kClock);
        Code_Function_Clear();
        for (const char* name : {"zero", "one", "two", "draw_sprite"})
            Code_Function_Add(name, Noop, 0);
        m_log.clear();
        s_log = &m_log;
        Console_SetCaptureHook([](const char* text) { s_log->emplace_back(text); });
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        g_Profiler.Free();
        Code_Function_Clear();
        Timing_SetClock(nullptr);
        Run_FrameState.pausedByDebugger = false;
    }

    // One frame of one step: draw_sprite (3) called under HandleStep for 10 us and under HandleOther
    // for 20 us, with 5 us of the step outside them and 2 us of the frame outside the step.
    static void Frame()
    {
        g_Profiler.BeginFrame();
        g_Now += 2;
        // The frame driver times the step only while profiling is active.
        const bool active = g_ProfilingActive != 0;
        if (active)
            g_Profiler.BeginStep();
        {
            ProfileScope step(PROFILE_HandleStep);
            ProfileScope call(PROFILE_BUILTIN, 3);
            g_Now += 10;
        }
        {
            ProfileScope other(PROFILE_HandleOther);
            ProfileScope call(PROFILE_BUILTIN, 3);
            g_Now += 20;
        }
        g_Now += 5;
        if (active)
            g_Profiler.EndStep();
        g_Profiler.EndFrame();
    }

    static std::vector<uint32_t> Words(const IBuffer& b)
    {
        std::vector<uint32_t> words(size_t(b.usedSize) / 4);
        std::memcpy(words.data(), b.data, words.size() * 4);
        return words;
    }
    static uint32_t F32(float f)
    {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return w;
    }

    std::vector<std::string> m_log;
    static inline std::vector<std::string>* s_log = nullptr;
};

} // namespace

TEST_F(ProfilerTest, TheTreeKeepsACallPerParentAndTheDumpMergesThem)
{
    TestFileAreas areas;
    g_Profiler.Init("profile.txt", 0);
    EXPECT_TRUE(g_Profiler.enabled);
    EXPECT_FALSE(g_Profiler.recordSamples);
    Frame();
    Frame();
    EXPECT_EQ(g_ProfilingActive, 1);

    // Root, DoAStep, HandleStep, draw_sprite, HandleOther, draw_sprite.
    ASSERT_EQ(g_Profiler.nodeCount, 6);
    const ProfilerNode* n = g_Profiler.nodes;
    EXPECT_EQ(n[1].key, (6u << 28) | 21u);
    EXPECT_EQ(n[2].key, (6u << 28) | 4u);
    EXPECT_EQ(n[3].key, 3u);
    EXPECT_EQ(n[5].key, 3u);
    EXPECT_EQ(n[0].firstChild, 1);
    EXPECT_EQ(n[1].firstChild, 2);
    EXPECT_EQ(n[2].nextSibling, 4);
    EXPECT_EQ(n[4].firstChild, 5);
    EXPECT_EQ(n[3].calls, 2u);
    EXPECT_EQ(n[3].time, 20u);
    EXPECT_EQ(n[5].time, 40u);
    EXPECT_EQ(n[1].time, 70u);
    EXPECT_EQ(g_Profiler.frames, 2);
    EXPECT_EQ(g_Profiler.totalFrameTime, 74u);
    EXPECT_EQ(g_Profiler.totalStepTime, 70u);

    // Interval 0: nothing is written until the game ends.
    const std::string path = areas.save + "profile.txt";
    EXPECT_EQ(TestFileAreas::Read(path), "");
    g_Profiler.DumpAtEnd();
    auto pad = [](std::string text, size_t width) { return text + std::string(width - text.size(), ' '); };
    auto row = [&](const char* name, const char* perFrame, const char* perCall, const char* calls) {
        return pad(name, 50) + " " + pad(perFrame, 12) + " " + pad(perCall, 12) + " " + calls + "\n";
    };
    const std::string expected = " (iOS)\n\n" + pad("Frame Count:", 30) + " 2\n" + pad("Frame total ms:", 30) + " 0\n" +
                                 pad("Average frame time(ms):", 30) + " 0.04\n" + pad("Average step time(ms):", 30) +
                                 " 0.04\n\n" + row("CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME") +
                                 row("[DoAStep]", "0.035", "0.035", "1.000") +
                                 row("draw_sprite", "0.030", "0.015", "2.000") +
                                 row("[HandleOther]", "0.020", "0.020", "1.000") +
                                 row("[HandleStep]", "0.010", "0.010", "1.000");
    EXPECT_EQ(TestFileAreas::Read(path), expected);
    EXPECT_EQ(m_log.back(), "Dumping profile data to " + path + "\n");
}

TEST_F(ProfilerTest, AnIntervalDumpsDuringTheGameAndAnUnwritablePathIsReported)
{
    TestFileAreas areas;
    g_Profiler.Init("profile.txt", 1);
    Frame();                        // the first frame starts the interval
    g_Now += 1000001;
    Frame();
    EXPECT_NE(TestFileAreas::Read(areas.save + "profile.txt").find("Frame Count:" + std::string(19, ' ') + "2\n"),
              std::string::npos);

    g_Profiler.Init((areas.root + "/missing/profile.txt").c_str(), 0);
    Frame();
    g_Profiler.DumpAtEnd();
    EXPECT_EQ(m_log.back(), "...FAILED to open file\n");
}

TEST_F(ProfilerTest, TheDebuggerReplyCarriesTheTreeAndTheSamplesThenStartsAgain)
{
    g_Profiler.Init(nullptr, 0);
    EXPECT_TRUE(g_Profiler.recordSamples);
    // Off until the debugger switches it on.
    Frame();
    EXPECT_EQ(g_Profiler.frames, 0);
    g_Profiler.SetEnabled(true);
    Frame();

    IBuffer reply(0, buffer_grow, 1);
    g_Profiler.WriteToBuffer(&reply);
    const std::vector<uint32_t> w = Words(reply);
    std::vector<uint32_t> expected = {1, F32(0.037f), F32(0.035f), F32(0.0f), 6};
    const uint32_t tree[6][5] = {{0, 0, 0, 1, 0xFFFFFFFF},
                                 {600021, 1, 35, 2, 0xFFFFFFFF},
                                 {600004, 1, 10, 3, 4},
                                 {3, 1, 10, 0xFFFFFFFF, 0xFFFFFFFF},
                                 {600010, 1, 20, 5, 0xFFFFFFFF},
                                 {3, 1, 20, 0xFFFFFFFF, 0xFFFFFFFF}};
    for (const auto& node : tree)
        expected.insert(expected.end(), node, node + 5);
    // Samples: frame time, step time, node count, then per node key code, time, links.
    expected.insert(expected.end(), {1, 37, 35, 6});
    const uint32_t sample[6][3] = {{0, 0, 0xFFFF0001},
                                   {600021, 35, 0xFFFF0002},
                                   {600004, 10, 0x00040003},
                                   {3, 10, 0xFFFFFFFF},
                                   {600010, 20, 0xFFFF0005},
                                   {3, 20, 0xFFFFFFFF}};
    for (const auto& node : sample)
        expected.insert(expected.end(), node, node + 3);
    EXPECT_EQ(w, expected);

    // The totals and the tree start again; with no frame since, the reply is a single 0.
    EXPECT_EQ(g_Profiler.nodeCount, 1);
    EXPECT_EQ(g_Profiler.sampleCount, 0);
    IBuffer again(0, buffer_grow, 1);
    g_Profiler.WriteToBuffer(&again);
    EXPECT_EQ(Words(again), std::vector<uint32_t>{0});
}

TEST_F(ProfilerTest, PausingOrNeverStartingLeavesProfilingInactive)
{
    // Never started: enabling does nothing, and sections are safe.
    g_Profiler.SetEnabled(true);
    Frame();
    EXPECT_EQ(g_ProfilingActive, 0);
    EXPECT_EQ(g_Profiler.frames, 0);
    g_Profiler.Push(PROFILE_ENGINE, PROFILE_DrawRoom);
    g_Profiler.Pop();
    g_Profiler.Pop();

    TestFileAreas areas;
    g_Profiler.Init("p.txt", 0);
    Frame();
    Debug_SetPaused(true);
    EXPECT_EQ(g_ProfilingActive, 0);
    EXPECT_TRUE(Run_FrameState.pausedByDebugger);
    Frame();
    EXPECT_EQ(g_Profiler.frames, 1);
    Debug_SetPaused(false);
    Frame();
    EXPECT_EQ(g_Profiler.frames, 2);
    g_Profiler.SetEnabled(false);
    EXPECT_EQ(g_ProfilingActive, 0);
}
