// Drawing built-ins: the draw colour and alpha, colour arithmetic, blend and alpha-test state,
// clearing, primitives, free primitive lists, sprites and backgrounds. Each reads its arguments
// and hands the call to the renderer or the sprite class; none keeps state of its own.
#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr float kDefaultCornerRadius = 10.0f;

uint32_t ArgColour(const DynValue* args, int32_t n)
{
    return uint32_t(QVGI32(args, n));
}

// The outline argument of draw_triangle and draw_roundrect_ext: a real, true above 0.
bool ArgPositive(const DynValue* args, int32_t n)
{
    return QVGF(args, n) > 0.0f;
}

} // namespace

// ---- typed entries: colour arithmetic

int32_t Colour_MakeRGB(int32_t red, int32_t green, int32_t blue)
{
    return int32_t(uint32_t(red) + uint32_t(green) * 256u + (uint32_t(blue) << 16));
}

int32_t Colour_GetRed(uint32_t colour)
{
    return int32_t(colour & 0xFF);
}

int32_t Colour_GetGreen(uint32_t colour)
{
    return int32_t((colour >> 8) & 0xFF);
}

int32_t Colour_GetBlue(uint32_t colour)
{
    return int32_t((colour >> 16) & 0xFF);
}

namespace {

// ---- colour state and arithmetic

BUILTIN(F_DrawSetColour)
{
    Draw_SetColour(ArgColour(args, 0));
}

BUILTIN(F_DrawSetAlpha)
{
    Draw_SetAlpha(QVGF(args, 0));
}

BUILTIN(F_DrawGetColour)
{
    Result_SetReal(result, double(Draw_GetColour() & 0xFFFFFF));
}

BUILTIN(F_DrawGetAlpha)
{
    Result_SetReal(result, double(Draw_GetAlpha()));
}

BUILTIN(F_MakeColourRGB)
{
    Result_SetReal(result, double(Colour_MakeRGB(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2))));
}

BUILTIN(F_MakeColourHSV)
{
    const ColourHSV hsv = Colour_ClampHSV(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
    Result_SetReal(result, double(Colour_FromHSV(hsv.hue, hsv.saturation, hsv.value)));
}

BUILTIN(F_ColourGetRed)
{
    Result_SetReal(result, double(Colour_GetRed(ArgColour(args, 0))));
}

BUILTIN(F_ColourGetGreen)
{
    Result_SetReal(result, double(Colour_GetGreen(ArgColour(args, 0))));
}

BUILTIN(F_ColourGetBlue)
{
    Result_SetReal(result, double(Colour_GetBlue(ArgColour(args, 0))));
}

BUILTIN(F_ColourGetHue)
{
    Result_SetReal(result, double(Colour_ToHSV(ArgColour(args, 0)).hue));
}

BUILTIN(F_ColourGetSaturation)
{
    Result_SetReal(result, double(Colour_ToHSV(ArgColour(args, 0)).saturation));
}

BUILTIN(F_ColourGetValue)
{
    Result_SetReal(result, double(Colour_ToHSV(ArgColour(args, 0)).value));
}

BUILTIN(F_MergeColour)
{
    const uint32_t a = ArgColour(args, 0), b = ArgColour(args, 1);
    Result_SetReal(result, double(Colour_Merge(a, b, QVGF(args, 2))));
}

// ---- render state

BUILTIN(F_DrawSetBlendMode)
{
    Gfx_SetBlendMode(QVGI32(args, 0));
}

BUILTIN(F_DrawSetBlendModeExt)
{
    Gfx_SetBlendModeExt(QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_DrawSetColourWriteEnable)
{
    Gfx_SetColourWriteEnable(QVGB(args, 0), QVGB(args, 1), QVGB(args, 2), QVGB(args, 3));
}

BUILTIN(F_DrawSetAlphaTest)
{
    Gfx_SetAlphaTest(QVGB(args, 0));
}

BUILTIN(F_DrawGetAlphaTest)
{
    Result_SetReal(result, Gfx_GetAlphaTest() ? 1.0 : 0.0);
}

BUILTIN(F_DrawSetAlphaTestRef)
{
    Gfx_SetAlphaTestRef(QVGI32(args, 0));
}

BUILTIN(F_DrawGetAlphaTestRef)
{
    Result_SetReal(result, double(Gfx_GetAlphaTestRef()));
}

BUILTIN(F_DrawClear)
{
    Draw_Clear(ArgColour(args, 0) | 0xFF000000u);
}

BUILTIN(F_DrawClearAlpha)
{
    const uint32_t colour = ArgColour(args, 0);
    Draw_ClearAlpha(colour, QVGF(args, 1));
}

BUILTIN(F_DrawSetCirclePrecision)
{
    Draw_SetCirclePrecision(QVGI32(args, 0));
}

BUILTIN(F_DrawGetCirclePrecision)
{
    Result_SetReal(result, double(Draw_GetCirclePrecision()));
}

BUILTIN(F_ShaderEnableCornerId)
{
    g_DrawCornerIds = QVGB(args, 0);
}

// ---- primitives

BUILTIN(F_DrawPoint)
{
    Draw_Point(QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_DrawPointColour)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1);
    Draw_PointColour(ArgColour(args, 2), x, y);
}

BUILTIN(F_DrawLine)
{
    Draw_Line(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_DrawLineWidth)
{
    Draw_LineWidth(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4));
}

BUILTIN(F_DrawLineColour)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    Draw_LineColour(ArgColour(args, 4), ArgColour(args, 5), x1, y1, x2, y2);
}

