// The texture layer on a real GL ES context (Mesa, headless): data-file pages decoded at their first
// bind, drawn into a render target and read back.
#include "engine/Runner/Runner_Form.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/Graphics/Graphics_PngFixture.h"
#include "tests/support/Test_HeadlessWindow.h"
#include "tools/datafile/DataFile_Writer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <climits>

namespace {

void Capture(const char* text)
{
    Gpu_ConsoleLines().emplace_back(text);
}

GLuint CompileShader(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok);
    return shader;
}

// A full-target quad sampling unit 0, so texel (x, y) lands on pixel (x, y) of the target.
void DrawTexturedQuad(int width, int height)
{
    const char* vertex =
        "attribute vec2 pos;\n"
        "varying vec2 uv;\n"
        "void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }\n";
    const char* fragment =
        "precision mediump float;\n"
        "uniform sampler2D tex;\n"
        "varying vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(tex, uv); }\n";
    GLuint program = glCreateProgram();
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "pos");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "tex"), 0);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

class HeadlessGpuTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.Open(64, 64));
        Gpu_ResetRenderer();
        Gpu_ConsoleLines().clear();
        Console_SetCaptureHook(Capture);
        g_DisplayWidth = g_ViewportWidth = 64;
        g_DisplayHeight = g_ViewportHeight = 64;
        Gfx_DetectCapabilities();
        GLTexture_CreateBlank();
    }

    void TearDown() override
    {
        // Page textures read their images in place from the loaded file: they go first.
        Gpu_FreeRenderer();
        DataFile_Release();
        DataFile_SetTextureCreator(nullptr);
        Console_SetCaptureHook(nullptr);
        m_window.Close();
    }

    // The page creator the engine start installs: a table texture whose image is decoded at its first
    // bind; a non-zero mip value marks it for mipmaps.
    static int CreatePage(const uint8_t* image, uint32_t lengthBound, uint32_t clamp, uint32_t mipLevels)
    {
        const int id = Texture_CreateFromChunk(image, int(std::min<uint32_t>(lengthBound, INT_MAX)), 0, clamp);
        GLTexture* texture = Texture_GetGL(id);
        if (texture && mipLevels != 0) {
            texture->flags |= GLTexFlag_MarkedForMips;
            texture->mipLevels = int(std::min<uint32_t>(mipLevels, INT_MAX));
        }
        return id;
    }

    // Writes the pages into a data file with the data-file writer and loads it through both passes;
    // answers each page's texture.
    static std::vector<GLTexture*> LoadPages(const std::vector<DFTexturePage>& pages)
    {
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteStrings();
        writer.WriteTexturePages(pages);
        const std::vector<uint8_t> bytes = writer.Finish();
        DataFile_SetTextureCreator(CreatePage);
        std::vector<GLTexture*> textures;
        if (!Code_Load(bytes.data(), uint32_t(bytes.size())) || !LoadGameData())
            return textures;
        for (uint32_t i = 0; i < g_DataFile.textureCount; ++i)
            textures.push_back(Texture_GetGL(g_DataFile.textureIds[i]));
        return textures;
    }

    // Draws the texture over a fresh width x height render target through unit 0 and reads it back.
    static std::vector<uint8_t> DrawIntoTarget(GLTexture* texture, int width, int height)
    {
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        GLTexture* target = Texture_GetGL(Texture_CreateRenderTarget(width, height, true, true, 0));
        if (!target || target->framebuffer == -1) {
            ADD_FAILURE() << "no framebuffer for a " << width << "x" << height << " target";
            return pixels;
        }
        EXPECT_EQ(RenderTarget_Push(), 1);
        EXPECT_EQ(RenderTarget_Set(0, target), 1);
        EXPECT_EQ(g_RenderTargetOrientation, -1);
        GLTexture_SetOnStage(0, texture);
        DrawTexturedQuad(width, height);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(RenderTarget_Pop(), 1);
        EXPECT_EQ(g_RenderTargetOrientation, 1);
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
        return pixels;
    }

    // Point sampling and no blending: texels reach the target unchanged.
    static void PlainCopyStates()
    {
        Gfx_SetTextureInterpolation(0);
        g_GpuState.SetState(RenderState_BlendEnable, 0);
        g_GpuState.ApplyDirty();
    }

    TestHeadlessWindow m_window;
};

