// Texture residency built-ins (prefetch and flush of sprites, backgrounds, single textures and
// texture groups), the texture-group listers, the texture debug log and asset lookup by name.
#include "engine/Function/Function_Resource.h"

#include "engine/Animation/Animation_Skeleton.h"
#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Font/Font_Main.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureGroup.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Object/Object_Type.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_List.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/TimeLine/TimeLine_Main.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

typedef void (*TextureOperation)(GLTexture* texture);

// The GL record of a frame or background texture value: a texture-table index, or a texture-page
// region whose page names the table entry. Null for no texture or an unused entry.
GLTexture* TextureOf(const TexturePageRegion* region, int32_t texture)
{
    if (region) {
        int16_t page;
        std::memcpy(&page, reinterpret_cast<const uint8_t*>(region) + offsetof(TexturePageRegion, page), sizeof page);
        texture = page;
    }
    if (texture < 0)
        return nullptr;
    const TextureSlot* slot = Texture_GetSlot(texture);
    return slot && slot->inUse ? slot->texture : nullptr;
}

void TreatSpriteFrames(const CSprite& sprite, TextureOperation operation)
{
    for (int32_t i = 0; i < sprite.frameCount; ++i) {
        const SpriteFrameTexture frame = sprite.GetFrameTexture(i);
        if (GLTexture* texture = TextureOf(frame.region, frame.texture))
            operation(texture);
    }
}

void TreatBackground(const CBackground& background, TextureOperation operation)
{
    if (GLTexture* texture = TextureOf(background.region, background.GetTextureId()))
        operation(texture);
}

// The texts of one prefetch or flush built-in, made from its name.
struct ResidencyTexts {
    char notFound[96], vector[96], noSkeleton[96], atlas[96];
};

ResidencyTexts SpriteTexts(const char* name)
{
    ResidencyTexts t;
    std::snprintf(t.notFound, sizeof t.notFound, "%s: Sprite id %%d not found\n", name);
    std::snprintf(t.vector, sizeof t.vector, "%s: not supported for vector sprites (sprite id %%d)\n", name);
    std::snprintf(t.noSkeleton, sizeof t.noSkeleton, "%s: spine sprite does not have skeleton (sprite id %%d)\n",
                  name);
    std::snprintf(t.atlas, sizeof t.atlas, "%s: spine sprite atlas texture not valid (sprite id %%d)\n", name);
    return t;
}

// One sprite: answers whether the caller may go on with further sprites (bitmap sprites only).
// A skeletal sprite's textures are its skeleton's atlas pages.
bool TreatSprite(const CSprite& sprite, int32_t index, const ResidencyTexts& texts, TextureOperation operation)
{
    if (sprite.type == SPRITE_TYPE_VECTOR) {
        g_DebugConsole.Output(texts.vector, index);
        return false;
    }
    if (sprite.type == SPRITE_TYPE_SKELETAL) {
        const CSkeletonAsset* asset = Skeleton_ForSprite(&sprite);
        if (!asset) {
            g_DebugConsole.Output(texts.noSkeleton, index);
            return false;
        }
        for (int32_t page = 0; page < asset->GetAtlasPageCount(); ++page) {
            const int32_t id = asset->GetAtlasPageTexture(page);
            GLTexture* texture = id >= 0 ? Texture_GetGL(id) : nullptr;
            if (texture)
                operation(texture);
            else
                g_DebugConsole.Output(texts.atlas, index);
        }
        return false;
    }
    TreatSpriteFrames(sprite, operation);
    return true;
}

void Prefetch(GLTexture* texture)
{
    GLTexture_Prefetch(texture);
}

void Release(GLTexture* texture)
{
    GLTexture_Release(texture);
}

