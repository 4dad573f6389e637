// A frame of an empty room on the software renderer (Mesa, headless): the room drawing through the
// application surface and its blit to the screen, at 960 x 540 and 1920 x 1080, against a plain
// glClear and one full-screen quad of a texture of the same size.
#include "bench/Bench_Ratio.h"
#include "engine/Graphics/Graphics_Module.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Helpers.h"
#include "platform/host/Host_Window.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Screen {
    CHostWindow window;
    int width = 0, height = 0;
};

// One headless window of the size, its context current, for the run of one benchmark.
bool OpenScreen(Screen& s, int width, int height)
{
    HostWindowConfig config;
    config.title = "bench";
    config.width = width;
    config.height = height;
    config.headless = true;
    if (!s.window.Open(config))
        return false;
    s.width = width;
    s.height = height;
    GL_SetEntryPoints(GL_RealEntryPoints());
    Display_SetSize(width, height);
    return true;
}

void BM_EmptyRoomFrame(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Screen screen;
    if (!OpenScreen(screen, w, h)) {
        state.SkipWithError("no GL context");
        return;
    }
    Graphics_Init();
    Graphics_DeviceInit(uint32_t(w), uint32_t(h), 0);
    CGameRoom room;
    room.width = w;
    room.height = h;
    room.backgroundColour = 0x804020;
    Run_CurrentRoom = &room;
    LayerGameFlag = true;
    for (auto _ : state) {
        Start_Frame();
        DrawRoom();
        End_Frame(true);
        glFinish();
    }
    Run_CurrentRoom = nullptr;
    Graphics_Free();
    screen.window.Close();
}

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_PlainClearAndQuad(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Screen screen;
    if (!OpenScreen(screen, w, h)) {
        state.SkipWithError("no GL context");
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, "attribute vec2 p; varying vec2 t;"
                                                      "void main() { t = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }"));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, "precision mediump float; varying vec2 t; uniform sampler2D s;"
                                                        "void main() { gl_FragColor = texture2D(s, t); }"));
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 128);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const float quad[12] = {-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1};
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glViewport(0, 0, w, h);
    for (auto _ : state) {
        glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glFinish();
    }
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    screen.window.Close();
}

BENCHMARK(BM_EmptyRoomFrame)->Args({960, 540})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainClearAndQuad)->Args({960, 540})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("empty room frame at 960 x 540: room drawing through the application surface / glClear + "
                        "one full-screen textured quad",
                        "BM_EmptyRoomFrame/960/540", "BM_PlainClearAndQuad/960/540");
    reporter.PrintRatio("empty room frame at 1920 x 1080: room drawing through the application surface / glClear + "
                        "one full-screen textured quad",
                        "BM_EmptyRoomFrame/1920/1080", "BM_PlainClearAndQuad/1920/1080");
    benchmark::Shutdown();
    return 0;
}
