// The particle type table and its setters, and a particle's start values, colour and alpha.
#include "engine/Particle/Particle_Main.h"

#include "engine/Particle/Particle_Internal.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Random.h"

#include <algorithm>

namespace {

CParticleType** g_Types = nullptr;
int32_t g_TypeCount = 0;

// Minimum, or a uniform draw up to the maximum when the range is open (no draw otherwise: which
// ranges are open decides the sequence of random numbers).
float Uniform(float min, float max)
{
    if (max - min > 0.0f)
        return float(double(min) + Random_Real(1.0) * double(max - min));
    return min;
}

} // namespace

CParticleType* ParticleType_Get(int32_t id)
{
    return id >= 0 && id < g_TypeCount ? g_Types[id] : nullptr;
}

int32_t ParticleType_Create()
{
    int32_t id = 0;
    while (id < g_TypeCount && g_Types[id])
        ++id;
    if (id == g_TypeCount) {
        g_Types = static_cast<CParticleType**>(MEM_REALLOC(g_Types, sizeof(CParticleType*) * size_t(g_TypeCount + 1)));
        ++g_TypeCount;
    }
    g_Types[id] = new CParticleType;
    return id;
}

bool ParticleType_Exists(int32_t id)
{
    return ParticleType_Get(id) != nullptr;
}

void ParticleType_Clear(int32_t id)
{
    if (CParticleType* t = ParticleType_Get(id))
        *t = CParticleType{};
}

void ParticleType_Destroy(int32_t id)
{
    if (CParticleType* t = ParticleType_Get(id)) {
        delete t;
        g_Types[id] = nullptr;
    }
}

int32_t ParticleType_Count()
{
    return int32_t(std::count_if(g_Types, g_Types + g_TypeCount, [](const CParticleType* t) { return t != nullptr; }));
}

void ParticleType_FreeAll()
{
    for (int32_t i = 0; i < g_TypeCount; ++i)
        delete g_Types[i];
    MEM_FREE(g_Types);
    g_Types = nullptr;
    g_TypeCount = 0;
    Effect_ForgetTypes();
}

// ---- setters

#define WITH_TYPE(id)                               \
    CParticleType* t = ParticleType_Get(id);        \
    if (!t)                                         \
        return

void ParticleType_SetShape(int32_t id, int32_t shape)
{
    WITH_TYPE(id);
    t->shape = shape;
    t->sprite = -1;
}

void ParticleType_SetSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool randomFrame)
{
    WITH_TYPE(id);
    t->sprite = sprite;
    t->animate = animate;
    t->stretch = stretch;
    t->randomFrame = randomFrame;
}

void ParticleType_SetSize(int32_t id, float min, float max, float increase, float wiggle)
{
    WITH_TYPE(id);
    t->sizeMin = min;
    t->sizeMax = max;
    t->sizeIncrease = increase;
    t->sizeWiggle = wiggle;
}

void ParticleType_SetScale(int32_t id, float xscale, float yscale)
{
    WITH_TYPE(id);
    t->xscale = xscale;
    t->yscale = yscale;
}

void ParticleType_SetLife(int32_t id, int32_t min, int32_t max)
{
    WITH_TYPE(id);
    t->lifeMin = min;
    t->lifeMax = max;
}

void ParticleType_SetStep(int32_t id, int32_t number, int32_t type)
{
    WITH_TYPE(id);
    t->stepNumber = number;
    t->stepType = type;
}

void ParticleType_SetDeath(int32_t id, int32_t number, int32_t type)
{
    WITH_TYPE(id);
    t->deathNumber = number;
    t->deathType = type;
}

void ParticleType_SetSpeed(int32_t id, float min, float max, float increase, float wiggle)
{
    WITH_TYPE(id);
    t->speedMin = min;
    t->speedMax = max;
    t->speedIncrease = increase;
    t->speedWiggle = wiggle;
}

void ParticleType_SetDirection(int32_t id, float min, float max, float increase, float wiggle)
{
    WITH_TYPE(id);
    t->directionMin = min;
    t->directionMax = max;
    t->directionIncrease = increase;
    t->directionWiggle = wiggle;
}

void ParticleType_SetGravity(int32_t id, float amount, float direction)
{
    WITH_TYPE(id);
    t->gravityAmount = amount;
    t->gravityDirection = direction;
}

void ParticleType_SetOrientation(int32_t id, bool relative, float min, float max, float increase, float wiggle)
{
    WITH_TYPE(id);
    t->orientationRelative = relative;
    t->orientationMin = min;
    t->orientationMax = max;
    t->orientationIncrease = increase;
    t->orientationWiggle = wiggle;
}

void ParticleType_SetColour1(int32_t id, uint32_t colour)
{
    WITH_TYPE(id);
    t->colourMode = 0;
    t->colours[0] = colour;
}

void ParticleType_SetColour2(int32_t id, uint32_t colour1, uint32_t colour2)
{
    WITH_TYPE(id);
    t->colourMode = 1;
    t->colours[0] = colour1;
    t->colours[1] = colour2;
}

