// Sprite drawing: frame choice, culling by the bounding circle, and the textured quads of a frame.
#include "engine/Sprite/Sprite_Class.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/Function/Function_Math.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <cmath>

namespace {

// True when the circle of radius r around (x, y) misses the room area the matrices show.
bool Culled(float x, float y, float r)
{
    if (Gfx_CullRectDirty)
        Gfx_UpdateCullRect();
    const CullRect& c = g_ObjectCullRect;
    if (!(float(c.top) - y > r || y - float(c.bottom) > r || float(c.left) - x > r || x - float(c.right) > r))
        return false;
    // Through a perspective or turned camera the rectangle does not bound what is seen.
    const CViewCamera* camera = g_CameraTable.GetActive();
    return !(LayerGameFlag && camera && !camera->Is2D());
}

bool IsBitmap(const CSprite* s)
{
    return s->type == SPRITE_TYPE_BITMAP;
}

// The region of a wrapped frame, writable for the quad code (regions live in the loader's copy of
// the data file or are the sprite's own).
TexturePageRegion* RegionOf(const CSprite* s, int32_t frame)
{
    return const_cast<TexturePageRegion*>(s->FrameRegion(frame));
}

int32_t TextureOf(const CSprite* s, int32_t frame)
{
    const size_t n = size_t(s->WrapFrame(frame));
    return n < s->textures.size() ? s->textures[n] : -1;
}

void Report(const CSprite* s, int result)
{
    if (!result)
        DebugOutput("Error attempting to draw sprite %s\n", s->name ? s->name : "");
}

int32_t FloorFrame(float frame)
{
    return Real_ToInt32(std::floor(double(frame)));
}

// Instances give their image index truncated toward zero.
int32_t InstanceFrame(const CGameInstance* instance)
{
    return Real_ToInt32(double(instance->image_index));
}

void DrawExt(CSprite* s, int32_t frame, uint32_t colour, float x, float y, float xscale, float yscale, float angle,
             float alpha)
{
    if (s->frameCount <= 0 || !IsBitmap(s))
        return;
    const float radians = angle * kMathDegToRadF;
    const float ox = float(s->xorigin), oy = float(s->yorigin);
    int result;
    if (!s->frames.empty())
        result = TexturePageRegion_DrawExt(RegionOf(s, frame), colour, ox, oy, x, y, xscale, yscale, radians, alpha);
    else
        result = Texture_DrawExt(TextureOf(s, frame), colour, ox, oy, x, y, xscale, yscale, radians, alpha);
    Report(s, result);
}

void DrawSimple(CSprite* s, int32_t frame, float x, float y)
{
    if (!IsBitmap(s))
        return;
    const float left = x - float(s->xorigin), top = y - float(s->yorigin);
    int result;
    if (!s->frames.empty())
        result = TexturePageRegion_Draw(RegionOf(s, frame), left, top);
    else
        result = Texture_Draw(TextureOf(s, frame), left, top);
    Report(s, result);
}

bool CulledScaled(const CSprite* s, float x, float y, float xscale, float yscale)
{
    if (g_3DMode || g_OrthoProjection)
        return false;
    const float r = float(s->boundingRadius) * std::max(std::fabs(xscale), std::fabs(yscale));
    return Culled(x, y, r);
}

bool CulledPlain(const CSprite* s, float x, float y)
{
    return !g_OrthoProjection && Culled(x, y, float(s->boundingRadius));
}

} // namespace

void SpriteDraw(CSprite* sprite, uint32_t colour, float frame, float x, float y, float xscale, float yscale,
                float angle, float alpha)
{
    if (!sprite || sprite->frameCount <= 0 || CulledScaled(sprite, x, y, xscale, yscale))
        return;
    DrawExt(sprite, FloorFrame(frame), colour, x, y, xscale, yscale, angle, alpha);
}

void SpriteDrawSimple(CSprite* sprite, int32_t frame, float x, float y)
{
    if (!sprite || sprite->frameCount <= 0 || CulledPlain(sprite, x, y))
        return;
    DrawSimple(sprite, frame, x, y);
}

