// GL texture records over the fake GL: lazy upload, mip levels, binding, sampling and blob safety.
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/Graphics/Graphics_PngFixture.h"

#include <cstring>

namespace {

std::vector<uint8_t> RawBlob(uint32_t width, uint32_t height, uint32_t format, size_t pixelBytes)
{
    std::vector<uint8_t> blob(16 + pixelBytes, 0x5A);
    const uint32_t words[4] = {0x20574152, width, height, format};
    std::memcpy(blob.data(), words, sizeof words);
    return blob;
}

void ApplyMipEnable(uint32_t value)
{
    g_GpuState.SetStageState(0, SamplerState_MipEnable, value);
    g_GpuState.ApplyDirty();
}

std::vector<int> UploadLevels()
{
    std::vector<int> levels;
    for (const GLUpload& upload : FakeGL_Uploads())
        levels.push_back(upload.level);
    return levels;
}

bool HasCall(const GLCall& call)
{
    for (const GLCall& c : FakeGL_Calls())
        if (c == call)
            return true;
    return false;
}

TEST_F(GpuTest, NullBindsTheBlankWhiteTexture)
{
    GLTexture_CreateBlank();
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].width, 16);
    EXPECT_EQ(FakeGL_Uploads()[0].height, 16);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels, std::vector<uint8_t>(16 * 16 * 4, 0xFF));
    EXPECT_TRUE(Gpu_ConsoleHas("finished(2)!!\n"));

    GLTexture* other = GLTexture_CreateFromPixels(std::vector<uint8_t>(4, 1).data(), 1, 1, nullptr);
    GLTexture_SetOnStage(2, other);
    FakeGL_Clear();
    GLTexture_SetOnStage(2, nullptr);
    EXPECT_EQ(g_UnitTexture[2], g_BlankTexture);
    EXPECT_TRUE(HasCall({"glBindTexture", {GL_TEXTURE_2D, double(g_BlankTexture->glTexture)}}));

    FakeGL_Clear();
    GLTexture_SetOnStage(2, nullptr);   // already there
    EXPECT_TRUE(FakeGL_Calls().empty());
}

TEST_F(GpuTest, MipChainsAreBoxFilteredOnTheCpu)
{
    const std::vector<uint8_t> row = {0, 0, 0, 0, 10, 20, 30, 40, 100, 100, 100, 100, 201, 3, 5, 255};
    GLTexture* texture = GLTexture_Create(4, 1, 0, 0, GLTexFormat_RGBA8);
    FakeGL_Clear();
    GLTexture_BuildMipmaps(texture, row.data(), 4, 1);
    ASSERT_EQ(FakeGL_Uploads().size(), 2u);
    EXPECT_EQ(FakeGL_Uploads()[0].level, 1);
    EXPECT_EQ(FakeGL_Uploads()[0].width, 2);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels, (std::vector<uint8_t>{5, 10, 15, 20, 150, 51, 52, 177}));
    EXPECT_EQ(FakeGL_Uploads()[1].level, 2);
    EXPECT_EQ(FakeGL_Uploads()[1].pixels, (std::vector<uint8_t>{77, 30, 33, 98}));
    EXPECT_TRUE(texture->flags & GLTexFlag_HasMips);

    // Four texels sum and truncate; an odd column is dropped; a tall column averages vertically.
    const std::vector<uint8_t> square = {1, 1, 1, 1, 2, 2, 2, 2, 9, 9, 9, 9,
                                         2, 2, 2, 2, 2, 2, 2, 2, 9, 9, 9, 9};
    FakeGL_Clear();
    GLTexture_BuildMipmaps(texture, square.data(), 3, 2);
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels, (std::vector<uint8_t>{1, 1, 1, 1}));
    const std::vector<uint8_t> column = {0, 0, 0, 0, 255, 255, 255, 255};
    FakeGL_Clear();
    GLTexture_BuildMipmaps(texture, column.data(), 1, 2);
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels, (std::vector<uint8_t>{127, 127, 127, 127}));
}

