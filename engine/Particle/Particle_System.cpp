// The particle system table: particles created directly and by emitters, and the per-step update
// (ageing and children, motion with gravity and wiggles, size, colour, alpha, streams).
#include "engine/Particle/Particle_Main.h"

#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Particle/Particle_Internal.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Random.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

CParticleSystem** g_Systems = nullptr;
int32_t g_SystemCount = 0;

constexpr float kDegToRad = 0.017453294f;
constexpr float kRadToDeg = 57.29578f;

CParticleEmitter* EmitterOf(CParticleSystem* s, int32_t emitter)
{
    return s && emitter >= 0 && emitter < s->emitterCount ? s->emitters[emitter] : nullptr;
}

void FreeEmitters(CParticleSystem* s)
{
    for (int32_t i = 0; i < s->emitterCount; ++i)
        delete s->emitters[i];
    MEM_FREE(s->emitters);
    s->emitters = nullptr;
    s->emitterLength = s->emitterCount = 0;
}

void FreeParticles(CParticleSystem* s)
{
    MEM_FREE(s->particles);
    s->particles = nullptr;
    s->capacity = s->count = 0;
}

void Reserve(CParticleSystem* s, int32_t capacity)
{
    if (capacity <= s->capacity)
        return;
    s->particles = static_cast<CParticle*>(MEM_REALLOC(s->particles, sizeof(CParticle) * size_t(capacity)));
    s->capacity = capacity;
}

// Appends one particle of an existing type.
void Append(CParticleSystem* s, int32_t type, float x, float y)
{
    if (s->count >= s->capacity)
        Reserve(s, s->capacity + 100);
    Particle_Init(type, &s->particles[s->count++], x, y);
}

// Whether a negative spawn number's one-in-n chance comes up.
bool ChanceOneIn(int32_t n)
{
    return Random_Real(1.0) * -double(n) < 1.0;
}

// Triangle wave of m in [0, 4): up from 0 to 2, down again.
float Triangle(float m)
{
    return m <= 2.0f ? m : 4.0f - m;
}

// Steps 1 of the update: age, children, compaction.
void AgeAndSpawn(int32_t id, CParticleSystem* s)
{
    for (int32_t i = 0; i < s->count; ++i) {
        CParticle& p = s->particles[i];
        p.age += 1;
        const CParticleType* type = ParticleType_Get(p.type);
        const int32_t own = p.type;
        const float x = p.x, y = p.y;
        if (p.age >= p.life) {
            p.alive = false;
            if (type) {
                const int32_t n = type->deathNumber, child = type->deathType;
                if (n > 0)
                    ParticleSystem_CreateParticles(id, child, n, x, y);
                else if (n < 0 && ChanceOneIn(n))
                    ParticleSystem_CreateParticles(id, child, 1, x, y);
            }
            continue;   // children may have moved the array: p is not read again
        }
        if (!type)
            continue;
        const int32_t n = type->stepNumber, child = type->stepType;
        int32_t spawn = n > 0 ? n : (n < 0 && ChanceOneIn(n) ? 1 : 0);
        if (spawn == 0)
            continue;
        if (child == own)
            Error_ShowRuntime("Error: a particle cannot spawn another of the same type", false);
        else
            ParticleSystem_CreateParticles(id, child, spawn, x, y);
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < s->count; ++i) {
        if (s->particles[i].alive) {
            if (kept != i)
                s->particles[kept] = s->particles[i];
            ++kept;
        }
    }
    s->count = kept;
}

void Move(CParticle& p, const CParticleType& t)
{
    p.xprevious = p.x;
    p.yprevious = p.y;
    p.speed = std::max(p.speed + t.speedIncrease, 0.0f);
    p.direction += t.directionIncrease;
    p.orientation += t.orientationIncrease;
    if (t.gravityAmount != 0.0f) {
        const float d = p.direction * kDegToRad, gd = t.gravityDirection * kDegToRad;
        const float vx = p.speed * std::cos(d) + t.gravityAmount * std::cos(gd);
        const float vy = -p.speed * std::sin(d) - t.gravityAmount * std::sin(gd);
        if (vx == 0.0f) {
            p.direction = vy > 0.0f ? 270.0f : 90.0f;
        } else {
            const float a = std::atan2(vy, vx) * kRadToDeg;
            p.direction = a > 0.0f ? 360.0f - a : -a;
        }
        p.speed = std::sqrt(vx * vx + vy * vy);
        p.direction -= 360.0f * std::floor(p.direction / 360.0f);
    }
    const float m = float((p.age + 3 * p.seed) % 24) / 6.0f;
    const float q = float((p.age + 4 * p.seed) % 20) * 0.2f;
    const float direction = (p.direction + t.directionWiggle * (Triangle(m) - 1.0f)) * kDegToRad;
    const float speed = p.speed + t.speedWiggle * (Triangle(q) - 1.0f);
    p.x += std::cos(direction) * speed;
    p.y -= std::sin(direction) * speed;
}

} // namespace

// ---- the table

