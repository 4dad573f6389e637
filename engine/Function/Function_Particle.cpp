// The particle type, system, particle, emitter and effect built-ins: each reads its arguments and
// calls the particle module, which checks the indices.
#include "engine/Function/Function_Particle.h"

#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Support/Support_Helpers.h"

namespace {

int32_t I(const DynValue* args, int32_t n)
{
    return QVGI32(args, n);
}
uint32_t C(const DynValue* args, int32_t n)
{
    return uint32_t(QVGI32(args, n));
}
float F(const DynValue* args, int32_t n)
{
    return QVGF(args, n);
}
bool B(const DynValue* args, int32_t n)
{
    return QVGB(args, n);
}

// ---- types

BUILTIN(F_PartTypeCreate) { Result_SetReal(result, ParticleType_Create()); }
BUILTIN(F_PartTypeDestroy) { ParticleType_Destroy(I(args, 0)); }
BUILTIN(F_PartTypeExists) { Result_SetReal(result, ParticleType_Exists(I(args, 0)) ? 1.0 : 0.0); }
BUILTIN(F_PartTypeClear) { ParticleType_Clear(I(args, 0)); }
BUILTIN(F_PartTypeShape) { ParticleType_SetShape(I(args, 0), I(args, 1)); }
BUILTIN(F_PartTypeSprite) { ParticleType_SetSprite(I(args, 0), I(args, 1), B(args, 2), B(args, 3), B(args, 4)); }
BUILTIN(F_PartTypeSize) { ParticleType_SetSize(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
BUILTIN(F_PartTypeScale) { ParticleType_SetScale(I(args, 0), F(args, 1), F(args, 2)); }
BUILTIN(F_PartTypeLife) { ParticleType_SetLife(I(args, 0), I(args, 1), I(args, 2)); }
BUILTIN(F_PartTypeStep) { ParticleType_SetStep(I(args, 0), I(args, 1), I(args, 2)); }
BUILTIN(F_PartTypeDeath) { ParticleType_SetDeath(I(args, 0), I(args, 1), I(args, 2)); }
BUILTIN(F_PartTypeSpeed) { ParticleType_SetSpeed(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
BUILTIN(F_PartTypeDirection)
{
    ParticleType_SetDirection(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
BUILTIN(F_PartTypeOrientation)
{
    ParticleType_SetOrientation(I(args, 0), B(args, 5), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
BUILTIN(F_PartTypeGravity) { ParticleType_SetGravity(I(args, 0), F(args, 1), F(args, 2)); }
BUILTIN(F_PartTypeColourMix) { ParticleType_SetColourMix(I(args, 0), C(args, 1), C(args, 2)); }
BUILTIN(F_PartTypeColourRgb)
{
    ParticleType_SetColourRgb(I(args, 0), C(args, 1), C(args, 2), C(args, 3), C(args, 4), C(args, 5), C(args, 6));
}
BUILTIN(F_PartTypeColourHsv)
{
    ParticleType_SetColourHsv(I(args, 0), C(args, 1), C(args, 2), C(args, 3), C(args, 4), C(args, 5), C(args, 6));
}
BUILTIN(F_PartTypeColour1) { ParticleType_SetColour1(I(args, 0), C(args, 1)); }
BUILTIN(F_PartTypeColour2) { ParticleType_SetColour2(I(args, 0), C(args, 1), C(args, 2)); }
BUILTIN(F_PartTypeColour3) { ParticleType_SetColour3(I(args, 0), C(args, 1), C(args, 2), C(args, 3)); }
BUILTIN(F_PartTypeAlpha1) { ParticleType_SetAlpha1(I(args, 0), F(args, 1)); }
BUILTIN(F_PartTypeAlpha2) { ParticleType_SetAlpha2(I(args, 0), F(args, 1), F(args, 2)); }
BUILTIN(F_PartTypeAlpha3) { ParticleType_SetAlpha3(I(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
BUILTIN(F_PartTypeBlend) { ParticleType_SetBlend(I(args, 0), B(args, 1)); }

// ---- systems

BUILTIN(F_PartSystemCreate) { Result_SetReal(result, ParticleSystem_Create(-1, true)); }
BUILTIN(F_PartSystemCreateLayer)
{
    CLayer* layer = LayerArgs_Layer(Layer_GetTargetRoom(), args, 0);
    const bool persistent = argc > 1 ? B(args, 1) : false;
    Result_SetReal(result, layer ? ParticleSystem_Create(layer->id, persistent) : -1);
}
BUILTIN(F_PartSystemGetLayer) { Result_SetReal(result, ParticleSystem_GetLayer(I(args, 0))); }
BUILTIN(F_PartSystemLayer)
{
    Result_SetReal(result, -1);
    if (CLayer* layer = LayerArgs_Layer(Layer_GetTargetRoom(), args, 1))
        ParticleSystem_SetLayer(I(args, 0), layer->id);
}
BUILTIN(F_PartSystemDestroy) { ParticleSystem_Destroy(I(args, 0)); }
BUILTIN(F_PartSystemExists) { Result_SetReal(result, ParticleSystem_Exists(I(args, 0)) ? 1.0 : 0.0); }
BUILTIN(F_PartSystemClear) { ParticleSystem_Clear(I(args, 0)); }
BUILTIN(F_PartSystemDrawOrder) { ParticleSystem_SetDrawOrder(I(args, 0), B(args, 1)); }
BUILTIN(F_PartSystemDepth) { ParticleSystem_SetDepth(I(args, 0), F(args, 1)); }
BUILTIN(F_PartSystemPosition) { ParticleSystem_SetPosition(I(args, 0), F(args, 1), F(args, 2)); }
BUILTIN(F_PartSystemAutomaticUpdate) { ParticleSystem_SetAutomaticUpdate(I(args, 0), B(args, 1)); }
BUILTIN(F_PartSystemAutomaticDraw) { ParticleSystem_SetAutomaticDraw(I(args, 0), B(args, 1)); }
BUILTIN(F_PartSystemUpdate) { ParticleSystem_Update(I(args, 0)); }
BUILTIN(F_PartSystemDrawit) { ParticleSystem_Draw(I(args, 0)); }

// ---- particles and emitters

BUILTIN(F_PartParticlesCreate)
{
    ParticleSystem_CreateParticles(I(args, 0), I(args, 3), I(args, 4), F(args, 1), F(args, 2));
}
BUILTIN(F_PartParticlesCreateColour)
{
    ParticleSystem_CreateParticlesColour(I(args, 0), I(args, 3), C(args, 4), I(args, 5), F(args, 1), F(args, 2));
}
BUILTIN(F_PartParticlesClear) { ParticleSystem_ClearParticles(I(args, 0)); }
BUILTIN(F_PartParticlesCount) { Result_SetReal(result, ParticleSystem_CountParticles(I(args, 0))); }
BUILTIN(F_PartEmitterCreate) { Result_SetReal(result, ParticleEmitter_Create(I(args, 0))); }
BUILTIN(F_PartEmitterDestroy) { ParticleEmitter_Destroy(I(args, 0), I(args, 1)); }
BUILTIN(F_PartEmitterDestroyAll) { ParticleEmitter_DestroyAll(I(args, 0)); }
BUILTIN(F_PartEmitterExists) { Result_SetReal(result, ParticleEmitter_Exists(I(args, 0), I(args, 1)) ? 1.0 : 0.0); }
BUILTIN(F_PartEmitterClear) { ParticleEmitter_Clear(I(args, 0), I(args, 1)); }
BUILTIN(F_PartEmitterRegion)
{
    ParticleEmitter_SetRegion(I(args, 0), I(args, 1), I(args, 6), I(args, 7), F(args, 2), F(args, 3), F(args, 4),
                              F(args, 5));
}
BUILTIN(F_PartEmitterBurst) { ParticleEmitter_Burst(I(args, 0), I(args, 1), I(args, 2), I(args, 3)); }
BUILTIN(F_PartEmitterStream) { ParticleEmitter_Stream(I(args, 0), I(args, 1), I(args, 2), I(args, 3)); }

// ---- effects

BUILTIN(F_EffectCreateBelow) { Effect_Create(true, I(args, 0), I(args, 3), C(args, 4), F(args, 1), F(args, 2)); }
BUILTIN(F_EffectCreateAbove) { Effect_Create(false, I(args, 0), I(args, 3), C(args, 4), F(args, 1), F(args, 2)); }
BUILTIN(F_EffectClear) { Effect_ClearAll(); }

struct ParticleBuiltin {
    const char* name;
    BuiltinFunction function;
    int32_t argCount;
    bool layerGameOnly;
};

// The order fixes the indices compiled game code binds to.
constexpr ParticleBuiltin kParticleBuiltins[] = {
    {"part_type_create", F_PartTypeCreate, 0, false},
    {"part_type_destroy", F_PartTypeDestroy, 1, false},
    {"part_type_exists", F_PartTypeExists, 1, false},
    {"part_type_clear", F_PartTypeClear, 1, false},
    {"part_type_shape", F_PartTypeShape, 2, false},
    {"part_type_sprite", F_PartTypeSprite, 5, false},
    {"part_type_size", F_PartTypeSize, 5, false},
    {"part_type_scale", F_PartTypeScale, 3, false},
    {"part_type_life", F_PartTypeLife, 3, false},
    {"part_type_step", F_PartTypeStep, 3, false},
    {"part_type_death", F_PartTypeDeath, 3, false},
    {"part_type_speed", F_PartTypeSpeed, 5, false},
    {"part_type_direction", F_PartTypeDirection, 5, false},
    {"part_type_orientation", F_PartTypeOrientation, 6, false},
    {"part_type_gravity", F_PartTypeGravity, 3, false},
    {"part_type_colour_mix", F_PartTypeColourMix, 3, false},
    {"part_type_color_mix", F_PartTypeColourMix, 3, false},
    {"part_type_colour_rgb", F_PartTypeColourRgb, 7, false},
    {"part_type_color_rgb", F_PartTypeColourRgb, 7, false},
    {"part_type_colour_hsv", F_PartTypeColourHsv, 7, false},
    {"part_type_color_hsv", F_PartTypeColourHsv, 7, false},
    {"part_type_colour1", F_PartTypeColour1, 2, false},
    {"part_type_color1", F_PartTypeColour1, 2, false},
    {"part_type_colour2", F_PartTypeColour2, 3, false},
    {"part_type_color2", F_PartTypeColour2, 3, false},
    {"part_type_colour3", F_PartTypeColour3, 4, false},
    {"part_type_color3", F_PartTypeColour3, 4, false},
    {"part_type_colour", F_PartTypeColour3, 4, false},
    {"part_type_color", F_PartTypeColour3, 4, false},
    {"part_type_alpha1", F_PartTypeAlpha1, 2, false},
    {"part_type_alpha2", F_PartTypeAlpha2, 3, false},
    {"part_type_alpha3", F_PartTypeAlpha3, 4, false},
    {"part_type_alpha", F_PartTypeAlpha3, 4, false},
    {"part_type_blend", F_PartTypeBlend, 2, false},
    {"part_system_create", F_PartSystemCreate, 0, false},
    {"part_system_create_layer", F_PartSystemCreateLayer, 2, true},
    {"part_system_get_layer", F_PartSystemGetLayer, 1, true},
    {"part_system_layer", F_PartSystemLayer, 2, true},
    {"part_system_destroy", F_PartSystemDestroy, 1, false},
    {"part_system_exists", F_PartSystemExists, 1, false},
    {"part_system_clear", F_PartSystemClear, 1, false},
    {"part_system_draw_order", F_PartSystemDrawOrder, 2, false},
    {"part_system_depth", F_PartSystemDepth, 2, false},
    {"part_system_position", F_PartSystemPosition, 3, false},
    {"part_system_automatic_update", F_PartSystemAutomaticUpdate, 2, false},
    {"part_system_automatic_draw", F_PartSystemAutomaticDraw, 2, false},
    {"part_system_update", F_PartSystemUpdate, 1, false},
    {"part_system_drawit", F_PartSystemDrawit, 1, false},
    {"part_particles_create", F_PartParticlesCreate, 5, false},
    {"part_particles_create_colour", F_PartParticlesCreateColour, 6, false},
    {"part_particles_create_color", F_PartParticlesCreateColour, 6, false},
    {"part_particles_clear", F_PartParticlesClear, 1, false},
    {"part_particles_count", F_PartParticlesCount, 1, false},
    {"part_emitter_create", F_PartEmitterCreate, 1, false},
    {"part_emitter_destroy", F_PartEmitterDestroy, 2, false},
    {"part_emitter_destroy_all", F_PartEmitterDestroyAll, 1, false},
    {"part_emitter_exists", F_PartEmitterExists, 2, false},
    {"part_emitter_clear", F_PartEmitterClear, 2, false},
    {"part_emitter_region", F_PartEmitterRegion, 8, false},
    {"part_emitter_burst", F_PartEmitterBurst, 4, false},
    {"part_emitter_stream", F_PartEmitterStream, 4, false},
    {"effect_create_below", F_EffectCreateBelow, 5, false},
    {"effect_create_above", F_EffectCreateAbove, 5, false},
    {"effect_clear", F_EffectClear, 0, false},
};

} // namespace

void Particles_RegisterFunctions()
{
    for (const ParticleBuiltin& b : kParticleBuiltins) {
        if (!b.layerGameOnly || LayerGameFlag)
            Code_Function_Add(b.name, b.function, b.argCount);
    }
}
