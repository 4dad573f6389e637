// Device set-up, view, matrices and clearing over the recording GL.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include "engine/Support/Support_Helpers.h"

#include <cmath>

namespace {

class DeviceSetupTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        RenderTarget_BindScreen(0, 640, 480);
        Batch_Flush();
        FakeGL_Clear();
    }
};

TEST_F(DeviceSetupTest, ViewportIsFlippedOnTheScreenOnly)
{
    g_DisplayHeight = 768;
    Gfx_ApplyViewport(0, 0, 100, 50);
    EXPECT_EQ(FakeGL_Calls(), (std::vector<GLCall>{{"glEnable", {GL_SCISSOR_TEST}},
                                                   {"glViewport", {0, 718, 100, 50}},
                                                   {"glScissor", {0, 718, 100, 50}}}));
    FakeGL_Clear();
    g_RenderTargetOrientation = -1;
    Gfx_ApplyViewport(0, 0, 100, 50);
    EXPECT_EQ(FakeGL_Calls()[1], (GLCall{"glViewport", {0, 0, 100, 50}}));
    g_RenderTargetOrientation = 1;
}

TEST_F(DeviceSetupTest, LegacyViewCullingRectangle)
{
    struct Case {
        float angle;
        CullRect expected;
    } cases[] = {{0, {0, 0, 640, 480}}, {90, {80, -80, 560, 560}}};
    for (const Case& c : cases) {
        Gfx_SetupLegacyView(0, 0, 640, 480, c.angle);
        EXPECT_EQ(g_CullRect.left, c.expected.left) << c.angle;
        EXPECT_EQ(g_CullRect.top, c.expected.top) << c.angle;
        EXPECT_EQ(g_CullRect.right, c.expected.right) << c.angle;
        EXPECT_EQ(g_CullRect.bottom, c.expected.bottom) << c.angle;
    }
    // The view maps the room rectangle onto clip space with y down on the screen.
    Gfx_SetupLegacyView(0, 0, 640, 480, 0);
    const float* m = g_Matrices[MatrixSlot_WorldViewProjection];
    auto clip = [&](float x, float y) {
        return std::pair<float, float>{x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]};
    };
    EXPECT_NEAR(clip(0, 0).first, -1.0f, 1e-5);
    EXPECT_NEAR(clip(0, 0).second, 1.0f, 1e-5);
    EXPECT_NEAR(clip(640, 480).first, 1.0f, 1e-5);
    EXPECT_NEAR(clip(640, 480).second, -1.0f, 1e-5);
}

TEST_F(DeviceSetupTest, BackbufferSizeAndFrameBrackets)
{
    g_RenderWidth = 640;
    g_RenderHeight = 480;
    const int flushes = g_DrawBatch.flushCount;
    g_DrawBatch.primitiveType = -1;
    Gfx_SetBackbufferSize(640, 480);
    EXPECT_TRUE(FakeGL_Calls().empty());
    Gfx_SetBackbufferSize(9999, 200);
    EXPECT_EQ(g_RenderWidth, 640);
    EXPECT_EQ(g_RenderHeight, 200);
    EXPECT_EQ(g_DrawBatch.flushCount, flushes);

    EXPECT_EQ(End_Frame(true), 1);
    EXPECT_TRUE(g_PresentRequested);
    EXPECT_FALSE(g_FrameOpen);
    EXPECT_EQ(Start_Frame(), 1);
    EXPECT_TRUE(g_FrameOpen);
    EXPECT_FALSE(g_PresentRequested);
    g_DeviceInitialised = false;
    EXPECT_EQ(Start_Frame(), 0);
    EXPECT_EQ(End_Frame(true), 0);
}

TEST_F(DeviceSetupTest, WorldTransformsAndTheirStack)
{
    D3D_TransformSetScaling(2, 2, 2);
    D3D_TransformAddTranslation(10, 0, 0);
    float x = 1, y = 0, z = 0;
    D3D_TransformVertex(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 12.0f);

    D3D_TransformSetRotationAxis(0, 0, 1, 90);
    float axis[16];
    Gfx_GetMatrix(MatrixSlot_World, axis);
    D3D_TransformSetRotationZ(90);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(axis[i], g_Matrices[MatrixSlot_World][i], 1e-6) << i;

    D3D_TransformStackClear();
    for (int i = 0; i < 51; ++i)
        EXPECT_TRUE(D3D_TransformStackPush()) << i;
    EXPECT_FALSE(D3D_TransformStackPush());
    D3D_TransformStackClear();
    D3D_TransformSetTranslation(5, 6, 7);
    EXPECT_FALSE(D3D_TransformStackPop());
    EXPECT_EQ(g_Matrices[MatrixSlot_World][12], 5.0f);

    // Every matrix change counts and flushes.
    const int generation = g_MatrixGeneration;
    D3D_TransformSetIdentity();
    EXPECT_EQ(g_MatrixGeneration, generation + 1);
}

TEST_F(DeviceSetupTest, DepthFollows3DModeAndClearHonoursTheScissor)
{
    LayerGameFlag = false;
    Gfx_Set3DMode(true);
    Gfx_SetDepth(20000);
    EXPECT_EQ(g_DrawDepth, 16000.0f);
    Gfx_Set3DMode(false);
    Gfx_SetDepth(20000);
    EXPECT_EQ(g_DrawDepth, 0.0f);

    // A viewport over the whole target clears without the scissor; a smaller one keeps it.
    FakeGL_Clear();
    Gfx_ClearTarget(0xFF102030, 0, 1, 1.0f);
    std::vector<std::string> names = FakeGL_CallNames();
    auto at = std::find(names.begin(), names.end(), "glClear");
    ASSERT_NE(at, names.end());
    EXPECT_EQ(*(at - 1), "glDisable");
    g_ViewportWidth = 100;
    FakeGL_Clear();
    Gfx_ClearTarget(0xFF102030, 0, 1, 1.0f);
    const std::vector<GLCall>& calls = FakeGL_Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), GLCall{"glDisable", {GL_SCISSOR_TEST}}), 0);
    EXPECT_EQ(FakeGL_Count("glClear"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         GLCall{"glClearColor", {float(0x30 / 255.0f), float(0x20 / 255.0f), float(0x10 / 255.0f), 1.0f}}),
              1);
}

} // namespace