CParticleSystem* ParticleSystem_Get(int32_t id)
{
    return id >= 0 && id < g_SystemCount ? g_Systems[id] : nullptr;
}

bool ParticleSystem_Exists(int32_t id)
{
    return ParticleSystem_Get(id) != nullptr;
}

// The slot, the record and its defaults; the layer element is the layer file's business.
int32_t ParticleSystem_NewSlot()
{
    int32_t id = 0;
    while (id < g_SystemCount && g_Systems[id])
        ++id;
    if (id == g_SystemCount) {
        g_Systems = static_cast<CParticleSystem**>(
            MEM_REALLOC(g_Systems, sizeof(CParticleSystem*) * size_t(g_SystemCount + 1)));
        ++g_SystemCount;
    }
    g_Systems[id] = new CParticleSystem;
    return id;
}

// Particles, emitters and settings back to the defaults; the layer element stays.
void ParticleSystem_Reset(CParticleSystem* s)
{
    FreeParticles(s);
    FreeEmitters(s);
    const int32_t element = s->elementId;
    const bool destroyWithRoom = s->destroyWithRoom;
    char* kept = s->keptLayerName;
    *s = CParticleSystem{};
    s->elementId = element;
    s->destroyWithRoom = destroyWithRoom;
    s->keptLayerName = kept;
}

void ParticleSystem_FreeSlot(int32_t id)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s)
        return;
    FreeParticles(s);
    FreeEmitters(s);
    MEM_FREE(s->keptLayerName);
    delete s;
    g_Systems[id] = nullptr;
}

int32_t ParticleSystem_TableSize()
{
    return g_SystemCount;
}

void ParticleSystem_ClearParticles(int32_t id)
{
    if (CParticleSystem* s = ParticleSystem_Get(id))
        FreeParticles(s);
}

int32_t ParticleSystem_CountParticles(int32_t id)
{
    const CParticleSystem* s = ParticleSystem_Get(id);
    return s ? s->count : 0;
}

void ParticleSystem_SetDrawOrder(int32_t id, bool oldToNew)
{
    if (CParticleSystem* s = ParticleSystem_Get(id))
        s->oldToNew = oldToNew;
}

void ParticleSystem_SetPosition(int32_t id, float x, float y)
{
    if (CParticleSystem* s = ParticleSystem_Get(id)) {
        s->x = x;
        s->y = y;
    }
}

void ParticleSystem_SetAutomaticUpdate(int32_t id, bool on)
{
    if (CParticleSystem* s = ParticleSystem_Get(id))
        s->automaticUpdate = on;
}

void ParticleSystem_SetAutomaticDraw(int32_t id, bool on)
{
    if (CParticleSystem* s = ParticleSystem_Get(id))
        s->automaticDraw = on;
}

int32_t ParticleSystem_Count()
{
    return int32_t(
        std::count_if(g_Systems, g_Systems + g_SystemCount, [](const CParticleSystem* s) { return s != nullptr; }));
}

void ParticleSystem_FreeAll()
{
    for (int32_t i = 0; i < g_SystemCount; ++i)
        ParticleSystem_FreeSlot(i);
    MEM_FREE(g_Systems);
    g_Systems = nullptr;
    g_SystemCount = 0;
    ParticleSystem_ForgetPendingDepths();
    Effect_ForgetSystems();
    Particle_ForgetShapes();
}

// ---- particles

void ParticleSystem_CreateParticles(int32_t id, int32_t type, int32_t number, float x, float y)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s) {
        DebugOutput("part_particles_create :: particle system does not exist!\n");
        return;
    }
    if (!ParticleType_Exists(type)) {
        DebugOutput("part_particles_create :: particle type does not exist!\n");
        return;
    }
    for (int32_t i = 0; i < number; ++i)
        Append(s, type, x, y);
}

void ParticleSystem_CreateParticlesColour(int32_t id, int32_t type, uint32_t colour, int32_t number, float x, float y)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s) {
        DebugOutput("part_particles_create :: particle system does not exist!\n");
        return;
    }
    if (!ParticleType_Exists(type)) {
        DebugOutput("part_particles_create :: particle type does not exist!\n");
        return;
    }
    for (int32_t i = 0; i < number; ++i) {
        Append(s, type, x, y);
        s->particles[s->count - 1].colour = colour;
    }
}

// ---- emitters

int32_t ParticleEmitter_Create(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (!s)
        return -1;
    for (int32_t i = 0; i < s->emitterCount; ++i) {
        if (!s->emitters[i]->exists) {
            *s->emitters[i] = CParticleEmitter{};
            s->emitters[i]->exists = true;
            return i;
        }
    }
    s->emitters = static_cast<CParticleEmitter**>(
        MEM_REALLOC(s->emitters, sizeof(CParticleEmitter*) * size_t(s->emitterCount + 1)));
    s->emitters[s->emitterCount] = new CParticleEmitter{};
    s->emitters[s->emitterCount]->exists = true;
    s->emitterLength = ++s->emitterCount;
    return s->emitterCount - 1;
}

void ParticleEmitter_Destroy(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = EmitterOf(ParticleSystem_Get(system), emitter))
        e->exists = false;
}