TEST_F(HeadlessGpuTest, PageDecodedAtFirstBindRendersIntoATarget)
{
    // Mesa reports a version above 2.0; it must still count as a GL ES 2 device.
    EXPECT_GE(g_GLCaps.versionMajor, 2);
    EXPECT_TRUE(g_GLCaps.nonPowerOfTwo);

    // Wider than high, so a swapped axis or a flipped row shows.
    const int width = 8, height = 4;
    const std::vector<uint8_t> source = Test_Pattern(width, height);
    const std::vector<GLTexture*> pages = LoadPages({{false, 0, 0, Test_EncodePng(width, height, source)}});
    ASSERT_EQ(pages.size(), 1u);
    GLTexture* page = pages[0];
    ASSERT_NE(page, nullptr);
    const TextureSlot* slot = Texture_GetSlot(g_DataFile.textureIds[0]);
    EXPECT_EQ(slot->width, width);
    EXPECT_EQ(slot->height, height);
    EXPECT_EQ(page->glTexture, -1);   // only the header was read at load

    PlainCopyStates();
    const std::vector<uint8_t> pixels = DrawIntoTarget(page, width, height);
    EXPECT_NE(page->glTexture, -1);
    EXPECT_EQ(pixels, source);
    for (const std::string& line : Gpu_ConsoleLines())
        EXPECT_EQ(line.find("Kaput"), std::string::npos) << line;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HeadlessGpuTest, MipChainOfAFourByOnePage)
{
    // A page with a mip value gets its chain at its first bind (mipenable 2: marked textures only).
    const std::vector<uint8_t> row = {0, 0, 0, 0, 10, 20, 30, 40, 100, 100, 100, 100, 201, 3, 5, 255};
    const std::vector<GLTexture*> pages = LoadPages({{false, 0, 1, Test_EncodePng(4, 1, row)}});
    ASSERT_EQ(pages.size(), 1u);
    GLTexture* page = pages[0];
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->flags & GLTexFlag_MarkedForMips);

    PlainCopyStates();
    g_GpuState.SetStageState(0, SamplerState_MipFilter, 0);   // nearest level, no blend between levels
    g_GpuState.ApplyDirty();
    // A target pixel spanning 2^n texels samples level n.
    struct Case {
        int width;
        std::vector<uint8_t> level;
    };
    const Case cases[] = {
        {4, row},
        {2, {5, 10, 15, 20, 150, 51, 52, 177}},
        {1, {77, 30, 33, 98}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawIntoTarget(page, c.width, 1), c.level) << "target width " << c.width;
    EXPECT_TRUE(page->flags & GLTexFlag_HasMips);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HeadlessGpuTest, NonPowerOfTwoTexturesClampOnTheDevice)
{
    Gfx_SetTextureRepeat(1);
    g_GpuState.ApplyDirty();
    const std::vector<uint8_t> pixels = Test_Pattern(5, 3);
    GLTexture* npot = GLTexture_CreateFromPixels(pixels.data(), 5, 3, nullptr);
    GLTexture* pot = GLTexture_CreateFromPixels(pixels.data(), 4, 2, nullptr);
    struct Case {
        GLTexture* texture;
        GLint wrap;
    };
    for (const Case& c : {Case{npot, GL_CLAMP_TO_EDGE}, Case{pot, GL_REPEAT}}) {
        GLTexture_SetOnStage(1, c.texture);
        GLint wrapS = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(wrapS, c.wrap);
        EXPECT_EQ(wrapT, c.wrap);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
