// Particles on the CPU alone (a GL that does nothing): 100,000 disk particles with gravity and
// speed and direction wiggles, updated and drawn each iteration, against a plain struct-of-arrays
// loop doing the same arithmetic (ageing and compaction, motion with gravity and wiggles, size,
// alpha, six vertices per particle) into one vertex array.
#include "bench/Bench_NullGL.h"
#include "bench/Bench_Ratio.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Support/Support_Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kParticles = 100000;
constexpr float kGravity = 0.05f, kGravityDirection = 270.0f;
constexpr float kSpeedWiggle = 0.5f, kDirectionWiggle = 20.0f;
constexpr float kDegToRad = 0.017453294f, kRadToDeg = 57.29578f;

void BM_EngineParticles(benchmark::State& state)
{
    bench_gl::StartRenderer();
    ParticleSystem_FreeAll();
    ParticleType_FreeAll();
    Random_Seed(1);
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, PT_SHAPE_DISK);
    ParticleType_SetSize(type, 0.1f, 0.3f, 0, 0);
    ParticleType_SetLife(type, 1000000000, 1000000000);
    ParticleType_SetSpeed(type, 1, 3, 0, kSpeedWiggle);
    ParticleType_SetDirection(type, 0, 360, 0, kDirectionWiggle);
    ParticleType_SetGravity(type, kGravity, kGravityDirection);
    ParticleType_SetAlpha2(type, 1, 0);
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(system, type, kParticles, 512, 512);
    for (auto _ : state) {
        ParticleSystem_Update(system);
        ParticleSystem_Draw(system);
        Batch_Flush();
    }
    benchmark::DoNotOptimize(ParticleSystem_Get(system)->particles[kParticles - 1].x);
    state.SetItemsProcessed(state.iterations() * kParticles);
    ParticleSystem_FreeAll();
    ParticleType_FreeAll();
}

float Triangle(float m)
{
    return m <= 2.0f ? m : 4.0f - m;
}

struct PlainParticles {
    std::vector<uint8_t> alive;
    std::vector<int32_t> age, life, seed;
    std::vector<float> x, y, xprevious, yprevious, speed, direction, size, alpha;
    std::vector<uint32_t> colour;
};

void BM_PlainParticles(benchmark::State& state)
{
    PlainParticles p;
    const size_t n = kParticles;
    p.alive.assign(n, 1);
    p.age.assign(n, 0);
    p.life.assign(n, 1000000000);
    p.seed.resize(n);
    p.x.assign(n, 512);
    p.y.assign(n, 512);
    p.xprevious.assign(n, 512);
    p.yprevious.assign(n, 512);
    p.speed.resize(n);
    p.direction.resize(n);
    p.size.resize(n);
    p.alpha.assign(n, 1);
    p.colour.assign(n, 0xFFFFFF);
    Random_Seed(1);
    for (size_t i = 0; i < n; ++i) {
        p.speed[i] = float(1 + Random_Real(2.0));
        p.direction[i] = float(Random_Real(360.0));
        p.size[i] = float(0.1 + Random_Real(0.2));
        p.seed[i] = int32_t(Random_Int(100000));
    }
    std::vector<Vertex24> vertices(n * 6);
    int32_t count = kParticles;
    for (auto _ : state) {
        // Ageing, and the live ones moved down over the dead.
        for (int32_t i = 0; i < count; ++i) {
            if (++p.age[size_t(i)] >= p.life[size_t(i)])
                p.alive[size_t(i)] = 0;
        }
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (p.alive[size_t(i)]) {
                if (kept != i) {
                    p.x[size_t(kept)] = p.x[size_t(i)];
                    p.y[size_t(kept)] = p.y[size_t(i)];
                }
                ++kept;
            }
        }
        count = kept;
        for (int32_t j = 0; j < count; ++j) {
            const size_t i = size_t(j);
            p.xprevious[i] = p.x[i];
            p.yprevious[i] = p.y[i];
            p.speed[i] = std::max(p.speed[i] + 0.0f, 0.0f);
            const float d = p.direction[i] * kDegToRad, gd = kGravityDirection * kDegToRad;
            const float vx = p.speed[i] * std::cos(d) + kGravity * std::cos(gd);
            const float vy = -p.speed[i] * std::sin(d) - kGravity * std::sin(gd);
            if (vx == 0.0f) {
                p.direction[i] = vy > 0.0f ? 270.0f : 90.0f;
            } else {
                const float a = std::atan2(vy, vx) * kRadToDeg;
                p.direction[i] = a > 0.0f ? 360.0f - a : -a;
            }
            p.speed[i] = std::sqrt(vx * vx + vy * vy);
            p.direction[i] -= 360.0f * std::floor(p.direction[i] / 360.0f);
            const float m = float((p.age[i] + 3 * p.seed[i]) % 24) / 6.0f;
            const float q = float((p.age[i] + 4 * p.seed[i]) % 20) * 0.2f;
            const float md = (p.direction[i] + kDirectionWiggle * (Triangle(m) - 1.0f)) * kDegToRad;
            const float ms = p.speed[i] + kSpeedWiggle * (Triangle(q) - 1.0f);
            p.x[i] += std::cos(md) * ms;
            p.y[i] -= std::sin(md) * ms;
            p.size[i] = std::max(p.size[i] + 0.0f, 0.0f);
            const float e = 2.0f * float(p.age[i]) / float(p.life[i]);
            p.alpha[i] = e >= 1.0f ? (e - 1.0f) * 0.0f + (2.0f - e) * 0.5f : e * 0.5f + (1.0f - e) * 1.0f;
        }
        // Six vertices about each whole-pixel position.
        Vertex24* v = vertices.data();
        for (int32_t j = 0; j < count; ++j, v += 6) {
            const size_t i = size_t(j);
            const float cx = std::trunc(p.x[i]), cy = std::trunc(p.y[i]);
            const float w = 32.0f * p.size[i], h = 32.0f * p.size[i];
            const float a255 = p.alpha[i] * 255.0f;
            const uint32_t c = (p.colour[i] & 0xFFFFFFu) | uint32_t(std::clamp(a255, 0.0f, 255.0f)) << 24;
            v[0] = Vertex24{cx - w, cy - h, 0, c, 0, 0};
            v[1] = Vertex24{cx + w, cy - h, 0, c, 1, 0};
            v[2] = Vertex24{cx + w, cy + h, 0, c, 1, 1};
            v[3] = v[2];
            v[4] = Vertex24{cx - w, cy + h, 0, c, 0, 1};
            v[5] = v[0];
        }
        Bench_Escape(vertices);
        Bench_Escape(p.x);
        Bench_Escape(p.y);
    }
    benchmark::DoNotOptimize(p.x[n - 1]);
    state.SetItemsProcessed(state.iterations() * kParticles);
}

BENCHMARK(BM_EngineParticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParticles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("100000 particles with gravity and wiggles, updated and drawn: engine / plain",
                        "BM_EngineParticles", "BM_PlainParticles", 2.0);
    benchmark::Shutdown();
    return 0;
}
