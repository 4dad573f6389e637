// The set-up's shader block: the game shader put back to its reset state, the uniform and sampler
// handles of every shader the drawing code drives (looked up once here, never at draw time), and the
// first state of the overlays, bloom, pulse, distortion, gamma and palette swap.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Shaders.h"
#include "standin/Standin_Resources.h"

#include <string>

namespace game {
namespace {

QXS_VAR(h_Luma_val);
QXS_VAR(h_Bright_val);
QXS_VAR(shaderHue);
QXS_VAR(charSurface);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(shadowScreenSize);
QXS_VAR(shadowAlphaValue);
QXS_VAR(shadowAngleValue);
QXS_VAR(shadowTexturePageSize);
QXS_VAR(shadowObjPos);
QXS_VAR(shadowObjSize);
QXS_VAR(shadowAlpha);
QXS_VAR(shadowAngle);
QXS_VAR(hardLightSampler);
QXS_VAR(overlaySampler);
QXS_VAR(dodgeSampler);
QXS_VAR(overlayCharSampler);
QXS_VAR(overlayCarveChars);
QXS_VAR(overlayTextureStartEnd);
QXS_VAR(hlTextureStartEnd);
QXS_VAR(dodgeTextureStartEnd);
QXS_VAR(in_activeOverlays);
QXS_VAR(screenHardLight);
QXS_VAR(screenOverlay);
QXS_VAR(screenOverlayScaled);
QXS_VAR(screenDodge);
QXS_VAR(parallaxHardLight);
QXS_VAR(parallaxOverlay);
QXS_VAR(parallaxDodge);
QXS_VAR(screenBlend);
QXS_VAR(overlayBrightnessOverride);
QXS_VAR(lightFlickerTimer);
QXS_VAR(forceOverlayBrightnessLerp);
QXS_VAR(bloom);
QXS_VAR(shaderBloom);
QXS_VAR(shaderPulseAmount);
QXS_VAR(shaderPulse);
QXS_VAR(overlayBrightness);
QXS_VAR(overlayBrightMode);
QXS_VAR(roomLightsOff);
QXS_VAR(turnRoomLightsOn);
QXS_VAR(in_overlaysBrightness);
QXS_VAR(drawOverlayOverPits);
QXS_VAR(shdOutlineTextureSize);
QXS_VAR(shdOutlineSpriteSize);
QXS_VAR(shdOutlineSpriteUVs);
QXS_VAR(shdOutlineMode);
QXS_VAR(shdOutlineColor);
QXS_VAR(shdOutlineTexUVs);
QXS_VAR(shdOutlineSampler);
QXS_VAR(distortSurface);
QXS_VAR(distortSubSurface);
QXS_VAR(shdDistortScreenSampler);
QXS_VAR(shdDistortScreenColorA);
QXS_VAR(shdDistortScreenColorB);
QXS_VAR(shdDistortScreenArgs);
QXS_VAR(shdGammaGammaValue);
QXS_VAR(GammaValue);
QXS_VAR(distortion);
QXS_VAR(SC_Leeway);
QXS_VAR(SC_ins);
QXS_VAR(SC_outs);
QXS_VAR(u_blur_vector);
QXS_VAR(u_blur_texel_size);
QXS_VAR(u_mirror_flip_vector);
QXS_VAR(u_mirror_texel_size);
QXS_VAR(u_mirror_fade_col);
QXS_VAR(u_mirror_fade_val);
QXS_VAR(u_mirror_fade_dir);
QXS_BUILTIN(shader_get_uniform);
QXS_BUILTIN(shader_get_sampler_index);
QXS_BUILTIN(array_create);
QXS_SCRIPT_REF(SurfaceCreate);

// The palette swap's 14 colour pairs: "in_paletteSwapColor<n>a" and "...b" into SC_<nn>a and SC_<nn>b.
GameVar kSwapA[] = {GameVar{"SC_00a"}, GameVar{"SC_01a"}, GameVar{"SC_02a"}, GameVar{"SC_03a"}, GameVar{"SC_04a"},
                    GameVar{"SC_05a"}, GameVar{"SC_06a"}, GameVar{"SC_07a"}, GameVar{"SC_08a"}, GameVar{"SC_09a"},
                    GameVar{"SC_10a"}, GameVar{"SC_11a"}, GameVar{"SC_12a"}, GameVar{"SC_13a"}};
GameVar kSwapB[] = {GameVar{"SC_00b"}, GameVar{"SC_01b"}, GameVar{"SC_02b"}, GameVar{"SC_03b"}, GameVar{"SC_04b"},
                    GameVar{"SC_05b"}, GameVar{"SC_06b"}, GameVar{"SC_07b"}, GameVar{"SC_08b"}, GameVar{"SC_09b"},
                    GameVar{"SC_10b"}, GameVar{"SC_11b"}, GameVar{"SC_12b"}, GameVar{"SC_13b"}};

enum class Held { Global, Screen };
enum class Kind { Uniform, Sampler };

struct Handle {
    int32_t shader;
    const char* name;
    const GameVar* var;
    Kind kind = Kind::Uniform;
    Held held = Held::Global;
};

void Get(GameFrame& qxsFrame, Instance& self, const Handle& h)
{
    QXS_LINE(); const Value handle = h.kind == Kind::Sampler ? shader_get_sampler_index(h.shader, h.name)
                                                             : shader_get_uniform(h.shader, h.name);
    QXS_LINE(); if (h.held == Held::Screen) {
        QXS_LINE(); self[*h.var] = handle;
    } else {
        QXS_LINE(); global[*h.var] = handle;
    }
}

void GetAll(GameFrame& qxsFrame, Instance& self, std::initializer_list<Handle> handles)
{
    for (const Handle& h : handles)
        Get(qxsFrame, self, h);
}

} // namespace

void SCREEN_ShaderHandles(GameFrame& qxsFrame, Instance& self)
{
    // Forgetting what was last sent makes the reset send both values.
    QXS_LINE(); global[h_Luma_val] = -999999;
    QXS_LINE(); global[h_Bright_val] = -999999;
    QXS_LINE(); shader_reset_FGR();
    QXS_LINE(); Get(qxsFrame, self, {shd_Invincible, "hue", &shaderHue, Kind::Uniform, Held::Screen});
    QXS_LINE(); global[charSurface] = SurfaceCreate(global[vw], global[vh]);

    QXS_LINE(); GetAll(qxsFrame, self,
                       {{shd_DecorShadow, "in_shadowScreenSize", &shadowScreenSize},
                        {shd_DecorShadow, "in_shadowAlphaValue", &shadowAlphaValue},
                        {shd_DecorShadow, "in_shadowAngleValue", &shadowAngleValue},
                        {shd_DecorShadow, "in_shadowTexturePageSize", &shadowTexturePageSize},
                        {shd_DecorShadow, "in_shadowObjPos", &shadowObjPos},
                        {shd_DecorShadow, "in_shadowObjSize", &shadowObjSize}});
    QXS_LINE(); global[shadowAlpha] = 0.333333333333333;
    QXS_LINE(); global[shadowAngle] = 45;

    QXS_LINE(); GetAll(qxsFrame, self,
                       {{shd_ScreenOverlays, "in_HardLight", &hardLightSampler, Kind::Sampler},
                        {shd_ScreenOverlays, "in_Overlay", &overlaySampler, Kind::Sampler},
                        {shd_ScreenOverlays, "in_Dodge", &dodgeSampler, Kind::Sampler},
                        {shd_ScreenOverlays, "in_Char", &overlayCharSampler, Kind::Sampler},
                        {shd_ScreenOverlays, "in_carveChars", &overlayCarveChars},
                        {shd_ScreenOverlays, "in_overlayTextureStartEnd", &overlayTextureStartEnd},
                        {shd_ScreenOverlays, "in_hlTextureStartEnd", &hlTextureStartEnd},
                        {shd_ScreenOverlays, "in_dodgeTextureStartEnd", &dodgeTextureStartEnd},
                        {shd_ScreenOverlays, "in_activeOverlays", &in_activeOverlays}});
    // No room overlay layer until a level gives one.
    QXS_LINE(); global[screenHardLight] = -999999;
    QXS_LINE(); global[screenOverlay] = -999999;
    QXS_LINE(); global[screenOverlayScaled] = 0;
    QXS_LINE(); global[screenDodge] = -999999;
    QXS_LINE(); global[parallaxHardLight] = -999999;
    QXS_LINE(); global[parallaxOverlay] = -999999;
    QXS_LINE(); global[parallaxDodge] = -999999;
    QXS_LINE(); self[screenBlend] = 16777215;
    QXS_LINE(); global[overlayBrightnessOverride] = -999999;
    QXS_LINE(); self[lightFlickerTimer] = 0;
    QXS_LINE(); global[forceOverlayBrightnessLerp] = 0;

    QXS_LINE(); self[bloom] = 0;
    QXS_LINE(); Get(qxsFrame, self, {shd_ScreenOverlays, "in_bloom", &shaderBloom, Kind::Uniform, Held::Screen});
    QXS_LINE(); self[shaderPulseAmount] = 0;
    QXS_LINE(); Get(qxsFrame, self, {shd_ScreenOverlays, "in_pulse", &shaderPulse, Kind::Uniform, Held::Screen});
    QXS_LINE(); global[overlayBrightness] = 1;
    QXS_LINE(); global[overlayBrightMode] = 1;
    QXS_LINE(); global[roomLightsOff] = 0;
    QXS_LINE(); global[turnRoomLightsOn] = 0;
    QXS_LINE(); Get(qxsFrame, self, {shd_ScreenOverlays, "in_overlaysBrightness", &in_overlaysBrightness});
    QXS_LINE(); global[drawOverlayOverPits] = 0;

    QXS_LINE(); GetAll(qxsFrame, self,
                       {{shd_Outline, "in_TextureSize", &shdOutlineTextureSize},
                        {shd_Outline, "in_SpriteSize", &shdOutlineSpriteSize},
                        {shd_Outline, "in_SpriteUVs", &shdOutlineSpriteUVs},
                        {shd_Outline, "in_OutlineMode", &shdOutlineMode},
                        {shd_Outline, "in_OutlineColor", &shdOutlineColor},
                        {shd_Outline, "in_OutlineTexUVs", &shdOutlineTexUVs},
                        {shd_Outline, "in_OutlineSampler", &shdOutlineSampler, Kind::Sampler}});

    // The distortion's surfaces are made on first use.
    QXS_LINE(); global[distortSurface] = Value();
    QXS_LINE(); self[distortSubSurface] = Value();
    QXS_LINE(); GetAll(qxsFrame, self,
                       {{shd_DistortScreen, "in_DistortSampler", &shdDistortScreenSampler, Kind::Sampler},
                        {shd_DistortScreen, "in_DistortColorA", &shdDistortScreenColorA, Kind::Uniform, Held::Screen},
                        {shd_DistortScreen, "in_DistortColorB", &shdDistortScreenColorB, Kind::Uniform, Held::Screen},
                        {shd_DistortScreen, "in_DistortArgs", &shdDistortScreenArgs}});
    QXS_LINE(); Get(qxsFrame, self, {shd_Gamma, "in_gamma", &shdGammaGammaValue});
    QXS_LINE(); global[GammaValue] = 1;
    QXS_LINE(); self[distortion] = 0;

    QXS_LINE(); Get(qxsFrame, self, {shd_CharPaletteSwap, "in_leeway", &SC_Leeway});
    QXS_LINE(); for (int32_t n = 0; n < 14; ++n) {
        QXS_LINE(); const std::string name = "in_paletteSwapColor" + std::to_string(n) + "a";
        QXS_LINE(); global[kSwapA[n]] = shader_get_uniform(shd_CharPaletteSwap, name.c_str());
    }
    QXS_LINE(); for (int32_t n = 0; n < 14; ++n) {
        QXS_LINE(); const std::string name = "in_paletteSwapColor" + std::to_string(n) + "b";
        QXS_LINE(); global[kSwapB[n]] = shader_get_uniform(shd_CharPaletteSwap, name.c_str());
    }
    QXS_LINE(); global[SC_ins] = array_create(1);
    QXS_LINE(); global[SC_outs] = array_create(1);

    QXS_LINE(); GetAll(qxsFrame, self,
                       {{shd_Blur_fixed, "blur_vector", &u_blur_vector},
                        {shd_Blur_fixed, "texel_size", &u_blur_texel_size},
                        {shd_Mirror, "flip_vector", &u_mirror_flip_vector},
                        {shd_Mirror, "texel_size", &u_mirror_texel_size},
                        {shd_Mirror, "fade_color", &u_mirror_fade_col},
                        {shd_Mirror, "fade_val", &u_mirror_fade_val},
                        {shd_Mirror, "fade_dir", &u_mirror_fade_dir}});
}

} // namespace game
