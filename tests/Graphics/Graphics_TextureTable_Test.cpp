// The texture table and the render-target stack over the fake GL.
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <memory>

namespace {

TEST_F(GpuTest, FreedIdsAreReusedLowestFirst)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Texture_CreateRenderTarget(2, 2, false, false, 0), i);
    Texture_Free(3);
    Texture_Free(1);
    EXPECT_FALSE(Texture_Exists(3));
    EXPECT_EQ(Texture_GetGL(3), nullptr);
    EXPECT_EQ(Texture_CreateRenderTarget(2, 2, false, false, 0), 1);
    EXPECT_EQ(Texture_CreateRenderTarget(2, 2, false, false, 0), 3);
    EXPECT_EQ(Texture_CreateRenderTarget(2, 2, false, false, 0), 5);
    EXPECT_EQ(g_TextureSlotCount, 6);

    // Invalid ids answer false, null and 1.0, and freeing them does nothing.
    for (int id : {-1, 6, 1000}) {
        EXPECT_FALSE(Texture_Exists(id));
        EXPECT_EQ(Texture_GetSlot(id), nullptr);
        EXPECT_EQ(Texture_GetUVWidth(id), 1.0f);
        EXPECT_EQ(Texture_GetUVHeight(id), 1.0f);
        Texture_Free(id);
    }
}

TEST_F(GpuTest, CreateFromPixelsTellsPixelsFromEncodedData)
{
    const std::vector<uint8_t> data(100, 0x40);
    const int raw = Texture_CreateFromPixels(2, 2, data.data(), 16);
    EXPECT_NE(Texture_GetGL(raw)->glTexture, -1);   // uploaded at once
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels, std::vector<uint8_t>(16, 0x40));

    FakeGL_Clear();
    const int encoded = Texture_CreateFromPixels(2, 2, data.data(), 100);
    EXPECT_EQ(Texture_GetGL(encoded)->glTexture, -1);
    EXPECT_EQ(Texture_GetGL(encoded)->blob, data.data());
    EXPECT_EQ(Texture_GetSlot(encoded)->width, 2);
    EXPECT_TRUE(FakeGL_Uploads().empty());

    FakeGL_Clear();
    std::unique_ptr<CBitmap32> bitmap(CBitmap32::CreateFilled(3, 2, 0x00332211));
    const int fromBitmap = Texture_CreateFromBitmap32(bitmap.get());
    EXPECT_EQ(Texture_GetSlot(fromBitmap)->width, 3);
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels[0], 0x11);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels[3], 0xFF);
    EXPECT_EQ(Texture_CreateFromBitmap32(nullptr), -1);

    const uint8_t alpha[2] = {0x00, 0x80};
    FakeGL_Clear();
    Texture_CreateFromAlpha(2, 1, alpha);
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels, (std::vector<uint8_t>{255, 255, 255, 0, 255, 255, 255, 0x80}));
}

