// Texture and UV query built-ins: the texture value of a sprite frame, background or font, where
// an image lies on its page, texture sizes, sampling state and preloading.
#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Font/Font_Class.h"
#include "engine/Font/Font_Main.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Graphics_API/Graphics_API_Image.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"

#include <cmath>

namespace {

const double kDefaultUVs[8] = {0, 0, 1, 1, 0, 0, 1, 1};

// A texture value: a region's address (pointer kind) or a texture-table index.
void SetTextureValue(DynValue* result, const TexturePageRegion* region, int32_t texture)
{
    result->Destroy();
    *result = DynValue_Undefined();
    result->ptr = region ? const_cast<TexturePageRegion*>(region)
                         : reinterpret_cast<void*>(intptr_t(texture));
    result->kind = KIND_PTR;
}

// Left, top, right, bottom on the page, the trim offset and the kept-size ratios of a region.
void SetRegionUVs(DynValue* result, const TexturePageRegion* region, int32_t count)
{
    const GLTexture* page = region ? Texture_GetGL(region->page) : nullptr;
    if (!page || page->width <= 0 || page->height <= 0) {
        LayerArgs_SetRealArray(result, kDefaultUVs, count);
        return;
    }
    const float iw = 1.0f / float(page->width), ih = 1.0f / float(page->height);
    const double uvs[8] = {
        double(float(region->x) * iw),
        double(float(region->y) * ih),
        double(float(region->x + region->targetWidth) * iw),
        double(float(region->y + region->targetHeight) * ih),
        double(region->cropX),
        double(region->cropY),
        region->boundWidth ? double(region->width) / double(region->boundWidth) : 1.0,
        region->boundHeight ? double(region->height) / double(region->boundHeight) : 1.0,
    };
    LayerArgs_SetRealArray(result, uvs, count);
}

int32_t ArgSubimage(CGameInstance* self, const DynValue* args, int32_t n)
{
    const int32_t subimage = QVGI32(args, n);
    return subimage < 0 && self ? int32_t(std::floor(self->GetImageIndex())) : subimage;
}

CSprite* SpriteOrReport(int32_t index)
{
    CSprite* sprite = Sprite_Exists(index) ? Sprite_GetSprite(index) : nullptr;
    if (!sprite)
        Error_ShowRuntime("Trying to get texture from non-existing sprite.", false);
    return sprite;
}

BUILTIN(F_SpriteGetTexture)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const CSprite* sprite = SpriteOrReport(index);
    if (!sprite)
        return;
    if (sprite->type == SPRITE_TYPE_VECTOR || sprite->type == SPRITE_TYPE_SKELETAL || sprite->skeletal) {
        Error_ShowRuntime(sprite->type == SPRITE_TYPE_VECTOR
                              ? "sprite_get_texture: not supported for vector sprites"
                              : "sprite_get_texture: not supported for skeleton based sprites",
                          false);
        Result_SetReal(result, -1.0);
        return;
    }
    const SpriteFrameTexture t = sprite->GetFrameTexture(subimage);
    SetTextureValue(result, t.region, t.texture);
}

