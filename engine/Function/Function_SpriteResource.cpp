// Sprite resource built-ins: queries, edits of origin, box, precision and masks, sprites made from
// files, the screen and surfaces, copies, merges, deletion and saving frames as PNG files.
#include "engine/Function/Function_Resource.h"

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstring>

namespace {

CSprite* ArgSprite(const DynValue* args, int32_t n = 0)
{
    return Sprite_GetSprite(QVGI32(args, n));
}

bool IsBitmap(const CSprite* sprite)
{
    return sprite->type == SPRITE_TYPE_BITMAP;
}

// The integer query forms: the field of an existing sprite, -1 for a missing one.
template <typename Field>
void QuerySprite(DynValue* result, const DynValue* args, Field field)
{
    const CSprite* sprite = ArgSprite(args);
    Result_SetReal(result, sprite ? double(field(*sprite)) : -1.0);
}

BUILTIN(F_SpriteExists)
{
    Result_SetReal(result, Sprite_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_SpriteGetName)
{
    Value_SetString(*result, Sprite_GetName(QVGI32(args, 0)));
}

BUILTIN(F_SpriteGetNumber)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.frameCount; });
}

BUILTIN(F_SpriteGetWidth)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.width; });
}

BUILTIN(F_SpriteGetHeight)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.height; });
}

BUILTIN(F_SpriteGetTransparent)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.transparent ? 1 : 0; });
}

BUILTIN(F_SpriteGetSmooth)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.smooth ? 1 : 0; });
}

BUILTIN(F_SpriteGetPreload)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.preload ? 1 : 0; });
}

BUILTIN(F_SpriteGetXOffset)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.xorigin; });
}

BUILTIN(F_SpriteGetYOffset)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.yorigin; });
}

BUILTIN(F_SpriteGetBBoxMode)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.bboxMode; });
}

BUILTIN(F_SpriteGetBBoxLeft)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.bboxLeft; });
}

BUILTIN(F_SpriteGetBBoxRight)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.bboxRight; });
}

BUILTIN(F_SpriteGetBBoxTop)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.bboxTop; });
}

BUILTIN(F_SpriteGetBBoxBottom)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.bboxBottom; });
}

BUILTIN(F_SpriteGetPrecise)
{
    QuerySprite(result, args, [](const CSprite& s) { return s.precise ? 1 : 0; });
}

BUILTIN(F_SpriteCollisionMask)
{
    CSprite* sprite = ArgSprite(args);
    if (!sprite || sprite->frameCount < 1)
        return;
    if (!IsBitmap(sprite)) {
        Error_ShowRuntime("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    sprite->precise = true;
    const SpriteBox box{QVGI32(args, 3), QVGI32(args, 4), QVGI32(args, 5), QVGI32(args, 6)};
    sprite->SetCollisionMask(QVGI32(args, 1) > 0, QVGI32(args, 2), box, QVGI32(args, 7),
                             uint32_t(QVGI32(args, 8)) << 24);
}

BUILTIN(F_SpriteSetOffset)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        return;
    sprite->xorigin = QVGI32(args, 1);
    sprite->yorigin = QVGI32(args, 2);
    Sprite_InvalidateInstances(index);
}

BUILTIN(F_SpriteSetBBoxMode)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        return;
    sprite->SetBBoxMode(QVGI32(args, 1));
    Sprite_InvalidateInstances(index);
}

BUILTIN(F_SpriteSetBBox)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        return;
    sprite->SetBBox(QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4));
    Sprite_InvalidateInstances(index);
}

BUILTIN(F_SpriteSetPrecise)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        return;
    const bool on = QVGI32(args, 1) > 0;
    if (on && !IsBitmap(sprite) && !sprite->masksBuilt) {
        Error_ShowRuntime("sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
                          "generated",
                          false);
        return;
    }
    sprite->SetPrecise(on);
    Sprite_InvalidateInstances(index);
}

BUILTIN(F_SpriteSetAlphaFromSprite)
{
    CSprite* sprite = ArgSprite(args, 0);
    const CSprite* source = ArgSprite(args, 1);
    if (!sprite || !source)
        return;
    if (!IsBitmap(sprite)) {
        Error_ShowRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                          "vector sprite",
                          false);
        return;
    }
    if (!IsBitmap(source)) {
        Error_ShowRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                          "transparency from is a vector sprite",
                          false);
        return;
    }
    sprite->SetAlphaFromSprite(*source);
}

