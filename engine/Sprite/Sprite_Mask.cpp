// Collision masks: unpacking the data file's bits, masks from alpha or a shape, and the per-pixel
// tests of a placed frame against another frame, a point, a rectangle, an ellipse and a segment.
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr float kDegToRad = 0.017453294f;

uint32_t AlphaBits(uint32_t pixel)
{
    return pixel & 0xFF000000u;
}

// A frame placed in the room, as the pair test maps room pixels into it.
struct Placement {
    const CSprite* sprite;
    const uint8_t* mask;   // null: solid wherever the frame is
    int32_t x, y;
    float xscale, yscale;
    float c, s;            // cos and sin of minus the angle
};

Placement Place(const CSprite* sprite, int32_t frame, int32_t x, int32_t y, float xscale, float yscale, float angle)
{
    const float a = angle * kDegToRad;
    return {sprite, sprite->MaskFor(frame), x, y, xscale, yscale, std::cos(-a), std::sin(-a)};
}

bool SolidAt(const Placement& p, int32_t u, int32_t v)
{
    const CSprite& s = *p.sprite;
    if (u < 0 || v < 0 || u >= s.width || v >= s.height)
        return false;
    return !p.mask || p.mask[size_t(v) * size_t(s.width) + size_t(u)] != 0;
}

// Room pixel (x, y) in frame pixels, by which of the three mappings applies.
enum class Mapping { Plain, Scaled, Rotated };

bool SolidAtRoom(const Placement& p, Mapping mapping, int32_t x, int32_t y)
{
    const CSprite& s = *p.sprite;
    if (mapping == Mapping::Plain)
        return SolidAt(p, s.xorigin + x - p.x, s.yorigin + y - p.y);
    const float dx = float(x - p.x + (p.xscale < 0 ? 1 : 0));
    const float dy = float(y - p.y + (p.yscale < 0 ? 1 : 0));
    if (mapping == Mapping::Scaled)
        return SolidAt(p, int32_t(dx / p.xscale + float(s.xorigin)), int32_t(dy / p.yscale + float(s.yorigin)));
    const float u = (p.c * dx + p.s * dy) / p.xscale + float(s.xorigin);
    const float v = (p.c * dy - p.s * dx) / p.yscale + float(s.yorigin);
    if (!(u >= 0.0f && v >= 0.0f && u < float(s.width) && v < float(s.height)))
        return false;
    return SolidAt(p, int32_t(u), int32_t(v));
}

// The unscaled, unrotated walk: the same pixels in the same order, with each column's frame
// columns and the rows inside both frames worked out once.
bool PlainOverlap(const Placement& a, const Placement& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const CSprite& sa = *a.sprite;
    const CSprite& sb = *b.sprite;
    const int64_t shiftAx = int64_t(sa.xorigin) - a.x, shiftAy = int64_t(sa.yorigin) - a.y;
    const int64_t shiftBx = int64_t(sb.xorigin) - b.x, shiftBy = int64_t(sb.yorigin) - b.y;
    const int64_t top = std::max<int64_t>({y0, -shiftAy, -shiftBy});
    const int64_t bottom = std::min<int64_t>({y1, sa.height - 1 - shiftAy, sb.height - 1 - shiftBy});
    if (top > bottom)
        return false;
    for (int64_t x = x0; x <= x1; x++) {
        const int64_t ua = x + shiftAx, ub = x + shiftBx;
        if (ua < 0 || ua >= sa.width || ub < 0 || ub >= sb.width)
            continue;
        if (!a.mask && !b.mask)
            return true;
        for (int64_t y = top; y <= bottom; y++) {
            if ((!a.mask || a.mask[(y + shiftAy) * sa.width + ua]) && (!b.mask || b.mask[(y + shiftBy) * sb.width + ub]))
                return true;
        }
    }
    return false;
}

// Frame column and row of a room point under scale and angle, with floor.
bool MaskHit(const CSprite& sprite, const uint8_t* mask, float col, float row)
{
    const float u = std::floor(col), v = std::floor(row);
    if (!(u >= 0.0f && v >= 0.0f && u < float(sprite.width) && v < float(sprite.height)))
        return false;
    return mask[size_t(v) * size_t(sprite.width) + size_t(u)] != 0;
}