BUILTIN(F_DrawLineWidthColour)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const float width = QVGF(args, 4);
    Draw_LineWidthColour(ArgColour(args, 5), ArgColour(args, 6), x1, y1, x2, y2, width);
}

BUILTIN(F_DrawRectangle)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    Draw_Rectangle(QVGB(args, 4), x1, y1, x2, y2);
}

BUILTIN(F_DrawRectangleColour)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const uint32_t c1 = ArgColour(args, 4), c2 = ArgColour(args, 5), c3 = ArgColour(args, 6);
    const uint32_t c4 = ArgColour(args, 7);
    Draw_RectangleColour(c1, c2, c3, c4, QVGB(args, 8), x1, y1, x2, y2);
}

BUILTIN(F_DrawRoundRect)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    Draw_RoundRect(QVGB(args, 4), x1, y1, x2, y2, kDefaultCornerRadius, kDefaultCornerRadius);
}

BUILTIN(F_DrawRoundRectExt)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const float rx = QVGF(args, 4), ry = QVGF(args, 5);
    Draw_RoundRect(ArgPositive(args, 6), x1, y1, x2, y2, rx, ry);
}

BUILTIN(F_DrawRoundRectColour)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const uint32_t c1 = ArgColour(args, 4), c2 = ArgColour(args, 5);
    Draw_RoundRectColour(c1, c2, QVGB(args, 6), x1, y1, x2, y2, kDefaultCornerRadius, kDefaultCornerRadius);
}

BUILTIN(F_DrawRoundRectColourExt)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const float rx = QVGF(args, 4), ry = QVGF(args, 5);
    const uint32_t c1 = ArgColour(args, 6), c2 = ArgColour(args, 7);
    Draw_RoundRectColour(c1, c2, QVGB(args, 8), x1, y1, x2, y2, rx, ry);
}

BUILTIN(F_DrawTriangle)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const float x3 = QVGF(args, 4), y3 = QVGF(args, 5);
    Draw_Triangle(ArgPositive(args, 6), x1, y1, x2, y2, x3, y3);
}

BUILTIN(F_DrawTriangleColour)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const float x3 = QVGF(args, 4), y3 = QVGF(args, 5);
    const uint32_t c1 = ArgColour(args, 6), c2 = ArgColour(args, 7), c3 = ArgColour(args, 8);
    Draw_TriangleColour(c1, c2, c3, QVGB(args, 9), x1, y1, x2, y2, x3, y3);
}

BUILTIN(F_DrawCircle)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1), r = QVGF(args, 2);
    Draw_Circle(QVGB(args, 3), x, y, r);
}

BUILTIN(F_DrawCircleColour)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1), r = QVGF(args, 2);
    const uint32_t c1 = ArgColour(args, 3), c2 = ArgColour(args, 4);
    Draw_CircleColour(c1, c2, QVGB(args, 5), x, y, r);
}

