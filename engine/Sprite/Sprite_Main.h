// The sprite table: sprites by index with their names and a name map, filled from SPRT, and the
// operations that make, replace, copy and delete sprites at run time.
#pragma once

#include "engine/Sprite/Sprite_Class.h"

#include <cstdint>

struct DataFileSprite;

// Per-pixel tests that stand in for the masks' own (tests record what the instance code asks).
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
// Installs stand-in tests (null entries keep the real test); null removes them.
void Sprite_SetMaskTests(const SpriteMaskTests* tests);
const SpriteMaskTests* Sprite_MaskTestOverride();

// Pixel overlap of two placed frames within the overlap of their boxes.
bool PreciseCollision(const CSprite* a, int32_t frameA, const SpriteBox& boxA, int32_t xA, int32_t yA,
                      const CSprite* b, int32_t frameB, const SpriteBox& boxB, float xscaleA, float yscaleA,
                      float angleA, float xscaleB, float yscaleB, float angleB, int32_t xB, int32_t yB);

// A download of a sprite in flight (kept with its HTTP request).
struct SpriteLoadRequest {
    int32_t index;
    int32_t frames;
    int32_t xorig, yorig;
    uint32_t flags;   // bit 0 precise, 1 transparent, 2 smooth, 3 preload
};

// Empties the table (freeing every sprite and name); from then on the table answers the
// instances' sprite query.
void Sprite_Init();
// SPRT: one sprite per entry, holes left empty.
void Sprite_Load(const DataFileSprite* entries, uint32_t count, uint32_t major);
// Graphics start-up: own textures and regions of every sprite.
void Sprite_InitTextures();
// Appends a sprite (the table owns it) under a run-time name and answers its index; a null
// sprite leaves an empty slot.
int32_t Sprite_Register(CSprite* sprite);
int32_t Sprite_Count();
int32_t Sprite_CountDefined();
bool Sprite_Exists(int32_t index);
// Null outside the table and for an empty slot.
CSprite* Sprite_GetSprite(int32_t index);
// "<undefined>" outside the table and for an empty slot.
const char* Sprite_GetName(int32_t index);
int32_t Sprite_FindByName(const char* name);
// Game end: every name, texture and sprite goes; the table is empty.
void Sprite_FreeNames();
// Does nothing on this platform (Sprite_FreeNames releases the table).
void Sprite_FreeAll();

int32_t Sprite_AddEmpty();
// A local file: the new index, -1 when it is missing or cannot be loaded. A URL: a new slot at
// once, filled when the download completes (the "Image Loaded" event).
int32_t Sprite_Add(const char* file, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xorig, int32_t yorig);
int32_t Sprite_AddAlpha(const char* file, int32_t frames, bool precise, bool preload, int32_t xorig, int32_t yorig);
int32_t Sprite_AddFromBitmapData(const uint8_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise,
                                 bool smooth, int32_t xorig, int32_t yorig);
// True once a local file is loaded into the slot; false for a URL, whose download replaces the
// sprite when it completes.
bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xorig, int32_t yorig);
bool Sprite_ReplaceAlpha(int32_t index, const char* file, int32_t frames, bool precise, bool preload, int32_t xorig,
                         int32_t yorig);
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Assign(int32_t destination, int32_t source);
bool Sprite_Delete(int32_t index);

// Every instance (active or not) showing the sprite recomputes its box.
void Sprite_InvalidateInstances(int32_t index);
// Completion of a download: fills the sprite from the bytes, fills the event map's entries and
// answers the "Image Loaded" event number.
struct SpriteDownload {
    const char* url;
    int32_t httpStatus;
    const uint8_t* data;   // null when nothing arrived
    uint32_t length;
};
struct SpriteLoadedEvent {
    const char* filename;
    int32_t id;
    int32_t httpStatus;
    int32_t status;        // -1 when no data arrived, else 0
};
int32_t Sprite_AddCallback(const SpriteDownload& download, const SpriteLoadRequest& request, SpriteLoadedEvent* event);