BUILTIN(F_SpriteGetUVs)
{
    const int32_t index = QVGI32(args, 0);
    const int32_t subimage = ArgSubimage(self, args, 1);
    const CSprite* sprite = SpriteOrReport(index);
    if (!sprite)
        return;
    if (sprite->type != SPRITE_TYPE_BITMAP || sprite->skeletal) {
        Error_ShowRuntime("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    const TexturePageRegion* region = sprite->frameCount > 0 ? sprite->GetFrameTexture(subimage).region : nullptr;
    SetRegionUVs(result, region, 8);
}

// Background resources carry no page images of their own here: they answer no texture.
BUILTIN(F_BackgroundGetTexture)
{
    if (!Background_GetBackground(QVGI32(args, 0))) {
        Error_ShowRuntime("Trying to get texture from non-existing background.", false);
        return;
    }
    SetTextureValue(result, nullptr, -1);
}

BUILTIN(F_BackgroundGetUVs)
{
    if (!Background_GetBackground(QVGI32(args, 0))) {
        Error_ShowRuntime("Trying to get texture from non-existing background.", false);
        return;
    }
    SetRegionUVs(result, nullptr, 8);
}

const CFont* FontOrReport(int32_t index)
{
    const CFont* font = Font_Exists(index) ? Font_GetFont(index) : nullptr;
    if (!font)
        Error_ShowRuntime("trying to get texture from non-existing font", false);
    return font;
}

BUILTIN(F_FontGetTexture)
{
    if (const CFont* font = FontOrReport(QVGI32(args, 0)))
        SetTextureValue(result, font->GetRegion(), font->GetTextureId());
}

BUILTIN(F_FontGetUVs)
{
    const int32_t index = QVGI32(args, 0);
    Result_SetReal(result, 0.0);
    if (const CFont* font = FontOrReport(index))
        SetRegionUVs(result, font->GetRegion(), 4);
}

BUILTIN(F_TextureGetUVs)
{
    SetRegionUVs(result, TexturePageRegion_FromValue(args[0]), 8);
}

BUILTIN(F_TextureExists)
{
    Result_SetReal(result, Texture_IdFromValue(args[0]) >= 0 ? 1.0 : 0.0);
}

BUILTIN(F_TextureGetWidth)
{
    const int id = Texture_IdFromValue(args[0]);
    Result_SetReal(result, id >= 0 ? double(Texture_GetUVWidth(id)) : 1.0);
}

BUILTIN(F_TextureGetHeight)
{
    const int id = Texture_IdFromValue(args[0]);
    Result_SetReal(result, id >= 0 ? double(Texture_GetUVHeight(id)) : 1.0);
}

BUILTIN(F_TexturePreload)
{
    const int id = Texture_IdFromValue(args[0]);
    if (id >= 0)
        Texture_Preload(id);
}

BUILTIN(F_TextureSetPriority)
{
    const int id = Texture_IdFromValue(args[0]);
    const int priority = QVGI32(args, 1);
    if (id >= 0)
        Texture_SetPriority(id, priority);
}

BUILTIN(F_TextureSetInterpolation)
{
    Gfx_SetTextureInterpolation(QVGB(args, 0));
}

BUILTIN(F_TextureSetInterpolationExt)
{
    const int stage = QVGI32(args, 0);
    Gfx_SetTextureInterpolationExt(stage, QVGB(args, 1));
}

BUILTIN(F_TextureSetRepeat)
{
    Gfx_SetTextureRepeat(QVGB(args, 0));
}

BUILTIN(F_TextureSetRepeatExt)
{
    const int stage = QVGI32(args, 0);
    Gfx_SetTextureRepeatExt(stage, QVGB(args, 1));
}

BUILTIN(F_TextureSetBlending)
{
    Gfx_SetTextureBlending(QVGB(args, 0));
}

BUILTIN(F_TextureGlobalScale)
{
    const int32_t scale = QVGI32(args, 0);
    if (scale < 1 || (scale & (scale - 1)) != 0)
        Error_Fatal("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    g_TextureGlobalScale = scale;
}

} // namespace

void Graphics_RegisterTexture()
{
    Code_Function_Add("sprite_get_texture", F_SpriteGetTexture, 2);
    Code_Function_Add("sprite_get_uvs", F_SpriteGetUVs, 2);
    Code_Function_Add("background_get_texture", F_BackgroundGetTexture, 1);
    Code_Function_Add("background_get_uvs", F_BackgroundGetUVs, 2);
    Code_Function_Add("font_get_texture", F_FontGetTexture, 1);
    Code_Function_Add("font_get_uvs", F_FontGetUVs, 2);
    Code_Function_Add("texture_get_uvs", F_TextureGetUVs, 1);
    Code_Function_Add("texture_exists", F_TextureExists, 1);
    Code_Function_Add("texture_get_width", F_TextureGetWidth, 1);
    Code_Function_Add("texture_get_height", F_TextureGetHeight, 1);
    Code_Function_Add("texture_preload", F_TexturePreload, 1);
    Code_Function_Add("texture_set_priority", F_TextureSetPriority, 2);
    Code_Function_Add("texture_set_interpolation", F_TextureSetInterpolation, 1);
    Code_Function_Add("texture_set_interpolation_ext", F_TextureSetInterpolationExt, 2);
    Code_Function_Add("texture_set_repeat", F_TextureSetRepeat, 1);
    Code_Function_Add("texture_set_repeat_ext", F_TextureSetRepeatExt, 2);
    Code_Function_Add("texture_set_blending", F_TextureSetBlending, 1);
    Code_Function_Add("texture_global_scale", F_TextureGlobalScale, 1);
}
