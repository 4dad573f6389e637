// The renderer fixture.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include "engine/Graphics/Graphics_Module.h"

#include <algorithm>
#include <cstring>

namespace {

void Capture(const char* text)
{
    Gpu_ConsoleLines().emplace_back(text);
}

} // namespace

std::vector<std::string>& Gpu_ConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

bool Gpu_ConsoleHas(const std::string& line)
{
    const auto& lines = Gpu_ConsoleLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void Gpu_ResetRenderer()
{
    Graphics_Init();
    g_DrawBatch.flushCount = 0;
    g_GLCaps = GLCapabilities{};
    g_DeviceInitialised = true;
    g_DisplayWidth = 640;
    g_DisplayHeight = 480;
    g_ViewportX = 0;
    g_ViewportY = 0;
    g_ViewportWidth = 640;
    g_ViewportHeight = 480;
    g_3DMode = false;
    g_SurfaceDepthEnabled = true;
}

void Gpu_WarmBatch()
{
    Batch_Alloc(PrimType_TriangleList, nullptr, 36, 1000);
    Batch_Unreserve(1000);
    Batch_Flush();
}

std::vector<Vertex24> Gpu_QueuedVertices()
{
    std::vector<Vertex24> v(size_t(g_DrawBatch.count));
    if (!v.empty())
        std::memcpy(v.data(), g_DrawBatch.memory, v.size() * sizeof(Vertex24));
    return v;
}

void Gpu_FreeRenderer()
{
    Shader_Init();
    DefaultShader_ResetTable();
    VertexFormat_FreeAll();
    Texture_FreeAll();
    GLTexture_Free();
}

void GpuTest::SetUp()
{
    FakeGL_Install();
    Gpu_ResetRenderer();
    Gpu_ConsoleLines().clear();
    Console_SetCaptureHook(Capture);
}

void GpuTest::TearDown()
{
    Gpu_FreeRenderer();
    Console_SetCaptureHook(nullptr);
    FakeGL_Uninstall();
}
