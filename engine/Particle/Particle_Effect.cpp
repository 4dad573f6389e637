// The built-in effects: fixed particle types set for the kind and size, in one of two effect
// systems (below or above the instances), paced by the frame-rate factor.
#include "engine/Particle/Particle_Main.h"

#include "engine/Particle/Particle_Internal.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Support/Support_Random.h"

#include <cmath>

namespace {

// One type per kind, and the explosion's second (dark) type.
constexpr int32_t kExplosionSecond = 12;
constexpr int32_t kEffectTypeCount = 13;
int32_t g_EffectTypes[kEffectTypeCount];
bool g_HaveTypes = false;
int32_t g_Below = -1;
int32_t g_Above = -1;

void MakeSystems()
{
    if (!ParticleSystem_Exists(g_Below)) {
        g_Below = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(g_Below, LayerGameFlag ? 50.0f : 100000.0f);
    }
    if (!ParticleSystem_Exists(g_Above)) {
        g_Above = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(g_Above, LayerGameFlag ? -15000.0f : -100000.0f);
    }
}

void MakeTypes()
{
    if (g_HaveTypes)
        return;
    for (int32_t& type : g_EffectTypes)
        type = ParticleType_Create();
    g_HaveTypes = true;
}

} // namespace

void Effect_ForgetTypes()
{
    g_HaveTypes = false;
}

void Effect_ForgetSystems()
{
    g_Below = g_Above = -1;
}

double Effect_RateFactor()
{
    const double target = LayerGameFlag ? Run_GameFrameTimer.GetFPS() : (Run_CurrentRoom ? Run_CurrentRoom->speed : 30);
    const double measured = Run_GameState.fps;
    if (!(target > 30.0 && measured > 30.0))
        return 1.0;
    return target / measured >= 1.2 ? 30.0 / measured : 30.0 / target;
}

void Effect_ClearAll()
{
    ParticleSystem_ClearParticles(g_Below);
    ParticleSystem_ClearParticles(g_Above);
}

