// Vector sprites: frames of pre-triangulated shapes, read from the SPRT chunk or ".qvs" files.
#pragma once

#include "engine/Sprite/Sprite_Class.h"

#include <cstdint>

// Parses vector data (its header word onward, `limit` bytes available) into the sprite: shapes,
// frame table, size, masks, box and radius. A block that does not parse leaves no vector data.
void Vector_Load(CSprite& sprite, const uint8_t* data, uint32_t limit, int32_t xorig, int32_t yorig);
void Vector_Free(VectorSpriteData* data);
// The frame table's bounds, truncated; all zero without data.
SpriteBox Vector_Bounds(const VectorSpriteData* data);
SpriteBox Vector_FrameBounds(const VectorSpriteData* data, int32_t frame);
