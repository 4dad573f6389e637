// The render-state cache: which GL calls a flush makes, the snapshot stack and the state setters.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include "engine/Buffer/Buffer_Binary.h"

#include <bit>

namespace {

class GpuStateTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        g_GpuState.ApplyDirty();   // GL now holds every default
        FakeGL_Clear();
    }
};

TEST_F(GpuStateTest, PendingEqualToAppliedMakesNoGLCall)
{
    // A change undone before the flush costs nothing.
    Gfx_SetBlendMode(1);
    EXPECT_TRUE(g_GpuState.IsDirty());
    Gfx_SetBlendMode(0);
    EXPECT_FALSE(g_GpuState.IsDirty());
    Gfx_SetTextureInterpolationExt(3, 0);
    Gfx_SetTextureInterpolationExt(3, 1);
    g_GpuState.SetState(RenderState_ZFunc, g_GpuState.GetState(RenderState_ZFunc));
    EXPECT_FALSE(g_GpuState.IsDirty());
    g_GpuState.ApplyDirty();
    Batch_Flush();
    EXPECT_TRUE(FakeGL_Calls().empty());

    // A real change is sent once, then never again.
    Gfx_SetZWriteEnable(false);
    g_GpuState.ApplyDirty();
    g_GpuState.ApplyDirty();
    EXPECT_EQ(FakeGL_Calls(), (std::vector<GLCall>{{"glDepthMask", {GL_FALSE}}}));
}

TEST_F(GpuStateTest, ThirtyThreePushesAndPops)
{
    for (int i = 0; i < 33; ++i) {
        g_GpuState.SetState(RenderState_AlphaTestRef, uint32_t(i));
        g_GpuState.SetStageState(7, SamplerState_MaxAniso, uint32_t(100 + i));
        g_GpuState.PushStates();
    }
    EXPECT_EQ(g_GpuState.Depth(), 32);
    EXPECT_EQ(Gpu_ConsoleLines(), (std::vector<std::string>{"GPU state stack has run out of space\n"}));

    // The 33rd push stored nothing: the first pop brings back the 32nd snapshot.
    for (int i = 31; i >= 0; --i) {
        g_GpuState.PopStates();
        EXPECT_EQ(g_GpuState.GetState(RenderState_AlphaTestRef), uint32_t(i));
        EXPECT_EQ(g_GpuState.GetStageState(7, SamplerState_MaxAniso), uint32_t(100 + i));
    }
    EXPECT_EQ(g_GpuState.Depth(), 0);

    // An unbalanced pop reports and leaves every state as it is.
    g_GpuState.SetState(RenderState_AlphaTestRef, 99);
    g_GpuState.PopStates();
    EXPECT_EQ(g_GpuState.Depth(), 0);
    EXPECT_EQ(g_GpuState.GetState(RenderState_AlphaTestRef), 99u);
    EXPECT_EQ(g_GpuState.GetState(RenderState_BlendEnable), 1u);
    EXPECT_EQ(g_GpuState.GetState(RenderState_ColourWriteEnable), 15u);
    EXPECT_EQ(Gpu_ConsoleLines().back(), "Attempting to drop below bottom of GPU state stack\n");
}

TEST_F(GpuStateTest, PopRestoresDirtyFlagsAgainstApplied)
{
    g_GpuState.PushStates();
    Gfx_SetColourWriteEnable(true, false, true, false);
    g_GpuState.ApplyDirty();
    FakeGL_Clear();
    g_GpuState.PopStates();   // back to 15, which GL no longer holds
    EXPECT_TRUE(g_GpuState.IsDirty());
    g_GpuState.ApplyDirty();
    EXPECT_EQ(FakeGL_Calls(), (std::vector<GLCall>{{"glColorMask", {1, 1, 1, 1}}}));
}

