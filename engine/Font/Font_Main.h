// The font table: the FONT chunk's fonts, then fonts added at run time from font files and
// sprites; and the font settings shared with the rest of the engine.
#pragma once

#include "engine/Font/Font_Class.h"

#include <cstdint>

struct DataFileFont;
typedef struct FT_LibraryRec_* FT_Library;

// Side of the texture pages glyphs are packed into (1024 at start).
extern int32_t Font_TexturePageSize;
// Starting side of a FreeType font's cache texture (font_set_dynamic_texture_size, 1024 at start).
extern int32_t Font_DynamicTextureSize;
// Added fonts render anti-aliased (font_add_enable_aa, on at start).
extern bool Font_AddAntialias;

// Starts a new FreeType library and empties the table.
void Font_Init();
// The FreeType library fonts open their faces with (started on first use).
FT_Library Font_FreeTypeLibrary();
// FONT: one font per entry, holes left empty. Answers 1.
int32_t Font_Load(const DataFileFont* entries, uint32_t count);
int32_t Font_Count();
int32_t Font_CountDefined();
bool Font_Exists(int32_t index);
CFont* Font_GetFont(int32_t index);
// "<undefined>" for an empty slot or outside the table.
const char* Font_GetName(int32_t index);
int32_t Font_FindByName(const char* name);
int32_t Font_Add(const char* fileName, bool bold, bool italic, int32_t first, int32_t last, float size);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* text, bool proportional, int32_t separation);
int32_t Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* text, bool proportional,
                              int32_t separation);
int32_t Font_Delete(int32_t index);
// Game end: every font's texture, then the table.
void Font_FreeAll();
