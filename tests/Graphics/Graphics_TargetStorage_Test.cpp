// How render targets and 8-bit textures are stored: depth buffers that wait off the framebuffer until
// a draw tests depth or stencil, and blue-first storage where GL offers it.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <algorithm>

namespace {

class TargetStorageTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
    }

    // An 8 x 8 target with packed depth and stencil, made current with a viewport over all of it.
    GLTexture* Target()
    {
        g_GLCaps.packedDepthStencil = true;
        g_SurfaceDepthEnabled = true;
        GLTexture* t = Texture_GetGL(Texture_CreateRenderTarget(8, 8, true, true, 0));
        RenderTarget_Push();
        RenderTarget_Set(0, t);
        g_ViewportX = g_ViewportY = 0;
        g_ViewportWidth = g_ViewportHeight = 8;
        return t;
    }

    static void Draw()
    {
        Batch_Alloc(PrimType_TriangleList, nullptr, 24, 3);
        Batch_Flush();
    }

    static GLCall Attach(GLenum attachment, int buffer)
    {
        return {"glFramebufferRenderbuffer", {GL_FRAMEBUFFER, double(attachment), GL_RENDERBUFFER, double(buffer)}};
    }

    static long Find(const GLCall& call)
    {
        const auto& calls = FakeGL_Calls();
        const auto at = std::find(calls.begin(), calls.end(), call);
        return at == calls.end() ? -1 : long(at - calls.begin());
    }
};

TEST_F(TargetStorageTest, DepthWaitsOffTheFramebufferUntilADrawTestsIt)
{
    struct Case {
        const char* name;
        int state;          // the render state switched on before the draw, 0: none
        bool partialClear;  // a depth clear under a smaller viewport comes first
        bool attaches;
    };
    const Case cases[] = {
        {"plain draws", 0, false, false},
        {"depth test", RenderState_ZTestEnable, false, true},
        {"stencil test", RenderState_StencilEnable, false, true},
        {"partial depth clear", 0, true, true},
    };
    for (const Case& c : cases) {
        FakeGL_Clear();
        GLTexture* t = Target();
        // Built with its buffer, which then leaves the framebuffer.
        EXPECT_GE(Find(Attach(GL_DEPTH_ATTACHMENT, t->depthBuffer)), 0) << c.name;
        EXPECT_GT(Find(Attach(GL_DEPTH_ATTACHMENT, 0)), Find(Attach(GL_DEPTH_ATTACHMENT, t->depthBuffer))) << c.name;
        ASSERT_TRUE(RenderTarget_DepthDetached()) << c.name;

        // A whole clear of colour, depth and stencil clears the colour now and keeps the rest.
        FakeGL_Clear();
        Gfx_ClearTarget(0xFF000000u, 5, 3, 1.0f);
        EXPECT_GE(Find({"glClear", {GL_COLOR_BUFFER_BIT}}), 0) << c.name;
        EXPECT_EQ(FakeGL_Count("glClear"), 1) << c.name;
        EXPECT_EQ(FakeGL_Count("glFramebufferRenderbuffer"), 0) << c.name;

        FakeGL_Clear();
        if (c.partialClear) {
            g_ViewportX = 4;
            Gfx_ClearTarget(0xFF000000u, 7, 2, 1.0f);
        }
        if (c.state) {
            g_GpuState.SetState(c.state, 1);
            Batch_Flush();
        }
        Draw();
        const long attached = Find(Attach(GL_DEPTH_ATTACHMENT, t->depthBuffer));
        EXPECT_EQ(attached >= 0, c.attaches) << c.name;
        EXPECT_EQ(RenderTarget_DepthDetached(), !c.attaches) << c.name;
        if (c.attaches) {
            EXPECT_GE(Find(Attach(GL_STENCIL_ATTACHMENT, t->depthBuffer)), 0) << c.name;
            // The kept clear reaches the buffers before anything is drawn or cleared on them.
            const long kept = Find({"glClearStencil", {5}});
            const long clear = Find({"glClear", {GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}});
            EXPECT_LT(attached, kept) << c.name;
            EXPECT_LT(kept, clear) << c.name;
            EXPECT_LT(clear, c.partialClear ? Find({"glClearStencil", {7}}) : Find({"glDrawArrays", {GL_TRIANGLES, 0, 3}}))
                << c.name;
            // The partial clear itself still clears with its own stencil value.
            if (c.partialClear) {
                double last = -1, atClear = -1;
                for (const GLCall& call : FakeGL_Calls()) {
                    if (call.name == "glClearStencil")
                        last = call.args[0];
                    if (call == GLCall{"glClear", {GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}})
                        atClear = last;
                }
                EXPECT_EQ(atClear, 7) << c.name;
            }
        }
        // Once on, they stay on.
        FakeGL_Clear();
        Draw();
        EXPECT_EQ(FakeGL_Count("glFramebufferRenderbuffer"), 0) << c.name;
        g_GpuState.SetState(RenderState_ZTestEnable, 0);
        g_GpuState.SetState(RenderState_StencilEnable, 0);
        Batch_Flush();
        RenderTarget_Pop();
    }
}

TEST_F(TargetStorageTest, EightBitPixelsAreStoredBlueFirstWhereGLOffersIt)
{
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (bool bgra : {false, true}) {
        g_GLCaps.bgra8888 = bgra;
        const double format = bgra ? GL_BGRA_EXT : GL_RGBA;
        FakeGL_Clear();
        GLTexture* page = GLTexture_CreateFromPixels(pixels.data(), 2, 2, nullptr);
        ASSERT_EQ(FakeGL_Uploads().size(), 1u);
        const std::vector<uint8_t> stored = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16};
        EXPECT_EQ(FakeGL_Uploads()[0].pixels, bgra ? stored : pixels);
        EXPECT_GE(Find({"glTexImage2D", {GL_TEXTURE_2D, 0, format, 2, 2, 0, format, GL_UNSIGNED_BYTE}}), 0);

        // Mip levels and later writes keep the page's order.
        FakeGL_Clear();
        GLTexture_BuildMipmaps(page, pixels.data(), 2, 2);
        ASSERT_EQ(FakeGL_Uploads().size(), 1u);
        const std::vector<uint8_t> level1 = {7, 8, 9, 10}, level1Stored = {9, 8, 7, 10};
        EXPECT_EQ(FakeGL_Uploads()[0].pixels, bgra ? level1Stored : level1);
        FakeGL_Clear();
        Gfx_WriteTexturePixels(pixels.data(), page, 0, 0, 2, 2);
        EXPECT_GE(Find({"glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 2, 2, format, GL_UNSIGNED_BYTE}}), 0);
        std::vector<uint8_t> copy;
        EXPECT_EQ(GLTexture_InStorageOrder(page, pixels.data(), 4, copy)[0], bgra ? 3 : 1);

        // Render targets too.
        FakeGL_Clear();
        Texture_CreateRenderTarget(4, 4, true, false, 0);
        EXPECT_GE(Find({"glTexImage2D", {GL_TEXTURE_2D, 0, format, 4, 4, 0, format, GL_UNSIGNED_BYTE}}), 0);
    }
}

} // namespace