TEST_F(GpuStateTest, CullModeWindingFollowsTheTarget)
{
    struct Case {
        uint32_t mode;
        int orientation;
        std::vector<GLCall> calls;
    };
    const Case cases[] = {
        {1, -1, {{"glEnable", {GL_CULL_FACE}}, {"glFrontFace", {GL_CW}}}},
        {1, 1, {{"glEnable", {GL_CULL_FACE}}, {"glFrontFace", {GL_CCW}}}},
        {2, -1, {{"glEnable", {GL_CULL_FACE}}, {"glFrontFace", {GL_CCW}}}},
        {2, 1, {{"glEnable", {GL_CULL_FACE}}, {"glFrontFace", {GL_CW}}}},
        {0, 1, {{"glDisable", {GL_CULL_FACE}}}},
        {3, 1, {{"glDisable", {GL_CULL_FACE}}}},
    };
    for (const Case& c : cases) {
        g_RenderTargetOrientation = c.orientation;
        FakeGL_Clear();
        GL_ApplyRenderState(RenderState_CullMode, c.mode);
        EXPECT_EQ(FakeGL_Calls(), c.calls) << "mode " << c.mode << " orientation " << c.orientation;
    }

    // Through the cache, while a surface is the target.
    g_RenderTargetOrientation = -1;
    FakeGL_Clear();
    g_GpuState.SetState(RenderState_CullMode, 1);
    g_GpuState.ApplyDirty();
    EXPECT_EQ(FakeGL_Calls(), (std::vector<GLCall>{{"glEnable", {GL_CULL_FACE}}, {"glFrontFace", {GL_CW}}}));
}

