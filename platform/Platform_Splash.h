// The launch splash: the bundle's launch image drawn once over a background colour with a tiny
// shader program of its own, kept on screen while the display rate is measured.
#pragma once

#include <cstdint>

// The bundle's property-list values of the splash ("info.ini", section [Info]; missing = 0).
struct SplashSettings {
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    int32_t fill = 0;   // 0 cover, 1 fit, 2 stretch
};
SplashSettings Splash_ReadSettings();

// Half-extents of the image's quad in normalised device coordinates.
void Splash_QuadExtents(int32_t imageWidth, int32_t imageHeight, int32_t windowWidth, int32_t windowHeight,
                        int32_t fill, float* sx, float* sy);

// The window's size in pixels, for the viewport and the quad.
void Splash_SetWindowSize(int32_t width, int32_t height);
void InitSplashScreen();
void Splash_Draw(const uint8_t* bytes, uint32_t length, int32_t fill, float red, float green, float blue);
void FreeSplash();
