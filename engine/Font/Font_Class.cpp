// CFont: clearing, FONT entries, the built-in fonts, glyph lookup and measuring.
#include "engine/Font/Font_Class.h"

#include "engine/Code/Code_Value.h"
#include "engine/Font/Font_Builtin.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace {

// The default font's description.
constexpr const char* kBuiltinFaceName = "Roboto Mono";
constexpr int32_t kBuiltinSize = 11;
constexpr uint32_t kBuiltinRange = 32 | 1u << 16 | (2u + 1u) << 24;   // first 32, charset 1, antialias 2
constexpr int32_t kBuiltinLast = 127;
constexpr int32_t kBuiltinPageWidth = 256, kBuiltinPageHeight = 128;

TexturePageRegion* WholePage(int32_t width, int32_t height, int32_t texture)
{
    auto* r = static_cast<TexturePageRegion*>(MEM_ALLOC(sizeof(TexturePageRegion)));
    r->width = r->targetWidth = r->boundWidth = int16_t(width);
    r->height = r->targetHeight = r->boundHeight = int16_t(height);
    r->page = int16_t(texture);
    return r;
}

} // namespace

CFont::CFont()
{
}

CFont::~CFont()
{
    Clear();
    cache.FreeCells();
}

void CFont::Clear()
{
    MEM_FREE(faceName);
    faceName = nullptr;
    // The face reads from the file's bytes: it goes first.
    if (cache.face) {
        FT_Done_Face(cache.face);
        cache.face = nullptr;
    }
    MEM_FREE(faceFile);
    faceFile = nullptr;
    faceFileLength = 0;
    if (m_ownsGlyphRecords)
        for (int32_t i = 0; i < glyphCount; i++)
            MEM_FREE(glyphs[i]);
    m_ownsGlyphRecords = false;
    if (m_glyphBlock) {
        MEM_FREE(m_glyphBlock);
        m_glyphBlock = nullptr;
    } else {
        MEM_FREE(glyphs);
    }
    glyphs = nullptr;
    glyphCount = 0;
    MEM_FREE(cells);
    cells = nullptr;
    cache.FreeCells();
    FreeTexture();
    cache.textureId = -1;
    cache.texture = nullptr;
    MEM_FREE(coverage);
    coverage = nullptr;
    MEM_FREE(m_ownRegion);
    m_ownRegion = nullptr;
    region = nullptr;
    size = 12.0f;
    ascenderOffset = 0;
    bold = italic = false;
    first = 32;
    last = 128;
    spriteIndex = -1;
    scaleX = scaleY = 1.0f;
    texelInset = 0.0f;
    lineHeight = 0;
    coverageSize = 0;
    textureWidth = textureHeight = 0;
}

void CFont::ComputeLineHeight()
{
    lineHeight = 0;
    for (int32_t i = 0; i < glyphCount; i++)
        lineHeight = std::max<int32_t>(lineHeight, glyphs[i]->height);
}

int32_t CFont::LoadFromChunk(const DataFileFont& entry)
{
    Clear();
    region = reinterpret_cast<const TexturePageRegion*>(entry.region);
    size = entry.size;
    ascenderOffset = entry.ascender;
    bold = entry.bold;
    italic = entry.italic;
    if (entry.charset != 0)
        charset = entry.charset;
    antialias = entry.antialias;
    first = entry.first;
    last = entry.last;
    textureWidth = entry.textureWidth;
    textureHeight = entry.textureHeight;
    scaleX = entry.scaleX;
    scaleY = entry.scaleY;
    glyphCount = int32_t(entry.glyphCount);
    glyphs = static_cast<CFontGlyph**>(MEM_ALLOC(sizeof(CFontGlyph*) * std::max<size_t>(entry.glyphCount, 1)));
    for (uint32_t i = 0; i < entry.glyphCount; i++)
        glyphs[i] = reinterpret_cast<CFontGlyph*>(const_cast<uint8_t*>(entry.glyphs[i]));
    faceName = String_Duplicate(entry.faceName ? entry.faceName : "");
    lineHeight = entry.lineHeight;
    return 1;
}