// ---- creation

BUILTIN(F_SpriteAdd)
{
    Result_SetReal(result, -1.0);
    const char* file = QVGS(args, 0);
    int32_t index;
    if (argc == 6)
        index = Sprite_Add(file, QVGI32(args, 1), false, QVGI32(args, 2) > 0, QVGI32(args, 3) > 0, false,
                           QVGI32(args, 4), QVGI32(args, 5));
    else
        index = Sprite_Add(file, QVGI32(args, 1), QVGI32(args, 2) > 0, QVGI32(args, 3) > 0, QVGI32(args, 4) > 0,
                           QVGI32(args, 5) > 0, QVGI32(args, 6), QVGI32(args, 7));
    Result_SetReal(result, index);
}

BUILTIN(F_SpriteReplace)
{
    Result_SetReal(result, -1.0);
    const int32_t index = QVGI32(args, 0);
    if (!Sprite_Exists(index))
        return;
    if (argc == 9)
        Result_SetReal(result, Sprite_Replace(index, QVGS(args, 1), QVGI32(args, 2), QVGI32(args, 3) > 0,
                                              QVGI32(args, 4) > 0, QVGI32(args, 5) > 0, QVGI32(args, 6) > 0,
                                              QVGI32(args, 7), QVGI32(args, 8)));
    else if (argc == 7)
        Result_SetReal(result, Sprite_Replace(index, QVGS(args, 1), QVGI32(args, 2), true, QVGI32(args, 3) > 0,
                                              QVGI32(args, 4) > 0, true, QVGI32(args, 5), QVGI32(args, 6)));
}

BUILTIN(F_SpriteCreateFromScreen)
{
    const int32_t index = Sprite_AddEmpty();
    Result_SetReal(result, index);
    TBitmap* bitmap = Gfx_GrabScreenToBitmap(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3));
    if (!bitmap)
        return;
    CSprite* sprite = Sprite_GetSprite(index);
    if (argc == 8) {
        const int32_t removeBackground = QVGI32(args, 4);
        sprite->CreateFromBitmap(bitmap, true, removeBackground > 0, QVGI32(args, 5) > 0, true, QVGI32(args, 6),
                                 QVGI32(args, 7), removeBackground < 1);
    } else {
        sprite->CreateFromBitmap(bitmap, QVGI32(args, 4) > 0, QVGI32(args, 5) > 0, QVGI32(args, 6) > 0,
                                 QVGI32(args, 7) > 0, QVGI32(args, 8), QVGI32(args, 9), false);
    }
    delete bitmap;
}

BUILTIN(F_SpriteCreateFromSurface)
{
    const int32_t index = Sprite_AddEmpty();
    Result_SetReal(result, index);
    TBitmap* bitmap =
        Surface_GrabToBitmap(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4));
    if (!bitmap)
        return;
    CSprite* sprite = Sprite_GetSprite(index);
    if (argc == 11) {
        sprite->CreateFromBitmap(bitmap, QVGI32(args, 5) > 0, QVGI32(args, 6) > 0, QVGI32(args, 7) > 0,
                                 QVGI32(args, 8) > 0, QVGI32(args, 9), QVGI32(args, 10), true);
    } else {
        const int32_t removeBackground = QVGI32(args, 5);
        sprite->CreateFromBitmap(bitmap, true, removeBackground > 0, QVGI32(args, 6) > 0, false, QVGI32(args, 7),
                                 QVGI32(args, 8), removeBackground < 1);
    }
    delete bitmap;
}

// Argument n as an integer, 0 when the call did not give it (the older registration is shorter).
int32_t OptionalInt(const DynValue* args, int32_t argc, int32_t n)
{
    return n < argc ? QVGI32(args, n) : 0;
}

BUILTIN(F_SpriteAddFromScreen)
{
    CSprite* sprite = ArgSprite(args);
    if (!sprite)
        return;
    if (!IsBitmap(sprite)) {
        Error_ShowRuntime("sprite_add_from_screen: not supported with vector sprites", false);
        return;
    }
    TBitmap* bitmap = Gfx_GrabScreenToBitmap(QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4));
    if (!bitmap)
        return;
    const int32_t removeBackground = OptionalInt(args, argc, 5);
    sprite->AddFrameFromBitmap(bitmap, removeBackground > 0, OptionalInt(args, argc, 6) > 0, removeBackground < 1);
    delete bitmap;
}