void ParticleType_SetColour3(int32_t id, uint32_t colour1, uint32_t colour2, uint32_t colour3)
{
    WITH_TYPE(id);
    t->colourMode = 2;
    t->colours[0] = colour1;
    t->colours[1] = colour2;
    t->colours[2] = colour3;
}

void ParticleType_SetColourMix(int32_t id, uint32_t colour1, uint32_t colour2)
{
    WITH_TYPE(id);
    t->colourMode = 5;
    t->colours[0] = colour1;
    t->colours[1] = colour2;
}

void ParticleType_SetColourRgb(int32_t id, uint32_t rmin, uint32_t rmax, uint32_t gmin, uint32_t gmax, uint32_t bmin,
                               uint32_t bmax)
{
    WITH_TYPE(id);
    t->colourMode = 3;
    const uint32_t words[6] = {rmin, rmax, gmin, gmax, bmin, bmax};
    std::copy(words, words + 6, t->colours);
}

void ParticleType_SetColourHsv(int32_t id, uint32_t hmin, uint32_t hmax, uint32_t smin, uint32_t smax, uint32_t vmin,
                               uint32_t vmax)
{
    WITH_TYPE(id);
    t->colourMode = 4;
    const uint32_t words[6] = {hmin, hmax, smin, smax, vmin, vmax};
    std::copy(words, words + 6, t->colours);
}

void ParticleType_SetAlpha1(int32_t id, float alpha)
{
    WITH_TYPE(id);
    t->alphaStart = t->alphaMiddle = t->alphaEnd = alpha;
}

void ParticleType_SetAlpha2(int32_t id, float start, float end)
{
    WITH_TYPE(id);
    t->alphaStart = start;
    t->alphaMiddle = (start + end) / 2.0f;
    t->alphaEnd = end;
}

void ParticleType_SetAlpha3(int32_t id, float start, float middle, float end)
{
    WITH_TYPE(id);
    t->alphaStart = start;
    t->alphaMiddle = middle;
    t->alphaEnd = end;
}

void ParticleType_SetBlend(int32_t id, bool additive)
{
    WITH_TYPE(id);
    t->additive = additive;
}

#undef WITH_TYPE

// ---- particles

void Particle_Init(int32_t type, CParticle* p, float x, float y)
{
    const CParticleType* t = ParticleType_Get(type);
    *p = CParticle{};
    p->alive = true;
    p->type = type;
    p->x = p->xprevious = x;
    p->y = p->yprevious = y;
    if (!t)
        return;
    p->speed = Uniform(t->speedMin, t->speedMax);
    p->direction = Uniform(t->directionMin, t->directionMax);
    p->orientation = Uniform(t->orientationMin, t->orientationMax);
    p->life = Real_ToInt32(Uniform(float(t->lifeMin), float(t->lifeMax)));
    p->age = 0;
    Particle_UpdateColour(p);
    p->alpha = t->alphaStart;
    p->size = Uniform(t->sizeMin, t->sizeMax);
    p->startFrame = t->randomFrame ? int32_t(Random_Int(10000)) : 0;
    p->seed = int32_t(Random_Int(100000));
}

void Particle_UpdateColour(CParticle* p)
{
    const CParticleType* t = ParticleType_Get(p->type);
    if (!t)
        return;
    const uint32_t* c = t->colours;
    if (p->age < 1 || p->life < 1) {
        switch (t->colourMode) {
        case 3: {
            // Whole channel values; only their low bytes are kept.
            const int64_t r = Real_ToInt64(Uniform(float(c[0]), float(c[1])));
            const int64_t g = Real_ToInt64(Uniform(float(c[2]), float(c[3])));
            const int64_t b = Real_ToInt64(Uniform(float(c[4]), float(c[5])));
            p->colour = uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
            break;
        }
        case 4: {
            const int32_t h = std::clamp(Real_ToInt32(Uniform(float(c[0]), float(c[1]))), 0, 255);
            const int32_t s = std::clamp(Real_ToInt32(Uniform(float(c[2]), float(c[3]))), 0, 255);
            const int32_t v = std::clamp(Real_ToInt32(Uniform(float(c[4]), float(c[5]))), 0, 255);
            p->colour = Colour_FromHSV(h, s, v);
            break;
        }
        case 5: p->colour = Colour_Merge(c[0], c[1], Random_Real(1.0)); break;
        default: p->colour = c[0]; break;
        }
        return;
    }
    const double age = p->age, life = p->life;
    if (t->colourMode == 1) {
        p->colour = Colour_Merge(c[0], c[1], std::min(age / life, 1.0));
    } else if (t->colourMode == 2) {
        const double e = std::min(2.0 * age / life, 2.0);
        p->colour = e >= 1.0 ? Colour_Merge(c[1], c[2], e - 1.0) : Colour_Merge(c[0], c[1], e);
    }
}

void Particle_UpdateAlpha(CParticle* p)
{
    const CParticleType* t = ParticleType_Get(p->type);
    if (!t)
        return;
    const float e = p->life < 1 ? 1.0f : 2.0f * float(p->age) / float(p->life);
    if (e >= 1.0f)
        p->alpha = (e - 1.0f) * t->alphaEnd + (2.0f - e) * t->alphaMiddle;
    else
        p->alpha = e * t->alphaMiddle + (1.0f - e) * t->alphaStart;
}