void CFont::InitBuiltin()
{
    Clear();
    const int32_t texture = Texture_CreateFromBlob(kBuiltinFontPng, int(kBuiltinFontPngLength));
    m_ownRegion = WholePage(kBuiltinPageWidth, kBuiltinPageHeight, texture);
    region = m_ownRegion;
    size = float(kBuiltinSize);
    bold = true;
    italic = false;
    first = int32_t(kBuiltinRange & 0xFFFF);
    charset = int32_t(kBuiltinRange >> 16 & 0xFF);
    antialias = int32_t(kBuiltinRange >> 24) - 1;
    last = kBuiltinLast;
    textureWidth = kBuiltinPageWidth;
    textureHeight = kBuiltinPageHeight;
    scaleX = scaleY = 1.0f;
    // One block: the pointer table, then the records (the built-in glyphs carry no kerning pairs).
    glyphCount = kBuiltinFontGlyphCount;
    const size_t table = sizeof(CFontGlyph*) * size_t(glyphCount);
    m_glyphBlock = MEM_ALLOC(table + sizeof(CFontGlyph) * size_t(glyphCount));
    glyphs = static_cast<CFontGlyph**>(m_glyphBlock);
    auto* records = reinterpret_cast<CFontGlyph*>(static_cast<uint8_t*>(m_glyphBlock) + table);
    for (int32_t i = 0; i < glyphCount; i++) {
        records[i] = kBuiltinFontGlyphs[i];
        glyphs[i] = &records[i];
    }
    faceName = String_Duplicate(kBuiltinFaceName);
    ComputeLineHeight();
}

void CFont::InitBuiltinLegacy(const uint8_t* rectangles, int32_t firstCode, int32_t lastCode, int32_t texture)
{
    MEM_FREE(faceName);
    faceName = String_Duplicate("debug");
    size = 10.0f;
    charset = 0;
    antialias = 3;
    texelInset = 0.5f;
    first = firstCode;
    last = lastCode;
    glyphCount = std::max(lastCode - firstCode + 1, 0);
    const size_t table = sizeof(CFontGlyph*) * size_t(glyphCount);
    m_glyphBlock = MEM_ALLOC(table + sizeof(CFontGlyph) * size_t(glyphCount) + 1);
    glyphs = static_cast<CFontGlyph**>(m_glyphBlock);
    auto* records = reinterpret_cast<CFontGlyph*>(static_cast<uint8_t*>(m_glyphBlock) + table);
    for (int32_t i = 0; i < glyphCount; i++) {
        const uint8_t* r = rectangles + size_t(i) * 4;
        records[i] = CFontGlyph{uint16_t(firstCode + i), r[0], r[1], r[2], int16_t(r[3]), int16_t(r[2]), 0, 0};
        glyphs[i] = &records[i];
    }
    ComputeLineHeight();
    m_ownRegion = WholePage(256, 128, texture);
    region = m_ownRegion;
    textureWidth = 256;
    textureHeight = 128;
}

CFontGlyph* CFont::FindGlyph(uint32_t code)
{
    for (int pass = 0; pass < 2; pass++) {
        int32_t low = 0, high = glyphCount - 1;
        while (low <= high) {
            const int32_t mid = low + (high - low) / 2;
            CFontGlyph* glyph = glyphs[mid];
            if (glyph->code == code) {
                if (cache.face) {
                    if (glyph->x == kGlyphNotCached && glyph->y == kGlyphNotCached)
                        cells[mid] = cache.Insert(glyph, Gfx_FrameNumber, antialias);
                    if (cells[mid])
                        cells[mid]->lastUsedFrame = Gfx_FrameNumber;
                }
                return glyph;
            }
            if (glyph->code < code)
                low = mid + 1;
            else
                high = mid - 1;
        }
        if (code == kMissingGlyphCode)
            return nullptr;
        code = kMissingGlyphCode;
    }
    return nullptr;
}

int32_t CFont::GlyphAdvance(uint32_t code)
{
    const CFontGlyph* glyph = FindGlyph(code);
    return glyph ? glyph->shift : 0;
}

int32_t CFont::TextWidth(const uint32_t* text)
{
    if (!text)
        return 0;
    int32_t width = 0;
    for (; *text; text++) {
        const CFontGlyph* glyph = FindGlyph(*text);
        if (glyph)
            width = int32_t(float(width) + scaleX * float(glyph->shift));
    }
    return width;
}

int32_t CFont::TextHeight() const
{
    return int32_t(scaleY * float(lineHeight));
}

void CFont::FreeTexture()
{
    if (textureId != -1)
        Texture_Free(textureId);
    textureId = -1;
}