bool MaskHitInt(const CSprite& sprite, const uint8_t* mask, int64_t u, int64_t v)
{
    if (u < 0 || v < 0 || u >= sprite.width || v >= sprite.height)
        return false;
    return mask[size_t(v) * size_t(sprite.width) + size_t(u)] != 0;
}

// The common start of the single-sprite tests: the frame's mask, or null with the answer when
// the sprite's masks decide without pixels (none built: the box test stands; no frames: no hit).
const uint8_t* TestMask(const CSprite& sprite, int32_t frame, bool* answer)
{
    const_cast<CSprite&>(sprite).EnsureMasks();
    *answer = sprite.masksBuilt || sprite.frameCount > 0;
    if (!sprite.masksBuilt || sprite.frameCount <= 0)
        return nullptr;
    const uint8_t* mask = sprite.MaskFor(frame);
    *answer = true;
    return mask;
}

const SpriteMaskTests* MaskOverride()
{
    return Sprite_MaskTestOverride();
}

} // namespace

const uint8_t* CSprite::MaskFor(int32_t frame) const
{
    if (!masksBuilt || masks.empty())
        return nullptr;
    const int32_t count = int32_t(masks.size());
    int32_t n = frame % count;
    if (n < 0)
        n += count;
    const CollisionMask& mask = masks[size_t(n)];
    return mask.data.size() >= size_t(width) * size_t(height) ? mask.data.data() : nullptr;
}

void CSprite::EnsureMasks()
{
    if (masksBuilt || dataFileMaskCount == 0 || !maskBits)
        return;
    separateMasks = dataFileMaskCount == frameCount;
    const size_t rowBytes = (size_t(std::max(width, 0)) + 7) / 8;
    const size_t size = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    masks.assign(size_t(dataFileMaskCount), CollisionMask{});
    for (int32_t m = 0; m < dataFileMaskCount; m++) {
        CollisionMask& mask = masks[size_t(m)];
        mask.size = int32_t(size);
        mask.data.assign(size, 0);
        const uint8_t* bits = maskBits + size_t(m) * maskBitsSize;
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                mask.data[size_t(y) * size_t(width) + size_t(x)] =
                    (bits[size_t(y) * rowBytes + size_t(x) / 8] >> (7 - x % 8)) & 1;
    }
    masksBuilt = true;
}

void CSprite::BuildMasks()
{
    FreeMasks();
    if (!precise || !transparent || frameCount <= 0 || type != SPRITE_TYPE_BITMAP || HasDataFileRegions())
        return;
    masks.resize(size_t(frameCount));
    for (size_t i = 0; i < masks.size(); i++) {
        CollisionMask& mask = masks[i];
        mask.size = width * height;
        mask.data.assign(size_t(width) * size_t(height), 0);
        if (i < bitmaps.size() && bitmaps[i])
            FillMask(nullptr, mask, *bitmaps[i], 0, 0);
    }
    masksBuilt = true;
}

void CSprite::SetPrecise(bool on)
{
    if (on && type != SPRITE_TYPE_BITMAP && !masksBuilt) {
        Error_ShowRuntime("sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
                          "generated",
                          true);
        return;
    }
    if (on == precise)
        return;
    precise = on;
    if (type == SPRITE_TYPE_BITMAP)
        BuildMasks();
}

