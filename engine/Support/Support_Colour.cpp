// Colours (0xBBGGRR), hue/saturation/value, blending, and the data-structure precision.
#include "engine/Support/Support_Colour.h"

#include "engine/Support/Support_Convert.h"

#include <algorithm>
#include <cmath>

double DsPrecision = 1e-08;

namespace {

float Clamp255(double x)
{
    if (x != x)
        return 0.0f;
    return static_cast<float>(std::clamp(x, 0.0, 255.0));
}

// trunc(channel × 255 + 0.5) kept to one byte.
uint32_t ChannelByte(double channel)
{
    int32_t byte = Real_ToInt32(channel * 255.0 + 0.5);
    if (byte > 254)
        return 255;
    if (byte < 0)
        return 0;
    return static_cast<uint32_t>(byte);
}

} // namespace

ColourHSV Colour_ToHSV(uint32_t colour)
{
    float r = static_cast<float>(colour & 0xFF) / 255.0f;
    float g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    float b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    float max = std::max(r, std::max(g, b));
    float min = std::min(r, std::min(g, b));
    float delta = max - min;
    float s = max == 0.0f ? 0.0f : delta / max;

    float degrees = 0.0f;
    if (s != 0.0f) {
        if (r == max)
            degrees = 60.0f * (g - b) / delta;
        else if (g == max)
            degrees = 120.0f + 60.0f * (b - r) / delta;
        else
            degrees = 240.0f + 60.0f * (r - g) / delta;
        if (degrees < 0.0f)
            degrees += 360.0f;
    }
    return {Clamp255(degrees * 255.0f / 360.0f), Clamp255(s * 255.0f), Clamp255(max * 255.0f)};
}

ColourHSV Colour_ClampHSV(double h, double s, double v)
{
    return {Clamp255(h), Clamp255(s), Clamp255(v)};
}

uint32_t Colour_FromHSV(double h, double s, double v)
{
    s /= 255.0;
    v /= 255.0;
    double r, g, b;
    if (s == 0.0) {
        r = g = b = v;
    } else {
        // A full turn wraps to sector 0, so hue 255 (360 degrees) is red again.
        double degrees = h * 360.0 / 255.0;
        double sixths = degrees == 360.0 ? 0.0 : h * 6.0 / 255.0;
        int32_t sector = Real_ToInt32(sixths);
        double f = sixths - sector;
        double p = v * (1.0 - s);
        double q = v * (1.0 - s * f);
        double t = v * (1.0 - s * (1.0 - f));
        switch (sector) {
        case 0:  r = v; g = t; b = p; break;
        case 1:  r = q; g = v; b = p; break;
        case 2:  r = p; g = v; b = t; break;
        case 3:  r = p; g = q; b = v; break;
        case 4:  r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    return ChannelByte(r) | ChannelByte(g) << 8 | ChannelByte(b) << 16;
}

uint32_t Colour_Merge(uint32_t a, uint32_t b, double amount)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double ca = static_cast<double>((a >> shift) & 0xFF);
        double cb = static_cast<double>((b >> shift) & 0xFF);
        // nearbyint rounds ties to even in the default rounding mode.
        int64_t channel = Real_ToInt64(std::nearbyint((1.0 - amount) * ca + amount * cb));
        result |= (static_cast<uint32_t>(channel) & 0xFF) << shift;
    }
    return result;
}

uint32_t Colour_PackReversed(uint8_t first, uint8_t second, uint8_t third)
{
    return uint32_t(first) << 16 | uint32_t(second) << 8 | third;
}

uint32_t Colour_FromBytes(const uint8_t* bytes)
{
    return Colour_PackReversed(bytes[0], bytes[1], bytes[2]);
}

void DS_SetPrecision(double x)
{
    DsPrecision = std::fabs(x);
}
