// The drawing entries compiled game code calls most, on the CPU alone (a GL that does nothing):
// 10,000 Draw_SpriteExt a frame into the batch against the same vertices written straight into
// an array, a memcpy of those bytes, and one draw of a prebuilt vertex buffer; and 10^6 vertices
// through the vertex builder's typed entries against filling an array of structs.
#include "bench/Bench_NullGL.h"
#include "bench/Bench_Ratio.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kSprites = 10000;
constexpr int kVertices = 1000000;

using bench_gl::g_PageA;

TexturePageRegion g_Region;
int32_t g_Sprite = -1;
long g_QueuedPerFrame = 0;

float X(int i)
{
    return float(i % 960);
}

float Y(int i)
{
    return float((i * 7) % 540);
}

void Start()
{
    bench_gl::StartRenderer();
    g_GLCaps.vertexBuffers = true;
    Gfx_SetupLegacyView(0, 0, 1024, 1024, 0);
    if (g_Sprite >= 0)
        return;
    Sprite_Init();
    g_Region = TexturePageRegion{16, 16, 14, 15, 1, 1, 14, 15, 16, 16, int16_t(g_PageA)};
    auto* sprite = new CSprite();
    sprite->frames.push_back(&g_Region);
    sprite->frameCount = 1;
    sprite->width = sprite->height = 16;
    sprite->xorigin = sprite->yorigin = 8;
    sprite->boundingRadius = 12;
    g_Sprite = Sprite_Register(sprite);
}

void BM_DrawSpriteExt(benchmark::State& state)
{
    Start();
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i)
            Draw_SpriteExt(nullptr, g_Sprite, 0, X(i), Y(i), 1, 1, 0, 0xFFFFFF, 1);
        g_QueuedPerFrame = g_DrawBatch.count;
        Batch_Flush();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// The six vertices of each quad written into one array.
void WriteQuads(Vertex24* v)
{
    const float inv = 1.0f / 64;
    for (int i = 0; i < kSprites; ++i, v += 6) {
        const float x = X(i), y = Y(i);
        const float left = x - 7, top = y - 7, right = x + 7, bottom = y + 8;
        const float u0 = 16 * inv, v0 = 16 * inv, u1 = 30 * inv, v1 = 31 * inv;
        v[0] = Vertex24{left, top, 0, 0xFFFFFFFFu, u0, v0};
        v[1] = Vertex24{right, top, 0, 0xFFFFFFFFu, u1, v0};
        v[2] = Vertex24{right, bottom, 0, 0xFFFFFFFFu, u1, v1};
        v[3] = v[2];
        v[4] = Vertex24{left, bottom, 0, 0xFFFFFFFFu, u0, v1};
        v[5] = v[0];
    }
}

void BM_RawVertexWrites(benchmark::State& state)
{
    std::vector<Vertex24> vertices(size_t(kSprites) * 6);
    for (auto _ : state) {
        WriteQuads(vertices.data());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_MemcpyVertices(benchmark::State& state)
{
    std::vector<Vertex24> source(size_t(kSprites) * 6), target(source.size());
    WriteQuads(source.data());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(Vertex24));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_PrebuiltBuffer(benchmark::State& state)
{
    Start();
    std::vector<Vertex24> vertices(size_t(kSprites) * 6);
    WriteQuads(vertices.data());
    FrozenVertexBuffer frozen{};
    if (!frozen.Init(24, int(vertices.size()), 0)) {
        state.SkipWithError("no GPU copy");
        return;
    }
    frozen.Upload(vertices.data(), int(vertices.size() * sizeof(Vertex24)));
    for (auto _ : state)
        Batch_DrawFrozen(4, int(vertices.size()), 24, Texture_GetGL(g_PageA), &frozen);
    frozen.Release();
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// ---- the builder

int32_t g_Format = -1;

void BM_VertexBuilder(benchmark::State& state)
{
    Start();
    Code_Function_Clear();
    VertexFormat_RegisterFunctions();
    Vertex_RegisterFunctions();
    // position 3-D, colour, texture coordinate, made as scripts make it.
    DynValue result = DynValue_Undefined();
    for (const char* name : {"vertex_format_begin", "vertex_format_add_position_3d", "vertex_format_add_colour",
                             "vertex_format_add_texcoord", "vertex_format_end"}) {
        int32_t index = -1;
        Code_Function_Find(name, &index);
        result = DynValue_Undefined();
        Code_Function_Entry(index)->function(&result, nullptr, nullptr, 0, nullptr);
    }
    g_Format = int32_t(result.real);
    int32_t index = -1;
    Code_Function_Find("vertex_create_buffer", &index);
    Code_Function_Entry(index)->function(&result, nullptr, nullptr, 0, nullptr);
    const int32_t buffer = int32_t(result.real);
    for (auto _ : state) {
        Vertex_Begin(buffer, g_Format);
        for (int i = 0; i < kVertices; ++i) {
            Vertex_Position3D(buffer, float(i & 1023), float(i >> 10), 0);
            Vertex_Colour(buffer, 0xFFFFFF, 1);
            Vertex_TexCoord(buffer, 0.5f, 0.25f);
        }
        Vertex_End(buffer);
        benchmark::DoNotOptimize(VertexBuffer_Get(buffer)->data);
    }
    VertexBuffer_FreeAll();
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_StructArray(benchmark::State& state)
{
    std::vector<Vertex24> vertices;
    for (auto _ : state) {
        vertices.clear();
        for (int i = 0; i < kVertices; ++i)
            vertices.push_back(Vertex24{float(i & 1023), float(i >> 10), 0, 0xFFFFFFFFu, 0.5f, 0.25f});
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

BENCHMARK(BM_DrawSpriteExt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawVertexWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyVertices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrebuiltBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VertexBuilder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructArray)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("vertices queued per frame of %d Draw_SpriteExt: %ld\n", kSprites, g_QueuedPerFrame);
    reporter.PrintRatio("10000 Draw_SpriteExt / raw vertex writes", "BM_DrawSpriteExt", "BM_RawVertexWrites");
    reporter.PrintRatio("10000 Draw_SpriteExt / memcpy of the vertices", "BM_DrawSpriteExt", "BM_MemcpyVertices");
    reporter.PrintRatio("10000 Draw_SpriteExt / one draw of a prebuilt buffer", "BM_DrawSpriteExt",
                        "BM_PrebuiltBuffer");
    reporter.PrintRatio("10^6 vertices: builder / struct array", "BM_VertexBuilder", "BM_StructArray");
    benchmark::Shutdown();
    return 0;
}
