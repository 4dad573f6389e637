// The embedded images and the texture groups of the data file.
#include "engine/Graphics/Graphics_TextureGroup.h"

#include "engine/Animation/Animation_Skeleton.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"

#include <cstring>

EmbeddedImage* g_EmbeddedImages = nullptr;
int32_t g_EmbeddedImageCount = 0;
TextureGroup* g_TextureGroups = nullptr;
int32_t g_TextureGroupCount = 0;

void EmbeddedImages_Free()
{
    MEM_FREE(g_EmbeddedImages);
    g_EmbeddedImages = nullptr;
    g_EmbeddedImageCount = 0;
}

int32_t EmbeddedImages_Read(const DataFileEmbeddedImages& record)
{
    EmbeddedImages_Free();
    if (record.ignored)
        return 0;
    g_EmbeddedImages = static_cast<EmbeddedImage*>(MEM_ALLOC(sizeof(EmbeddedImage) * (size_t(record.count) + 1)));
    for (uint32_t i = 0; i < record.count; i++) {
        g_EmbeddedImages[i].name = record.images[i].name;
        g_EmbeddedImages[i].region = reinterpret_cast<const TexturePageRegion*>(record.images[i].data);
    }
    g_EmbeddedImageCount = int32_t(record.count);
    return 1;
}

const EmbeddedImage* EmbeddedImages_Find(const char* name, uint32_t flags)
{
    if (!name)
        return nullptr;
    for (int32_t i = 0; i < g_EmbeddedImageCount; i++) {
        const char* entry = g_EmbeddedImages[i].name;
        if (!entry)
            continue;
        if ((flags & 1) ? std::strstr(entry, name) != nullptr : std::strcmp(entry, name) == 0)
            return &g_EmbeddedImages[i];
    }
    return nullptr;
}

void TextureGroups_Free()
{
    for (int32_t i = 0; i < g_TextureGroupCount; i++)
        MEM_FREE(g_TextureGroups[i].textures);
    MEM_FREE(g_TextureGroups);
    g_TextureGroups = nullptr;
    g_TextureGroupCount = 0;
}

int32_t TextureGroups_Read(const DataFileTextureGroups& record)
{
    TextureGroups_Free();
    if (record.ignored)
        return 0;
    g_TextureGroups = static_cast<TextureGroup*>(MEM_ALLOC(sizeof(TextureGroup) * (size_t(record.count) + 1)));
    g_TextureGroupCount = int32_t(record.count);
    for (uint32_t i = 0; i < record.count; i++) {
        const DataFileTextureGroup& r = record.groups[i];
        TextureGroup& g = g_TextureGroups[i];
        g.name = r.name;
        g.spriteCount = int32_t(r.sprites.count);
        g.sprites = r.sprites.values;
        g.skeletonCount = int32_t(r.skeletons.count);
        g.skeletons = r.skeletons.values;
        g.fontCount = int32_t(r.fonts.count);
        g.fonts = r.fonts.values;
        g.tilesetCount = int32_t(r.tilesets.count);
        g.tilesets = r.tilesets.values;
        // The pages come first; the atlas pages of the group's skeletal sprites follow them.
        g.pageCount = int32_t(r.pages.count);
        g.textureCount = g.pageCount;
        for (int32_t k = 0; k < g.skeletonCount; k++) {
            const int32_t sprite = int32_t(Form_LoadU32(g.skeletons + size_t(k) * 4));
            if (const CSkeletonAsset* asset = Skeleton_ForSprite(Sprite_GetSprite(sprite)))
                g.textureCount += asset->GetAtlasPageCount();
        }
        g.textures = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * (size_t(g.textureCount) + 1)));
        for (int32_t p = 0; p < g.pageCount; p++)
            g.textures[p] = int32_t(Form_LoadU32(r.pages.values + size_t(p) * 4));
        int32_t at = g.pageCount;
        for (int32_t k = 0; k < g.skeletonCount; k++) {
            const int32_t sprite = int32_t(Form_LoadU32(g.skeletons + size_t(k) * 4));
            if (const CSkeletonAsset* asset = Skeleton_ForSprite(Sprite_GetSprite(sprite)))
                for (int32_t page = 0; page < asset->GetAtlasPageCount(); ++page)
                    g.textures[at++] = asset->GetAtlasPageTexture(page);
        }
    }
    return 1;
}

void TextureGroups_ResolveTextures(const int32_t* pageTextures, uint32_t pageCount)
{
    for (int32_t i = 0; i < g_TextureGroupCount; i++) {
        TextureGroup& g = g_TextureGroups[i];
        for (int32_t p = 0; p < g.pageCount; p++) {
            const uint32_t page = uint32_t(g.textures[p]);
            if (page < pageCount)
                g.textures[p] = pageTextures[page];
        }
    }
}

TextureGroup* TextureGroup_FindByName(const char* name)
{
    for (int32_t i = 0; name && i < g_TextureGroupCount; i++) {
        if (g_TextureGroups[i].name && std::strcmp(g_TextureGroups[i].name, name) == 0)
            return &g_TextureGroups[i];
    }
    return nullptr;
}

TextureGroup* TextureGroup_FindByTexture(int32_t id)
{
    for (int32_t i = 0; i < g_TextureGroupCount; i++) {
        for (int32_t t = 0; t < g_TextureGroups[i].textureCount; t++) {
            if (g_TextureGroups[i].textures[t] == id)
                return &g_TextureGroups[i];
        }
    }
    return nullptr;
}

int32_t Texture_DebugLevel = 0;

namespace {

// The log line of one upload or release ("unpacked" or "flushed").
void LogTexture(int32_t texture, const char* what)
{
    const TextureSlot* slot = texture >= 0 ? Texture_GetSlot(texture) : nullptr;
    if (!slot)
        return;
    const GLTexture* gl = slot->texture;
    const int width = gl ? gl->width : slot->width, height = gl ? gl->height : slot->height;
    if (const TextureGroup* group = TextureGroup_FindByTexture(texture))
        DebugOutput("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", what, group->name, texture,
                    width, height);
    else if (Texture_DebugLevel > 1)
        DebugOutput("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what, texture, width, height);
}

} // namespace

void Texture_LogUnpacked(int32_t texture)
{
    LogTexture(texture, "unpacked");
}

void Texture_LogFlushed(int32_t texture)
{
    LogTexture(texture, "flushed");
}