TEST_F(GpuTest, RenderTargetsBuildTheirFramebuffer)
{
    struct Case {
        bool packed, depth24, stencil8;
        std::vector<double> storage;   // formats given to glRenderbufferStorage, in order
    };
    const Case cases[] = {
        {true, true, true, {GL_DEPTH24_STENCIL8_OES}},
        {false, true, true, {GL_DEPTH_COMPONENT24_OES, GL_STENCIL_INDEX8}},
        {false, false, false, {GL_DEPTH_COMPONENT16}},
    };
    for (const Case& c : cases) {
        g_GLCaps.packedDepthStencil = c.packed;
        g_GLCaps.depth24 = c.depth24;
        g_GLCaps.stencil8 = c.stencil8;
        FakeGL_Clear();
        const int id = Texture_CreateRenderTarget(64, 32, true, false, 1);
        GLTexture* texture = Texture_GetGL(id);
        EXPECT_EQ(texture->format, GLTexFormat_Surface1);
        EXPECT_NE(texture->framebuffer, -1);
        EXPECT_EQ(texture->pixels, nullptr);
        std::vector<double> storage;
        for (const GLCall& call : FakeGL_Calls())
            if (call.name == "glRenderbufferStorage")
                storage.push_back(call.args[1]);
        EXPECT_EQ(storage, c.storage);
        EXPECT_EQ(FakeGL_Calls().back(), (GLCall{"glBindFramebuffer", {GL_FRAMEBUFFER, 0}}));
    }
    EXPECT_TRUE(Gpu_ConsoleHas("StencilID: " + std::to_string(Texture_GetGL(1)->stencilBuffer) + "\n"));

    // Without the depth option a surface gets no renderbuffer.
    g_SurfaceDepthEnabled = false;
    FakeGL_Clear();
    Texture_CreateRenderTarget(8, 8, true, true, 0);
    EXPECT_EQ(FakeGL_Count("glGenRenderbuffers"), 0);

    // A released target is rebuilt with a new framebuffer at its next upload.
    GLTexture* texture = Texture_GetGL(0);
    GLTexture_Release(texture);
    EXPECT_EQ(texture->framebuffer, -1);
    EXPECT_EQ(texture->depthBuffer, -1);
    GLTexture_Upload(texture, false, 0);
    EXPECT_NE(texture->framebuffer, -1);
}

TEST_F(GpuTest, RenderTargetStack)
{
    EXPECT_EQ(RenderTarget_Pop(), 0);   // initialises the stack
    EXPECT_EQ(g_RenderTargetStack[0].width, 640);
    EXPECT_EQ(RenderTarget_Pop(), 0);   // empty

    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(RenderTarget_Push(), 1) << i;
    EXPECT_EQ(RenderTarget_Push(), 0);   // the 100th push
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(RenderTarget_Pop(), 1) << i;
    EXPECT_EQ(RenderTarget_Pop(), 0);

    const int id = Texture_CreateRenderTarget(32, 16, true, true, 0);
    GLTexture* surface = Texture_GetGL(id);
    ASSERT_EQ(RenderTarget_Push(), 1);
    EXPECT_EQ(RenderTarget_Set(1, surface), 0);   // one colour attachment on this platform
    FakeGL_Clear();
    ASSERT_EQ(RenderTarget_Set(0, surface), 1);
    EXPECT_EQ(FakeGL_Calls(), (std::vector<GLCall>{{"glBindFramebuffer", {GL_FRAMEBUFFER, double(surface->framebuffer)}}}));
    EXPECT_EQ(g_RenderTargetOrientation, -1);
    EXPECT_EQ(g_CurrentFramebuffer, surface->framebuffer);
    EXPECT_EQ(g_CurrentTargetWidth, 32);

    // The target cannot be sampled while it is being drawn into.
    GLTexture_SetOnStage(0, surface);
    EXPECT_TRUE(Gpu_ConsoleHas("Trying to set texture that is also bound as surface - bailing...\n"));
    EXPECT_EQ(g_UnitTexture[0], nullptr);

    EXPECT_EQ(RenderTarget_Pop(), 1);
    EXPECT_EQ(g_RenderTargetOrientation, 1);
    EXPECT_EQ(g_CurrentFramebuffer, 0);
    EXPECT_EQ(g_CurrentTargetWidth, 640);
    GLTexture_SetOnStage(0, surface);
    EXPECT_EQ(g_UnitTexture[0], surface);

    // A texture without framebuffer is refused with the site of the last framebuffer operation.
    GLTexture* plain = GLTexture_CreateFromPixels(std::vector<uint8_t>(4, 0).data(), 1, 1, nullptr);
    EXPECT_EQ(RenderTarget_Set(0, plain), 0);
    EXPECT_EQ(Gpu_ConsoleLines().back().rfind("File: ", 0), 0u);
    EXPECT_EQ(g_RenderTargetOrientation, 1);
}

} // namespace