void SpriteResidency(DynValue* result, const DynValue* args, const char* name, TextureOperation operation,
                     bool flush)
{
    Result_SetReal(result, -1.0);
    const int32_t index = QVGI32(args, 0);
    const CSprite* sprite = Sprite_GetSprite(index);
    const ResidencyTexts texts = SpriteTexts(name);
    if (!sprite) {
        g_DebugConsole.Output(texts.notFound, index);
        Result_SetReal(result, 0.0);
        return;
    }
    if (flush)
        Batch_Flush();
    if (TreatSprite(*sprite, index, texts, operation))
        Result_SetReal(result, 0.0);
}

BUILTIN(F_SpritePrefetch)
{
    SpriteResidency(result, args, "sprite_prefetch", Prefetch, false);
}

BUILTIN(F_SpriteFlush)
{
    SpriteResidency(result, args, "sprite_flush", Release, true);
}

// The row of a multi form's argument, or null after writing the text that says why not.
const DynValue* MultiRow(const DynValue* args, const char* name, int32_t* length)
{
    const DynValue& value = args[0];
    if (value.Kind() != KIND_ARRAY) {
        DebugOutput("%s: parameter should be array of sprite indices\n", name);
        return nullptr;
    }
    if (!value.arr || value.arr->rowCount != 1 || !value.arr->rows) {
        DebugOutput("%s: array parameter invalid\n", name);
        return nullptr;
    }
    *length = value.arr->rows[0].length;
    return value.arr->rows[0].elements;
}

void SpriteResidencyMulti(DynValue* result, const DynValue* args, const char* name, TextureOperation operation,
                          bool flush)
{
    Result_SetReal(result, -1.0);
    int32_t length = 0;
    const DynValue* row = MultiRow(args, name, &length);
    if (!row)
        return;
    if (flush)
        Batch_Flush();
    const ResidencyTexts texts = SpriteTexts(name);
    for (int32_t i = 0; i < length; ++i) {
        if (row[i].kind != KIND_REAL) {
            DebugOutput("%s: array entry %d has wrong type\n", name, i);
            continue;
        }
        const int32_t index = int32_t(row[i].real);
        const CSprite* sprite = Sprite_GetSprite(index);
        if (!sprite) {
            g_DebugConsole.Output(texts.notFound, index);
            continue;
        }
        if (!TreatSprite(*sprite, index, texts, operation))
            return;
    }
    Result_SetReal(result, 0.0);
}

BUILTIN(F_SpritePrefetchMulti)
{
    SpriteResidencyMulti(result, args, "sprite_prefetch_multi", Prefetch, false);
}

BUILTIN(F_SpriteFlushMulti)
{
    SpriteResidencyMulti(result, args, "sprite_flush_multi", Release, true);
}

void BackgroundResidency(DynValue* result, const DynValue* args, const char* name, TextureOperation operation,
                         bool flush)
{
    Result_SetReal(result, 0.0);
    const int32_t index = QVGI32(args, 0);
    const CBackground* background = Background_GetBackground(index);
    if (!background) {
        DebugOutput("%s: Background id %d not found\n", name, index);
        return;
    }
    if (flush)
        Batch_Flush();
    TreatBackground(*background, operation);
}

BUILTIN(F_BackgroundPrefetch)
{
    BackgroundResidency(result, args, "background_prefetch", Prefetch, false);
}

BUILTIN(F_BackgroundFlush)
{
    BackgroundResidency(result, args, "background_flush", Release, true);
}

void BackgroundResidencyMulti(DynValue* result, const DynValue* args, const char* name, TextureOperation operation,
                              bool flush)
{
    Result_SetReal(result, -1.0);
    int32_t length = 0;
    const DynValue* row = MultiRow(args, name, &length);
    if (!row)
        return;
    if (flush)
        Batch_Flush();
    for (int32_t i = 0; i < length; ++i) {
        if (row[i].kind != KIND_REAL) {
            DebugOutput("%s: array entry %d has wrong type\n", name, i);
            continue;
        }
        const int32_t index = int32_t(row[i].real);
        if (const CBackground* background = Background_GetBackground(index))
            TreatBackground(*background, operation);
        else
            DebugOutput("%s: Background id %d not found\n", name, index);
    }
    Result_SetReal(result, 0.0);
}

