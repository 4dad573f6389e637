// The table of sprites and the per-pixel collision tests as instances call them.
#include "engine/Sprite/Sprite_Main.h"

#include "engine/Object/Object_Instance.h"

#include <cstddef>
#include <vector>

namespace {

std::vector<CSprite*> g_Sprites;
const SpriteMaskTests* g_MaskTests = nullptr;

bool InstanceQuery(int32_t index, InstanceSpriteInfo* info)
{
    const CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        return false;
    info->frameCount = sprite->frameCount;
    info->skeletal = sprite->type == SPRITE_TYPE_SKELETAL;
    return true;
}

} // namespace

void Sprite_Init()
{
    Sprite_FreeAll();
    Instance_SetSpriteQuery(InstanceQuery);
}

void Sprite_SetMaskTests(const SpriteMaskTests* tests)
{
    g_MaskTests = tests;
}

bool CSprite::CollidePoint(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t px, int32_t py,
                           float xscale, float yscale, float angle) const
{
    if (!g_MaskTests || !g_MaskTests->point)
        return true;
    return g_MaskTests->point(this, frame, box, x, y, px, py, xscale, yscale, angle);
}

bool CSprite::CollideRectangle(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& rectangle,
                               float xscale, float yscale, float angle) const
{
    if (!g_MaskTests || !g_MaskTests->rectangle)
        return true;
    return g_MaskTests->rectangle(this, frame, box, x, y, rectangle, xscale, yscale, angle);
}

bool CSprite::CollideEllipse(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& ellipse,
                             float xscale, float yscale, float angle) const
{
    if (!g_MaskTests || !g_MaskTests->ellipse)
        return true;
    return g_MaskTests->ellipse(this, frame, box, x, y, ellipse, xscale, yscale, angle);
}

bool CSprite::CollideLine(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2, float xscale, float yscale, float angle) const
{
    if (!g_MaskTests || !g_MaskTests->line)
        return true;
    return g_MaskTests->line(this, frame, box, x, y, x1, y1, x2, y2, xscale, yscale, angle);
}

bool PreciseCollision(const CSprite* a, int32_t frameA, const SpriteBox& boxA, int32_t xA, int32_t yA,
                      const CSprite* b, int32_t frameB, const SpriteBox& boxB, float xscaleA, float yscaleA,
                      float angleA, float xscaleB, float yscaleB, float angleB, int32_t xB, int32_t yB)
{
    if (!g_MaskTests || !g_MaskTests->pair)
        return true;
    return g_MaskTests->pair(a, frameA, boxA, xA, yA, b, frameB, boxB, xscaleA, yscaleA, angleA, xscaleB, yscaleB,
                             angleB, xB, yB);
}

int32_t Sprite_Register(CSprite* sprite)
{
    g_Sprites.push_back(sprite);
    return int32_t(g_Sprites.size()) - 1;
}

bool Sprite_Exists(int32_t index)
{
    return Sprite_GetSprite(index) != nullptr;
}

CSprite* Sprite_GetSprite(int32_t index)
{
    if (index < 0 || size_t(index) >= g_Sprites.size())
        return nullptr;
    return g_Sprites[size_t(index)];
}

void Sprite_FreeAll()
{
    for (CSprite* sprite : g_Sprites)
        delete sprite;
    g_Sprites.clear();
}
