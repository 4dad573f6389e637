// The texture layer on a real GL ES context (Mesa, headless): a page decoded at its first bind,
// drawn into a render target and read back.
#include "platform/host/Host_Window.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/Graphics/Graphics_PngFixture.h"

#include <GLES2/gl2.h>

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
        HostWindowConfig config;
        config.title = "gpu";
        config.width = 64;
        config.height = 64;
        config.headless = true;
        ASSERT_TRUE(m_window.Open(config));
        GL_SetEntryPoints(GL_RealEntryPoints());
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
        Gpu_FreeRenderer();
        Console_SetCaptureHook(nullptr);
        m_window.Close();
    }

    CHostWindow m_window;
};

TEST_F(HeadlessGpuTest, PageDecodedAtFirstBindRendersIntoATarget)
{
    // Mesa reports a version above 2.0; it must still count as a GL ES 2 device.
    EXPECT_GE(g_GLCaps.versionMajor, 2);
    EXPECT_TRUE(g_GLCaps.nonPowerOfTwo);

    const int size = 4;
    const std::vector<uint8_t> source = Test_Pattern(size, size);
    const std::vector<uint8_t> png = Test_EncodePng(size, size, source);
    const int page = Texture_CreateFromChunk(png.data(), int(png.size()), 0, 0);
    GLTexture* pageTexture = Texture_GetGL(page);
    ASSERT_NE(pageTexture, nullptr);
    EXPECT_EQ(pageTexture->glTexture, -1);

    const int target = Texture_CreateRenderTarget(size, size, true, true, 0);
    GLTexture* targetTexture = Texture_GetGL(target);
    ASSERT_NE(targetTexture->framebuffer, -1);
    for (const std::string& line : Gpu_ConsoleLines())
        EXPECT_EQ(line.find("Kaput"), std::string::npos) << line;

    ASSERT_EQ(RenderTarget_Push(), 1);
    ASSERT_EQ(RenderTarget_Set(0, targetTexture), 1);
    EXPECT_EQ(g_RenderTargetOrientation, -1);

    Gfx_SetTextureInterpolation(0);   // point sampling: texels come through unchanged
    g_GpuState.ApplyDirty();
    GLTexture_SetOnStage(0, pageTexture);
    EXPECT_NE(pageTexture->glTexture, -1);

    DrawTexturedQuad(size, size);
    std::vector<uint8_t> pixels(source.size());
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels, source);

    EXPECT_EQ(RenderTarget_Pop(), 1);
    EXPECT_EQ(g_RenderTargetOrientation, 1);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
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
