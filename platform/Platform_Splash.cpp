// The launch splash.
#include "platform/Platform_Splash.h"

#include "engine/Base/Base_IniFile.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <GLES2/gl2.h>

#include <cstdlib>

namespace {

int32_t g_WindowWidth = 1;
int32_t g_WindowHeight = 1;
uint8_t* g_Bytes = nullptr;
uint32_t g_Length = 0;
uint8_t* g_Pixels = nullptr;
int g_ImageWidth = 0;
int g_ImageHeight = 0;
GLint g_Texture = -1;
GLuint g_Program = 0;
GLint g_PositionAttribute = -1;
GLint g_TexcoordAttribute = -1;
GLint g_SamplerUniform = -1;

const char* const kVertexShader = "attribute vec4 i_vPosition;\t\n"
                                  "attribute vec2 i_vTexcoord;\t\n"
                                  "varying vec2 o_vTexcoord;\t\n"
                                  "void main()\t\n"
                                  "{\t\n"
                                  "\tgl_Position = vec4(i_vPosition.xy, 0.0, 1.0);\t\n"
                                  "\to_vTexcoord = i_vTexcoord;\t\n"
                                  "}\t\n";
const char* const kFragmentShader = "precision mediump float;\t\n"
                                    "varying vec2 o_vTexcoord;\t\n"
                                    "uniform sampler2D s_TexSampler;\t\n"
                                    "void main()\t\n"
                                    "{\t\n"
                                    "\tgl_FragColor = texture2D( s_TexSampler, o_vTexcoord );\t\n"
                                    "}\t\n";

GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Created once and kept for the process.
bool MakeProgram()
{
    if (g_Program)
        return true;
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        if (length > 1) {
            char log[1024];
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            DebugOutput("Error linking program:\n%s\n", log);
        }
        glDeleteProgram(program);
        return false;
    }
    g_Program = program;
    g_PositionAttribute = glGetAttribLocation(program, "i_vPosition");
    g_TexcoordAttribute = glGetAttribLocation(program, "i_vTexcoord");
    g_SamplerUniform = glGetUniformLocation(program, "s_TexSampler");
    return true;
}

int NextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

float ReadFloat(const CIniFile& info, const char* key)
{
    return float(std::atof(info.ReadString("Info", key, "0")));
}

} // namespace

SplashSettings Splash_ReadSettings()
{
    CIniFile info("info.ini");
    SplashSettings s;
    s.red = ReadFloat(info, "QVLaunchScreenBackgroundRed");
    s.green = ReadFloat(info, "QVLaunchScreenBackgroundGreen");
    s.blue = ReadFloat(info, "QVLaunchScreenBackgroundBlue");
    s.fill = int32_t(ReadFloat(info, "QVLaunchScreenBackgroundFill"));
    return s;
}

void Splash_QuadExtents(int32_t imageWidth, int32_t imageHeight, int32_t windowWidth, int32_t windowHeight,
                        int32_t fill, float* sx, float* sy)
{
    const float a = float(imageWidth) / float(imageHeight);
    const float w = float(windowWidth) / float(windowHeight);
    *sx = 1.0f;
    *sy = 1.0f;
    if (fill == 2)
        return;
    const bool widthLimited = fill == 1 ? a >= w : a <= w;
    if (widthLimited)
        *sy = w / a;
    else
        *sx = a / w;
}

void Splash_SetWindowSize(int32_t width, int32_t height)
{
    g_WindowWidth = width > 0 ? width : 1;
    g_WindowHeight = height > 0 ? height : 1;
}

void InitSplashScreen()
{
    if (g_Bytes)
        FreeSplash();
    // This window is never in a compact-height size class: the portrait image is the one.
    const char* name = "launchscreen.png";
    if (!LoadSave_BundleFileExists(name))
        return;
    DebugOutput("ES2 rendering %s\n", name);
    g_Bytes = static_cast<uint8_t*>(LoadSave_ReadBundleFile(name, &g_Length));
    if (!g_Bytes)
        return;
    const SplashSettings s = Splash_ReadSettings();
    Splash_Draw(g_Bytes, g_Length, s.fill, s.red, s.green, s.blue);
}

void Splash_Draw(const uint8_t* bytes, uint32_t length, int32_t fill, float red, float green, float blue)
{
    glViewport(0, 0, g_WindowWidth, g_WindowHeight);
    glScissor(0, 0, g_WindowWidth, g_WindowHeight);
    glDepthMask(GL_TRUE);
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!MakeProgram())
        return;
    glUseProgram(g_Program);
    if (!g_Pixels) {
        g_Pixels = PNG_Decode(bytes, length, &g_ImageWidth, &g_ImageHeight, false);
        if (!g_Pixels)
            return;
    }
    const int textureWidth = NextPowerOfTwo(g_ImageWidth);
    const int textureHeight = NextPowerOfTwo(g_ImageHeight);
    if (g_Texture < 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        g_Texture = GLint(name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, g_ImageWidth, g_ImageHeight, GL_RGBA, GL_UNSIGNED_BYTE, g_Pixels);
    }
    float sx = 1.0f, sy = 1.0f;
    Splash_QuadExtents(g_ImageWidth, g_ImageHeight, g_WindowWidth, g_WindowHeight, fill, &sx, &sy);
    const float u = float(g_ImageWidth) / float(textureWidth);
    const float v = float(g_ImageHeight) / float(textureHeight);
    const float quad[] = {-sx, sy, 0, 0, sx, sy, u, 0, -sx, -sy, 0, v, sx, -sy, u, v};
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, GLuint(g_Texture));
    glUniform1i(g_SamplerUniform, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLuint(g_PositionAttribute), 2, GL_FLOAT, GL_FALSE, 16, quad);
    glVertexAttribPointer(GLuint(g_TexcoordAttribute), 2, GL_FLOAT, GL_FALSE, 16, quad + 2);
    glEnableVertexAttribArray(GLuint(g_PositionAttribute));
    glEnableVertexAttribArray(GLuint(g_TexcoordAttribute));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(GLuint(g_PositionAttribute));
    glDisableVertexAttribArray(GLuint(g_TexcoordAttribute));
    glUseProgram(0);
}

void FreeSplash()
{
    DebugOutput("FreeSplash\n");
    if (g_Texture >= 0) {
        GLuint name = GLuint(g_Texture);
        glDeleteTextures(1, &name);
    }
    DebugOutput("FreePNGFile()\n");
    PNG_FreeDecoded(g_Pixels);
    g_Pixels = nullptr;
    g_Texture = -1;
    MEM_FREE(g_Bytes);
    g_Bytes = nullptr;
    g_Length = 0;
    DebugOutput("FreeSplash - finished\n");
}
