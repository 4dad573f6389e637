// The font table and the font settings.
#include "engine/Font/Font_Main.h"

#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_UTF8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int32_t Font_TexturePageSize = 1024;
int32_t Font_DynamicTextureSize = 1024;
bool Font_AddAntialias = true;

namespace {

std::vector<CFont*> g_Fonts;
std::vector<char*> g_FontNames;
FT_Library g_FreeType = nullptr;

void EmptyTable()
{
    for (CFont* font : g_Fonts)
        delete font;
    for (char* name : g_FontNames)
        MEM_FREE(name);
    g_Fonts.clear();
    g_FontNames.clear();
}

// Appends a font as "__newfont<index>"; the table grows by five slots at a time.
int32_t Append(CFont* font)
{
    if (g_Fonts.size() == g_Fonts.capacity()) {
        g_Fonts.reserve(g_Fonts.size() + 5);
        g_FontNames.reserve(g_FontNames.size() + 5);
    }
    const int32_t index = int32_t(g_Fonts.size());
    char name[64];
    std::snprintf(name, sizeof name, "__newfont%d", index);
    g_Fonts.push_back(font);
    g_FontNames.push_back(String_Duplicate(name));
    return index;
}

// The UTF-8 text of the codes first, first + 1, ... one per frame of the sprite.
std::string CodeRun(int32_t sprite, int32_t first)
{
    const CSprite* s = Sprite_GetSprite(sprite);
    std::string text;
    const int32_t frames = s ? s->frameCount : 0;
    for (int32_t i = 0; i < frames; i++) {
        char buffer[8] = {};
        char* writer = buffer;
        UTF8_Encode(&writer, first + i);
        text.append(buffer, size_t(writer - buffer));
    }
    return text;
}

CFont* SpriteFont(int32_t sprite, const char* text, bool proportional, int32_t separation)
{
    auto* font = new CFont;
    font->InitFromSprite(sprite, text, proportional, separation);
    return font;
}

} // namespace

void Font_Init()
{
    EmptyTable();
    if (g_FreeType)
        FT_Done_FreeType(g_FreeType);
    g_FreeType = nullptr;
    if (FT_Error error = FT_Init_FreeType(&g_FreeType)) {
        DebugOutput("Error while initialising FreeType %d\n", int(error));
        g_FreeType = nullptr;
    }
}

FT_Library Font_FreeTypeLibrary()
{
    if (!g_FreeType && FT_Init_FreeType(&g_FreeType) != 0)
        g_FreeType = nullptr;
    return g_FreeType;
}

int32_t Font_Load(const DataFileFont* entries, uint32_t count)
{
    EmptyTable();
    g_Fonts.assign(count, nullptr);
    g_FontNames.assign(count, nullptr);
    for (uint32_t i = 0; i < count; i++) {
        if (!entries[i].present)
            continue;
        g_Fonts[i] = new CFont;
        g_Fonts[i]->LoadFromChunk(entries[i]);
        g_FontNames[i] = String_Duplicate(entries[i].name ? entries[i].name : "");
    }
    return 1;
}

int32_t Font_Count()
{
    return int32_t(g_Fonts.size());
}

int32_t Font_CountDefined()
{
    int32_t n = 0;
    for (const CFont* font : g_Fonts)
        n += font != nullptr;
    return n;
}

bool Font_Exists(int32_t index)
{
    return Font_GetFont(index) != nullptr;
}

CFont* Font_GetFont(int32_t index)
{
    return index >= 0 && size_t(index) < g_Fonts.size() ? g_Fonts[size_t(index)] : nullptr;
}

const char* Font_GetName(int32_t index)
{
    if (!Font_Exists(index) || !g_FontNames[size_t(index)])
        return "<undefined>";
    return g_FontNames[size_t(index)];
}

int32_t Font_FindByName(const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < g_Fonts.size(); i++)
        if (g_Fonts[i] && g_FontNames[i] && std::strcmp(g_FontNames[i], name) == 0)
            return int32_t(i);
    return -1;
}

int32_t Font_Add(const char* fileName, bool bold, bool italic, int32_t first, int32_t last, float size)
{
    auto* font = new CFont;
    font->InitFromFile(fileName, bold, italic, first, last, size);
    return Append(font);
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    return Append(SpriteFont(sprite, CodeRun(sprite, first).c_str(), proportional, separation));
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* text, bool proportional, int32_t separation)
{
    return Append(SpriteFont(sprite, text, proportional, separation));
}

int32_t Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* text, bool proportional,
                              int32_t separation)
{
    if (index < 0 || size_t(index) >= g_Fonts.size())
        return 0;
    CFont* font = SpriteFont(sprite, text, proportional, separation);
    delete g_Fonts[size_t(index)];
    g_Fonts[size_t(index)] = font;
    return 1;
}

int32_t Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    return Font_ReplaceSpriteExt(index, sprite, CodeRun(sprite, first).c_str(), proportional, separation);
}

int32_t Font_Delete(int32_t index)
{
    if (!Font_Exists(index))
        return 0;
    delete g_Fonts[size_t(index)];
    g_Fonts[size_t(index)] = nullptr;
    MEM_FREE(g_FontNames[size_t(index)]);
    g_FontNames[size_t(index)] = nullptr;
    return 1;
}

void Font_FreeAll()
{
    for (CFont* font : g_Fonts)
        if (font)
            font->FreeTexture();
    Font_Init();
}
