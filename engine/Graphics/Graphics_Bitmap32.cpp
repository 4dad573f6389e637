// CBitmap32: building 32-bit bitmaps from TBitmaps, rectangles, colours and gradients, and the pixel edits on them.
#include "engine/Graphics/Graphics_Bitmap32.h"

#include "engine/Graphics_API/Graphics_API_Image.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Support/Support_Convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

uint32_t AlphaOf(uint32_t pixel)
{
    return pixel >> 24;
}

uint32_t RgbOf(uint32_t pixel)
{
    return pixel & 0x00FFFFFFu;
}

} // namespace

CBitmap32::~CBitmap32()
{
    Release();
}

void CBitmap32::Release()
{
    if (m_Pixels)
        MEM_FREE(m_Pixels);
    m_Pixels = nullptr;
    m_Valid = false;
    m_Width = m_Height = m_ByteSize = 0;
}

bool CBitmap32::Allocate(int w, int h)
{
    Release();
    if (!Image_SizeAllowed(w, h))
        return false;
    m_Width = w;
    m_Height = h;
    m_ByteSize = w * h * 4;
    m_Pixels = static_cast<uint32_t*>(MEM_ALLOC(size_t(m_ByteSize)));
    m_Valid = true;
    return true;
}

void CBitmap32::CloneFrom(const CBitmap32& other)
{
    if (&other == this)
        return;
    Release();
    if (!other.m_Valid || !other.m_Pixels)
        return;
    if (Allocate(other.m_Width, other.m_Height))
        std::memcpy(m_Pixels, other.m_Pixels, size_t(m_ByteSize));
}

CBitmap32* CBitmap32::CreateFromRect(const CBitmap32& source, int x, int y, int w, int h)
{
    CBitmap32* bitmap = new CBitmap32();
    // Compared in 64 bits: x + w must not wrap past the source's edge.
    if (!source.m_Valid || x < 0 || y < 0 || w < 1 || h < 1 || int64_t(x) + w > source.m_Width
        || int64_t(y) + h > source.m_Height)
        return bitmap;
    if (!bitmap->Allocate(w, h))
        return bitmap;
    for (int row = 0; row < h; row++)
        std::memcpy(bitmap->m_Pixels + size_t(row) * w, source.m_Pixels + size_t(y + row) * source.m_Width + x,
                    size_t(w) * 4);
    return bitmap;
}

CBitmap32* CBitmap32::CreateFilled(int w, int h, uint32_t colour)
{
    CBitmap32* bitmap = new CBitmap32();
    if (!bitmap->Allocate(std::max(w, 1), std::max(h, 1)))
        return bitmap;
    std::fill(bitmap->m_Pixels, bitmap->m_Pixels + size_t(bitmap->m_Width) * bitmap->m_Height, colour | 0xFF000000u);
    return bitmap;
}

CBitmap32* CBitmap32::FromRows(TBitmap* bitmap, bool keepAlpha, bool removeBackground, bool smooth)
{
    CBitmap32* result = new CBitmap32();
    const int format = bitmap ? bitmap->GetFormat() : 0;
    if (format != 6 && format != 7)
        return result;
    const int w = bitmap->GetWidth();
    const int h = bitmap->GetHeight();
    int pitch = 0;
    const uint8_t* rows = bitmap->Lock(0, &pitch);
    if (!rows || !result->Allocate(w, h))
        return result;
    uint32_t* out = result->m_Pixels;
    const int step = format == 7 ? 4 : 3;
    for (int y = 0; y < h; y++) {
        const uint8_t* in = rows + size_t(y) * pitch;
        for (int x = 0; x < w; x++, in += step)
            *out++ = Pack(in[0], in[1], in[2], keepAlpha ? in[3] : 255);
    }
    bitmap->Unlock();
    result->ApplyOptions(removeBackground, smooth);
    return result;
}

void CBitmap32::ApplyOptions(bool removeBackground, bool smooth)
{
    // Smoothing works on the edges that removing the background makes.
    if (!removeBackground)
        return;
    RemoveBackground();
    if (smooth)
        SmoothEdges();
}

CBitmap32* CBitmap32::FromTBitmap32(TBitmap* bitmap, bool removeBackground, bool smooth)
{
    if (!bitmap || bitmap->GetFormat() != 7)
        return new CBitmap32();
    return FromRows(bitmap, true, removeBackground, smooth);
}