BUILTIN(F_DrawEllipse)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    Draw_Ellipse(QVGB(args, 4), x1, y1, x2, y2);
}

BUILTIN(F_DrawEllipseColour)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const uint32_t c1 = ArgColour(args, 4), c2 = ArgColour(args, 5);
    Draw_EllipseColour(c1, c2, QVGB(args, 6), x1, y1, x2, y2);
}

BUILTIN(F_DrawArrow)
{
    Draw_Arrow(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4));
}

BUILTIN(F_DrawButton)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    Draw_Button(QVGB(args, 4), x1, y1, x2, y2);
}

BUILTIN(F_DrawHealthbar)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const float amount = QVGF(args, 4);
    const uint32_t back = ArgColour(args, 5), minColour = ArgColour(args, 6), maxColour = ArgColour(args, 7);
    const int direction = QVGI32(args, 8);
    const bool showBack = QVGB(args, 9), showBorder = QVGB(args, 10);
    const uint32_t midColour = Colour_Merge(minColour, maxColour, 0.5);
    Draw_Healthbar(back, minColour, midColour, maxColour, direction, showBack, showBorder, x1, y1, x2, y2, amount);
}

BUILTIN(F_DrawPath)
{
    const CPath* path = Path_GetPath(QVGI32(args, 0));
    if (!path) {
        Error_ShowRuntime("Trying to drawn non-existing path.", false);
        return;
    }
    if (QVGB(args, 3)) {
        path->Draw(true, 0, 0);
        return;
    }
    path->Draw(false, QVGF(args, 1), QVGF(args, 2));
}

// ---- free primitive lists

BUILTIN(F_DrawPrimitiveBegin)
{
    Draw_PrimitiveBegin(QVGI32(args, 0), -1, nullptr);
}

BUILTIN(F_DrawPrimitiveBeginTexture)
{
    const int kind = QVGI32(args, 0);
    if (const TexturePageRegion* region = TexturePageRegion_FromValue(args[1])) {
        Draw_PrimitiveBegin(kind, -1, region);
        return;
    }
    const int id = Texture_IdFromValue(args[1]);
    if (id < 0) {
        Error_ShowRuntime("Illegal texture supplied.", true);
        return;
    }
    Draw_PrimitiveBegin(kind, id, nullptr);
}

BUILTIN(F_DrawVertex)
{
    Draw_Vertex(QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_DrawVertexColour)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1);
    Draw_VertexColour(x, y, ArgColour(args, 2), QVGF(args, 3));
}

BUILTIN(F_DrawVertexTexture)
{
    Draw_VertexTexture(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_DrawVertexTextureColour)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1), u = QVGF(args, 2), v = QVGF(args, 3);
    Draw_VertexTextureColour(x, y, u, v, ArgColour(args, 4), QVGF(args, 5));
}

BUILTIN(F_DrawPrimitiveEnd)
{
    Draw_PrimitiveEnd();
}

} // namespace

// ---- sprites and backgrounds

namespace {

// A negative subimage is the calling instance's frame, rounded down.
int32_t ArgSubimage(CGameInstance* self, const DynValue* args, int32_t n)
{
    const int32_t subimage = QVGI32(args, n);
    if (subimage < 0 && self)
        return int32_t(std::floor(self->GetImageIndex()));
    return subimage;
}

CSprite* SpriteOrReport(int32_t index)
{
    CSprite* sprite = Sprite_Exists(index) ? Sprite_GetSprite(index) : nullptr;
    if (!sprite)
        Error_ShowRuntime("Trying to draw non-existing sprite.", false);
    return sprite;
}

// Vector and skeletal sprites are refused by the built-ins that draw frame bitmaps directly.
bool BitmapOrReport(const CSprite* sprite, const char* name)
{
    const char* what = nullptr;
    if (sprite->type == SPRITE_TYPE_VECTOR)
        what = "vector sprites";
    else if (sprite->type == SPRITE_TYPE_SKELETAL || sprite->skeletal)
        what = "skeleton based sprites";
    if (!what)
        return true;
    char message[160];
    std::snprintf(message, sizeof message, "%s: not supported for %s", name, what);
    Error_ShowRuntime(message, false);
    return false;
}

float RoomWidth()
{
    return Run_CurrentRoom ? float(Run_CurrentRoom->width) : 0.0f;
}

float RoomHeight()
{
    return Run_CurrentRoom ? float(Run_CurrentRoom->height) : 0.0f;
}

BUILTIN(F_DrawSelf)
{
    Draw_Self(self);
}

BUILTIN(F_DrawSprite)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float x = QVGF(args, 2), y = QVGF(args, 3);
    if (CSprite* sprite = SpriteOrReport(index))
        SpriteDrawSimple(sprite, subimage, x, y);
}

