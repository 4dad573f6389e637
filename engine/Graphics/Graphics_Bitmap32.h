// CBitmap32: plain 32-bit RGBA pixels for sprite and background edits and collision masks.
#pragma once

#include <cstdint>
#include <utility>

class TBitmap;

// The smallest rectangle holding every pixel with non-zero alpha (inclusive corners).
struct BitmapBounds {
    int left;
    int top;
    int right;
    int bottom;
};

// Pixels are 32-bit values, red in bits 0-7 up to alpha in bits 24-31, row by row, no padding.
class CBitmap32 {
public:
    CBitmap32() = default;
    CBitmap32(const CBitmap32&) = delete;
    CBitmap32& operator=(const CBitmap32&) = delete;
    virtual ~CBitmap32();

    void CloneFrom(const CBitmap32& other);

    // Each of these returns a new bitmap that the caller deletes; a bitmap that could not be made
    // is returned empty (not valid).
    // A w x h copy of a rectangle of the source; empty unless the rectangle lies inside it.
    static CBitmap32* CreateFromRect(const CBitmap32& source, int x, int y, int w, int h);
    // Every pixel the colour, made opaque; each side at least 1.
    static CBitmap32* CreateFilled(int w, int h, uint32_t colour);
    // From a 32-bit TBitmap keeping alpha; other formats give an empty bitmap.
    static CBitmap32* FromTBitmap32(TBitmap* bitmap, bool removeBackground, bool smooth);
    // From a 24- or 32-bit TBitmap with every pixel opaque; other formats give an empty bitmap.
    static CBitmap32* FromTBitmapFormat(TBitmap* bitmap, bool removeBackground, bool smooth);
    // As FromTBitmapFormat; other formats go through a copy of the bitmap first.
    static CBitmap32* FromAnyTBitmap(TBitmap* bitmap, bool removeBackground, bool smooth);

    // Makes this bitmap from a TBitmap, keeping its alpha or making it opaque.
    void FromTBitmapExt(TBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha);

    // The bottom-left pixel's colour becomes transparent everywhere, then colour bleeds into it.
    void RemoveBackground();
    // Transparent pixels take the colour of their first opaque neighbour (left, right, above, below).
    void BleedIntoTransparent();
    // Softens the edges around transparent pixels.
    void SmoothEdges();
    // Each pixel's alpha becomes at most the brightness of the other's pixel at the same place.
    void SetAlphaFromBitmap(const CBitmap32& other);
    // Nearest-neighbour resampling to w x h.
    void Stretch(int w, int h);
    BitmapBounds GetOpaqueBounds() const;
    // A new 32-bit TBitmap with the same pixels (the caller deletes it); null when not valid.
    TBitmap* ToTBitmap() const;

    bool IsValid() const { return m_Valid; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Byte size and pixels.
    std::pair<int, uint32_t*> GetPixelBlock() const { return {m_ByteSize, m_Pixels}; }

private:
    // Makes a w x h pixel block (uncleared); false, leaving the bitmap empty, for a size out of range.
    bool Allocate(int w, int h);
    void Release();
    void ApplyOptions(bool removeBackground, bool smooth);
    // A 24- or 32-bit TBitmap's rows as pixels, opaque unless keepAlpha.
    static CBitmap32* FromRows(TBitmap* bitmap, bool keepAlpha, bool removeBackground, bool smooth);

    bool m_Valid = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_ByteSize = 0;
    uint32_t* m_Pixels = nullptr;
};

// A w x h opaque gradient from colour 1 to colour 2 (each side at least 1): kind 0 left to right,
// 1 top to bottom, 2 rectangle edges to centre, 3 ellipse edges to centre, 4 horizontal edges to
// middle, 5 vertical edges to middle; any other kind is opaque black. The caller deletes it.
CBitmap32* Gradient_CreateBitmap(int w, int h, uint32_t colour1, uint32_t colour2, int kind);
