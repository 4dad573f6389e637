// Text: the current font and alignment, line breaking with an optional width limit, measuring,
// and drawing lines of glyphs with the current font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFont;

// The lines of a broken text: one buffer of character codes in which every line is terminated
// in place. Kept between calls so breaking allocates only when a text is longer than any before.
struct TStringList {
    std::vector<uint32_t> buffer;
    std::vector<int32_t> lines;   // where each line starts in the buffer
    int32_t Count() const { return int32_t(lines.size()); }
    const uint32_t* Line(int32_t i) const { return buffer.data() + lines[size_t(i)]; }
    void Clear()
    {
        buffer.clear();
        lines.clear();
    }
};

void Text_SetFont(int32_t index);
int32_t Text_GetFont();
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// The font measuring and drawing use: the current font, else the built-in default font.
CFont* Text_SelectFont();
// Breaks UTF-8 text into lines; a negative limit means no limit. Uses the selected font's advances.
void Text_BreakLines(const char* text, int32_t limit, TStringList& list);
int32_t Text_MeasureWidth(const char* text, int32_t limit);
int32_t Text_MeasureHeight(const char* text, int32_t separation, int32_t limit);
// Drawing with the current font, alignment, draw colour and alpha. A negative separation is the
// font's line height; a negative limit means no width limit; angles are degrees.
void Text_Draw(const char* text, int32_t separation, int32_t limit, float x, float y);
void Text_DrawTransformed(const char* text, int32_t separation, int32_t limit, float x, float y, float xscale,
                          float yscale, float angle);
// Corner colours top-left, top-right, bottom-right, bottom-left of every line, with their alpha.
void Text_DrawColour(const char* text, int32_t separation, int32_t limit, uint32_t c1, uint32_t c2, uint32_t c3,
                     uint32_t c4, float x, float y, float alpha);
void Text_DrawTransformedColour(const char* text, int32_t separation, int32_t limit, uint32_t c1, uint32_t c2,
                                uint32_t c3, uint32_t c4, float x, float y, float xscale, float yscale, float angle,
                                float alpha);
// Game end: font -1, both alignments 0, draw colour and alpha back to their start values.
void Text_ResetState();
// Deletes the default font and resets the state.
void Text_Shutdown();