BUILTIN(F_BackgroundPrefetchMulti)
{
    BackgroundResidencyMulti(result, args, "background_prefetch_multi", Prefetch, false);
}

BUILTIN(F_BackgroundFlushMulti)
{
    BackgroundResidencyMulti(result, args, "background_flush_multi", Release, true);
}

// ---- textures and texture groups

GLTexture* TableTexture(int32_t id)
{
    const TextureSlot* slot = Texture_GetSlot(id);
    return slot ? slot->texture : nullptr;
}

bool Resident(int32_t id)
{
    const GLTexture* texture = TableTexture(id);
    return texture && texture->glTexture != -1;
}

// The page texture ids of a group (the first pageCount entries of its texture list).
template <typename Each>
void ForEachPage(const TextureGroup& group, Each each)
{
    for (int32_t i = 0; i < group.pageCount; ++i)
        each(group.textures[i]);
}

BUILTIN(F_TextureIsReady)
{
    Result_SetReal(result, 0.0);
    if (args[0].Kind() == KIND_STRING) {
        const char* name = QVGS(args, 0);
        const TextureGroup* group = TextureGroup_FindByName(name);
        if (!group) {
            DebugOutput("texture_is_ready(): Texture group %s not found\n", name);
            return;
        }
        bool ready = true;
        ForEachPage(*group, [&](int32_t id) { ready = ready && Resident(id); });
        Result_SetReal(result, ready ? 1.0 : 0.0);
        return;
    }
    Result_SetReal(result, Resident(QVGI32(args, 0)) ? 1.0 : 0.0);
}

void TextureResidency(DynValue* result, const DynValue* args, const char* name, TextureOperation operation)
{
    Result_SetReal(result, -1.0);
    if (args[0].Kind() == KIND_STRING) {
        const char* groupName = QVGS(args, 0);
        const TextureGroup* group = TextureGroup_FindByName(groupName);
        if (!group) {
            DebugOutput("%s(): Texture group %s not found\n", name, groupName);
            return;
        }
        ForEachPage(*group, [&](int32_t id) {
            if (GLTexture* texture = TableTexture(id))
                operation(texture);
        });
        return;
    }
    if (GLTexture* texture = TableTexture(QVGI32(args, 0)))
        operation(texture);
}

BUILTIN(F_TexturePrefetch)
{
    TextureResidency(result, args, "texture_prefetch", Prefetch);
}

BUILTIN(F_TextureFlush)
{
    TextureResidency(result, args, "texture_flush", Release);
}

enum class GroupList { Textures, Sprites, Fonts, Tilesets };

int32_t ReadWord(const uint8_t* words, int32_t i)
{
    int32_t value;
    std::memcpy(&value, words + size_t(i) * 4, 4);
    return value;
}

void ListGroup(DynValue* result, const DynValue* args, int32_t argc, GroupList list, const char* what)
{
    Result_SetReal(result, -1.0);
    if (argc != 1) {
        char text[96];
        std::snprintf(text, sizeof text, "texturegroup_get_%s() - needs the name of the texture group", what);
        Error_Show(text, false);
        return;
    }
    const TextureGroup* group = TextureGroup_FindByName(QVGS(args, 0));
    int32_t count = 0;
    const uint8_t* words = nullptr;
    if (group) {
        switch (list) {
        case GroupList::Textures: count = group->pageCount; break;
        case GroupList::Sprites: count = group->spriteCount, words = group->sprites; break;
        case GroupList::Fonts: count = group->fontCount, words = group->fonts; break;
        case GroupList::Tilesets: count = group->tilesetCount, words = group->tilesets; break;
        }
    }
    std::vector<double> values(size_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i)
        values[size_t(i)] = words ? ReadWord(words, i) : group->textures[i];
    LayerArgs_SetRealArray(result, values.data(), count);
}