BUILTIN(F_SpriteAddFromSurface)
{
    CSprite* sprite = ArgSprite(args);
    if (!sprite)
        return;
    if (!IsBitmap(sprite)) {
        Error_ShowRuntime("sprite_add_from_surface: not supported with vector sprites", false);
        return;
    }
    if (sprite->bitmaps.empty()) {
        Error_ShowRuntime("sprite_add_from_surface() requires the destination sprite to have been duplicated", false);
        return;
    }
    TBitmap* bitmap =
        Surface_GrabToBitmap(QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4), QVGI32(args, 5));
    if (!bitmap)
        return;
    const int32_t removeBackground = OptionalInt(args, argc, 6);
    sprite->AddFrameFromBitmap(bitmap, removeBackground > 0, OptionalInt(args, argc, 7) > 0, removeBackground < 1);
    delete bitmap;
}

BUILTIN(F_SpriteUnsupported)
{
    DebugOutput("unsupported function");
    Result_SetReal(result, -1.0);
}

BUILTIN(F_SpriteAddAlpha)
{
    Result_SetReal(result, Sprite_AddAlpha(QVGS(args, 0), QVGI32(args, 1), QVGI32(args, 2) > 0, QVGB(args, 3),
                                           QVGI32(args, 4), QVGI32(args, 5)));
}

BUILTIN(F_SpriteReplaceAlpha)
{
    const int32_t index = QVGI32(args, 0);
    if (Sprite_Exists(index))
        Sprite_ReplaceAlpha(index, QVGS(args, 1), QVGI32(args, 2), QVGI32(args, 3) > 0, QVGI32(args, 4) > 0,
                            QVGI32(args, 5), QVGI32(args, 6));
    Result_SetReal(result, -1.0);
}

// ---- copies and deletion

BUILTIN(F_SpriteDelete)
{
    const int32_t index = QVGI32(args, 0);
    Result_SetReal(result, Sprite_Exists(index) ? (Sprite_Delete(index) ? 1.0 : 0.0) : -1.0);
}