BUILTIN(F_DrawSpriteExt)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float x = QVGF(args, 2), y = QVGF(args, 3), xscale = QVGF(args, 4), yscale = QVGF(args, 5);
    const float angle = QVGF(args, 6);
    const uint32_t colour = ArgColour(args, 7);
    const float alpha = QVGF(args, 8);
    if (CSprite* sprite = SpriteOrReport(index))
        SpriteDraw(sprite, colour, float(subimage), x, y, xscale, yscale, angle, alpha);
}

BUILTIN(F_DrawSpriteStretched)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float x = QVGF(args, 2), y = QVGF(args, 3), w = QVGF(args, 4), h = QVGF(args, 5);
    if (CSprite* sprite = SpriteOrReport(index))
        sprite->DrawStretched(subimage, kWhite, x, y, w, h, Draw_GetAlpha());
}

BUILTIN(F_DrawSpriteStretchedExt)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float x = QVGF(args, 2), y = QVGF(args, 3), w = QVGF(args, 4), h = QVGF(args, 5);
    const uint32_t colour = ArgColour(args, 6);
    const float alpha = QVGF(args, 7);
    if (CSprite* sprite = SpriteOrReport(index))
        sprite->DrawStretched(subimage, colour, x, y, w, h, alpha);
}

BUILTIN(F_DrawSpritePart)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float left = QVGF(args, 2), top = QVGF(args, 3), w = QVGF(args, 4), h = QVGF(args, 5);
    const float x = QVGF(args, 6), y = QVGF(args, 7);
    CSprite* sprite = SpriteOrReport(index);
    if (sprite && BitmapOrReport(sprite, "draw_sprite_part"))
        sprite->DrawPart(subimage, kWhite, left, top, w, h, x, y, 1.0f, 1.0f, Draw_GetAlpha());
}

BUILTIN(F_DrawSpritePartExt)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float left = QVGF(args, 2), top = QVGF(args, 3), w = QVGF(args, 4), h = QVGF(args, 5);
    const float x = QVGF(args, 6), y = QVGF(args, 7), xscale = QVGF(args, 8), yscale = QVGF(args, 9);
    const uint32_t colour = ArgColour(args, 10);
    const float alpha = QVGF(args, 11);
    CSprite* sprite = SpriteOrReport(index);
    if (sprite && BitmapOrReport(sprite, "draw_sprite_part_ext"))
        sprite->DrawPart(subimage, colour, left, top, w, h, x, y, xscale, yscale, alpha);
}

BUILTIN(F_DrawSpriteGeneral)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float left = QVGF(args, 2), top = QVGF(args, 3), w = QVGF(args, 4), h = QVGF(args, 5);
    const float x = QVGF(args, 6), y = QVGF(args, 7), xscale = QVGF(args, 8), yscale = QVGF(args, 9);
    const float angle = QVGF(args, 10);
    const uint32_t c1 = ArgColour(args, 11), c2 = ArgColour(args, 12), c3 = ArgColour(args, 13);
    const uint32_t c4 = ArgColour(args, 14);
    const float alpha = QVGF(args, 15);
    CSprite* sprite = SpriteOrReport(index);
    if (sprite && BitmapOrReport(sprite, "draw_sprite_general"))
        sprite->DrawGeneral(subimage, c1, c2, c3, c4, left, top, w, h, x, y, xscale, yscale, angle, alpha);
}

