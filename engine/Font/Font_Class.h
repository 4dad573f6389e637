// CFont: glyphs sorted by character code on a texture (or as frames of a sprite), the font's
// identity, glyph lookup and measuring. Fonts come from the FONT chunk, the built-in fonts, font
// files through FreeType, and sprites.
#pragma once

#include <cstdint>

struct DataFileFont;
struct TexturePageRegion;
struct GLTexture;
typedef struct FT_FaceRec_* FT_Face;

// The 16-byte glyph record, followed in memory by its kerning pairs (two int16 each). FONT-chunk
// fonts point at the records inside the data file.
struct CFontGlyph {
    uint16_t code;
    uint16_t x;        // 0xFFFF while not in a FreeType cache
    uint16_t y;
    uint16_t width;    // sprite fonts: the frame index
    int16_t height;
    int16_t shift;     // advance in font pixels
    int16_t offset;    // of the rectangle from the pen
    uint16_t kerningCount;
};
static_assert(sizeof(CFontGlyph) == 16, "glyph records are 16 bytes in the data file");

constexpr uint16_t kGlyphNotCached = 0xFFFF;
constexpr uint32_t kMissingGlyphCode = 0x25AF;

struct GlyphCacheCell {
    GlyphCacheCell* next;   // towards the tail (filled longer ago)
    GlyphCacheCell* previous;
    int32_t x, y;
    CFontGlyph* glyph;      // null while empty
    int32_t lastUsedFrame;
};

// The glyph cache of a FreeType font: a grid of cells on one texture, reused oldest-filled first.
struct CFontGlyphCache {
    GlyphCacheCell* head = nullptr;
    GlyphCacheCell* tail = nullptr;
    GLTexture* texture = nullptr;
    int32_t textureId = -1;
    int32_t cellCount = 0;
    FT_Face face = nullptr;
    int32_t cellWidth = 0, cellHeight = 0;

    void Init(int32_t width, int32_t height, FT_Face face, int32_t glyphCount);
    GlyphCacheCell* Insert(CFontGlyph* glyph, int32_t frame, int32_t antialias);
    void FreeCells();
};

// The side of a glyph cache texture: the first halving of the dynamic size whose area holds at
// most four cells of (advance + 4) x (line height + 4) per glyph.
int32_t Font_CacheTextureSize(int32_t dynamicSize, int32_t maxAdvance, int32_t lineHeight, int32_t glyphCount);

class CFont {
public:
    CFont();
    virtual ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    void Clear();
    // A FONT entry; the data file's version 16 and older hold the size as a plain integer (the
    // parsed record already reads it either way). Returns 1.
    int32_t LoadFromChunk(const DataFileFont& entry);
    // The version-2 built-in font (the engine's own glyph table and page image).
    void InitBuiltin();
    // The version-1 built-in font: 4-byte rectangles for characters first .. last on `texture`.
    void InitBuiltinLegacy(const uint8_t* rectangles, int32_t first, int32_t last, int32_t texture);
    // A font file through FreeType (the file is looked up in the save area, then the bundle).
    void InitFromFile(const char* fileName, bool bold, bool italic, int32_t first, int32_t last, float size);
    // Glyphs from a sprite's frames for the characters of a UTF-8 text.
    void InitFromSprite(int32_t sprite, const char* text, bool proportional, int32_t separation);

    CFontGlyph* FindGlyph(uint32_t code);
    int32_t GlyphAdvance(uint32_t code);
    // Codes up to a terminating 0.
    int32_t TextWidth(const uint32_t* text);
    int32_t TextHeight() const;
    // The region when the font has one, else the texture id.
    const TexturePageRegion* GetRegion() const { return region; }
    int32_t GetTextureId() const { return textureId; }
    const char* GetName() const { return faceName; }
    float GetSize() const { return size; }
    bool GetBold() const { return bold; }
    bool GetItalic() const { return italic; }
    int32_t GetFirst() const { return first; }
    int32_t GetLast() const { return last; }
    void FreeTexture();

    // One line of codes (up to a terminating 0) into the draw batch (Font_Draw.cpp). Colours are
    // 0xBBGGRR, angles degrees; scales given to the transformed forms already include the font's.
    void DrawLine(const uint32_t* text, uint32_t colour, float x, float y, float alpha);
    void DrawLineTransformed(const uint32_t* text, uint32_t colour, float x, float y, float xscale, float yscale,
                             float angle, float alpha);
    // Corner colours top-left, top-right, bottom-right, bottom-left of the whole line.
    void DrawLineColour(const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float x, float y,
                        float alpha);
    void DrawLineTransformedColour(const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float x,
                                   float y, float xscale, float yscale, float angle, float alpha);

    char* faceName = nullptr;
    float size = 12.0f;
    int32_t ascenderOffset = 0;
    bool bold = false, italic = false;
    int32_t charset = 0;
    int32_t antialias = 0;
    int32_t first = 32, last = 128;
    int32_t spriteIndex = -1;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t lineHeight = 0;
    int32_t coverageSize = 0;
    uint8_t* coverage = nullptr;
    int32_t textureId = -1;
    const TexturePageRegion* region = nullptr;
    int32_t glyphCount = 0;
    CFontGlyph** glyphs = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f;
    float texelInset = 0.0f;
    uint8_t* faceFile = nullptr;
    uint32_t faceFileLength = 0;
    CFontGlyphCache cache;
    GlyphCacheCell** cells = nullptr;   // one per glyph (FreeType fonts)

private:
    // Glyph records this font allocated (not ones inside the data file).
    bool m_ownsGlyphRecords = false;
    // The block holding the glyph table of a built-in font (table and records in one).
    void* m_glyphBlock = nullptr;
    TexturePageRegion* m_ownRegion = nullptr;

    void LoadFace();
    void ComputeLineHeight();
    friend struct CFontBuilder;
};