BUILTIN(F_TextureGroupGetTextures)
{
    ListGroup(result, args, argc, GroupList::Textures, "textures");
}

BUILTIN(F_TextureGroupGetSprites)
{
    ListGroup(result, args, argc, GroupList::Sprites, "sprites");
}

BUILTIN(F_TextureGroupGetFonts)
{
    ListGroup(result, args, argc, GroupList::Fonts, "fonts");
}

BUILTIN(F_TextureGroupGetTilesets)
{
    ListGroup(result, args, argc, GroupList::Tilesets, "tilesets");
}

BUILTIN(F_TextureDebugMessages)
{
    Texture_DebugLevel = QVGI32(args, 0);
    Result_SetReal(result, -1.0);
}

// ---- asset lookup

BUILTIN(F_AssetGetIndex)
{
    const char* name = QVGS(args, 0);
    int32_t (*const finders[])(const char*) = {Sprite_FindByName,     Sound_FindByName,    Object_Find,
                                               Audio_FindByName,      Background_FindByName, Path_FindByName,
                                               Font_FindByName,       TimeLine_FindByName, Script_FindByName,
                                               Room_FindByName,       Shader_FindByName};
    for (auto find : finders) {
        const int32_t index = find(name);
        if (index >= 0) {
            Result_SetReal(result, index);
            return;
        }
    }
    Result_SetReal(result, -1.0);
}

BUILTIN(F_AssetGetType)
{
    const char* name = QVGS(args, 0);
    const struct {
        int32_t (*find)(const char*);
        int32_t type;
    } finders[] = {{Object_Find, 0},           {Sprite_FindByName, 1},   {Sound_FindByName, 2},
                   {Audio_FindByName, 2},      {Background_FindByName, 4}, {Path_FindByName, 5},
                   {Font_FindByName, 7},       {TimeLine_FindByName, 8}, {Script_FindByName, 6},
                   {Room_FindByName, 3},       {Shader_FindByName, 10}};
    for (const auto& finder : finders) {
        if (finder.find(name) >= 0) {
            Result_SetReal(result, finder.type);
            return;
        }
    }
    Result_SetReal(result, -1.0);
}

} // namespace

void Resource_RegisterSpritePrefetch()
{
    Code_Function_Add("sprite_prefetch", F_SpritePrefetch, 1);
    Code_Function_Add("sprite_prefetch_multi", F_SpritePrefetchMulti, 1);
    Code_Function_Add("sprite_flush", F_SpriteFlush, 1);
    Code_Function_Add("sprite_flush_multi", F_SpriteFlushMulti, 1);
}

void Resource_RegisterBackgroundPrefetch()
{
    Code_Function_Add("background_prefetch", F_BackgroundPrefetch, 1);
    Code_Function_Add("background_prefetch_multi", F_BackgroundPrefetchMulti, 1);
    Code_Function_Add("background_flush", F_BackgroundFlush, 1);
    Code_Function_Add("background_flush_multi", F_BackgroundFlushMulti, 1);
}

void Resource_RegisterTextures()
{
    Code_Function_Add("texture_is_ready", F_TextureIsReady, 1);
    Code_Function_Add("texture_prefetch", F_TexturePrefetch, 1);
    Code_Function_Add("texture_flush", F_TextureFlush, 1);
    Code_Function_Add("texturegroup_get_textures", F_TextureGroupGetTextures, 1);
    Code_Function_Add("texturegroup_get_sprites", F_TextureGroupGetSprites, 1);
    Code_Function_Add("texturegroup_get_fonts", F_TextureGroupGetFonts, 1);
    Code_Function_Add("texturegroup_get_tilesets", F_TextureGroupGetTilesets, 1);
    Code_Function_Add("texture_debug_messages", F_TextureDebugMessages, 1);
}

void Resource_RegisterAssets()
{
    Code_Function_Add("asset_get_index", F_AssetGetIndex, 1);
    Code_Function_Add("asset_get_type", F_AssetGetType, 1);
}