BUILTIN(F_DrawSpriteTiled)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float x = QVGF(args, 2), y = QVGF(args, 3);
    if (CSprite* sprite = SpriteOrReport(index))
        sprite->DrawTiled(subimage, true, true, kWhite, x, y, 1.0f, 1.0f, 0, 0, RoomWidth(), RoomHeight(),
                          Draw_GetAlpha());
}

BUILTIN(F_DrawSpriteTiledExt)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const float x = QVGF(args, 2), y = QVGF(args, 3), xscale = QVGF(args, 4), yscale = QVGF(args, 5);
    const uint32_t colour = ArgColour(args, 6);
    const float alpha = QVGF(args, 7);
    if (CSprite* sprite = SpriteOrReport(index))
        sprite->DrawTiled(subimage, true, true, colour, x, y, xscale, yscale, 0, 0, RoomWidth(), RoomHeight(), alpha);
}

// The subimage is taken as given here: -1 is the last frame, not the instance's.
BUILTIN(F_DrawSpritePos)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = QVGI32(args, 1);
    float corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = QVGF(args, 2 + i);
    const float alpha = QVGF(args, 10);
    CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite) {
        Error_ShowRuntime("Trying to draw non-existing sprite.", false);
        return;
    }
    if (BitmapOrReport(sprite, "draw_sprite_pos"))
        sprite->DrawPos(subimage, kWhite, corners[0], corners[1], corners[2], corners[3], corners[4], corners[5],
                        corners[6], corners[7], alpha);
}

// Backgrounds of a layer game are sprites drawn at frame 0. Background resources of older data
// files carry no images of their own here, so they draw nothing.
CSprite* BackgroundOrReport(int32_t index)
{
    if (LayerGameFlag) {
        if (CSprite* sprite = Sprite_GetSprite(index))
            return sprite;
    } else if (Background_GetBackground(index)) {
        return nullptr;
    }
    Error_ShowRuntime("Trying to draw non-existing background.", false);
    return nullptr;
}

BUILTIN(F_DrawBackground)
{
    const int32_t index = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2);
    if (CSprite* sprite = BackgroundOrReport(index))
        SpriteDrawSimple(sprite, 0, x, y);
}

BUILTIN(F_DrawBackgroundExt)
{
    const int32_t index = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), xscale = QVGF(args, 3), yscale = QVGF(args, 4);
    const float angle = QVGF(args, 5);
    const uint32_t colour = ArgColour(args, 6);
    const float alpha = QVGF(args, 7);
    if (CSprite* sprite = BackgroundOrReport(index))
        SpriteDraw(sprite, colour, 0.0f, x, y, xscale, yscale, angle, alpha);
}

BUILTIN(F_DrawBackgroundStretched)
{
    const int32_t index = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    if (CSprite* sprite = BackgroundOrReport(index))
        sprite->DrawStretched(0, kWhite, x, y, w, h, Draw_GetAlpha());
}

BUILTIN(F_DrawBackgroundStretchedExt)
{
    const int32_t index = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const uint32_t colour = ArgColour(args, 5);
    const float alpha = QVGF(args, 6);
    if (CSprite* sprite = BackgroundOrReport(index))
        sprite->DrawStretched(0, colour, x, y, w, h, alpha);
}

BUILTIN(F_DrawBackgroundPart)
{
    const int32_t index = QVGI32(args, 0);
    const float left = QVGF(args, 1), top = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const float x = QVGF(args, 5), y = QVGF(args, 6);
    if (CSprite* sprite = BackgroundOrReport(index))
        sprite->DrawPart(0, kWhite, left, top, w, h, x, y, 1.0f, 1.0f, Draw_GetAlpha());
}

BUILTIN(F_DrawBackgroundPartExt)
{
    const int32_t index = QVGI32(args, 0);
    const float left = QVGF(args, 1), top = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const float x = QVGF(args, 5), y = QVGF(args, 6), xscale = QVGF(args, 7), yscale = QVGF(args, 8);
    const uint32_t colour = ArgColour(args, 9);
    const float alpha = QVGF(args, 10);
    if (CSprite* sprite = BackgroundOrReport(index))
        sprite->DrawPart(0, colour, left, top, w, h, x, y, xscale, yscale, alpha);
}

