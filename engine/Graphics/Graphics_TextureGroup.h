// The data file's texture tables beside the pages: the embedded images (EMBI) and the texture
// groups (TGIN), whose page indices become texture ids once the pages exist.
#pragma once

#include <cstdint>

struct DataFileEmbeddedImages;
struct DataFileTextureGroups;
struct TexturePageRegion;

struct EmbeddedImage {
    const char* name;                  // in the data file; null where the file has none
    const TexturePageRegion* region;   // in the data file; null where the file has none
};

struct TextureGroup {
    const char* name;                  // in the data file
    int32_t textureCount;
    int32_t* textures;                 // owned: the pages (texture ids once resolved), then atlas pages
    int32_t pageCount;                 // how many of the textures came from the page list
    int32_t spriteCount;
    const uint8_t* sprites;            // little-endian words in the data file
    int32_t skeletonCount;
    const uint8_t* skeletons;
    int32_t fontCount;
    const uint8_t* fonts;
    int32_t tilesetCount;
    const uint8_t* tilesets;
};

extern EmbeddedImage* g_EmbeddedImages;
extern int32_t g_EmbeddedImageCount;
extern TextureGroup* g_TextureGroups;
extern int32_t g_TextureGroupCount;

// The EMBI reader: 1, or 0 (and no table) for a version other than 1.
int32_t EmbeddedImages_Read(const DataFileEmbeddedImages& record);
// The first entry whose name equals `name` or, with bit 0 of flags, contains it; null when none.
const EmbeddedImage* EmbeddedImages_Find(const char* name, uint32_t flags);
void EmbeddedImages_Free();

// The TGIN reader: 1, or 0 (and no groups) for a version above 1.
int32_t TextureGroups_Read(const DataFileTextureGroups& record);
// Page indices below `pageCount` become the texture id made for that page.
void TextureGroups_ResolveTextures(const int32_t* pageTextures, uint32_t pageCount);
TextureGroup* TextureGroup_FindByName(const char* name);
TextureGroup* TextureGroup_FindByTexture(int32_t id);
void TextureGroups_Free();

// The texture debug level (0 at start): 1 logs uploads and releases of textures in a group, 2 and
// above those of every texture.
extern int32_t Texture_DebugLevel;
// The renderer's reports after an upload and after a release of texture-table entry `texture`.
void Texture_LogUnpacked(int32_t texture);
void Texture_LogFlushed(int32_t texture);