void CSprite::DrawInstance(const CGameInstance* instance)
{
    ProfileScope profile(PROFILE_SpriteDraw);
    if (frameCount <= 0 || CulledScaled(this, instance->x, instance->y, instance->image_xscale, instance->image_yscale))
        return;
    DrawExt(this, InstanceFrame(instance), instance->image_blend, instance->x, instance->y, instance->image_xscale,
            instance->image_yscale, instance->image_angle, instance->image_alpha);
}

void CSprite::DrawInstanceSimple(const CGameInstance* instance)
{
    ProfileScope profile(PROFILE_SpriteDrawSimple);
    if (frameCount <= 0 || CulledPlain(this, instance->x, instance->y))
        return;
    DrawSimple(this, InstanceFrame(instance), instance->x, instance->y);
}

void CSprite::DrawStretched(int32_t frame, uint32_t colour, float x, float y, float w, float h, float alpha)
{
    if (frameCount <= 0 || !(w > 0.0f && h > 0.0f) || width <= 0 || height <= 0 || !IsBitmap(this))
        return;
    const float xscale = w / float(width), yscale = h / float(height);
    int result;
    if (!frames.empty())
        result = TexturePageRegion_DrawExt(RegionOf(this, frame), colour, 0, 0, x, y, xscale, yscale, 0, alpha);
    else
        result = Texture_DrawExt(TextureOf(this, frame), colour, 0, 0, x, y, xscale, yscale, 0, alpha);
    Report(this, result);
}

void CSprite::DrawPart(int32_t frame, uint32_t colour, float left, float top, float w, float h, float x, float y,
                       float xscale, float yscale, float alpha)
{
    if (frameCount <= 0 || !IsBitmap(this))
        return;
    int result;
    if (!frames.empty())
        result = TexturePageRegion_DrawPart(RegionOf(this, frame), colour, left, top, w, h, x, y, xscale, yscale,
                                            alpha);
    else
        result = Texture_DrawPart(TextureOf(this, frame), colour, left, top, w, h, x, y, xscale, yscale, alpha);
    Report(this, result);
}

void CSprite::DrawGeneral(int32_t frame, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float left, float top,
                          float w, float h, float x, float y, float xscale, float yscale, float angle, float alpha)
{
    if (frameCount <= 0 || !IsBitmap(this))
        return;
    if (!g_OrthoProjection) {
        // The circle around the turned part.
        const double a = Math_DegToRad(angle);
        const float s = float(std::sin(a)), c = float(std::cos(a));
        const float k = std::max(xscale, yscale) * 0.5f;
        const float cx = x + k * (c * w + s * h);
        const float cy = y + k * (c * h - s * w);
        if (Culled(cx, cy, k * std::sqrt(w * w + h * h)))
            return;
    }
    const float radians = angle * kMathDegToRadF;
    int result;
    if (!frames.empty())
        result = TexturePageRegion_DrawGeneral(RegionOf(this, frame), c1, c2, c3, c4, left, top, w, h, x, y, xscale,
                                               yscale, radians, alpha);
    else
        result = Texture_DrawGeneral(TextureOf(this, frame), c1, c2, c3, c4, left, top, w, h, x, y, xscale, yscale,
                                     radians, alpha);
    Report(this, result);
}

void CSprite::DrawTiled(int32_t frame, bool htile, bool vtile, uint32_t colour, float x, float y, float xscale,
                        float yscale, float areaLeft, float areaTop, float areaWidth, float areaHeight, float alpha)
{
    if (frameCount <= 0 || !IsBitmap(this))
        return;
    const float ox = float(xorigin), oy = float(yorigin);
    int result;
    if (!frames.empty())
        result = TexturePageRegion_DrawTiled(RegionOf(this, frame), htile, vtile, colour, ox, oy, x, y, xscale, yscale,
                                             alpha);
    else
        result = Texture_DrawTiled(TextureOf(this, frame), htile, vtile, colour, ox, oy, x, y, xscale, yscale,
                                   areaLeft, areaTop, areaWidth, areaHeight, alpha);
    Report(this, result);
}

void CSprite::DrawPos(int32_t frame, uint32_t colour, float x1, float y1, float x2, float y2, float x3, float y3,
                      float x4, float y4, float alpha)
{
    if (frameCount <= 0 || !IsBitmap(this) || frames.empty())
        return;
    const float corners[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    Report(this, TexturePageRegion_DrawPos(RegionOf(this, frame), colour, corners, alpha));
}