BUILTIN(F_DrawBackgroundGeneral)
{
    const int32_t index = QVGI32(args, 0);
    const float left = QVGF(args, 1), top = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const float x = QVGF(args, 5), y = QVGF(args, 6), xscale = QVGF(args, 7), yscale = QVGF(args, 8);
    const float angle = QVGF(args, 9);
    const uint32_t c1 = ArgColour(args, 10), c2 = ArgColour(args, 11), c3 = ArgColour(args, 12);
    const uint32_t c4 = ArgColour(args, 13);
    const float alpha = QVGF(args, 14);
    if (CSprite* sprite = BackgroundOrReport(index))
        sprite->DrawGeneral(0, c1, c2, c3, c4, left, top, w, h, x, y, xscale, yscale, angle, alpha);
}

BUILTIN(F_DrawBackgroundTiled)
{
    const int32_t index = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2);
    if (CSprite* sprite = BackgroundOrReport(index))
        sprite->DrawTiled(0, true, true, kWhite, x, y, 1.0f, 1.0f, 0, 0, RoomWidth(), RoomHeight(), Draw_GetAlpha());
}

BUILTIN(F_DrawBackgroundTiledExt)
{
    const int32_t index = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), xscale = QVGF(args, 3), yscale = QVGF(args, 4);
    const uint32_t colour = ArgColour(args, 5);
    const float alpha = QVGF(args, 6);
    if (CSprite* sprite = BackgroundOrReport(index))
        sprite->DrawTiled(0, true, true, colour, x, y, xscale, yscale, 0, 0, RoomWidth(), RoomHeight(), alpha);
}

// ---- vector sprite shapes

float g_SwfAALevel = 0.0f;
bool g_SwfAAEnabled = false;

// Vector shapes carry no triangles for point tests here: a point is inside no shape.
BUILTIN(F_CollisionShape)
{
    if (!SpriteOrReport(QVGI32(args, 0)))
        return;
    result->Destroy();
    *result = DynValue_Bool(false);
}

// Shape drawing draws nothing on this platform beyond the existence check.
BUILTIN(F_DrawShape)
{
    SpriteOrReport(QVGI32(args, 0));
}

BUILTIN(F_DrawEnableSwfAA)
{
    g_SwfAAEnabled = QVGB(args, 0);
}

BUILTIN(F_DrawSetSwfAALevel)
{
    g_SwfAALevel = std::clamp(QVGF(args, 0), 0.0f, 1.0f);
}

BUILTIN(F_DrawGetSwfAALevel)
{
    Result_SetReal(result, double(g_SwfAALevel));
}

} // namespace

// ---- typed entries: sprites

void Draw_Self(CGameInstance* self)
{
    CSprite* sprite = self ? Sprite_GetSprite(self->sprite_index) : nullptr;
    if (!sprite) {
        Error_ShowRuntime("Trying to draw non-existing sprite.", false);
        return;
    }
    SpriteDraw(sprite, self->image_blend, self->GetImageIndex(), self->x, self->y, self->image_xscale,
               self->image_yscale, self->image_angle, self->image_alpha);
}

namespace {

// The typed entries take a negative subimage as the instance's frame cut toward zero.
int32_t TypedSubimage(CGameInstance* self, int32_t subimage)
{
    return subimage < 0 && self ? int32_t(self->GetImageIndex()) : subimage;
}

CSprite* SpriteOrFatal(int32_t index)
{
    CSprite* sprite = Sprite_Exists(index) ? Sprite_GetSprite(index) : nullptr;
    if (!sprite)
        Error_Fatal("Unable to render sprite %d\n", index);
    return sprite;
}

} // namespace

void Draw_Sprite(CGameInstance* self, int32_t sprite, int32_t subimage, float x, float y)
{
    const int32_t frame = TypedSubimage(self, subimage);
    if (CSprite* s = SpriteOrFatal(sprite))
        SpriteDrawSimple(s, frame, x, y);
}

void Draw_SpriteExt(CGameInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                    float yscale, float rotation, uint32_t colour, float alpha)
{
    const int32_t frame = TypedSubimage(self, subimage);
    if (CSprite* s = SpriteOrFatal(sprite))
        SpriteDraw(s, colour & 0xFFFFFF, float(frame), x, y, xscale, yscale, rotation, alpha);
}

