// PNG output of the Linux host (screenshots).
#pragma once

#include <cstdint>

// Writes top-down RGBA8 pixels as a PNG file. False when the file cannot be written.
bool Host_WritePng(const char* path, int width, int height, const uint8_t* rgba);
