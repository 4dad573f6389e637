// Animated GIF recording from surfaces: gif_open, gif_add_surface, gif_save, gif_save_buffer.
#pragma once

#include "engine/Function/Function_Common.h"

BUILTIN(F_GifOpen);
BUILTIN(F_GifAddSurface);
BUILTIN(F_GifSave);
BUILTIN(F_GifSaveBuffer);

// Fixed-palette index of a colour (red in the lowest byte): 3 bits of red, 3 of green, 2 of blue.
int32_t Gif_FixedPaletteIndex(uint32_t colour);
// Closes every recording never saved, without writing it anywhere.
void Gif_FreeAll();