TEST_F(GpuTest, MipEnableDecidesReuploadAtBind)
{
    const std::vector<uint8_t> pixels(4 * 4, 200);
    GLTexture* texture = GLTexture_CreateFromPixels(pixels.data(), 4, 1, nullptr);
    EXPECT_EQ(UploadLevels(), (std::vector<int>{0}));
    g_ForceTextureBind = true;   // bind again on the same stage without switching textures

    // mipenable 1: pixels without mips are uploaded again with their chain.
    ApplyMipEnable(1);
    FakeGL_Clear();
    GLTexture_SetOnStage(0, texture);
    EXPECT_EQ(UploadLevels(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(texture->flags & GLTexFlag_HasMips);
    FakeGL_Clear();
    GLTexture_SetOnStage(0, texture);
    EXPECT_TRUE(FakeGL_Uploads().empty());

    // mipenable 0: a texture with mips goes back to one level.
    ApplyMipEnable(0);
    FakeGL_Clear();
    GLTexture_SetOnStage(0, texture);
    EXPECT_EQ(UploadLevels(), (std::vector<int>{0}));
    EXPECT_FALSE(texture->flags & GLTexFlag_HasMips);

    // mipenable 2: only a texture marked for mips gets them.
    ApplyMipEnable(2);
    FakeGL_Clear();
    GLTexture_SetOnStage(0, texture);
    EXPECT_TRUE(FakeGL_Uploads().empty());
    texture->flags |= GLTexFlag_MarkedForMips;
    GLTexture_SetOnStage(0, texture);
    EXPECT_EQ(UploadLevels(), (std::vector<int>{0, 1, 2}));

    // A 16-bit raw texture never gets mips, whatever mipenable asks.
    ApplyMipEnable(1);
    const std::vector<uint8_t> blob = RawBlob(3, 1, 1, 3 * 2);
    GLTexture* raw = GLTexture_CreateFromBlob(blob.data(), int(blob.size()), nullptr, GLTexFormat_RGBA8, 0);
    FakeGL_Clear();
    GLTexture_SetOnStage(0, raw);
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].type, GLenum(GL_UNSIGNED_SHORT_4_4_4_4));
    EXPECT_TRUE(HasCall({"glPixelStorei", {GL_UNPACK_ALIGNMENT, 2}}));
    EXPECT_EQ(raw->format, GLTexFormat_RGBA4);
    FakeGL_Clear();
    GLTexture_SetOnStage(0, raw);
    EXPECT_TRUE(FakeGL_Uploads().empty());
    EXPECT_FALSE(raw->flags & GLTexFlag_HasMips);
}

