// Text state, line breaking and measuring.
#include "engine/Graphics/Graphics_Text.h"

#include "engine/Font/Font_Builtin.h"
#include "engine/Font/Font_Main.h"
#include "engine/Function/Function_Math.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Support/Support_UTF8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kLineFeed = 10;
constexpr uint32_t kCarriageReturn = 13;
constexpr uint32_t kSpace = 32;

int32_t g_FontIndex = -1;
CFont* g_DefaultFont = nullptr;
CFont* g_CurrentFont = nullptr;
int32_t g_HAlign = 0;
int32_t g_VAlign = 0;
std::string g_HashScratch;

CFont* DefaultFont()
{
    if (g_DefaultFont)
        return g_DefaultFont;
    g_DefaultFont = new CFont;
    if (LayerGameFlag) {
        g_DefaultFont->InitBuiltin();
    } else {
        const int32_t texture = Texture_CreateFromBlob(kDebugFontPng, int(kDebugFontPngLength));
        g_DefaultFont->InitBuiltinLegacy(kDebugFontRects, kDebugFontFirst, kDebugFontLast, texture);
    }
    return g_DefaultFont;
}

int32_t Alignment(int32_t value)
{
    return value >= 0 && value <= 2 ? value : 0;
}

// Ends a line at `end` (the character there becomes its terminator).
void AddLine(TStringList& list, int32_t start, int32_t end)
{
    list.lines.push_back(start);
    list.buffer[size_t(end)] = 0;
}

void BreakUnlimited(TStringList& list, int32_t n)
{
    uint32_t* codes = list.buffer.data();
    uint32_t previous = codes[0];
    int32_t s = 0;
    while (s < n) {
        int32_t e = s;
        while (e < n && codes[e] != kLineFeed && codes[e] != kCarriageReturn)
            e++;
        if (e > s) {
            previous = codes[e];
            AddLine(list, s, e);
        } else {
            const uint32_t current = codes[s];
            if ((previous == kCarriageReturn && current == kLineFeed) ||
                (previous == kLineFeed && current == kCarriageReturn)) {
                // The second half of a CR LF (or LF CR) pair: the pair is one break.
                previous = 0;
                s++;
                continue;
            }
            previous = current;
            AddLine(list, s, s);
        }
        s = e + 1;
    }
}

void BreakLimited(TStringList& list, int32_t n, int32_t limit, CFont* font)
{
    uint32_t* codes = list.buffer.data();
    int32_t s = 0;
    while (s < n) {
        int32_t p = s;
        while (p < n && codes[p] == kSpace)
            p++;
        if (p < n && limit > 0) {
            int32_t sum = 0;
            while (p < n && codes[p] != kLineFeed && sum < limit) {
                sum += font ? font->GlyphAdvance(codes[p]) : 0;
                p++;
            }
            if (sum > limit)
                p--;
        }
        if (p < n && codes[p] == kLineFeed) {
            AddLine(list, s, p);
            s = p + 1;
            continue;
        }
        if (p == s)
            return;   // nothing fits: the rest of the text is dropped
        int32_t brk = p;
        if (p < n && codes[p] != kSpace) {
            int32_t q = p;
            while (q > s && codes[q] != kSpace)
                q--;
            brk = q > s ? q : s;
        }
        int32_t end;
        if (brk > s) {
            end = brk;
            while (end > s && codes[end - 1] == kSpace)
                end--;
        } else {
            // One word wider than the limit stays whole.
            end = s;
            while (end < n && codes[end] != kSpace && codes[end] != kLineFeed)
                end++;
        }
        if (end > s) {
            AddLine(list, s, end);
            s = end + 1;
        } else {
            s++;
        }
    }
}

} // namespace

void Text_SetFont(int32_t index)
{
    if (!Font_Exists(index)) {
        DefaultFont();
        index = -1;
    }
    g_FontIndex = index;
}

int32_t Text_GetFont()
{
    return g_FontIndex;
}

void Text_SetHAlign(int32_t value)
{
    g_HAlign = Alignment(value);
}

void Text_SetVAlign(int32_t value)
{
    g_VAlign = Alignment(value);
}

int32_t Text_GetHAlign()
{
    return g_HAlign;
}

int32_t Text_GetVAlign()
{
    return g_VAlign;
}

CFont* Text_SelectFont()
{
    g_CurrentFont = Font_Exists(g_FontIndex) ? Font_GetFont(g_FontIndex) : DefaultFont();
    return g_CurrentFont;
}

void Text_BreakLines(const char* text, int32_t limit, TStringList& list)
{
    list.Clear();
    if (!text)
        return;
    g_HashScratch.assign(text);
    const int32_t n = String_HashNewlines(g_HashScratch.data());
    list.buffer.resize(size_t(n) + 1);
    const char* cursor = g_HashScratch.c_str();
    for (int32_t i = 0; i < n; i++)
        list.buffer[size_t(i)] = UTF8_Decode(&cursor);
    list.buffer[size_t(n)] = 0;
    if (n == 0)
        return;
    if (limit < 0)
        BreakUnlimited(list, n);
    else
        BreakLimited(list, n, limit, Text_SelectFont());
}

int32_t Text_MeasureWidth(const char* text, int32_t limit)
{
    static TStringList list;
    CFont* font = Text_SelectFont();
    Text_BreakLines(text, limit, list);
    int32_t width = 0;
    for (int32_t i = 0; i < list.Count(); i++)
        width = std::max(width, font->TextWidth(list.Line(i)));
    return width;
}

