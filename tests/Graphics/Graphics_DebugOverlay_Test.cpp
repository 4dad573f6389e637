// The developer overlay over the recording GL: time bars measured against the client width, the
// measured frame rate, tabs of debug text, and the taps that open the panel and flip its switches.
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Sound/Sound_Device.h"
#include "engine/Sound/Sound_MixLoop.h"
#include "engine/Sound/Sound_Mixer.h"
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if ORRERY_DEVELOPER

namespace {

int64_t g_Now = 0;
const TimingClock kClock = {[] { return g_Now; }, [](int64_t us) { g_Now += us; }};

class DebugOverlayTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        Timing_SetClock(&kClock);
        m_client = {g_Window.clientWidth, g_Window.clientHeight};
        g_Window.clientWidth = 640;
        g_Window.clientHeight = 480;
        Debug_ResetOverlayState();
        Timing_ResetOverlay();
    }
    void TearDown() override
    {
        Debug_ResetOverlayState();
        g_Window.clientWidth = m_client.first;
        g_Window.clientHeight = m_client.second;
        Timing_SetClock(nullptr);
        GpuTest::TearDown();
    }

    // Taps the middle of grid cell (column, row) of the 640 x 480 client area.
    static void TapCell(int column, int row) { Debug_OverlayTap(column * 64 + 32, row * 48 + 24); }

    std::pair<int, int> m_client;
};

TEST_F(DebugOverlayTest, TimeBarsSpanTheirShareOfTheClientWidth)
{
    g_DebugDisplayFlags = kOverlayFps;
    g_Now = 1000;
    Timing_BeginFrame();
    g_Now = 6000;
    Timing_BeginBar(0xFF0000FFu, "Update");
    g_Now = 11000;
    Timing_EndBar();
    g_Timing.lastFrameTotal = 33333;
    g_Now = 1000 + 33333;
    FakeGL_Clear();
    Debug_DrawOverlay();
    EXPECT_NEAR(Gfx_FpsReal, 1000000.0 / 33333.0, 1e-3);

    // The first untextured triangles: the back bar, "Total", then "Update".
    const FakeDraw* bars = nullptr;
    for (const FakeDraw& d : FakeGL_Draws())
        if (d.stride == 16 && d.mode == GL_TRIANGLES && !bars)
            bars = &d;
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count, 3 * 6);
    auto x = [&](int vertex) {
        float v = 0;
        std::memcpy(&v, bars->bytes.data() + size_t(vertex) * 16, 4);
        return v;
    };
    EXPECT_NEAR(x(1), 320.0f, 0.01f);   // half of 640 for a frame of 33,333 microseconds
    EXPECT_NEAR(x(12), 48.0f, 0.01f);   // 5 ms: 7.5 %
    EXPECT_NEAR(x(13), 96.0f, 0.01f);   // 10 ms: 15 %
}

TEST_F(DebugOverlayTest, TheAudioViewDrawsABoxPerQueuedBuffer)
{
    using namespace VIZedeVU;
    CAudioBackend device;
    device.format = AL_FORMAT_STEREO_FLOAT32;
    device.frequency = 48000;
    Mixer_InitPanning(&device);
    ALCcontext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);
    ALuint buffers[2];
    alGenBuffers(2, buffers);
    const int16_t samples[64] = {};
    for (ALuint b : buffers)
        alBufferData(b, AL_FORMAT_MONO16, samples, sizeof samples, 22050);
    ALuint source = 0;
    alGenSources(1, &source);
    alSourceQueueBuffers(source, 2, buffers);
    alSourcePlay(source);

    // Untextured quads of the frame, by width: the queue's boxes are 100 wide, the play marker 1.
    auto quadWidths = [] {
        std::vector<float> widths;
        for (const FakeDraw& d : FakeGL_Draws()) {
            if (d.stride != 16 || d.mode != GL_TRIANGLES)
                continue;
            for (size_t q = 0; q + 6 * 16 <= d.bytes.size(); q += 6 * 16) {
                float x0 = 0, x1 = 0;
                std::memcpy(&x0, d.bytes.data() + q, 4);
                std::memcpy(&x1, d.bytes.data() + q + 16, 4);
                widths.push_back(x1 - x0);
            }
        }
        return widths;
    };
    g_DebugDisplayFlags = kOverlayAudio;
    FakeGL_Clear();
    Debug_DrawOverlay();
    const std::vector<float> widths = quadWidths();
    EXPECT_EQ(std::count(widths.begin(), widths.end(), 100.0f), 2);
    EXPECT_EQ(std::count(widths.begin(), widths.end(), 1.0f), 1);

    // Stopped and unqueued: nothing but text.
    alSourceStop(source);
    ALuint unqueued[2];
    alSourceUnqueueBuffers(source, 2, unqueued);
    FakeGL_Clear();
    Debug_DrawOverlay();
    const std::vector<float> after = quadWidths();
    EXPECT_EQ(std::count(after.begin(), after.end(), 100.0f), 0);

    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    Mixer_FreeBuffers();
}

TEST_F(DebugOverlayTest, ATabMovesThePenToTheNextMultipleOf64)
{
    EXPECT_EQ(Debug_DrawText(0xFFFFFFFFu, "\t", 1, 64, 0, 1, 1), 0.0f);
    EXPECT_EQ(Debug_DrawText(0xFFFFFFFFu, "\t", 1, 65, 0, 1, 1), 63.0f);
    EXPECT_EQ(Debug_DrawText(0xFFFFFFFFu, "A", 1, 0, 0, 1, 1), Debug_TextWidth("A", 1));
    Batch_Reset();
}

TEST_F(DebugOverlayTest, TapSequencesOpenThePanelAndItsSwitches)
{
    // The frame-rate display alone: a tap on the CLOSE text does nothing but start the first sequence.
    g_DebugDisplayFlags = kOverlayFps;
    EXPECT_EQ(Debug_OverlayTap(600, 88), 0);
    EXPECT_EQ(g_DebugDisplayFlags, kOverlayFps);
    const int first[7][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {5, 5}, {5, 5}, {5, 5}};
    for (const auto& c : first)
        TapCell(c[0], c[1]);
    EXPECT_EQ(g_DebugDisplayFlags, kOverlayFps | kOverlayPanel);

    // A wrong tap starts the second sequence over; completing it shows the switches.
    const int second[8][2] = {{5, 1}, {5, 3}, {5, 5}, {5, 7}, {5, 7}, {5, 5}, {5, 3}, {5, 1}};
    TapCell(5, 1);
    EXPECT_EQ(Debug_OverlayTap(10, 470), 0);
    for (const auto& c : second)
        TapCell(c[0], c[1]);
    EXPECT_EQ(g_DebugDisplayFlags, kOverlayFps | kOverlayPanel | kOverlaySwitches);
    Debug_OverlayTap(20, 15);
    Debug_OverlayTap(20, 35);
    EXPECT_EQ(g_DebugDisplayFlags, kOverlayPanel | kOverlaySwitches | kOverlayAudio);

    // Right of the CLOSE text (W - 16 .. W) the panel stays; on it, it closes with its switches.
    Debug_OverlayTap(630, 88);
    EXPECT_EQ(g_DebugDisplayFlags & kOverlayPanel, kOverlayPanel);
    Debug_OverlayTap(600, 88);
    EXPECT_EQ(g_DebugDisplayFlags, kOverlayAudio);
}

} // namespace

#endif