BUILTIN(F_SpriteDuplicate)
{
    const int32_t index = QVGI32(args, 0);
    const CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite) {
        Result_SetReal(result, -1.0);
        return;
    }
    if (sprite->type == SPRITE_TYPE_VECTOR) {
        Error_ShowRuntime("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (sprite->type == SPRITE_TYPE_SKELETAL) {
        Error_ShowRuntime("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    Result_SetReal(result, Sprite_Duplicate(index));
}

// The checks sprite_assign and sprite_merge share, with their own texts; true when both may go on.
struct PairTexts {
    const char* missing;
    const char* destinationVector;
    const char* sourceVector;
    const char* destinationSkeleton;
    const char* sourceSkeleton;
};

bool CheckPair(const CSprite* destination, const CSprite* source, const PairTexts& texts)
{
    const char* error = nullptr;
    if (!destination || !source)
        error = texts.missing;
    else if (destination->type == SPRITE_TYPE_VECTOR)
        error = texts.destinationVector;
    else if (source->type == SPRITE_TYPE_VECTOR)
        error = texts.sourceVector;
    else if (destination->type == SPRITE_TYPE_SKELETAL)
        error = texts.destinationSkeleton;
    else if (source->type == SPRITE_TYPE_SKELETAL)
        error = texts.sourceSkeleton;
    if (error)
        Error_ShowRuntime(error, false);
    return !error;
}

BUILTIN(F_SpriteAssign)
{
    static const PairTexts texts{
        "Cannot assign to or from non-existing sprite",
        "sprite_assign: not supported for vector sprites - destination sprite is a vector sprite",
        "sprite_assign: not supported for vector sprites - source sprite is a vector sprite",
        "sprite_assign: not supported for skeleton based sprites - destination sprite is a skeleton sprite",
        "sprite_assign: not supported for skeleton based sprites - source sprite is a skeleton sprite"};
    const int32_t destination = QVGI32(args, 0), source = QVGI32(args, 1);
    if (!CheckPair(Sprite_GetSprite(destination), Sprite_GetSprite(source), texts))
        return;
    if (!Sprite_Assign(destination, source))
        Error_ShowRuntime("Error assigning a sprite.", false);
}

BUILTIN(F_SpriteMerge)
{
    static const PairTexts texts{
        "Cannot merge to or from non-existing sprite",
        "sprite_merge: not supported for vector sprites - destination sprite is a vector sprite",
        "sprite_merge: not supported for vector sprites - source sprite is a vector sprite",
        "sprite_merge: not supported for skeleton based sprites - destination sprite is a skeleton sprite",
        "sprite_merge: not supported for skeleton based sprites - source sprite is a skeleton sprite"};
    CSprite* destination = ArgSprite(args, 0);
    const CSprite* source = ArgSprite(args, 1);
    if (CheckPair(destination, source, texts))
        destination->Merge(*source);
}

// Writes the 32-bit rows of a bitmap as a PNG file when it has pixels.
void SaveBitmap(TBitmap* bitmap, const char* file, int32_t width, int32_t height)
{
    int pitch = 0;
    const uint8_t* pixels = bitmap->Lock(0, &pitch);
    if (pixels)
        write_png_file(file, pixels, width, height);
    bitmap->Unlock();
}

BUILTIN(F_SpriteSave)
{
    const CSprite* sprite = ArgSprite(args);
    if (!sprite)
        return;
    if (!IsBitmap(sprite)) {
        Error_ShowRuntime("sprite_save: not supported for vector sprites", false);
        return;
    }
    TBitmap* bitmap = sprite->GetFrameBitmap(QVGI32(args, 1));
    if (!bitmap) {
        DebugOutput("sprite_save() failed - no bitmap data available\n");
        return;
    }
    SaveBitmap(bitmap, QVGS(args, 2), sprite->width, sprite->height);
    delete bitmap;
}

BUILTIN(F_SpriteSaveStrip)
{
    const CSprite* sprite = ArgSprite(args);
    const char* file = QVGS(args, 1);
    if (!sprite || !file || !*file)
        return;
    if (!IsBitmap(sprite)) {
        Error_ShowRuntime("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    if (sprite->frameCount <= 0)
        return;
    const int32_t width = sprite->width, height = sprite->height;
    CBitmap32* strip = CBitmap32::CreateFilled(sprite->frameCount * width, height, 0xFF000000u);
    if (!strip->IsValid()) {
        delete strip;
        return;
    }
    uint32_t* stripPixels = strip->GetPixelBlock().second;
    for (int32_t i = 0; i < sprite->frameCount; ++i) {
        const CBitmap32* frame = size_t(i) < sprite->bitmaps.size() ? sprite->bitmaps[size_t(i)] : nullptr;
        if (!frame || !frame->IsValid()) {
            DebugOutput("sprite_save_strip() failed - Missing bitmap data\n");
            delete strip;
            return;
        }
        // Only what the frame and its cell of the strip have in common is copied: a frame bitmap
        // larger than the sprite would otherwise run into the next cell or past the strip.
        const int32_t copyWidth = std::min(frame->GetWidth(), width);
        const int32_t copyHeight = std::min(frame->GetHeight(), height);
        const uint32_t* framePixels = frame->GetPixelBlock().second;
        for (int32_t y = 0; y < copyHeight; ++y)
            std::memcpy(stripPixels + size_t(y) * size_t(strip->GetWidth()) + size_t(i) * size_t(width),
                        framePixels + size_t(y) * size_t(frame->GetWidth()), size_t(copyWidth) * 4);
    }
    TBitmap* bitmap = strip->ToTBitmap();
    if (bitmap) {
        SaveBitmap(bitmap, file, strip->GetWidth(), strip->GetHeight());
        delete bitmap;
    }
    delete strip;
}

BUILTIN(F_SpriteCacheSize)
{
    Result_SetReal(result, 0.0);
}

// ---- speed

BUILTIN(F_SpriteSetSpeed)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite) {
        DebugOutput("Sprite id %d not found\n", index);
        return;
    }
    sprite->playbackSpeed = QVGF(args, 1);
    sprite->speedType = QVGI32(args, 2);
}

BUILTIN(F_SpriteGetSpeedType)
{
    const int32_t index = QVGI32(args, 0);
    const CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        DebugOutput("Sprite id %d not found\n", index);
    Result_SetReal(result, sprite ? double(sprite->speedType) : -1.0);
}

BUILTIN(F_SpriteGetSpeed)
{
    const int32_t index = QVGI32(args, 0);
    const CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        DebugOutput("Sprite id %d not found\n", index);
    Result_SetReal(result, sprite ? double(sprite->playbackSpeed) : -1.0);
}

} // namespace

void Resource_RegisterSpriteQueries()
{
    Code_Function_Add("sprite_exists", F_SpriteExists, 1);
    Code_Function_Add("sprite_get_name", F_SpriteGetName, 1);
    Code_Function_Add("sprite_name", F_SpriteGetName, 1);
    Code_Function_Add("sprite_get_number", F_SpriteGetNumber, 1);
    Code_Function_Add("sprite_get_width", F_SpriteGetWidth, 1);
    Code_Function_Add("sprite_get_height", F_SpriteGetHeight, 1);
    Code_Function_Add("sprite_get_transparent", F_SpriteGetTransparent, 1);
    Code_Function_Add("sprite_get_smooth", F_SpriteGetSmooth, 1);
    Code_Function_Add("sprite_get_preload", F_SpriteGetPreload, 1);
    Code_Function_Add("sprite_get_xoffset", F_SpriteGetXOffset, 1);
    Code_Function_Add("sprite_get_yoffset", F_SpriteGetYOffset, 1);
    Code_Function_Add("sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1);
    Code_Function_Add("sprite_get_bbox_left", F_SpriteGetBBoxLeft, 1);
    Code_Function_Add("sprite_get_bbox_right", F_SpriteGetBBoxRight, 1);
    Code_Function_Add("sprite_get_bbox_top", F_SpriteGetBBoxTop, 1);
    Code_Function_Add("sprite_get_bbox_bottom", F_SpriteGetBBoxBottom, 1);
    Code_Function_Add("sprite_get_precise", F_SpriteGetPrecise, 1);
    Code_Function_Add("sprite_collision_mask", F_SpriteCollisionMask, 9);
    Code_Function_Add("sprite_set_offset", F_SpriteSetOffset, 3);
    Code_Function_Add("sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2);
    Code_Function_Add("sprite_set_bbox", F_SpriteSetBBox, 5);
    Code_Function_Add("sprite_set_precise", F_SpriteSetPrecise, 2);
    Code_Function_Add("sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2);
}

void Resource_RegisterSpriteCreation(uint32_t generation)
{
    const bool newer = generation >= 800;
    Code_Function_Add("sprite_add", F_SpriteAdd, newer ? 6 : 8);
    Code_Function_Add("sprite_create_from_screen", F_SpriteCreateFromScreen, newer ? 8 : 10);
    Code_Function_Add("sprite_add_from_screen", F_SpriteAddFromScreen, newer ? 7 : 5);
    Code_Function_Add("sprite_create_from_surface", F_SpriteCreateFromSurface, newer ? 9 : 11);
    Code_Function_Add("sprite_add_from_surface", F_SpriteAddFromSurface, newer ? 8 : 6);
    Code_Function_Add("sprite_replace", F_SpriteReplace, newer ? 7 : 9);
    if (newer) {
        Code_Function_Add("sprite_add_sprite", F_SpriteUnsupported, 1);
        Code_Function_Add("sprite_replace_sprite", F_SpriteUnsupported, 2);
        Code_Function_Add("sprite_save_strip", F_SpriteSaveStrip, 2);
    } else {
        Code_Function_Add("sprite_add_alpha", F_SpriteAddAlpha, 6);
        Code_Function_Add("sprite_replace_alpha", F_SpriteReplaceAlpha, 7);
    }
    Code_Function_Add("sprite_delete", F_SpriteDelete, 1);
    Code_Function_Add("sprite_duplicate", F_SpriteDuplicate, 1);
    Code_Function_Add("sprite_assign", F_SpriteAssign, 2);
    Code_Function_Add("sprite_merge", F_SpriteMerge, 2);
    Code_Function_Add("sprite_save", F_SpriteSave, 3);
    Code_Function_Add("sprite_set_cache_size", F_SpriteCacheSize, 2);
    Code_Function_Add("sprite_set_cache_size_ext", F_SpriteCacheSize, 3);
    Code_Function_Add("sprite_get_tpe", F_SpriteCacheSize, 2);
}

void Resource_RegisterSpriteSpeed()
{
    Code_Function_Add("sprite_set_speed", F_SpriteSetSpeed, 3);
    Code_Function_Add("sprite_get_speed_type", F_SpriteGetSpeedType, 1);
    Code_Function_Add("sprite_get_speed", F_SpriteGetSpeed, 1);
}
