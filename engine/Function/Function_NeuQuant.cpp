#include "engine/Function/Function_NeuQuant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kCycles = 100;
constexpr int32_t kReserved = 3;
constexpr int32_t kBackgroundEntry = 2;
constexpr int32_t kLearnt = 253;
constexpr int32_t kLastEntry = 255;
constexpr int32_t kRadiusBiasShift = 6;
constexpr int32_t kInitialBiasedRadius = 32 << kRadiusBiasShift;
constexpr int32_t kRadiusDecrement = 30;
constexpr int32_t kInitialAlpha = 1 << 10;
constexpr double kGamma = 1024.0;
constexpr double kBeta = 1.0 / 1024.0;
constexpr double kBetaGamma = kBeta * kGamma;
constexpr int32_t kSampling = 30;

int32_t RadiusOf(int32_t biasedRadius)
{
    const int32_t rad = biasedRadius >> kRadiusBiasShift;
    return rad <= 1 ? 0 : rad;
}

} // namespace

CNeuQuant::CNeuQuant(const uint32_t* pixels, int32_t count) : m_pixels(pixels, pixels + std::max(count, 0))
{
    const double reserved[kReserved] = {0.0, 255.0, 0.0};
    for (int32_t i = 0; i < kEntries; ++i) {
        const double v = i < kReserved ? reserved[i] : 255.0 * double(i - kReserved) / double(kLearnt);
        m_network[i][0] = m_network[i][1] = m_network[i][2] = v;
        m_frequency[i] = 1.0 / kEntries;
        m_bias[i] = 0.0;
    }
}

void CNeuQuant::Alter(int32_t entry, double a, const double colour[3])
{
    for (int c = 0; c < 3; ++c)
        m_network[entry][c] += (colour[c] - m_network[entry][c]) * a;
}

void CNeuQuant::AlterNeighbours(int32_t chosen, int32_t rad, double alpha, const double colour[3])
{
    const int32_t lo = std::max(chosen - rad, kBackgroundEntry);
    const int32_t hi = std::min(chosen + rad, kEntries);
    const double radSquared = double(rad) * double(rad);
    int32_t j = chosen + 1;
    int32_t k = chosen - 1;
    for (int32_t q = 0; j < hi || k > lo; ++q) {
        const double a = (alpha / kInitialAlpha) * (radSquared - double(q) * double(q)) / radSquared;
        if (j < hi)
            Alter(j++, a, colour);
        if (k > lo)
            Alter(k--, a, colour);
    }
}

int32_t CNeuQuant::Contest(const double colour[3])
{
    double bestDistance = 1e30;
    double bestBiasedDistance = 1e30;
    int32_t best = -1;
    int32_t bestBiased = -1;
    for (int32_t i = kReserved; i < kEntries; ++i) {
        const double* n = m_network[i];
        const double distance =
            std::fabs(colour[1] - n[1]) + std::fabs(colour[0] - n[0]) + std::fabs(colour[2] - n[2]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        const double biased = distance - m_bias[i];
        if (biased < bestBiasedDistance) {
            bestBiasedDistance = biased;
            bestBiased = i;
        }
        m_frequency[i] -= kBeta * m_frequency[i];
        m_bias[i] += kBetaGamma * m_frequency[i];
    }
    m_frequency[best] += kBeta;
    m_bias[best] -= kBetaGamma;
    return bestBiased;
}

void CNeuQuant::Learn()
{
    const int32_t count = int32_t(m_pixels.size());
    const int32_t samples = count / kSampling;
    if (samples < 1)
        return;
    const int32_t alphaDecrement = kSampling + (kSampling - 1) / 3;
    const int32_t delta = samples / kCycles;
    int32_t alpha = kInitialAlpha;
    int32_t radius = kInitialBiasedRadius;
    int32_t rad = RadiusOf(radius);

    // A prime stride that does not divide the count spreads the sample over the frame.
    int32_t step = 503;
    for (int32_t prime : {499, 491, 487}) {
        if (count % prime != 0) {
            step = prime;
            break;
        }
    }

    int64_t position = 0;
    for (int32_t i = 0; i < samples;) {
        const uint32_t pixel = m_pixels[size_t(position)];
        const double colour[3] = {double((pixel >> 16) & 0xFF), double((pixel >> 8) & 0xFF), double(pixel & 0xFF)};
        if (i == 0) {
            for (int c = 0; c < 3; ++c)
                m_network[kBackgroundEntry][c] = colour[c];
        }
        int32_t chosen = -1;
        for (int32_t r = 0; r < kReserved && chosen < 0; ++r) {
            if (m_network[r][0] == colour[0] && m_network[r][1] == colour[1] && m_network[r][2] == colour[2])
                chosen = r;
        }
        if (chosen < 0)
            chosen = Contest(colour);
        if (chosen >= kReserved) {
            Alter(chosen, double(alpha) / kInitialAlpha, colour);
            if (rad > 0)
                AlterNeighbours(chosen, rad, double(alpha), colour);
        }
        position = (position + step) % count;
        ++i;
        if (delta != 0 && i % delta == 0) {
            radius -= radius / kRadiusDecrement;
            rad = RadiusOf(radius);
            alpha -= alpha / alphaDecrement;
        }
    }
}

void CNeuQuant::Fix()
{
    for (int32_t i = 0; i < kEntries; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int32_t v = int32_t(m_network[i][c] + 0.5);
            m_colourMap[i][c] = std::clamp(v, 0, 255);
        }
        m_colourMap[i][3] = i;
    }
}

void CNeuQuant::BuildIndex()
{
    int32_t previous = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        int32_t smallest = i;
        for (int32_t j = i + 1; j < kEntries; ++j) {
            if (m_colourMap[j][1] < m_colourMap[smallest][1])
                smallest = j;
        }
        if (smallest != i)
            std::swap_ranges(m_colourMap[i], m_colourMap[i] + 4, m_colourMap[smallest]);
        const int32_t green = m_colourMap[i][1];
        if (green != previous) {
            m_greenIndex[previous] = (start + i) / 2;
            for (int32_t g = previous + 1; g < green; ++g)
                m_greenIndex[g] = i;
            previous = green;
            start = i;
        }
    }
    m_greenIndex[previous] = (start + kLastEntry) / 2;
    for (int32_t g = previous + 1; g < kEntries; ++g)
        m_greenIndex[g] = kLastEntry;
}

int32_t CNeuQuant::Search(int32_t blue, int32_t green, int32_t red) const
{
    int32_t up = m_greenIndex[std::clamp(green, 0, 255)];
    int32_t down = up - 1;
    int32_t bestDistance = 1000;
    int32_t result = -1;
    // Only entries whose green lies within the best distance found so far can win.
    auto consider = [&](int32_t entry, int32_t greenDistance) {
        int32_t d = std::abs(greenDistance) + std::abs(m_colourMap[entry][0] - blue);
        if (d < bestDistance) {
            d += std::abs(m_colourMap[entry][2] - red);
            if (d < bestDistance) {
                bestDistance = d;
                result = entry;
            }
        }
    };
    while (up < kEntries || down >= 0) {
        if (up < kEntries) {
            const int32_t d = m_colourMap[up][1] - green;
            if (d >= bestDistance) {
                up = kEntries;
            } else {
                consider(up, d);
                ++up;
            }
        }
        if (down >= 0) {
            const int32_t d = green - m_colourMap[down][1];
            if (d >= bestDistance) {
                down = -1;
            } else {
                consider(down, d);
                --down;
            }
        }
    }
    return result;
}