void Effect_Create(bool below, int32_t kind, int32_t size, uint32_t colour, float x, float y)
{
    if (kind < 0 || kind > EF_SNOW)
        return;
    MakeSystems();
    MakeTypes();
    const int32_t system = below ? g_Below : g_Above;
    const double g = Effect_RateFactor();
    const int32_t s = size <= 0 ? 0 : (size == 1 ? 1 : 2);
    auto pick = [s](double small, double medium, double large) { return s == 0 ? small : (s == 1 ? medium : large); };
    auto L = [g](double v) { return Real_ToInt32(std::round(v / g)); };
    const float G = float(g);
    const int32_t t = g_EffectTypes[kind];
    ParticleType_Clear(t);
    const float roomWidth = Run_CurrentRoom ? float(Run_CurrentRoom->width) : 0.0f;
    const float roomHeight = Run_CurrentRoom ? float(Run_CurrentRoom->height) : 0.0f;
    switch (kind) {
    case EF_EXPLOSION: {
        const float sz = float(pick(0.1, 0.3, 0.4));
        ParticleType_SetShape(t, PT_SHAPE_EXPLOSION);
        ParticleType_SetSize(t, sz, sz, float(pick(0.05, 0.1, 0.2)) * G, 0);
        ParticleType_SetOrientation(t, false, 0, 360, 0, 0);
        ParticleType_SetDirection(t, 0, 360, 0, 0);
        const float speed = float(pick(2, 4, 7)) * G;
        ParticleType_SetSpeed(t, speed, speed, float(pick(-0.1, -0.18, -0.2)) * G, 0);
        ParticleType_SetAlpha2(t, 0.6f, 0);
        ParticleType_SetLife(t, L(pick(10, 12, 15)), L(pick(15, 17, 20)));
        const int32_t dark = g_EffectTypes[kExplosionSecond];
        ParticleType_Clear(dark);
        ParticleType_SetShape(dark, PT_SHAPE_EXPLOSION);
        ParticleType_SetSize(dark, sz, sz, float(pick(0.1, 0.2, 0.4)) * G, 0);
        ParticleType_SetOrientation(dark, false, 0, 360, 0, 0);
        ParticleType_SetAlpha2(dark, 0.8f, 0);
        const int32_t darkLife = L(pick(15, 17, 20));
        ParticleType_SetLife(dark, darkLife, darkLife);
        ParticleSystem_CreateParticlesColour(system, t, colour, 20, x, y);
        ParticleSystem_CreateParticlesColour(system, dark, 0, 1, x, y);
        return;
    }
    case EF_RING:
    case EF_ELLIPSE:
        ParticleType_SetShape(t, PT_SHAPE_RING);
        ParticleType_SetSize(t, 0, 0, float(kind == EF_RING ? pick(0.15, 0.25, 0.4) : pick(0.2, 0.35, 0.6)) * G, 0);
        if (kind == EF_ELLIPSE)
            ParticleType_SetScale(t, 1, 0.5f);
        ParticleType_SetAlpha2(t, 1, 0);
        ParticleType_SetLife(t, L(pick(10, 13, 18)), L(pick(12, 15, 20)));
        ParticleSystem_CreateParticlesColour(system, t, colour, 1, x, y);
        return;
    case EF_FIREWORK:
        ParticleType_SetShape(t, PT_SHAPE_FLARE);
        ParticleType_SetSize(t, 0.1f, 0.2f, 0, 0);
        ParticleType_SetSpeed(t, 0.5f * G, float(pick(3, 6, 8)) * G, 0, 0);
        ParticleType_SetDirection(t, 0, 360, 0, 0);
        ParticleType_SetAlpha2(t, 1, 0.4f);
        ParticleType_SetGravity(t, float(pick(0.1, 0.15, 0.17)) * G, 270);
        ParticleType_SetLife(t, L(pick(15, 20, 30)), L(pick(25, 30, 40)));
        ParticleSystem_CreateParticlesColour(system, t, colour, int32_t(pick(75, 150, 250)), x, y);
        return;
    case EF_SMOKE:
    case EF_SMOKEUP: {
        ParticleType_SetShape(t, PT_SHAPE_EXPLOSION);
        ParticleType_SetSize(t, float(pick(0.2, 0.4, 0.4)), float(pick(0.4, 0.7, 1.0)), -0.01f * G, 0);
        if (kind == EF_SMOKEUP) {
            ParticleType_SetSpeed(t, float(pick(3, 5, 6)) * G, float(pick(4, 6, 7)) * G, 0, 0);
            ParticleType_SetDirection(t, 90, 90, 0, 0);
        }
        ParticleType_SetAlpha2(t, 0.4f, 0);
        const int32_t life = L(pick(25, 30, 50));
        ParticleType_SetLife(t, life, life);
        const int32_t k = int32_t(pick(5, 15, 30));
        const int32_t count = int32_t(pick(6, 11, 16));
        for (int32_t i = 0; i < count; ++i) {
            const float px = x - float(k) + float(Random_Int(2 * k));
            const float py = y - float(k) + float(Random_Int(2 * k));
            ParticleSystem_CreateParticlesColour(system, t, colour, 1, px, py);
        }
        return;
    }
    case EF_STAR:
    case EF_SPARK:
    case EF_FLARE: {
        const int32_t shape = kind == EF_STAR ? PT_SHAPE_STAR : (kind == EF_SPARK ? PT_SHAPE_SPARK : PT_SHAPE_FLARE);
        ParticleType_SetShape(t, shape);
        const float sz = float(pick(0.4, 0.75, 1.2));
        // The small star's range is written backwards: it is always its minimum.
        const float max = kind == EF_STAR && s == 0 ? 0.3f : sz;
        ParticleType_SetSize(t, sz, max, float(pick(-0.02, -0.03, -0.04)) * G, 0);
        ParticleType_SetOrientation(t, false, 0, 360, 0, 0);
        const int32_t life = L(pick(20, 25, 30));
        ParticleType_SetLife(t, life, life);
        ParticleSystem_CreateParticlesColour(system, t, colour, 1, x, y);
        return;
    }
    case EF_CLOUD: {
        ParticleType_SetShape(t, PT_SHAPE_EXPLOSION);
        const float sz = float(pick(2, 4, 8));
        ParticleType_SetSize(t, sz, sz, 0, 0);
        ParticleType_SetScale(t, 1, 0.5f);
        ParticleType_SetAlpha3(t, 0, 0.3f, 0);
        const int32_t life = L(100);
        ParticleType_SetLife(t, life, life);
        ParticleSystem_CreateParticlesColour(system, t, colour, 1, x, y);
        return;
    }
    case EF_RAIN:
    case EF_SNOW: {
        const bool rain = kind == EF_RAIN;
        int32_t life;
        if (rain) {
            ParticleType_SetShape(t, PT_SHAPE_LINE);
            ParticleType_SetSize(t, 0.2f, 0.3f, 0, 0);
            ParticleType_SetOrientation(t, true, 0, 0, 0, 0);
            ParticleType_SetSpeed(t, 7 * G, 7 * G, 0, 0);
            ParticleType_SetDirection(t, 260, 260, 0, 0);
            ParticleType_SetAlpha1(t, 0.4f);
            life = Real_ToInt32(std::round(roomHeight * 0.2 / g));
        } else {
            ParticleType_SetShape(t, PT_SHAPE_SNOW);
            ParticleType_SetSize(t, 0.1f, 0.25f, 0, 0);
            ParticleType_SetOrientation(t, false, 0, 360, 0, 0);
            ParticleType_SetSpeed(t, 2.5f * G, 3 * G, 0, 0);
            ParticleType_SetDirection(t, 240, 300, 0, 20);
            ParticleType_SetAlpha1(t, 0.6f);
            life = Real_ToInt32(std::round(roomHeight * 0.5 / g));
        }
        ParticleType_SetLife(t, life, life);
        const int32_t count = rain ? int32_t(pick(2, 5, 9)) : int32_t(pick(1, 3, 7));
        for (int32_t i = 0; i < count; ++i) {
            float px = float(Random_Real(1.0) * 1.2 * roomWidth);
            if (!rain)
                px -= 60.0f;
            const float py = float(Random_Real(20.0) - 30.0);
            ParticleSystem_CreateParticlesColour(system, t, colour, 1, px, py);
        }
        return;
    }
    default: return;
    }
}