void Draw_SpritePart(CGameInstance* self, int32_t sprite, int32_t subimage, float left, float top, float width,
                     float height, float x, float y)
{
    const int32_t frame = TypedSubimage(self, subimage);
    if (CSprite* s = SpriteOrFatal(sprite))
        s->DrawPart(frame, kWhite, left, top, width, height, x, y, 1.0f, 1.0f, Draw_GetAlpha());
}

// ---- registration

namespace {

struct DrawEntry {
    const char* name;
    BuiltinFunction function;
    int32_t argCount;
};

const DrawEntry kDrawBuiltins[] = {
    {"draw_set_colour", F_DrawSetColour, 1},
    {"draw_set_color", F_DrawSetColour, 1},
    {"draw_set_alpha", F_DrawSetAlpha, 1},
    {"draw_get_colour", F_DrawGetColour, 0},
    {"draw_get_color", F_DrawGetColour, 0},
    {"draw_get_alpha", F_DrawGetAlpha, 0},
    {"make_colour_rgb", F_MakeColourRGB, 3},
    {"make_color_rgb", F_MakeColourRGB, 3},
    {"make_colour", F_MakeColourRGB, 3},
    {"make_color", F_MakeColourRGB, 3},
    {"make_colour_hsv", F_MakeColourHSV, 3},
    {"make_color_hsv", F_MakeColourHSV, 3},
    {"colour_get_red", F_ColourGetRed, 1},
    {"color_get_red", F_ColourGetRed, 1},
    {"colour_get_green", F_ColourGetGreen, 1},
    {"color_get_green", F_ColourGetGreen, 1},
    {"colour_get_blue", F_ColourGetBlue, 1},
    {"color_get_blue", F_ColourGetBlue, 1},
    {"colour_get_hue", F_ColourGetHue, 1},
    {"color_get_hue", F_ColourGetHue, 1},
    {"colour_get_saturation", F_ColourGetSaturation, 1},
    {"color_get_saturation", F_ColourGetSaturation, 1},
    {"colour_get_value", F_ColourGetValue, 1},
    {"color_get_value", F_ColourGetValue, 1},
    {"merge_colour", F_MergeColour, 3},
    {"merge_color", F_MergeColour, 3},
    {"draw_set_blend_mode", F_DrawSetBlendMode, 1},
    {"draw_set_blend_mode_ext", F_DrawSetBlendModeExt, 2},
    {"draw_set_colour_write_enable", F_DrawSetColourWriteEnable, 4},
    {"draw_set_color_write_enable", F_DrawSetColourWriteEnable, 4},
    {"draw_set_alpha_test", F_DrawSetAlphaTest, 1},
    {"draw_get_alpha_test", F_DrawGetAlphaTest, 0},
    {"draw_set_alpha_test_ref_value", F_DrawSetAlphaTestRef, 1},
    {"draw_get_alpha_test_ref_value", F_DrawGetAlphaTestRef, 0},
    {"draw_clear", F_DrawClear, 1},
    {"draw_clear_alpha", F_DrawClearAlpha, 2},
    {"draw_set_circle_precision", F_DrawSetCirclePrecision, 1},
    {"draw_get_circle_precision", F_DrawGetCirclePrecision, 0},
    {"shader_enable_corner_id", F_ShaderEnableCornerId, 1},
    {"draw_point", F_DrawPoint, 2},
    {"draw_point_colour", F_DrawPointColour, 3},
    {"draw_point_color", F_DrawPointColour, 3},
    {"draw_line", F_DrawLine, 4},
    {"draw_line_width", F_DrawLineWidth, 5},
    {"draw_line_colour", F_DrawLineColour, 6},
    {"draw_line_color", F_DrawLineColour, 6},
    {"draw_line_width_colour", F_DrawLineWidthColour, 7},
    {"draw_line_width_color", F_DrawLineWidthColour, 7},
    {"draw_rectangle", F_DrawRectangle, 5},
    {"draw_rectangle_colour", F_DrawRectangleColour, 9},
    {"draw_rectangle_color", F_DrawRectangleColour, 9},
    {"draw_roundrect", F_DrawRoundRect, 5},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 5},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColourExt, 7},
    {"draw_roundrect_color_ext", F_DrawRoundRectColourExt, 7},
    {"draw_triangle", F_DrawTriangle, 7},
    {"draw_triangle_colour", F_DrawTriangleColour, 10},
    {"draw_triangle_color", F_DrawTriangleColour, 10},
    {"draw_circle", F_DrawCircle, 4},
    {"draw_circle_colour", F_DrawCircleColour, 6},
    {"draw_circle_color", F_DrawCircleColour, 6},
    {"draw_ellipse", F_DrawEllipse, 5},
    {"draw_ellipse_colour", F_DrawEllipseColour, 7},
    {"draw_ellipse_color", F_DrawEllipseColour, 7},
    {"draw_arrow", F_DrawArrow, 5},
    {"draw_button", F_DrawButton, 5},
    {"draw_healthbar", F_DrawHealthbar, 11},
    {"draw_path", F_DrawPath, 4},
    {"draw_primitive_begin", F_DrawPrimitiveBegin, 1},
    {"draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2},
    {"draw_vertex", F_DrawVertex, 2},
    {"draw_vertex_colour", F_DrawVertexColour, 4},
    {"draw_vertex_color", F_DrawVertexColour, 4},
    {"draw_vertex_texture", F_DrawVertexTexture, 4},
    {"draw_vertex_texture_colour", F_DrawVertexTextureColour, 6},
    {"draw_vertex_texture_color", F_DrawVertexTextureColour, 6},
    {"draw_primitive_end", F_DrawPrimitiveEnd, 0},
    {"draw_self", F_DrawSelf, 0},
    {"draw_sprite", F_DrawSprite, 4},
    {"draw_sprite_ext", F_DrawSpriteExt, 9},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8},
    {"draw_sprite_part", F_DrawSpritePart, 8},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8},
    {"draw_sprite_pos", F_DrawSpritePos, 11},
    {"draw_background", F_DrawBackground, 3},
    {"draw_background_ext", F_DrawBackgroundExt, 8},
    {"draw_background_stretched", F_DrawBackgroundStretched, 5},
    {"draw_background_stretched_ext", F_DrawBackgroundStretchedExt, 7},
    {"draw_background_part", F_DrawBackgroundPart, 7},
    {"draw_background_part_ext", F_DrawBackgroundPartExt, 11},
    {"draw_background_general", F_DrawBackgroundGeneral, 15},
    {"draw_background_tiled", F_DrawBackgroundTiled, 3},
    {"draw_background_tiled_ext", F_DrawBackgroundTiledExt, 7},
    {"collision_shape", F_CollisionShape, 9},
    {"draw_shape", F_DrawShape, 11},
    {"draw_shape_string", F_DrawShape, 10},
    {"draw_enable_swf_aa", F_DrawEnableSwfAA, 1},
    {"draw_set_swf_aa_level", F_DrawSetSwfAALevel, 1},
    {"draw_get_swf_aa_level", F_DrawGetSwfAALevel, 0},
};

} // namespace

void Graphics_RegisterDraw()
{
    for (const DrawEntry& e : kDrawBuiltins)
        Code_Function_Add(e.name, e.function, e.argCount);
}

int Texture_IdFromValue(const DynValue& value)
{
    if (TexturePageRegion_FromValue(value))
        return -1;
    const uint32_t k = value.Kind();
    int64_t id = -1;
    if (k == KIND_PTR)
        id = int64_t(reinterpret_cast<intptr_t>(value.ptr));
    else if (k == KIND_REAL || k == KIND_BOOL || k == KIND_INT32 || k == KIND_INT64)
        id = int64_t(DynValue_ToReal(value));
    if (id < 0 || id >= int64_t(g_TextureSlotCount))
        return -1;
    const TextureSlot* slot = Texture_GetSlot(int(id));
    return slot && slot->inUse ? int(id) : -1;
}

void Graphics_RegisterFunctions()
{
    Graphics_RegisterDraw();
    Graphics_RegisterText();
    Graphics_RegisterSurface();
    Graphics_RegisterTexture();
    Graphics_RegisterDisplay();
    Graphics_RegisterTiles();
    Graphics_RegisterSkeleton();
}