TEST_F(GpuTest, NonPowerOfTwoSizesAndClamping)
{
    // Without support: the next power of two, and the slot's UV range covers the part asked for.
    g_GLCaps.nonPowerOfTwo = false;
    const int id = Texture_CreateRenderTarget(5, 3, false, false, 0);
    GLTexture* padded = Texture_GetGL(id);
    EXPECT_EQ(padded->width, 8);
    EXPECT_EQ(padded->height, 4);
    EXPECT_FLOAT_EQ(Texture_GetUVWidth(id), 0.625f);
    EXPECT_FLOAT_EQ(Texture_GetUVHeight(id), 0.75f);
    EXPECT_EQ(Texture_NextPowerOfTwoClamped(5000), 2048);
    EXPECT_EQ(Texture_NextPowerOfTwoClamped(0), 1);
    g_GLCaps.maxTextureSize = 4096;
    EXPECT_EQ(GLTexture_Create(3000, 10, 0, 0, GLTexFormat_RGBA8)->width, 2048);   // 4096, halved

    // With support: the exact size, and it clamps even while repeat is asked for.
    g_GLCaps.nonPowerOfTwo = true;
    Gfx_SetTextureRepeat(1);
    g_GpuState.ApplyDirty();
    const std::vector<uint8_t> pixels(5 * 3 * 4, 7);
    GLTexture* exact = GLTexture_CreateFromPixels(pixels.data(), 5, 3, nullptr);
    GLTexture* square = GLTexture_CreateFromPixels(pixels.data(), 2, 1, nullptr);
    EXPECT_EQ(exact->width, 5);
    EXPECT_EQ(exact->height, 3);
    FakeGL_Clear();
    GLTexture_SetOnStage(0, exact);
    EXPECT_TRUE(HasCall({"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE}}));
    EXPECT_TRUE(HasCall({"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}}));
    FakeGL_Clear();
    GLTexture_SetOnStage(0, square);
    EXPECT_TRUE(HasCall({"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT}}));

    // Sampler parameters are sent again only after the sampler states moved.
    FakeGL_Clear();
    GLTexture_SetOnStage(0, exact);
    EXPECT_EQ(FakeGL_Count("glTexParameteri"), 0);
}

TEST_F(GpuTest, WritePixelsClipsToTheTexture)
{
    GLTexture* texture = GLTexture_CreateFromPixels(std::vector<uint8_t>(4 * 4 * 4, 3).data(), 4, 4, nullptr);
    FakeGL_Clear();
    EXPECT_EQ(GLTexture_WritePixels(texture, -10, 0, 5, 4), 1);
    EXPECT_TRUE(FakeGL_Calls().empty());
    EXPECT_EQ(GLTexture_WritePixels(texture, -2, 3, 4, 4), 1);
    EXPECT_TRUE(HasCall({"glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 3, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE}}));

    GLTexture* target = GLTexture_Create(4, 4, 1, GLTexCreate_RenderTarget, GLTexFormat_RGBA8);
    EXPECT_EQ(GLTexture_WritePixels(target, 0, 0, 1, 1), 0);   // no CPU pixels
}

TEST_F(GpuTest, TruncatedBlobsAreNeverRead)
{
    struct Case {
        std::vector<uint8_t> blob;
        const char* message;
    };
    std::vector<uint8_t> pvr(52 + 8, 0);
    const uint32_t pvrSize[2] = {64, 64};   // height, width: 2048 bytes claimed
    std::memcpy(pvr.data() + 4, pvrSize, sizeof pvrSize);
    const uint32_t pvrMagic = 0x21525650;
    std::memcpy(pvr.data() + 44, &pvrMagic, 4);
    const Case cases[] = {
        {RawBlob(100, 100, 0, 40), "FAILED: Unknown texture format. 20574152\n"},
        {RawBlob(0x40000000, 4, 0, 64), "FAILED: Unknown texture format. 20574152\n"},
        {pvr, "FAILED: Unknown texture format. 00000000\n"},
        {{0x12, 0x34}, "FAILED: Unknown texture format. 00003412\n"},
    };
    for (const Case& c : cases) {
        GLTextureInfo info{};
        GLTexture* texture = GLTexture_CreateFromBlob(c.blob.data(), int(c.blob.size()), &info, GLTexFormat_RGBA8, 0);
        EXPECT_EQ(info.width, 0);
        EXPECT_EQ(info.height, 0);
        FakeGL_Clear();
        Gpu_ConsoleLines().clear();
        GLTexture_Upload(texture, false, 0);
        EXPECT_EQ(FakeGL_Count("glTexImage2D") + FakeGL_Count("glCompressedTexImage2D"), 0);
        EXPECT_TRUE(Gpu_ConsoleHas(c.message)) << c.message;
        EXPECT_EQ(texture->glTexture, -1);
        bool owned = true;
        EXPECT_EQ(GLTexture_GetPixels(texture, &owned), nullptr);
        EXPECT_FALSE(owned);
    }

    // A raw blob that holds its pixels is used in place.
    const std::vector<uint8_t> good = RawBlob(2, 2, 0, 16);
    GLTextureInfo info{};
    GLTexture* texture = GLTexture_CreateFromBlob(good.data(), int(good.size()), &info, GLTexFormat_RGBA8, 0);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.bitsPerPixel, 32);
    bool owned = true;
    EXPECT_EQ(GLTexture_GetPixels(texture, &owned), good.data() + 16);
    EXPECT_FALSE(owned);
}

TEST_F(GpuTest, PngPageIsDecodedAtItsFirstBind)
{
    const std::vector<uint8_t> source = Test_Pattern(3, 2);
    const std::vector<uint8_t> png = Test_EncodePng(3, 2, source);
    const int id = Texture_CreateFromChunk(png.data(), int(png.size()), 0, 0);
    EXPECT_TRUE(FakeGL_Calls().empty());   // only the header was read
    TextureSlot* slot = Texture_GetSlot(id);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->width, 3);
    EXPECT_EQ(slot->height, 2);
    GLTexture* texture = Texture_GetGL(id);
    EXPECT_EQ(texture->glTexture, -1);
    EXPECT_TRUE(texture->flags & GLTexFlag_NoScale);   // page flags bit 0 clear

    GLTexture_SetOnStage(0, texture);
    EXPECT_NE(texture->glTexture, -1);
    ASSERT_EQ(FakeGL_Uploads().size(), 1u);
    EXPECT_EQ(FakeGL_Uploads()[0].pixels, source);
    EXPECT_TRUE(Gpu_ConsoleHas("Texture #3 3,2\n"));
    bool owned = false;
    uint8_t* pixels = GLTexture_GetPixels(texture, &owned);
    ASSERT_TRUE(owned);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + source.size()), source);
    PNG_FreeDecoded(pixels);

    // A page whose image is damaged stays without a GL texture, and every bind tries again.
    std::vector<uint8_t> broken = png;
    broken.resize(broken.size() / 2);
    const int brokenId = Texture_CreateFromChunk(broken.data(), int(broken.size()), 0, 1);
    EXPECT_FALSE(Texture_GetGL(brokenId)->flags & GLTexFlag_NoScale);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Gpu_ConsoleLines().clear();
        GLTexture_SetOnStage(1, Texture_GetGL(brokenId));
        EXPECT_TRUE(Gpu_ConsoleHas("LoadTextureFromPNG :: a PNG error occured"));
        EXPECT_EQ(Texture_GetGL(brokenId)->glTexture, -1);
    }
}

TEST_F(GpuTest, DestroyForgetsEveryBinding)
{
    GLTexture* texture = GLTexture_CreateFromPixels(std::vector<uint8_t>(4, 9).data(), 1, 1, nullptr);
    GLTexture_SetOnStage(4, texture);
    g_DrawBatch.texture = texture;
    g_UnitRebind[4] = false;
    GLTexture_Destroy(texture);
    EXPECT_EQ(g_DrawBatch.texture, nullptr);
    EXPECT_EQ(g_UnitTexture[4], nullptr);
    EXPECT_TRUE(g_UnitRebind[4]);
    EXPECT_EQ(g_GLTextureList, nullptr);
    EXPECT_EQ(FakeGL_Count("glDeleteTextures"), 1);
}

} // namespace
