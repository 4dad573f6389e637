// Text built-ins: font and alignment, measuring, and drawing any value as text plain, wrapped,
// transformed and with corner colours.
#include "engine/Function/Function_Graphics.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Platform/Platform_MemoryManager.h"

namespace {

// Draw calls render their value into this block, kept between calls so drawing allocates only
// when a text is longer than any before it.
char* g_TextScratch = nullptr;
int32_t g_TextScratchCapacity = 0;
constexpr int32_t kTextScratchStart = 1024;

const char* ValueText(const DynValue& value)
{
    if (!g_TextScratch) {
        g_TextScratch = static_cast<char*>(MEM_ALLOC(size_t(kTextScratchStart)));
        g_TextScratchCapacity = kTextScratchStart;
    }
    g_TextScratch[0] = 0;
    char* write = g_TextScratch;
    DynValue_ToText(&write, &g_TextScratch, &g_TextScratchCapacity, value);
    return g_TextScratch;
}

BUILTIN(F_DrawSetFont)
{
    Draw_SetFont(QVGI32(args, 0));
}

BUILTIN(F_DrawGetFont)
{
    Result_SetReal(result, double(Text_GetFont()));
}

BUILTIN(F_DrawSetHAlign)
{
    Draw_SetHAlign(QVGI32(args, 0));
}

BUILTIN(F_DrawGetHAlign)
{
    Result_SetReal(result, double(Text_GetHAlign()));
}

BUILTIN(F_DrawSetVAlign)
{
    Draw_SetVAlign(QVGI32(args, 0));
}

BUILTIN(F_DrawGetVAlign)
{
    Result_SetReal(result, double(Text_GetVAlign()));
}

BUILTIN(F_StringWidth)
{
    Result_SetReal(result, double(Text_MeasureWidth(QVGS(args, 0), -1)));
}

BUILTIN(F_StringHeight)
{
    Result_SetReal(result, double(Text_MeasureHeight(QVGS(args, 0), -1, -1)));
}

// The separation never changes a width; it is read all the same.
BUILTIN(F_StringWidthExt)
{
    const char* text = QVGS(args, 0);
    QVGI32(args, 1);
    Result_SetReal(result, double(Text_MeasureWidth(text, QVGI32(args, 2))));
}

BUILTIN(F_StringHeightExt)
{
    const char* text = QVGS(args, 0);
    const int32_t separation = QVGI32(args, 1);
    Result_SetReal(result, double(Text_MeasureHeight(text, separation, QVGI32(args, 2))));
}

BUILTIN(F_DrawText)
{
    const char* text = ValueText(args[2]);
    Text_Draw(text, -1, -1, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_DrawTextExt)
{
    const char* text = ValueText(args[2]);
    const int32_t separation = QVGI32(args, 3), width = QVGI32(args, 4);
    Text_Draw(text, separation, width, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_DrawTextTransformed)
{
    const char* text = ValueText(args[2]);
    const float xscale = QVGF(args, 3), yscale = QVGF(args, 4), angle = QVGF(args, 5);
    Text_DrawTransformed(text, -1, -1, QVGF(args, 0), QVGF(args, 1), xscale, yscale, angle);
}

BUILTIN(F_DrawTextExtTransformed)
{
    const char* text = ValueText(args[2]);
    const int32_t separation = QVGI32(args, 3), width = QVGI32(args, 4);
    const float xscale = QVGF(args, 5), yscale = QVGF(args, 6), angle = QVGF(args, 7);
    Text_DrawTransformed(text, separation, width, QVGF(args, 0), QVGF(args, 1), xscale, yscale, angle);
}

// Four corner colours and an alpha starting at argument n.
struct Corners {
    uint32_t c[4];
    float alpha;
};

Corners ArgCorners(const DynValue* args, int32_t n)
{
    Corners k;
    for (int i = 0; i < 4; ++i)
        k.c[i] = uint32_t(QVGI32(args, n + i));
    k.alpha = QVGF(args, n + 4);
    return k;
}

BUILTIN(F_DrawTextColour)
{
    const char* text = ValueText(args[2]);
    const Corners k = ArgCorners(args, 3);
    Text_DrawColour(text, -1, -1, k.c[0], k.c[1], k.c[2], k.c[3], QVGF(args, 0), QVGF(args, 1), k.alpha);
}

BUILTIN(F_DrawTextTransformedColour)
{
    const char* text = ValueText(args[2]);
    const float xscale = QVGF(args, 3), yscale = QVGF(args, 4), angle = QVGF(args, 5);
    const Corners k = ArgCorners(args, 6);
    Text_DrawTransformedColour(text, -1, -1, k.c[0], k.c[1], k.c[2], k.c[3], QVGF(args, 0), QVGF(args, 1), xscale,
                               yscale, angle, k.alpha);
}

BUILTIN(F_DrawTextExtColour)
{
    const char* text = ValueText(args[2]);
    const int32_t separation = QVGI32(args, 3), width = QVGI32(args, 4);
    const Corners k = ArgCorners(args, 5);
    Text_DrawColour(text, separation, width, k.c[0], k.c[1], k.c[2], k.c[3], QVGF(args, 0), QVGF(args, 1), k.alpha);
}

BUILTIN(F_DrawTextExtTransformedColour)
{
    const char* text = ValueText(args[2]);
    const int32_t separation = QVGI32(args, 3), width = QVGI32(args, 4);
    const float xscale = QVGF(args, 5), yscale = QVGF(args, 6), angle = QVGF(args, 7);
    const Corners k = ArgCorners(args, 8);
    Text_DrawTransformedColour(text, separation, width, k.c[0], k.c[1], k.c[2], k.c[3], QVGF(args, 0), QVGF(args, 1),
                               xscale, yscale, angle, k.alpha);
}

} // namespace

void Draw_SetFont(int32_t font)
{
    Text_SetFont(font);
}

void Draw_SetHAlign(int32_t alignment)
{
    Text_SetHAlign(alignment);
}

void Draw_SetVAlign(int32_t alignment)
{
    Text_SetVAlign(alignment);
}

char* Value_ToNewText(const DynValue& value, int32_t capacity, char** out)
{
    char* start = static_cast<char*>(MEM_ALLOC(size_t(capacity > 0 ? capacity : 1)));
    start[0] = 0;
    char* write = start;
    int32_t size = capacity > 0 ? capacity : 1;
    DynValue_ToText(&write, &start, &size, value);
    start = static_cast<char*>(MEM_REALLOC(start, size_t(write - start) + 1));
    *out = start;
    return start;
}

void Graphics_RegisterText()
{
    Code_Function_Add("draw_set_font", F_DrawSetFont, 1);
    Code_Function_Add("draw_get_font", F_DrawGetFont, 0);
    Code_Function_Add("draw_set_halign", F_DrawSetHAlign, 1);
    Code_Function_Add("draw_get_halign", F_DrawGetHAlign, 0);
    Code_Function_Add("draw_set_valign", F_DrawSetVAlign, 1);
    Code_Function_Add("draw_get_valign", F_DrawGetVAlign, 0);
    Code_Function_Add("string_width", F_StringWidth, 1);
    Code_Function_Add("string_height", F_StringHeight, 1);
    Code_Function_Add("string_width_ext", F_StringWidthExt, 3);
    Code_Function_Add("string_height_ext", F_StringHeightExt, 3);
    Code_Function_Add("draw_text", F_DrawText, 3);
    Code_Function_Add("draw_text_ext", F_DrawTextExt, 5);
    Code_Function_Add("draw_text_transformed", F_DrawTextTransformed, 6);
    Code_Function_Add("draw_text_ext_transformed", F_DrawTextExtTransformed, 8);
    Code_Function_Add("draw_text_colour", F_DrawTextColour, 8);
    Code_Function_Add("draw_text_color", F_DrawTextColour, 8);
    Code_Function_Add("draw_text_transformed_colour", F_DrawTextTransformedColour, 11);
    Code_Function_Add("draw_text_transformed_color", F_DrawTextTransformedColour, 11);
    Code_Function_Add("draw_text_ext_colour", F_DrawTextExtColour, 10);
    Code_Function_Add("draw_text_ext_color", F_DrawTextExtColour, 10);
    Code_Function_Add("draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13);
    Code_Function_Add("draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13);
}
