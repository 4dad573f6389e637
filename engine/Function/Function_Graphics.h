// The drawing built-ins: colour and render state, primitives, sprites and backgrounds, text,
// surfaces, texture queries and the display and window; and the typed entries compiled game code
// calls with plain values instead of an argument array.
#pragma once

#include "engine/Function/Function_Common.h"

#include <cstdint>

// Registers every drawing built-in in its fixed order.
void Graphics_RegisterFunctions();

// Each registration step of the drawing set, in the order Graphics_RegisterFunctions runs them.
void Graphics_RegisterDraw();
void Graphics_RegisterText();
void Graphics_RegisterSurface();
void Graphics_RegisterTexture();
void Graphics_RegisterDisplay();
void Graphics_RegisterTiles();
void Graphics_RegisterSkeleton();

// ---- typed entries (no argument array, no allocation)

int32_t Colour_MakeRGB(int32_t red, int32_t green, int32_t blue);
int32_t Colour_GetRed(uint32_t colour);
int32_t Colour_GetGreen(uint32_t colour);
int32_t Colour_GetBlue(uint32_t colour);

void Draw_Self(CGameInstance* self);
void Draw_Sprite(CGameInstance* self, int32_t sprite, int32_t subimage, float x, float y);
void Draw_SpriteExt(CGameInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                    float yscale, float rotation, uint32_t colour, float alpha);
void Draw_SpritePart(CGameInstance* self, int32_t sprite, int32_t subimage, float left, float top, float width,
                     float height, float x, float y);

void Draw_SetFont(int32_t font);
void Draw_SetHAlign(int32_t alignment);
void Draw_SetVAlign(int32_t alignment);

int Surface_SetTarget(int32_t id);
void Window_SetCaptionText(const char* text);
// The application surface's area of the screen as a PNG in the save area.
void Screen_Save(const char* name);

// A value rendered as text into a new buffer of `capacity` bytes that grows as needed, trimmed to
// the text; stored in *out and answered. The caller frees it with MEM_FREE.
char* Value_ToNewText(const DynValue& value, int32_t capacity, char** out);

// The texture-table index a script's texture value names (a pointer-kind slot number or a
// number), -1 when it names no texture in use. Region values answer -1.
int Texture_IdFromValue(const DynValue& value);

// The 3-D registrar: without the layer-game flag the d3d_* names; the matrix, frustum and flush
// names; with the flag the matrix-stack, GPU-state and light names.
void D3D_RegisterFunctions();
// The d3d_* names, registered by the 3-D registrar when the layer-game flag is clear.
void D3D_RegisterLegacyFunctions();
// The light-definition names of layer games; the legacy 3-D names register the same bodies.
void Light_RegisterFunctions();
BUILTIN(F_DrawLightDefineAmbient);
BUILTIN(F_DrawLightDefineDirection);
BUILTIN(F_DrawLightDefinePoint);
BUILTIN(F_DrawLightEnable);
BUILTIN(F_DrawSetLighting);
// The gpu_* render-state names and the lighting read-back (part of the 3-D registrar).
void Gpu_RegisterFunctions();
