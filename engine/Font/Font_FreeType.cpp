// Fonts from font files through FreeType: glyph metrics for the whole character map up front,
// glyph images rendered on first use into a cache texture of fixed cells.
#include "engine/Font/Font_Class.h"
#include "engine/Font/Font_Main.h"

#include "engine/Code/Code_Value.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kCellPadding = 2;
constexpr int32_t kMaxKerningPairs = 128;
constexpr uint32_t kClearPixel = 0x00FFFFFFu;

int32_t Ceil64(FT_Pos v)
{
    return int32_t(std::ceil(double(v) / 64.0));
}

struct KerningPair {
    int16_t other, amount;
};

// A glyph record with room for its kerning pairs after it.
CFontGlyph* NewGlyph(const CFontGlyph& head, const std::vector<KerningPair>& pairs)
{
    auto* block = static_cast<uint8_t*>(MEM_ALLOC(sizeof(CFontGlyph) + pairs.size() * sizeof(KerningPair)));
    auto* glyph = reinterpret_cast<CFontGlyph*>(block);
    *glyph = head;
    glyph->kerningCount = uint16_t(pairs.size());
    if (!pairs.empty())
        std::memcpy(block + sizeof(CFontGlyph), pairs.data(), pairs.size() * sizeof(KerningPair));
    return glyph;
}

void ClearRect(GLTexture* texture, int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (int32_t row = std::max(y, 0); row < std::min(y + h, texture->height); row++)
        for (int32_t col = std::max(x, 0); col < std::min(x + w, texture->width); col++)
            std::memcpy(texture->pixels + (size_t(row) * texture->width + col) * 4, &kClearPixel, 4);
}

} // namespace

int32_t Font_CacheTextureSize(int32_t dynamicSize, int32_t maxAdvance, int32_t lineHeight, int32_t glyphCount)
{
    const int64_t cellArea = (int64_t(maxAdvance) + 4) * (int64_t(lineHeight) + 4);
    int64_t side = dynamicSize;
    while (side > 1 && cellArea > 0 && side * side / cellArea > 4 * int64_t(glyphCount))
        side /= 2;
    return int32_t(side);
}

void CFontGlyphCache::FreeCells()
{
    for (GlyphCacheCell* cell = head; cell;) {
        GlyphCacheCell* next = cell->next;
        MEM_FREE(cell);
        cell = next;
    }
    head = tail = nullptr;
    cellCount = 0;
}

void CFontGlyphCache::Init(int32_t width, int32_t height, FT_Face fontFace, int32_t glyphCount)
{
    FreeCells();
    face = fontFace;
    cellWidth = Ceil64(face->size->metrics.max_advance);
    cellHeight = Ceil64(face->size->metrics.height);
    const int64_t across = (width - 4) / (cellWidth + kCellPadding), down = (height - 4) / (cellHeight + kCellPadding);
    cellCount = int32_t(std::max<int64_t>(std::min<int64_t>(glyphCount, across * down), 1));
    textureId = Texture_CreateRenderTarget(width, height, false, false, 0);
    texture = Texture_GetGL(textureId);
    if (texture && texture->pixels)
        ClearRect(texture, 0, 0, texture->width, texture->height);
    int32_t x = kCellPadding, y = kCellPadding;
    for (int32_t i = 0; i < cellCount; i++) {
        auto* cell = static_cast<GlyphCacheCell*>(MEM_ALLOC(sizeof(GlyphCacheCell)));
        cell->x = x;
        cell->y = y;
        cell->lastUsedFrame = -1;
        cell->previous = tail;
        if (tail)
            tail->next = cell;
        else
            head = cell;
        tail = cell;
        x += cellWidth + kCellPadding;
        if (x > width - cellWidth) {
            x = kCellPadding;
            y += cellHeight + kCellPadding;
        }
    }
}

GlyphCacheCell* CFontGlyphCache::Insert(CFontGlyph* glyph, int32_t frame, int32_t antialias)
{
    GlyphCacheCell* cell = tail;
    if (!cell)
        return nullptr;
    // The cell filled longest ago becomes the newest.
    if (cell != head) {
        tail = cell->previous;
        tail->next = nullptr;
        cell->previous = nullptr;
        cell->next = head;
        head->previous = cell;
        head = cell;
    }
    if (cell->glyph) {
        // Quads of the glyph leaving may still be queued this frame.
        if (cell->lastUsedFrame == frame)
            Batch_Flush();
        cell->glyph->x = cell->glyph->y = kGlyphNotCached;
    }
    cell->glyph = glyph;
    glyph->x = uint16_t(cell->x);
    glyph->y = uint16_t(cell->y);
    if (!texture || !texture->pixels)
        return cell;
    ClearRect(texture, cell->x, cell->y, cellWidth, cellHeight);
    const FT_UInt index = FT_Get_Char_Index(face, glyph->code);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int32_t top = std::max(0, Ceil64(face->size->metrics.ascender - face->glyph->metrics.horiBearingY));
        for (uint32_t r = 0; r < bitmap.rows; r++) {
            const uint8_t* line = bitmap.buffer + int64_t(r) * bitmap.pitch;
            const int32_t ty = cell->y + top + int32_t(r);
            if (ty < 0 || ty >= texture->height)
                continue;
            for (uint32_t k = 0; k < bitmap.width; k++) {
                const int32_t tx = cell->x + int32_t(k);
                if (tx >= texture->width)
                    break;
                uint32_t alpha;
                switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO: alpha = (line[k / 8] >> (7 - k % 8)) & 1 ? 255 : 0; break;
                case FT_PIXEL_MODE_GRAY2: alpha = uint32_t((line[k / 4] >> (6 - 2 * (k % 4))) & 3) * 63; break;
                case FT_PIXEL_MODE_GRAY4: alpha = uint32_t((line[k / 2] >> (4 - 4 * (k % 2))) & 15) * 7; break;
                case FT_PIXEL_MODE_GRAY:
                case FT_PIXEL_MODE_LCD:
                case FT_PIXEL_MODE_LCD_V: alpha = line[k]; break;
                default: goto nextRow;
                }
                {
                    const uint32_t pixel = 0x00FFFFFFu | alpha << 24;
                    std::memcpy(texture->pixels + (size_t(ty) * texture->width + tx) * 4, &pixel, 4);
                }
            }
        nextRow:;
        }
    }
    GLTexture_WritePixels(texture, cell->x, cell->y, cellWidth, cellHeight);
    return cell;
}