CBitmap32* CBitmap32::FromTBitmapFormat(TBitmap* bitmap, bool removeBackground, bool smooth)
{
    return FromRows(bitmap, false, removeBackground, smooth);
}

CBitmap32* CBitmap32::FromAnyTBitmap(TBitmap* bitmap, bool removeBackground, bool smooth)
{
    if (!bitmap)
        return new CBitmap32();
    const int format = bitmap->GetFormat();
    if (format == 6 || format == 7)
        return FromTBitmapFormat(bitmap, removeBackground, smooth);
    TBitmap* copy = TBitmap::Create();
    copy->CopyFrom(bitmap);
    CBitmap32* result = FromTBitmapFormat(copy, removeBackground, smooth);
    delete copy;
    return result;
}

void CBitmap32::FromTBitmapExt(TBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha)
{
    CBitmap32* made = keepAlpha ? FromTBitmap32(bitmap, removeBackground, smooth)
                                : FromAnyTBitmap(bitmap, removeBackground, smooth);
    Release();
    CloneFrom(*made);
    delete made;
}

void CBitmap32::RemoveBackground()
{
    if (!m_Valid)
        return;
    const uint32_t background = RgbOf(m_Pixels[size_t(m_Height - 1) * m_Width]);
    const size_t count = size_t(m_Width) * m_Height;
    for (size_t i = 0; i < count; i++)
        if (RgbOf(m_Pixels[i]) == background)
            m_Pixels[i] = background;
    BleedIntoTransparent();
}

void CBitmap32::BleedIntoTransparent()
{
    if (!m_Valid)
        return;
    for (int y = 0; y < m_Height; y++) {
        uint32_t* row = m_Pixels + size_t(y) * m_Width;
        for (int x = 0; x < m_Width; x++) {
            if (AlphaOf(row[x]) != 0)
                continue;
            const uint32_t* from = nullptr;
            if (x > 0 && AlphaOf(row[x - 1]) != 0)
                from = &row[x - 1];
            else if (x < m_Width - 1 && AlphaOf(row[x + 1]) != 0)
                from = &row[x + 1];
            else if (y > 0 && AlphaOf(row[x - m_Width]) != 0)
                from = &row[x - m_Width];
            else if (y < m_Height - 1 && AlphaOf(row[x + m_Width]) != 0)
                from = &row[x + m_Width];
            if (from)
                row[x] = RgbOf(*from);
        }
    }
}

void CBitmap32::SmoothEdges()
{
    if (!m_Valid)
        return;
    for (int y = 0; y < m_Height; y++) {
        for (int x = 0; x < m_Width; x++) {
            if (AlphaOf(m_Pixels[size_t(y) * m_Width + x]) != 0)
                continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, m_Height - 1); ny++) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_Width - 1); nx++) {
                    uint32_t& p = m_Pixels[size_t(ny) * m_Width + nx];
                    const uint32_t alpha = AlphaOf(p);
                    if (alpha >= 32)
                        p = RgbOf(p) | (alpha - 32) << 24;
                }
            }
        }
    }
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32& other)
{
    if (!m_Valid || !other.m_Valid)
        return;
    const int w = std::min(m_Width, other.m_Width);
    const int h = std::min(m_Height, other.m_Height);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            uint32_t& p = m_Pixels[size_t(y) * m_Width + x];
            const uint32_t q = other.m_Pixels[size_t(y) * other.m_Width + x];
            const uint32_t brightness = ((q & 0xFF) + (q >> 8 & 0xFF) + (q >> 16 & 0xFF)) / 3;
            p = RgbOf(p) | std::min(AlphaOf(p), brightness) << 24;
        }
    }
}

void CBitmap32::Stretch(int w, int h)
{
    if (!m_Valid || (w == m_Width && h == m_Height) || !Image_SizeAllowed(w, h))
        return;
    uint32_t* old = m_Pixels;
    const int oldWidth = m_Width;
    const int oldHeight = m_Height;
    m_Pixels = nullptr;
    Allocate(w, h);
    for (int i = 0; i < h; i++) {
        const uint32_t* from = old + size_t(int64_t(oldHeight) * i / h) * oldWidth;
        uint32_t* to = m_Pixels + size_t(i) * w;
        for (int j = 0; j < w; j++)
            to[j] = from[int64_t(oldWidth) * j / w];
    }
    MEM_FREE(old);
}

