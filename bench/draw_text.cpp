// Text on the CPU alone (a GL that does nothing): a frame of 2,000 glyphs in 50 lines of 40 drawn
// with the built-in font through text drawing and the batch, against a plain loop writing the same
// glyph quads into an array from a table indexed by character.
#include "bench/Bench_NullGL.h"
#include "bench/Bench_Ratio.h"
#include "engine/Font/Font_Builtin.h"
#include "engine/Font/Font_Main.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLines = 50;
constexpr int kLineLength = 40;

// 50 different lines of printable characters.
const std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    if (lines.empty()) {
        for (int l = 0; l < kLines; ++l) {
            std::string line;
            for (int c = 0; c < kLineLength; ++c)
                line += char(33 + (l * 7 + c * 13) % 94);
            lines.push_back(line);
        }
    }
    return lines;
}

void StartText()
{
    bench_gl::StartRenderer();
    Sprite_Init();
    Font_Init();
    LayerGameFlag = true;
    Text_SetFont(-1);
    Text_SelectFont();
}

void BM_TextDraw(benchmark::State& state)
{
    StartText();
    Draw_SetColour(0xFFFFFF);
    const std::vector<std::string>& lines = Lines();
    for (auto _ : state) {
        for (int l = 0; l < kLines; ++l)
            Text_Draw(lines[size_t(l)].c_str(), -1, -1, 8.0f, float(l * 14));
        Batch_Flush();
    }
    state.SetItemsProcessed(state.iterations() * kLines * kLineLength);
    Text_Shutdown();
}

// Each glyph's quad with its border and texture rectangle, as the text drawing writes them.
void BM_PlainGlyphQuads(benchmark::State& state)
{
    const std::vector<std::string>& lines = Lines();
    const CFontGlyph* table[128] = {};
    for (int32_t i = 0; i < kBuiltinFontGlyphCount; ++i)
        if (kBuiltinFontGlyphs[i].code < 128)
            table[kBuiltinFontGlyphs[i].code] = &kBuiltinFontGlyphs[i];
    std::vector<Vertex24> vertices(size_t(kLines) * kLineLength * 6);
    const float invW = 1.0f / 256.0f, invH = 1.0f / 128.0f;
    const uint32_t colour = 0xFFFFFFFFu;
    for (auto _ : state) {
        Vertex24* v = vertices.data();
        for (int l = 0; l < kLines; ++l) {
            float pen = 8.0f;
            const float top = float(l * 14) - 1.0f;
            for (unsigned char ch : lines[size_t(l)]) {
                const CFontGlyph* g = table[ch];
                if (!g)
                    continue;
                const float left = pen - 1.0f + float(g->offset);
                const float right = left + float(g->width + 2);
                const float bottom = top + float(g->height + 2);
                const float u0 = float(g->x - 1) * invW, v0 = float(g->y - 1) * invH;
                const float u1 = float(g->x + g->width + 1) * invW, v1 = float(g->y + g->height + 1) * invH;
                v[0] = Vertex24{left, top, 0, colour, u0, v0};
                v[1] = Vertex24{right, top, 0, colour, u1, v0};
                v[2] = Vertex24{right, bottom, 0, colour, u1, v1};
                v[3] = v[2];
                v[4] = Vertex24{left, bottom, 0, colour, u0, v1};
                v[5] = v[0];
                v += 6;
                pen += float(g->shift);
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLines * kLineLength);
}

BENCHMARK(BM_TextDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGlyphQuads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("2000 glyphs in 50 lines: text drawing + batch / plain glyph quad writes", "BM_TextDraw",
                        "BM_PlainGlyphQuads");
    benchmark::Shutdown();
    return 0;
}
