// Colours (0xBBGGRR), hue/saturation/value, blending, and the data-structure precision.
#pragma once

#include <cstdint>

struct ColourHSV {
    float hue;          // 0..255 (255 = 360 degrees)
    float saturation;   // 0..255
    float value;        // 0..255
};

ColourHSV Colour_ToHSV(uint32_t colour);
ColourHSV Colour_ClampHSV(double h, double s, double v);
uint32_t Colour_FromHSV(double h, double s, double v);
uint32_t Colour_Merge(uint32_t a, uint32_t b, double amount);
uint32_t Colour_PackReversed(uint8_t first, uint8_t second, uint8_t third);
uint32_t Colour_FromBytes(const uint8_t* bytes);

// The precision with which data structures compare reals (1e-08 at start).
extern double DsPrecision;
void DS_SetPrecision(double x);