void CFont::InitFromFile(const char* fileName, bool isBold, bool isItalic, int32_t firstCode, int32_t lastCode,
                         float pointSize)
{
    Clear();
    faceName = String_Duplicate(fileName ? fileName : "");
    size = pointSize;
    bold = isBold;
    italic = isItalic;
    first = std::max(firstCode, 0);
    last = std::min(lastCode, 255);
    charset = 0;
    antialias = Font_AddAntialias ? 3 : 0;
    LoadFace();
    if (textureId == -1) {
        textureId = Texture_CreateFromAlpha(textureWidth, textureHeight, coverage);
    }
}

void CFont::LoadFace()
{
    uint32_t length = 0;
    faceFile = static_cast<uint8_t*>(LoadSave_ReadSaveOrBundleFile(faceName, &length));
    if (!faceFile) {
        DebugOutput("FreeType :: unable to find font file %s\n", faceName);
        return;
    }
    faceFileLength = length;
    FT_Face face = nullptr;
    FT_Error error = FT_New_Memory_Face(Font_FreeTypeLibrary(), faceFile, FT_Long(length), 0, &face);
    if (error) {
        DebugOutput("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", unsigned(error), int(error),
                    faceName);
        return;
    }
    cache.face = face;
    error = FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64.0f), 96, 96);
    if (error) {
        DebugOutput("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", unsigned(error), int(error));
        return;
    }
    error = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (error) {
        DebugOutput("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                    unsigned(error), int(error));
        return;
    }
    struct CodeGlyph {
        FT_ULong code;
        FT_UInt glyph;
    };
    std::vector<CodeGlyph> map;
    FT_UInt glyphIndex = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyphIndex); glyphIndex != 0;
         c = FT_Get_Next_Char(face, c, &glyphIndex))
        if (c < 0x10000)
            map.push_back({c, glyphIndex});
    glyphCount = int32_t(map.size()) + 1;
    glyphs = static_cast<CFontGlyph**>(MEM_ALLOC(sizeof(CFontGlyph*) * size_t(glyphCount)));
    m_ownsGlyphRecords = true;

    CFontGlyph space{32, 0, 0, 0, 0, 0, 0, 0};
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 0x20), FT_LOAD_DEFAULT) == 0)
        space.shift = int16_t(Ceil64(face->glyph->advance.x));
    glyphs[0] = NewGlyph(space, {});

    const bool kerning = FT_HAS_KERNING(face);
    const FT_Pos ascender = face->size->metrics.ascender;
    std::vector<KerningPair> pairs;
    for (size_t i = 0; i < map.size(); i++) {
        const FT_ULong c = map[i].code;
        CFontGlyph head{uint16_t(c), kGlyphNotCached, kGlyphNotCached, 0, 0, 0, 0, 0};
        if (FT_Load_Glyph(face, map[i].glyph, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& m = face->glyph->metrics;
            head.width = uint16_t(Ceil64(m.width));
            head.height = int16_t(Ceil64(m.height + ascender - m.horiBearingY));
            head.shift = int16_t(Ceil64(face->glyph->advance.x));
            head.offset = int16_t(Ceil64(m.horiBearingX));
        }
        pairs.clear();
        for (size_t p = 0; kerning && p < i && pairs.size() < size_t(kMaxKerningPairs); p++) {
            FT_Vector k{};
            if (FT_Get_Kerning(face, map[p].glyph, map[i].glyph, FT_KERNING_DEFAULT, &k) == 0 && k.x != 0)
                pairs.push_back({int16_t(map[p].code), int16_t(Ceil64(k.x))});
        }
        if (c == 0x21)
            DebugOutput("Font character (%04x) glyph=%d width=%d, shift=%d, offset=%d\n", unsigned(c),
                        int(map[i].glyph), int(head.width), int(head.shift), int(head.offset));
        glyphs[i + 1] = NewGlyph(head, pairs);
    }
    std::stable_sort(glyphs, glyphs + glyphCount,
                     [](const CFontGlyph* a, const CFontGlyph* b) { return a->code < b->code; });
    lineHeight = Ceil64(face->size->metrics.height);

    const int32_t side = Font_CacheTextureSize(Font_DynamicTextureSize, Ceil64(face->size->metrics.max_advance),
                                               lineHeight, glyphCount);
    cache.Init(side, side, face, glyphCount);
    cells = static_cast<GlyphCacheCell**>(MEM_ALLOC(sizeof(GlyphCacheCell*) * size_t(glyphCount)));
    textureId = cache.textureId;
    texelInset = 0.0f;
}
