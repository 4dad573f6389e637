// The renderer's share of the engine's life: its module state at start, the device on the window's
// GL context at graphics start, and everything it holds at shut-down.
#pragma once

#include <cstdint>

// Module start: state cache, textures, render targets, shaders, vertex formats, matrices, draw
// state, surfaces, window state, cameras (with a fresh default camera) and the room drawing.
void Graphics_Init();
// Graphics start ("Create Window", then the device): false when the device cannot start. With no GL
// context current (a run without a display) the device stays down and nothing is drawn.
bool Graphics_DeviceInit(uint32_t width, uint32_t height, uint32_t infoFlags);
// Shut-down: the white texture, surfaces, textures, programs and the cameras (vertex formats are
// freed with the other modules).
void Graphics_Free();