void CSprite::FillMask(const CollisionMask* previous, CollisionMask& mask, const CBitmap32& bitmap, int32_t kind,
                       uint32_t tolerance) const
{
    const size_t w = size_t(width), h = size_t(height);
    if (mask.data.size() < w * h)
        mask.data.resize(w * h);
    if (kind == 0) {
        const uint32_t* pixels = bitmap.GetPixelBlock().second;
        const size_t bw = size_t(bitmap.GetWidth()), bh = size_t(bitmap.GetHeight());
        for (size_t y = 0; y < h; y++)
            for (size_t x = 0; x < w; x++)
                mask.data[y * w + x] = pixels && x < bw && y < bh && AlphaBits(pixels[y * bw + x]) > tolerance;
    } else if (kind >= 1 && kind <= 3) {
        std::fill(mask.data.begin(), mask.data.end(), 0);
        const int32_t left = std::max(bboxLeft, 0), top = std::max(bboxTop, 0);
        const int32_t right = std::min(bboxRight, width - 1), bottom = std::min(bboxBottom, height - 1);
        const int32_t cx = (bboxLeft + bboxRight) / 2, cy = (bboxTop + bboxBottom) / 2;
        const float rx = float(cx - bboxLeft) + 0.5f, ry = float(cy - bboxTop) + 0.5f;
        const bool shaped = kind != 1;
        if (bboxRight >= bboxLeft && bboxBottom >= bboxTop && (!shaped || (rx > 0 && ry > 0))) {
            for (int32_t y = top; y <= bottom; y++) {
                for (int32_t x = left; x <= right; x++) {
                    const float ex = float(x - cx) / rx, ey = float(y - cy) / ry;
                    const bool solid = kind == 1   ? true
                                       : kind == 2 ? ex * ex + ey * ey < 1.0f
                                                   : std::fabs(ex) + std::fabs(ey) < 1.0f;
                    if (solid)
                        mask.data[size_t(y) * w + size_t(x)] = 1;
                }
            }
        }
    }
    if (previous)
        for (size_t i = 0; i < mask.data.size() && i < previous->data.size(); i++)
            mask.data[i] |= previous->data[i];
}

void CSprite::SetCollisionMask(bool separate, int32_t mode, SpriteBox box, int32_t kind, uint32_t tolerance)
{
    if (type != SPRITE_TYPE_BITMAP)
        return;
    FreeMasks();
    if (HasDataFileRegions() || frameCount <= 0)
        return;
    masks.assign(size_t(frameCount), CollisionMask{width * height, std::vector<uint8_t>(size_t(width) * height)});
    switch (mode) {
    case 1:
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
        break;
    case 2:
        bboxLeft = std::clamp(box.left, 0, std::max(width - 1, 0));
        bboxRight = std::clamp(box.right, 0, std::max(width - 1, 0));
        bboxTop = std::clamp(box.top, 0, std::max(height - 1, 0));
        bboxBottom = std::clamp(box.bottom, 0, std::max(height - 1, 0));
        break;
    case 0: {
        int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        for (size_t f = 0; f < bitmaps.size(); f++) {
            const CBitmap32* bitmap = bitmaps[f];
            if (!bitmap || !bitmap->IsValid())
                continue;
            const uint32_t* pixels = bitmap->GetPixelBlock().second;
            const int32_t bw = bitmap->GetWidth(), bh = bitmap->GetHeight();
            int32_t ol = INT32_MAX, ot = INT32_MAX, orr = INT32_MIN, ob = INT32_MIN;
            for (int32_t y = 0; y < bh; y++) {
                for (int32_t x = 0; x < bw; x++) {
                    const uint32_t a = AlphaBits(pixels[size_t(y) * bw + x]);
                    if (a > tolerance) {
                        left = std::min(left, x);
                        top = std::min(top, y);
                        right = std::max(right, x);
                        bottom = std::max(bottom, y);
                    }
                    if (a != 0) {
                        ol = std::min(ol, x);
                        ot = std::min(ot, y);
                        orr = std::max(orr, x);
                        ob = std::max(ob, y);
                    }
                }
            }
            // Own regions are trimmed to the frame's opaque pixels.
            if (ownsRegions && f < ownRegions.size()) {
                TexturePageRegion& r = *ownRegions[f];
                if (ol > orr) {
                    r.cropX = r.cropY = 0;
                    r.targetWidth = r.targetHeight = 1;
                } else {
                    r.cropX = r.x = int16_t(ol);
                    r.cropY = r.y = int16_t(ot);
                    r.targetWidth = r.width = int16_t(orr - ol + 1);
                    r.targetHeight = r.height = int16_t(ob - ot + 1);
                }
            }
        }
        if (left > right)
            left = top = right = bottom = 0;
        bboxLeft = left;
        bboxTop = top;
        bboxRight = right;
        bboxBottom = bottom;
        break;
    }
    default: break;
    }
    CBitmap32 empty;
    for (size_t f = 0; f < masks.size(); f++) {
        const CBitmap32& bitmap = f < bitmaps.size() && bitmaps[f] ? *bitmaps[f] : empty;
        FillMask(separate || f == 0 ? nullptr : &masks[0], masks[f], bitmap, kind, tolerance);
    }
    masksBuilt = true;
}

