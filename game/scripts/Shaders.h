// Shader helpers: the game's pre-multiplying shader and its two uniforms, sent only when they
// change; expanded wherever they are used.
#pragma once

#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace shaders {

QXS_VAR(h_Luma);
QXS_VAR(h_Bright);
QXS_VAR(h_Luma_val);
QXS_VAR(h_Bright_val);
QXS_BUILTIN(shader_set);
QXS_BUILTIN(shader_reset);
QXS_BUILTIN(shader_current);
QXS_BUILTIN(shader_set_uniform_f);
QXS_BUILTIN(draw_self);

// A uniform of the game's shader with its last sent value: sent when it changes while that shader
// is active; with another shader active nothing changes, so the next call sends.
inline void SetCachedUniform(const GameVar& handle, const GameVar& sent, const Value& value)
{
    if (global[sent] == value)
        return;
    if (shader_current() == shd_PreMultiplyAlpha) {
        global[sent] = value;
        shader_set_uniform_f(global[handle], global[sent]);
    }
}

inline Value shader_set_luma(const Value& value)
{
    SetCachedUniform(h_Luma, h_Luma_val, value);
    return 0;
}

inline Value shader_set_bright(const Value& value)
{
    SetCachedUniform(h_Bright, h_Bright_val, value);
    return 0;
}

inline Value shader_reset_FGR()
{
    shader_set(shd_PreMultiplyAlpha);
    shader_set_luma(0);
    shader_set_bright(1);
    return 0;
}

inline Value shader_reset_default()
{
    shader_reset();
    return 0;
}

inline Value DrawWithXRay()
{
    draw_self();
    return 0;
}

} // namespace shaders

using shaders::DrawWithXRay;
using shaders::shader_reset_default;
using shaders::shader_reset_FGR;
using shaders::shader_set_bright;
using shaders::shader_set_luma;

} // namespace game