void ParticleEmitter_DestroyAll(int32_t system)
{
    if (CParticleSystem* s = ParticleSystem_Get(system))
        FreeEmitters(s);
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter)
{
    const CParticleEmitter* e = EmitterOf(ParticleSystem_Get(system), emitter);
    return e && e->exists;
}

void ParticleEmitter_Clear(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = EmitterOf(ParticleSystem_Get(system), emitter)) {
        const bool exists = e->exists;
        *e = CParticleEmitter{};
        e->exists = exists;
    }
}

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, int32_t shape, int32_t distribution, float xmin,
                               float xmax, float ymin, float ymax)
{
    CParticleEmitter* e = EmitterOf(ParticleSystem_Get(system), emitter);
    if (!e || !e->exists)
        return;
    e->xmin = xmin;
    e->xmax = xmax;
    e->ymin = ymin;
    e->ymax = ymax;
    e->shape = shape;
    e->distribution = distribution;
}

float Particle_RandomInRange(int32_t distribution)
{
    double r = Random_Real(1.0);
    if (distribution != PS_DISTR_GAUSSIAN && distribution != PS_DISTR_INVGAUSSIAN)
        return float(r);
    double e;
    for (;;) {
        e = 6.0 * r - 3.0;
        const double d = std::exp(-e * e / 2.0);
        if (Random_Real(1.0) < d)
            break;
        r = Random_Real(1.0);
    }
    if (distribution == PS_DISTR_GAUSSIAN)
        return float(e / 6.0 + 0.5);
    return float(e >= 0.0 ? e / 6.0 : (e + 6.0) / 6.0);
}

void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    const CParticleEmitter* found = EmitterOf(s, emitter);
    if (!found || !found->exists)
        return;
    if (number < 0) {
        if (Random_Int(-int64_t(number)) != 0)
            return;
        number = 1;
    }
    // Room for exactly the burst (a count past the largest array is left to grow as it goes).
    if (int64_t(s->count) + number <= INT32_MAX)
        Reserve(s, s->count + number);
    const CParticleEmitter e = *found;   // creating particles never touches the emitters
    for (int32_t i = 0; i < number; ++i) {
        float h, v;
        for (;;) {
            h = Particle_RandomInRange(e.distribution);
            v = Particle_RandomInRange(e.distribution);
            if (e.distribution == PS_DISTR_INVGAUSSIAN && e.shape != PS_SHAPE_LINE) {
                const double r = Random_Real(1.0);
                const float u = float(Random_Real(1.0));
                if (r >= 0.5)
                    v = u;
                else
                    h = u;
            }
            const float ev = v - 0.5f, dh = h - 0.5f;
            if (e.shape == PS_SHAPE_DIAMOND && std::fabs(ev) + std::fabs(dh) > 0.5f)
                continue;
            if (e.shape == PS_SHAPE_ELLIPSE && dh * dh + ev * ev > 0.25f)
                continue;
            break;
        }
        const float x = e.xmin + (e.xmax - e.xmin) * h;
        const float y = e.ymin + (e.ymax - e.ymin) * (e.shape == PS_SHAPE_LINE ? h : v);
        ParticleSystem_CreateParticles(system, type, 1, x, y);
    }
}

void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (!s) {
        DebugOutput("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    CParticleEmitter* e = EmitterOf(s, emitter);
    if (!e) {
        DebugOutput("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    e->type = type;
    e->number = number;
}

int32_t ParticleEmitter_Count()
{
    int32_t n = 0;
    for (int32_t i = 0; i < g_SystemCount; ++i) {
        if (const CParticleSystem* s = g_Systems[i])
            for (int32_t j = 0; j < s->emitterCount; ++j)
                n += s->emitters[j]->exists ? 1 : 0;
    }
    return n;
}

// ---- the update

void ParticleSystem_Update(int32_t id)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s)
        return;
    AgeAndSpawn(id, s);
    for (int32_t i = 0; i < s->count; ++i) {
        CParticle& p = s->particles[i];
        if (const CParticleType* t = ParticleType_Get(p.type))
            Move(p, *t);
    }
    for (int32_t i = 0; i < s->count; ++i) {
        CParticle& p = s->particles[i];
        if (const CParticleType* t = ParticleType_Get(p.type)) {
            p.size = std::max(p.size + t->sizeIncrease, 0.0f);
            Particle_UpdateColour(&p);
            Particle_UpdateAlpha(&p);
        }
    }
    // Streams: the emitter array is read by index, as a burst never changes it.
    for (int32_t i = 0; i < s->emitterCount; ++i) {
        const CParticleEmitter* e = s->emitters[i];
        if (e->exists && e->number != 0)
            ParticleEmitter_Burst(id, i, e->type, e->number);
    }
}

void ParticleSystem_UpdateAll()
{
    ProfileScope profile(PROFILE_ParticleSystem_UpdateAll);
    for (int32_t i = 0; i < g_SystemCount; ++i) {
        if (g_Systems[i] && g_Systems[i]->automaticUpdate)
            ParticleSystem_Update(i);
    }
}
