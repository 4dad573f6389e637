// Vector sprites: reading the shape data and the frame table.
#include "engine/Sprite/Sprite_Vector.h"

struct VectorSpriteData {
    SpriteBox bounds;
};

void Vector_Load(CSprite& sprite, const uint8_t* data, uint32_t limit, int32_t xorig, int32_t yorig)
{
}

void Vector_Free(VectorSpriteData* data)
{
    delete data;
}

SpriteBox Vector_Bounds(const VectorSpriteData* data)
{
    return data ? data->bounds : SpriteBox{0, 0, 0, 0};
}

SpriteBox Vector_FrameBounds(const VectorSpriteData* data, int32_t frame)
{
    return data ? data->bounds : SpriteBox{0, 0, 0, 0};
}