int32_t Text_MeasureHeight(const char* text, int32_t separation, int32_t limit)
{
    static TStringList list;
    CFont* font = Text_SelectFont();
    Text_BreakLines(text, limit, list);
    if (list.Count() == 0)
        return 0;
    const int32_t line = font->TextHeight();
    if (separation < 0)
        separation = line;
    return line + separation * (list.Count() - 1);
}

namespace {

// Lines of the text being drawn, kept so drawing allocates only for a longer text than before.
TStringList g_DrawLines;

// Breaks the text with the selected font; the separation a negative one stands for.
CFont* PrepareLines(const char* text, int32_t limit, int32_t* separation)
{
    CFont* font = Text_SelectFont();
    Text_BreakLines(text, limit, g_DrawLines);
    if (*separation < 0)
        *separation = font->TextHeight();
    return font;
}

// Offset of a line's start from x for the horizontal alignment.
int32_t AlignOffset(int32_t width)
{
    return g_HAlign == 1 ? -(width / 2) : (g_HAlign == 2 ? -width : 0);
}

// Lines stepped along (sin, cos) of the angle, each placed by the alignment and drawn by `line`.
template <typename DrawLine>
void DrawTurnedLines(CFont* font, int32_t separation, float x, float y, float xscale, float yscale, float angle,
                     DrawLine line)
{
    const float radians = angle * kMathDegToRadF;
    const float sn = std::sin(radians), cs = std::cos(radians);
    const float step = float(separation) * yscale;
    const int32_t count = g_DrawLines.Count();
    float back = 0.0f;
    if (g_VAlign == 1)
        back = 0.5f * float(count) * step;
    else if (g_VAlign == 2)
        back = float(count) * step;
    x -= back * sn;
    y -= back * cs;
    for (int32_t i = 0; i < count; i++) {
        const uint32_t* codes = g_DrawLines.Line(i);
        if (*codes) {
            const float width = g_HAlign ? float(font->TextWidth(codes)) : 0.0f;
            const float h = g_HAlign == 1 ? -0.5f * xscale * width : (g_HAlign == 2 ? -xscale * width : 0.0f);
            line(codes, x + h * cs, y - h * sn);
        }
        x += step * sn;
        y += step * cs;
    }
}

template <typename DrawLine>
void DrawLines(CFont* font, int32_t separation, float x, float y, DrawLine line)
{
    const int32_t count = g_DrawLines.Count();
    if (g_VAlign == 1)
        y -= float(separation * count / 2);
    else if (g_VAlign == 2)
        y -= float(separation * count);
    for (int32_t i = 0; i < count; i++) {
        const uint32_t* codes = g_DrawLines.Line(i);
        if (*codes)
            line(codes, x + float(g_HAlign ? AlignOffset(font->TextWidth(codes)) : 0), y);
        y += float(separation);
    }
}

} // namespace

void Text_Draw(const char* text, int32_t separation, int32_t limit, float x, float y)
{
    CFont* font = PrepareLines(text, limit, &separation);
    const uint32_t colour = Draw_GetColour();
    const float alpha = Draw_GetAlpha();
    DrawLines(font, separation, x, y,
              [&](const uint32_t* codes, float lx, float ly) { font->DrawLine(codes, colour, lx, ly, alpha); });
}

void Text_DrawColour(const char* text, int32_t separation, int32_t limit, uint32_t c1, uint32_t c2, uint32_t c3,
                     uint32_t c4, float x, float y, float alpha)
{
    CFont* font = PrepareLines(text, limit, &separation);
    DrawLines(font, separation, x, y, [&](const uint32_t* codes, float lx, float ly) {
        font->DrawLineColour(codes, c1, c2, c3, c4, lx, ly, alpha);
    });
}

void Text_DrawTransformed(const char* text, int32_t separation, int32_t limit, float x, float y, float xscale,
                          float yscale, float angle)
{
    CFont* font = PrepareLines(text, limit, &separation);
    const uint32_t colour = Draw_GetColour();
    const float alpha = Draw_GetAlpha();
    const float sx = font->scaleX * xscale, sy = font->scaleY * yscale;
    DrawTurnedLines(font, separation, x, y, xscale, yscale, angle, [&](const uint32_t* codes, float lx, float ly) {
        font->DrawLineTransformed(codes, colour, lx, ly, sx, sy, angle, alpha);
    });
}

void Text_DrawTransformedColour(const char* text, int32_t separation, int32_t limit, uint32_t c1, uint32_t c2,
                                uint32_t c3, uint32_t c4, float x, float y, float xscale, float yscale, float angle,
                                float alpha)
{
    CFont* font = PrepareLines(text, limit, &separation);
    const float sx = font->scaleX * xscale, sy = font->scaleY * yscale;
    DrawTurnedLines(font, separation, x, y, xscale, yscale, angle, [&](const uint32_t* codes, float lx, float ly) {
        font->DrawLineTransformedColour(codes, c1, c2, c3, c4, lx, ly, sx, sy, angle, alpha);
    });
}

void Text_ResetState()
{
    g_FontIndex = -1;
    g_HAlign = g_VAlign = 0;
    Draw_SetAlpha(1.0);
    Draw_SetColour(0);
}

void Text_Shutdown()
{
    delete g_DefaultFont;
    g_DefaultFont = nullptr;
    g_CurrentFont = nullptr;
    Text_ResetState();
}