BitmapBounds CBitmap32::GetOpaqueBounds() const
{
    BitmapBounds bounds{m_Width - 1, m_Height - 1, 0, 0};
    if (!m_Valid)
        return bounds;
    for (int y = 0; y < m_Height; y++) {
        for (int x = 0; x < m_Width; x++) {
            if (AlphaOf(m_Pixels[size_t(y) * m_Width + x]) == 0)
                continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    return bounds;
}

TBitmap* CBitmap32::ToTBitmap() const
{
    if (!m_Valid)
        return nullptr;
    TBitmap* bitmap = TBitmap::Create();
    bitmap->SetFormat(7);
    bitmap->SetWidth(m_Width);
    bitmap->SetHeight(m_Height);
    int pitch = 0;
    uint8_t* rows = bitmap->Lock(0, &pitch);
    if (!rows) {
        delete bitmap;
        return nullptr;
    }
    for (int y = 0; y < m_Height; y++) {
        uint8_t* out = rows + size_t(y) * pitch;
        const uint32_t* in = m_Pixels + size_t(y) * m_Width;
        for (int x = 0; x < m_Width; x++, out += 4) {
            out[0] = uint8_t(in[x]);
            out[1] = uint8_t(in[x] >> 8);
            out[2] = uint8_t(in[x] >> 16);
            out[3] = uint8_t(in[x] >> 24);
        }
    }
    bitmap->Unlock();
    return bitmap;
}

namespace {

// Blends one 8-bit channel of two colours at t, rounded to nearest.
uint32_t BlendChannel(uint32_t colour1, uint32_t colour2, int shift, double t)
{
    const double a = double(colour1 >> shift & 0xFF);
    const double b = double(colour2 >> shift & 0xFF);
    return uint32_t(Real_ToInt32(std::floor((1.0 - t) * a + t * b + 0.5)));
}

uint32_t Blend(uint32_t colour1, uint32_t colour2, double t)
{
    return Pack(BlendChannel(colour1, colour2, 0, t), BlendChannel(colour1, colour2, 8, t),
                BlendChannel(colour1, colour2, 16, t), 255);
}

// Whether the pixel (x, y) lies inside ring l of the ellipse gradient.
bool InsideEllipse(int x, int y, int w, int h, int l)
{
    const double a = (w - 2.0 * l) / 2.0;
    const double b = (h - 2.0 * l) / 2.0;
    const double dx = (x + 0.5 - w / 2.0) / a;
    const double dy = (y + 0.5 - h / 2.0) / b;
    return dx * dx + dy * dy <= 1.0;
}

} // namespace

CBitmap32* Gradient_CreateBitmap(int w, int h, uint32_t colour1, uint32_t colour2, int kind)
{
    CBitmap32* bitmap = CBitmap32::CreateFilled(w, h, 0);
    if (!bitmap->IsValid())
        return bitmap;
    w = bitmap->GetWidth();
    h = bitmap->GetHeight();
    uint32_t* out = bitmap->GetPixelBlock().second;
    const int shortSide = std::min(w, h);
    // The ellipse rings shrink as l grows and share a centre, so each ring lies inside the one
    // before: the last ring holding a pixel is found by bisection instead of drawing every ring.
    const int lastRing = (shortSide - 1) / 2;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++, out++) {
            double t = 0.0;
            switch (kind) {
            case 0: t = double(x) / w; break;
            case 1: t = double(y) / h; break;
            case 2: t = 2.0 / shortSide * std::min({x, w - 1 - x, y, h - 1 - y}); break;
            case 3: {
                int lo = 0, hi = lastRing;
                if (!InsideEllipse(x, y, w, h, 0))
                    break;
                while (lo < hi) {
                    const int mid = (lo + hi + 1) / 2;
                    if (InsideEllipse(x, y, w, h, mid))
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                t = 2.0 * lo / shortSide;
                break;
            }
            case 4: t = 2.0 / w * std::min(x, w - 1 - x); break;
            case 5: t = 2.0 / h * std::min(y, h - 1 - y); break;
            default: continue; // left opaque black
            }
            *out = Blend(colour1, colour2, t);
        }
    }
    return bitmap;
}
