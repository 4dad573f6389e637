// The draw batch on the CPU alone (a GL that does nothing): 50,000 sprite quads through the region
// drawing and the batch against a plain loop writing the same vertices into an array; and 10,000
// quads alternating two texture pages, where every quad cuts the batch, with the flushes counted.
#include "bench/Bench_Ratio.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_DefaultShader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <type_traits>
#include <vector>

namespace {

constexpr int kSprites = 50000;
constexpr int kAlternating = 10000;

// Every GL entry does nothing, except that names, statuses and draws are answered.
GLuint g_NextName = 1;
long g_DrawCalls = 0;
long g_MeasuredFlushes = 0;

template <typename R, typename... A>
R NoOp(A...)
{
    if constexpr (!std::is_void_v<R>)
        return R{};
}

void GenNames(GLsizei n, GLuint* out)
{
    for (GLsizei i = 0; i < n; ++i)
        out[i] = g_NextName++;
}

GLuint NewName()
{
    return g_NextName++;
}

GLuint NewShader(GLenum)
{
    return g_NextName++;
}

void StatusOk(GLuint, GLenum pname, GLint* out)
{
    *out = pname == GL_COMPILE_STATUS || pname == GL_LINK_STATUS ? 1 : 0;
}

void IntegerZero(GLenum, GLint* out)
{
    *out = 0;
}

void FloatZero(GLenum, GLfloat* out)
{
    *out = 0.0f;
}

GLint AttribLocation(GLuint, const GLchar* name)
{
    return name[3] == 'P' ? 0 : (name[3] == 'C' ? 1 : 2);
}

void DrawArrays(GLenum, GLint, GLsizei)
{
    ++g_DrawCalls;
}

template <typename R, typename... A>
void Fill(R (*&slot)(A...))
{
    slot = &NoOp<R, A...>;
}

void InstallNullGL()
{
    GLEntryPoints gl{};
    Fill(gl.ActiveTexture);
    Fill(gl.AttachShader);
    Fill(gl.BindBuffer);
    Fill(gl.BindFramebuffer);
    Fill(gl.BindRenderbuffer);
    Fill(gl.BindTexture);
    Fill(gl.BlendFuncSeparate);
    Fill(gl.BufferData);
    Fill(gl.CheckFramebufferStatus);
    Fill(gl.Clear);
    Fill(gl.ClearColor);
    Fill(gl.ClearDepthf);
    Fill(gl.ClearStencil);
    Fill(gl.ColorMask);
    Fill(gl.CompileShader);
    Fill(gl.CompressedTexImage2D);
    Fill(gl.CreateProgram);
    Fill(gl.CreateShader);
    Fill(gl.DeleteBuffers);
    Fill(gl.DeleteFramebuffers);
    Fill(gl.DeleteProgram);
    Fill(gl.DeleteRenderbuffers);
    Fill(gl.DeleteShader);
    Fill(gl.DeleteTextures);
    Fill(gl.DepthFunc);
    Fill(gl.DepthMask);
    Fill(gl.DepthRangef);
    Fill(gl.Disable);
    Fill(gl.DisableVertexAttribArray);
    Fill(gl.DrawArrays);
    Fill(gl.Enable);
    Fill(gl.EnableVertexAttribArray);
    Fill(gl.Flush);
    Fill(gl.FramebufferRenderbuffer);
    Fill(gl.FramebufferTexture2D);
    Fill(gl.FrontFace);
    Fill(gl.GenBuffers);
    Fill(gl.GenFramebuffers);
    Fill(gl.GenRenderbuffers);
    Fill(gl.GenTextures);
    Fill(gl.GetActiveUniform);
    Fill(gl.GetAttribLocation);
    Fill(gl.GetError);
    Fill(gl.GetFloatv);
    Fill(gl.GetIntegerv);
    Fill(gl.GetProgramInfoLog);
    Fill(gl.GetProgramiv);
    Fill(gl.GetShaderInfoLog);
    Fill(gl.GetShaderiv);
    Fill(gl.GetString);
    Fill(gl.GetUniformLocation);
    Fill(gl.LinkProgram);
    Fill(gl.PixelStorei);
    Fill(gl.ReadPixels);
    Fill(gl.RenderbufferStorage);
    Fill(gl.Scissor);
    Fill(gl.ShaderSource);
    Fill(gl.StencilFunc);
    Fill(gl.StencilMask);
    Fill(gl.StencilOp);
    Fill(gl.TexImage2D);
    Fill(gl.TexParameterf);
    Fill(gl.TexParameteri);
    Fill(gl.TexSubImage2D);
    Fill(gl.Uniform1fv);
    Fill(gl.Uniform1i);
    Fill(gl.Uniform1iv);
    Fill(gl.Uniform2fv);
    Fill(gl.Uniform2iv);
    Fill(gl.Uniform3fv);
    Fill(gl.Uniform3iv);
    Fill(gl.Uniform4fv);
    Fill(gl.Uniform4iv);
    Fill(gl.UniformMatrix2fv);
    Fill(gl.UniformMatrix3fv);
    Fill(gl.UniformMatrix4fv);
    Fill(gl.UseProgram);
    Fill(gl.VertexAttribPointer);
    Fill(gl.Viewport);
    gl.GenTextures = gl.GenFramebuffers = gl.GenRenderbuffers = gl.GenBuffers = GenNames;
    gl.CreateProgram = NewName;
    gl.CreateShader = NewShader;
    gl.GetShaderiv = gl.GetProgramiv = StatusOk;
    gl.GetIntegerv = IntegerZero;
    gl.GetFloatv = FloatZero;
    gl.GetAttribLocation = AttribLocation;
    gl.DrawArrays = DrawArrays;
    GL_SetEntryPoints(gl);
}

int g_PageA = -1;
int g_PageB = -1;

void StartRenderer()
{
    InstallNullGL();
    g_DeviceInitialised = true;
    g_DisplayWidth = g_DisplayHeight = 1024;
    g_GpuState.Reset();
    GLTexture_Init();
    RenderTarget_Init();
    Texture_ResetTable();
    VertexFormat_InitTable();
    Gfx_ResetMatrices();
    Draw_ResetState();
    DefaultShader_BuildAll();
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    g_PageA = Texture_CreateFromPixels(64, 64, pixels.data(), int(pixels.size()));
    g_PageB = Texture_CreateFromPixels(64, 64, pixels.data(), int(pixels.size()));
    Batch_Flush();
}

// A 16 x 16 frame on the page with a crop, as sprite frames are.
TexturePageRegion Region(int page)
{
    return TexturePageRegion{16, 16, 14, 15, 1, 1, 14, 15, 16, 16, int16_t(page)};
}

float X(int i)
{
    return float(i % 960);
}

float Y(int i)
{
    return float((i * 7) % 540);
}

void BM_BatchSprites(benchmark::State& state)
{
    StartRenderer();
    TexturePageRegion region = Region(g_PageA);
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i)
            TexturePageRegion_DrawExt(&region, 0xFFFFFF, 8, 8, X(i), Y(i), 1, 1, 0, 1);
        Batch_Flush();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// The same six vertices per sprite (corners from the crop, origin and scale; texture
// coordinates of the frame) written into one array.
void BM_PlainVertices(benchmark::State& state)
{
    std::vector<Vertex24> vertices(size_t(kSprites) * 6);
    const TexturePageRegion region = Region(0);
    const float inv = 1.0f / 64;
    for (auto _ : state) {
        Vertex24* v = vertices.data();
        for (int i = 0; i < kSprites; ++i, v += 6) {
            const float x = X(i), y = Y(i);
            const float left = x - (8 - region.cropX), top = y - (8 - region.cropY);
            const float right = x + (region.cropX + region.targetWidth - 8);
            const float bottom = y + (region.cropY + region.targetHeight - 8);
            const float u0 = region.x * inv, v0 = region.y * inv;
            const float u1 = (region.x + region.width) * inv, v1 = (region.y + region.height) * inv;
            v[0] = Vertex24{left, top, 0, 0xFFFFFFFFu, u0, v0};
            v[1] = Vertex24{right, top, 0, 0xFFFFFFFFu, u1, v0};
            v[2] = Vertex24{right, bottom, 0, 0xFFFFFFFFu, u1, v1};
            v[3] = v[2];
            v[4] = Vertex24{left, bottom, 0, 0xFFFFFFFFu, u0, v1};
            v[5] = v[0];
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_AlternatingPages(benchmark::State& state)
{
    StartRenderer();
    TexturePageRegion a = Region(g_PageA), b = Region(g_PageB);
    long flushes = 0;
    for (auto _ : state) {
        const int before = g_DrawBatch.flushCount;
        for (int i = 0; i < kAlternating; ++i)
            TexturePageRegion_DrawExt(i % 2 ? &b : &a, 0xFFFFFF, 8, 8, X(i), Y(i), 1, 1, 0, 1);
        Batch_Flush();
        flushes = g_DrawBatch.flushCount - before;
    }
    state.counters["flushes"] = double(flushes);
    g_MeasuredFlushes = flushes;
    state.SetItemsProcessed(state.iterations() * kAlternating);
}

BENCHMARK(BM_BatchSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVertices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlternatingPages)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("50000 sprite quads: region drawing + batch / plain vertex writes", "BM_BatchSprites",
                        "BM_PlainVertices");
    std::printf("%d quads on alternating pages: %ld flushes per run\n", kAlternating, g_MeasuredFlushes);
    benchmark::Shutdown();
    return 0;
}