TEST_F(GpuStateTest, BlendModesSetColourAndAlphaFactors)
{
    struct Case {
        int mode;
        GLenum src, dst;
    };
    const Case cases[] = {
        {1, GL_SRC_ALPHA, GL_ONE},
        {2, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR},
        {3, GL_ZERO, GL_ONE_MINUS_SRC_COLOR},
        {0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    };
    for (const Case& c : cases) {
        Gfx_SetBlendMode(c.mode);
        g_GpuState.ApplyDirty();
        ASSERT_FALSE(FakeGL_Calls().empty());
        EXPECT_EQ(FakeGL_Calls().back(), (GLCall{"glBlendFuncSeparate", {double(c.src), double(c.dst),
                                                                         double(c.src), double(c.dst)}}))
            << "mode " << c.mode;
    }
}

TEST_F(GpuStateTest, ColourMaskStencilAndDepthTranslation)
{
    Gfx_SetColourWriteEnable(true, false, true, false);
    EXPECT_EQ(g_GpuState.GetState(RenderState_ColourWriteEnable), 5u);
    g_GpuState.SetState(RenderState_StencilFail, 6);
    g_GpuState.SetState(RenderState_StencilPass, 8);
    g_GpuState.SetState(RenderState_StencilFunc, 0);   // not a compare code
    g_GpuState.SetState(RenderState_ZFunc, 7);
    g_GpuState.ApplyDirty();
    EXPECT_EQ(FakeGL_Calls(), (std::vector<GLCall>{
                                  {"glDepthFunc", {GL_GEQUAL}},
                                  {"glColorMask", {1, 0, 1, 0}},
                                  {"glStencilOp", {GL_INVERT, GL_KEEP, GL_KEEP}},
                                  {"glStencilOp", {GL_INVERT, GL_KEEP, GL_DECR}},
                                  {"glStencilFunc", {GL_ALWAYS, 0, 0xFFFFFFFFu}},
                              }));

    EXPECT_EQ(GL_BlendFactor(11), GLenum(GL_SRC_ALPHA_SATURATE));
    EXPECT_EQ(GL_BlendFactor(12), GLenum(GL_ZERO));
    EXPECT_EQ(GL_CompareFunc(1), GLenum(GL_NEVER));
    EXPECT_EQ(GL_CompareFunc(9), GLenum(GL_ALWAYS));
    EXPECT_EQ(GL_StencilOpCode(7), GLenum(GL_INCR));
    EXPECT_EQ(GL_StencilOpCode(0), GLenum(GL_KEEP));
}

TEST_F(GpuStateTest, FogBecomesShaderValues)
{
    Gfx_SetFog(true, 0x0000FF, 0, 100);
    EXPECT_EQ(g_FogColour, 0xFF0000FFu);
    EXPECT_EQ(g_GpuState.GetState(RenderState_FogMode), 3u);
    EXPECT_EQ(std::bit_cast<float>(g_GpuState.GetState(RenderState_FogStart)), 0.0f);
    EXPECT_EQ(std::bit_cast<float>(g_GpuState.GetState(RenderState_FogEnd)), 100.0f);
    g_GpuState.ApplyDirty();
    EXPECT_TRUE(g_GLFogEnabled);
    EXPECT_EQ(g_GLFogColour[0], 1.0f);
    EXPECT_EQ(g_GLFogColour[1], 0.0f);
    EXPECT_EQ(g_GLFogColour[2], 0.0f);
    EXPECT_EQ(g_GLFogColour[3], 1.0f);
    EXPECT_EQ(g_GLFogEnd, 100.0f);
    EXPECT_TRUE(FakeGL_Calls().empty());   // GL ES 2 has no fog state

    Gfx_SetFog(false, 0x00FF00, 5, 6);
    EXPECT_EQ(g_GpuState.GetState(RenderState_FogEnable), 0u);
    EXPECT_EQ(g_GpuState.GetState(RenderState_FogColour), 0xFF0000FFu);   // left as it was
}

TEST_F(GpuStateTest, OutOfRangeReadsAndStageIsolation)
{
    EXPECT_EQ(g_GpuState.GetState(36), 0u);
    EXPECT_EQ(g_GpuState.GetStageState(8, 0), 0u);
    EXPECT_EQ(g_GpuState.GetStageState(0, 10), 0u);
    EXPECT_EQ(g_GpuState.GetStageState(0, SamplerState_MipEnable), 2u);

    // A stage-7 sampler change is applied on unit 7 alone.
    GLTexture_ApplySamplerToUnit(0);
    FakeGL_Clear();
    g_GpuState.SetStageState(7, SamplerState_AddressU, 1);
    g_GpuState.ApplyDirty();
    EXPECT_EQ(FakeGL_Calls(), (std::vector<GLCall>{{"glActiveTexture", {GL_TEXTURE7}}}));
    EXPECT_EQ(g_GLSampler[SamplerState_AddressU][7], 1u);
    for (int stage = 0; stage < 7; ++stage)
        EXPECT_EQ(g_GLSampler[SamplerState_AddressU][stage], 0u);
}

TEST_F(GpuStateTest, WriteStatesReportsPendingRenderStatesOneToThirtyFive)
{
    // Pending values, not applied ones: the report shows what the next draw will use.
    g_GpuState.SetState(0, 0xDEAD);   // not part of the report: the first word is state 1
    Gfx_SetBlendMode(3);
    g_GpuState.SetState(RenderState_StencilWriteMask, 0x12345678);
    g_GpuState.SetState(RenderState_DestBlendAlpha, 77);
    Gfx_SetFog(true, 0x0000FF, 0, 100);   // float words go out as their bit patterns

    IBuffer buffer(4, buffer_grow, 1);
    buffer.Seek(buffer_seek_start, 3);   // unaligned on purpose
    g_GpuState.WriteStates(&buffer);
    EXPECT_EQ(buffer.cursor, 3 + 35 * 4);
    ASSERT_GE(buffer.size, 3 + 35 * 4);
    for (int i = 1; i < kRenderStateCount; ++i) {
        const uint8_t* at = buffer.data + 3 + (i - 1) * 4;
        const uint32_t word = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        EXPECT_EQ(word, g_GpuState.GetState(i)) << i;
    }
    EXPECT_EQ(buffer.data[3 + (RenderState_SrcBlend - 1) * 4], 1u);
    EXPECT_EQ(buffer.data[3 + (RenderState_DestBlendAlpha - 1) * 4], 77u);
}

TEST_F(GpuStateTest, TextureSettersWriteSamplerStates)
{
    Gfx_SetTextureRepeat(1);
    Gfx_SetTextureInterpolation(0);
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        EXPECT_EQ(g_GpuState.GetStageState(stage, SamplerState_AddressU), 0u);
        EXPECT_EQ(g_GpuState.GetStageState(stage, SamplerState_MinFilter), 0u);
    }
    Gfx_SetTextureRepeatExt(2, 0);
    Gfx_SetTextureRepeatExt(8, 0);   // ignored
    EXPECT_EQ(g_GpuState.GetStageState(2, SamplerState_AddressV), 1u);
    EXPECT_EQ(Gfx_GetTextureRepeat(), 1);
    EXPECT_EQ(Gfx_GetInterpolationSetting(), 0);

    Gfx_SetHidden(true);
    EXPECT_EQ(g_GpuState.GetState(RenderState_ZTestEnable), 0u);   // 3-D mode is off
    g_3DMode = true;
    Gfx_SetHidden(true);
    EXPECT_EQ(g_GpuState.GetState(RenderState_ZTestEnable), 1u);

    g_DeviceInitialised = false;
    Gfx_SetAlphaTest(true);
    EXPECT_FALSE(Gfx_GetAlphaTest());
    g_DeviceInitialised = true;
    Gfx_SetAlphaTest(true);
    EXPECT_TRUE(Gfx_GetAlphaTest());
}

} // namespace