bool CSprite::CollidePoint(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t px, int32_t py,
                           float xscale, float yscale, float angle) const
{
    if (const SpriteMaskTests* o = MaskOverride(); o && o->point)
        return o->point(this, frame, box, x, y, px, py, xscale, yscale, angle);
    bool answer;
    const uint8_t* mask = TestMask(*this, frame, &answer);
    if (!mask)
        return answer;
    const float dx = float(px) - (float(x) - 0.5f), dy = float(py) - (float(y) - 0.5f);
    float u = dx / xscale, v = dy;
    if (std::fabs(angle) >= 0.0001f) {
        const float a = angle * -kDegToRad;
        const float s = std::sin(a), c = std::cos(a);
        u = (dy * s + dx * c) / xscale;
        v = dy * c - dx * s;
    }
    return MaskHit(*this, mask, u + float(xorigin), v / yscale + float(yorigin));
}

bool CSprite::CollideRectangle(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& rectangle,
                               float xscale, float yscale, float angle) const
{
    if (const SpriteMaskTests* o = MaskOverride(); o && o->rectangle)
        return o->rectangle(this, frame, box, x, y, rectangle, xscale, yscale, angle);
    bool answer;
    const uint8_t* mask = TestMask(*this, frame, &answer);
    if (!mask)
        return answer;
    const bool transformed = xscale != 1.0f || yscale != 1.0f || std::fabs(angle) >= 0.0001f;
    const float a = angle * -kDegToRad;
    const float s = std::sin(a), c = std::cos(a);
    const int32_t x0 = std::max(rectangle.left, box.left), x1 = std::min(rectangle.right, box.right);
    const int32_t y0 = std::max(rectangle.top, box.top), y1 = std::min(rectangle.bottom, box.bottom);
    for (int32_t i = x0; i <= x1; i++) {
        for (int32_t j = y0; j <= y1; j++) {
            const float dx = float(i) - (float(x) - 0.5f), dy = float(j) - (float(y) - 0.5f);
            if (transformed) {
                if (MaskHit(*this, mask, (dy * s + dx * c) / xscale + float(xorigin),
                            (dy * c - dx * s) / yscale + float(yorigin)))
                    return true;
            } else if (MaskHitInt(*this, mask, int64_t(dx + float(xorigin)), int64_t(dy + float(yorigin)))) {
                return true;
            }
        }
    }
    return false;
}

bool CSprite::CollideEllipse(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& ellipse,
                             float xscale, float yscale, float angle) const
{
    if (const SpriteMaskTests* o = MaskOverride(); o && o->ellipse)
        return o->ellipse(this, frame, box, x, y, ellipse, xscale, yscale, angle);
    bool answer;
    const uint8_t* mask = TestMask(*this, frame, &answer);
    if (!mask)
        return answer;
    const bool transformed = xscale != 1.0f || yscale != 1.0f || std::fabs(angle) >= 0.0001f;
    const float a = angle * -kDegToRad;
    const float s = std::sin(a), c = std::cos(a);
    const float ecx = float((ellipse.left + ellipse.right) / 2), ecy = float((ellipse.top + ellipse.bottom) / 2);
    const float kx = 1.0f / float((ellipse.right - ellipse.left) / 2);
    const float ky = 1.0f / float((ellipse.bottom - ellipse.top) / 2);
    const int32_t x0 = std::max(ellipse.left, box.left), x1 = std::min(ellipse.right, box.right);
    const int32_t y0 = std::max(ellipse.top, box.top), y1 = std::min(ellipse.bottom, box.bottom);
    for (int32_t i = x0; i <= x1; i++) {
        for (int32_t j = y0; j <= y1; j++) {
            const float ex = (float(i) - ecx) * kx, ey = (float(j) - ecy) * ky;
            if (!(ex * ex + ey * ey <= 1.0f))
                continue;
            if (transformed) {
                const float dx = float(i - x) + 0.5f, dy = float(j - y) + 0.5f;
                if (MaskHit(*this, mask, (dy * s + dx * c) / xscale + float(xorigin),
                            (dy * c - dx * s) / yscale + float(yorigin)))
                    return true;
            } else if (MaskHitInt(*this, mask, int64_t(i) + xorigin - x, int64_t(j) + yorigin - y)) {
                return true;
            }
        }
    }
    return false;
}

