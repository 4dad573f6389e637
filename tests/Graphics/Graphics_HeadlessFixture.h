// The headless renderer fixture: a real GL ES context (Mesa, headless, 64 x 64) with the device
// started, and read-back helpers.
#pragma once

#include "engine/Font/Font_Builtin.h"
#include "engine/Font/Font_Main.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_HeadlessWindow.h"
#include <GLES2/gl2.h>
#include <cstring>

namespace headless {

constexpr int kSize = 64;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;

inline void Capture(const char* text)
{
    Gpu_ConsoleLines().emplace_back(text);
}

class HeadlessDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.Open(kSize, kSize));
        Gpu_ResetRenderer();
        Gpu_ConsoleLines().clear();
        Console_SetCaptureHook(Capture);
        g_DeviceInitialised = false;
        g_DisplayWidth = kSize;
        g_DisplayHeight = kSize;
        RenderTarget_BindScreen(0, kSize, kSize);
        ASSERT_EQ(GR_D3D_Init(nullptr, kSize, kSize, 0), 1);
    }

    void TearDown() override
    {
        Gfx_Shutdown();
        Gfx_ReleaseDeviceObjects();
        Gpu_FreeRenderer();
        Console_SetCaptureHook(nullptr);
        m_window.Close();
    }

    static std::vector<uint32_t> ReadBack()
    {
        uint8_t* block = Gfx_ReadScreenPixels(0, 0, kSize, kSize);
        std::vector<uint32_t> pixels(size_t(kSize) * kSize);
        std::memcpy(pixels.data(), block, pixels.size() * 4);
        MEM_FREE(block);
        return pixels;
    }

    // Every pixel inside [left, right) x [top, bottom) is `inside`, every other one `outside`.
    static void ExpectBox(const std::vector<uint32_t>& pixels, int left, int top, int right, int bottom,
                          uint32_t inside, uint32_t outside)
    {
        int wrong = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool in = x >= left && x < right && y >= top && y < bottom;
                if (pixels[size_t(y) * kSize + x] != (in ? inside : outside) && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << pixels[size_t(y) * kSize + x];
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    TestHeadlessWindow m_window;
};

} // namespace headless
