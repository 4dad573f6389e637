// mp_grid_path on a 200 x 200 grid with scattered walls, corner to corner: the motion grid's
// in-place breadth-first search and path against a plain BFS over a vector of distances.
#include "bench/Bench_Ratio.h"
#include "engine/Motion/Motion_Grid.h"
#include "engine/Path/Path_Main.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

constexpr int kCells = 200;
constexpr int kCellSize = 16;

// Short vertical walls with gaps, so the search has to wind.
bool Blocked(int x, int y)
{
    return x % 8 == 4 && (y + x * 3) % 40 < 32;
}

void BM_MotionGrid(benchmark::State& state)
{
    const int32_t grid = MotionGrid_Create(0, 0, kCells, kCells, kCellSize, kCellSize);
    for (int x = 0; x < kCells; ++x) {
        for (int y = 0; y < kCells; ++y) {
            if (Blocked(x, y))
                MotionGrid_AddCell(grid, x, y);
        }
    }
    CPath path;
    const int32_t goal = kCells * kCellSize - kCellSize / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MotionGrid_Path(grid, &path, 8, 8, goal, goal, false));
        benchmark::DoNotOptimize(path.GetCount());
    }
    MotionGrid_FreeAll();
}

void BM_PlainBfs(benchmark::State& state)
{
    std::vector<int> cells(kCells * kCells, 0);
    for (int x = 0; x < kCells; ++x) {
        for (int y = 0; y < kCells; ++y)
            cells[x * kCells + y] = Blocked(x, y) ? -1 : 0;
    }
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::vector<int> queue(kCells * kCells);
    std::vector<std::pair<float, float>> route;
    for (auto _ : state) {
        std::vector<int> dist(cells);
        int read = 0, write = 0;
        dist[0] = 1;
        queue[write++] = 0;
        const int goal = kCells * kCells - 1;
        while (read < write) {
            const int c = queue[read++];
            if (c == goal)
                break;
            const int x = c / kCells, y = c % kCells;
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                if (nx < 0 || ny < 0 || nx >= kCells || ny >= kCells || dist[nx * kCells + ny] != 0)
                    continue;
                dist[nx * kCells + ny] = dist[c] + 1;
                queue[write++] = nx * kCells + ny;
            }
        }
        route.clear();
        int c = goal;
        while (dist[c] > 1) {
            const int x = c / kCells, y = c % kCells;
            route.push_back({float(x * kCellSize + kCellSize / 2), float(y * kCellSize + kCellSize / 2)});
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                if (nx >= 0 && ny >= 0 && nx < kCells && ny < kCells && dist[nx * kCells + ny] == dist[c] - 1) {
                    c = nx * kCells + ny;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(route.size());
    }
}

BENCHMARK(BM_MotionGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBfs)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("mp_grid_path 200 x 200 corner to corner / plain BFS", "BM_MotionGrid", "BM_PlainBfs");
    benchmark::Shutdown();
    return 0;
}