bool CSprite::CollideLine(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2, float xscale, float yscale, float angle) const
{
    if (const SpriteMaskTests* o = MaskOverride(); o && o->line)
        return o->line(this, frame, box, x, y, x1, y1, x2, y2, xscale, yscale, angle);
    bool answer;
    const uint8_t* mask = TestMask(*this, frame, &answer);
    if (!mask)
        return answer;
    if (x1 == x2 || y1 == y2)
        return CollideRectangle(frame, box, x, y, SpriteBox{x1, std::min(y1, y2), x2, std::max(y1, y2)}, xscale,
                                yscale, angle);
    const float a = angle * -kDegToRad;
    const float s = std::sin(a), c = std::cos(a);
    auto hit = [&](float sx, float sy) {
        const float dx = sx - (float(x) - 0.5f), dy = sy - (float(y) - 0.5f);
        return MaskHit(*this, mask, (dx * c + dy * s) / xscale + float(xorigin),
                       (dy * c - dx * s) / yscale + float(yorigin));
    };
    if (std::abs(int64_t(x2) - x1) < std::abs(int64_t(y2) - y1)) {
        const int32_t ly = std::min(y1, y2), hy = std::max(y1, y2);
        const float lx = float(y1 < y2 ? x1 : x2);
        const float slope = float(x2 - x1) / float(y2 - y1);
        for (int32_t j = std::max(ly, box.top); j <= std::min(hy, box.bottom); j++)
            if (hit(lx + slope * float(j - ly), float(j)))
                return true;
    } else {
        const int32_t lx = std::min(x1, x2), hx = std::max(x1, x2);
        const float ly = float(x1 < x2 ? y1 : y2);
        const float slope = float(y2 - y1) / float(x2 - x1);
        for (int32_t i = std::max(lx, box.left); i <= std::min(hx, box.right); i++)
            if (hit(float(i), ly + slope * float(i - lx)))
                return true;
    }
    return false;
}

bool PreciseCollision(const CSprite* a, int32_t frameA, const SpriteBox& boxA, int32_t xA, int32_t yA,
                      const CSprite* b, int32_t frameB, const SpriteBox& boxB, float xscaleA, float yscaleA,
                      float angleA, float xscaleB, float yscaleB, float angleB, int32_t xB, int32_t yB)
{
    ProfileScope profile(PROFILE_PreciseCollision);
    if (const SpriteMaskTests* o = MaskOverride(); o && o->pair)
        return o->pair(a, frameA, boxA, xA, yA, b, frameB, boxB, xscaleA, yscaleA, angleA, xscaleB, yscaleB, angleB,
                       xB, yB);
    if (!a || !b || a->frameCount <= 0 || b->frameCount <= 0)
        return false;
    if (xscaleA == 0.0f || yscaleA == 0.0f || xscaleB == 0.0f || yscaleB == 0.0f)
        return false;
    const_cast<CSprite*>(a)->EnsureMasks();
    const_cast<CSprite*>(b)->EnsureMasks();
    const Placement pa = Place(a, frameA, xA, yA, xscaleA, yscaleA, angleA);
    const Placement pb = Place(b, frameB, xB, yB, xscaleB, yscaleB, angleB);
    Mapping mapping = Mapping::Plain;
    if (angleA != 0.0f || angleB != 0.0f)
        mapping = Mapping::Rotated;
    else if (xscaleA != 1.0f || yscaleA != 1.0f || xscaleB != 1.0f || yscaleB != 1.0f)
        mapping = Mapping::Scaled;
    const int32_t x0 = std::max(boxA.left, boxB.left), x1 = std::min(boxA.right, boxB.right);
    const int32_t y0 = std::max(boxA.top, boxB.top), y1 = std::min(boxA.bottom, boxB.bottom);
    if (mapping == Mapping::Plain)
        return PlainOverlap(pa, pb, x0, y0, x1, y1);
    for (int32_t x = x0; x <= x1; x++)
        for (int32_t y = y0; y <= y1; y++)
            if (SolidAtRoom(pa, mapping, x, y) && SolidAtRoom(pb, mapping, x, y))
                return true;
    return false;
}
