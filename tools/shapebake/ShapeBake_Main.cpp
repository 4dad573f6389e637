// shapebake: draws the engine's fourteen built-in particle shapes (64 x 64, white, the shape in the
// alpha channel, centred) and writes them as raw image blobs into a C++ source file.
//
//   shapebake <output.cpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr double kPi = 3.14159265358979323846;
constexpr int kSamples = 4;   // per axis, for the hard-edged shapes

using Shape = std::function<double(double x, double y)>;   // coverage at a point about the centre

double Clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

// Smooth value noise over a grid of `cell` pixels, in [0, 1]; the same for every build.
double Noise(double x, double y, double cell, uint32_t salt)
{
    auto hash = [salt](int32_t ix, int32_t iy) {
        uint32_t h = uint32_t(ix) * 374761393u + uint32_t(iy) * 668265263u + salt * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    const double gx = x / cell, gy = y / cell;
    const int32_t ix = int32_t(std::floor(gx)), iy = int32_t(std::floor(gy));
    double fx = gx - ix, fy = gy - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * fx;
    const double bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

double Turbulence(double x, double y, uint32_t salt)
{
    return 0.6 * Noise(x, y, 10, salt) + 0.3 * Noise(x, y, 5, salt + 1) + 0.1 * Noise(x, y, 2.5, salt + 2);
}

// Inside the five-pointed star of outer radius 30 and inner radius 12, one point up.
double Star(double x, double y)
{
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 30.0 : 12.0;
        const double a = -kPi / 2 + i * kPi / 5;
        px[i] = r * std::cos(a);
        py[i] = r * std::sin(a);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    }
    return inside ? 1.0 : 0.0;
}

// Distance from the point to the segment from the centre out to radius `length` at angle a.
double ArmDistance(double x, double y, double a, double length)
{
    const double ux = std::cos(a), uy = std::sin(a);
    const double t = std::clamp(x * ux + y * uy, 0.0, length);
    return std::hypot(x - t * ux, y - t * uy);
}

double Snow(double x, double y)
{
    double best = 1e9;
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        best = std::min(best, ArmDistance(x, y, a, 28));
        // Two short branches on each arm, two thirds of the way out.
        const double bx = 18 * std::cos(a), by = 18 * std::sin(a);
        best = std::min(best, ArmDistance(x - bx, y - by, a + kPi / 4, 8));
        best = std::min(best, ArmDistance(x - bx, y - by, a - kPi / 4, 8));
    }
    return best <= 1.6 ? 1.0 : 0.0;
}

const std::vector<std::pair<Shape, bool>>& Shapes()   // the shape, and whether it is supersampled
{
    static const std::vector<std::pair<Shape, bool>> shapes = {
        // pixel: a small dot
        {[](double x, double y) { return std::hypot(x, y) <= 2.0 ? 1.0 : 0.0; }, true},
        // disk: a filled circle with a soft edge
        {[](double x, double y) { return Clamp01((30.0 - std::hypot(x, y)) / 3.0); }, false},
        // square
        {[](double x, double y) { return std::fabs(x) <= 30 && std::fabs(y) <= 30 ? 1.0 : 0.0; }, true},
        // line: a horizontal bar with soft ends
        {[](double x, double y) { return Clamp01((2.5 - std::fabs(y)) / 1.5) * Clamp01((31.0 - std::fabs(x)) / 4.0); },
         false},
        // star
        {Star, true},
        // circle: an outline
        {[](double x, double y) { return std::fabs(std::hypot(x, y) - 28.0) <= 1.5 ? 1.0 : 0.0; }, true},
        // ring: a soft ring
        {[](double x, double y) {
             const double d = (std::hypot(x, y) - 24.0) / 5.0;
             return std::exp(-d * d);
         },
         false},
        // sphere: fading from the centre
        {[](double x, double y) {
             const double d = std::hypot(x, y) / 30.0;
             return Clamp01(1.0 - d * d);
         },
         false},
        // flare: a bright core with four soft rays
        {[](double x, double y) {
             const double d = std::hypot(x, y);
             const double core = std::exp(-(d / 8.0) * (d / 8.0));
             const double rays = std::max(std::exp(-std::fabs(y) / 1.5) * Clamp01(1.0 - std::fabs(x) / 30.0),
                                          std::exp(-std::fabs(x) / 1.5) * Clamp01(1.0 - std::fabs(y) / 30.0));
             return Clamp01(core + rays * 0.8);
         },
         false},
        // spark: four thin pointed rays
        {[](double x, double y) {
             const double h = Clamp01(1.0 - std::fabs(x) / 30.0), v = Clamp01(1.0 - std::fabs(y) / 30.0);
             return Clamp01(std::max(Clamp01(h * 2.0 - std::fabs(y)), Clamp01(v * 2.0 - std::fabs(x))));
         },
         false},
        // explosion: a ragged blob
        {[](double x, double y) {
             const double d = std::hypot(x, y) / 30.0;
             return Clamp01((1.0 - d) * 2.0 * (0.4 + 0.8 * Turbulence(x + 32, y + 32, 1)));
         },
         false},
        // cloud: a large soft blob
        {[](double x, double y) {
             const double d = std::hypot(x, y) / 31.0;
             return Clamp01((1.0 - d * d) * (0.5 + 0.7 * Turbulence(x + 32, y + 32, 7)));
         },
         false},
        // smoke: soft puffs
        {[](double x, double y) {
             const double d = std::hypot(x, y) / 30.0;
             return Clamp01((1.0 - d) * 1.5 * Turbulence(x + 32, y + 32, 13));
         },
         false},
        // snow: a six-armed flake
        {Snow, true},
    };
    return shapes;
}

std::vector<uint8_t> Render(const Shape& shape, bool supersample)
{
    std::vector<uint8_t> blob(16 + kSide * kSide * 4, 0xFF);
    auto word = [&blob](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            blob[size_t(at + i)] = uint8_t(v >> (8 * i));
    };
    word(0, 0x20574152u);   // "RAW "
    word(4, kSide);
    word(8, kSide);
    word(12, 0);
    for (int py = 0; py < kSide; ++py) {
        for (int px = 0; px < kSide; ++px) {
            double cover = 0;
            if (supersample) {
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        cover += shape(px + (sx + 0.5) / kSamples - 32.0, py + (sy + 0.5) / kSamples - 32.0);
                cover /= kSamples * kSamples;
            } else {
                cover = shape(px + 0.5 - 32.0, py + 0.5 - 32.0);
            }
            blob[size_t(16 + (py * kSide + px) * 4 + 3)] = uint8_t(std::lround(Clamp01(cover) * 255.0));
        }
    }
    return blob;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shapebake <output.cpp>\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "shapebake: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by tools/shapebake: the built-in particle shapes. Do not edit.\n");
    std::fprintf(out, "#include \"engine/Particle/Particle_Internal.h\"\n\n");
    std::fprintf(out, "extern const uint8_t kParticleShapeImages[kParticleShapeCount][kParticleShapeBytes] = {\n");
    for (const auto& [shape, supersample] : Shapes()) {
        const std::vector<uint8_t> blob = Render(shape, supersample);
        std::fprintf(out, "{");
        for (size_t i = 0; i < blob.size(); ++i)
            std::fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", blob[i]);
        std::fprintf(out, "\n},\n");
    }
    std::fprintf(out, "};\n");
    const bool ok = std::fclose(out) == 0;
    return ok ? 0 : 1;
}
