// The table of sprites as instances see it: a sprite's frame size, origin, bounding box, frame
// count, type and collision kind, and the per-pixel tests of its collision masks. The masks and
// their tests come with the sprite resource; until then they answer as a sprite without masks
// does (every test true), or through tests installed in their place.
#pragma once

#include <cstdint>

class CSprite;

constexpr int32_t SPRITE_TYPE_BITMAP = 0;
constexpr int32_t SPRITE_TYPE_VECTOR = 1;
constexpr int32_t SPRITE_TYPE_SKELETAL = 2;

// A box in room pixels, inclusive on every side.
struct SpriteBox {
    int32_t left, top, right, bottom;
};

// The per-pixel tests, as the mask module provides them.
struct SpriteMaskTests {
    bool (*point)(const CSprite* sprite, int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t px,
                  int32_t py, float xscale, float yscale, float angle);
    bool (*rectangle)(const CSprite* sprite, int32_t frame, const SpriteBox& box, int32_t x, int32_t y,
                      const SpriteBox& rectangle, float xscale, float yscale, float angle);
    bool (*ellipse)(const CSprite* sprite, int32_t frame, const SpriteBox& box, int32_t x, int32_t y,
                    const SpriteBox& ellipse, float xscale, float yscale, float angle);
    bool (*line)(const CSprite* sprite, int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t x1,
                 int32_t y1, int32_t x2, int32_t y2, float xscale, float yscale, float angle);
    bool (*pair)(const CSprite* a, int32_t frameA, const SpriteBox& boxA, int32_t xA, int32_t yA, const CSprite* b,
                 int32_t frameB, const SpriteBox& boxB, float xscaleA, float yscaleA, float angleA, float xscaleB,
                 float yscaleB, float angleB, int32_t xB, int32_t yB);
};
// Null entries (and a null table) answer true.
void Sprite_SetMaskTests(const SpriteMaskTests* tests);

class CSprite {
public:
    virtual ~CSprite() = default;

    bool CollidePoint(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t px, int32_t py, float xscale,
                      float yscale, float angle) const;
    bool CollideRectangle(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& rectangle,
                          float xscale, float yscale, float angle) const;
    bool CollideEllipse(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& ellipse,
                        float xscale, float yscale, float angle) const;
    bool CollideLine(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2, float xscale, float yscale, float angle) const;

    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;   // frame pixels, inclusive
    int32_t frameCount = 0;
    int32_t width = 0, height = 0;
    int32_t xorigin = 0, yorigin = 0;
    int32_t type = SPRITE_TYPE_BITMAP;
    bool precise = false;       // collision kind 1
    bool rotatedRect = false;   // collision kind 2
};

// Pixel overlap of two placed frames within the overlap of their boxes.
bool PreciseCollision(const CSprite* a, int32_t frameA, const SpriteBox& boxA, int32_t xA, int32_t yA,
                      const CSprite* b, int32_t frameB, const SpriteBox& boxB, float xscaleA, float yscaleA,
                      float angleA, float xscaleB, float yscaleB, float angleB, int32_t xB, int32_t yB);

// Start-up: an empty table, which from then on answers the instances' sprite query.
void Sprite_Init();
// Appends a sprite (the table owns it) and answers its index; a null sprite leaves a hole.
int32_t Sprite_Register(CSprite* sprite);
bool Sprite_Exists(int32_t index);
// Null outside the table and for a hole.
CSprite* Sprite_GetSprite(int32_t index);
void Sprite_FreeAll();
