// Particles: the type table (how particles look and move), the system table (who owns the particles,
// their emitters, depth or layer), the per-step update, drawing with the fourteen built-in shapes,
// and the built-in effects made of fixed types in two effect systems.
//
// Both tables are arrays of pointers: a new entry takes the first null slot or appends one, a freed
// one nulls its slot, the id is the slot index. Every operation given an id that names no entry
// does nothing (and answers 0, false or -1).
#pragma once

#include <cstdint>

// The built-in shapes (pt_shape_pixel .. pt_shape_snow) and the effect kinds (ef_explosion .. ef_snow).
constexpr int32_t kParticleShapeCount = 14;
enum ParticleShape : int32_t {
    PT_SHAPE_PIXEL, PT_SHAPE_DISK, PT_SHAPE_SQUARE, PT_SHAPE_LINE, PT_SHAPE_STAR, PT_SHAPE_CIRCLE, PT_SHAPE_RING,
    PT_SHAPE_SPHERE, PT_SHAPE_FLARE, PT_SHAPE_SPARK, PT_SHAPE_EXPLOSION, PT_SHAPE_CLOUD, PT_SHAPE_SMOKE, PT_SHAPE_SNOW,
};
enum EffectKind : int32_t {
    EF_EXPLOSION, EF_RING, EF_ELLIPSE, EF_FIREWORK, EF_SMOKE, EF_SMOKEUP, EF_STAR, EF_SPARK, EF_FLARE, EF_CLOUD,
    EF_RAIN, EF_SNOW,
};
// Emitter shapes and distributions.
enum ParticleEmitterShape : int32_t { PS_SHAPE_RECTANGLE, PS_SHAPE_ELLIPSE, PS_SHAPE_DIAMOND, PS_SHAPE_LINE };
enum ParticleDistribution : int32_t { PS_DISTR_LINEAR, PS_DISTR_GAUSSIAN, PS_DISTR_INVGAUSSIAN };

// How a type's particles look and move. Colours are 0xBBGGRR; angles are degrees.
struct CParticleType {
    int32_t sprite = -1;             // -1: the built-in shape is drawn
    bool animate = true;             // frames advance with age
    bool stretch = false;            // the frames are spread over the life
    bool randomFrame = false;
    int32_t shape = 0;
    float sizeMin = 1, sizeMax = 1, sizeIncrease = 0, sizeWiggle = 0;
    float xscale = 1, yscale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;   // a negative number: one, with chance 1 in -n
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncrease = 0, speedWiggle = 0;
    float directionMin = 0, directionMax = 0, directionIncrease = 0, directionWiggle = 0;
    float gravityAmount = 0, gravityDirection = 270;
    float orientationMin = 0, orientationMax = 0, orientationIncrease = 0, orientationWiggle = 0;
    bool orientationRelative = false;
    // 0 one colour, 1 two over life, 2 three over life, 3 random RGB, 4 random HSV, 5 random mix of two.
    int32_t colourMode = 0;
    // Modes 0-2 and 5: the colours; modes 3 and 4: minimum and maximum of each of the three channels.
    uint32_t colours[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alphaStart = 1, alphaMiddle = 1, alphaEnd = 1;
    bool additive = false;
};

// One particle, a plain record in its system's array.
struct CParticle {
    bool alive;
    int32_t type;
    int32_t age;                     // steps
    int32_t life;
    float x, y;
    float xprevious, yprevious;
    float speed;
    float direction;
    float orientation;
    uint32_t colour;
    float alpha;
    float size;
    int32_t startFrame;
    int32_t seed;                    // 0 .. 99999: the phase of its wiggles
};

struct CParticleEmitter {
    bool exists;
    int32_t number;                  // stream number
    float xmin, xmax, ymin, ymax;
    int32_t distribution;
    int32_t shape;
    int32_t type;                    // stream type
};

struct CParticleSystem {
    int32_t capacity = 0;
    CParticle* particles = nullptr;
    int32_t count = 0;
    CParticleEmitter** emitters = nullptr;
    int32_t emitterLength = 0;
    int32_t emitterCount = 0;
    bool oldToNew = true;
    float depth = 0;
    float x = 0, y = 0;              // added to every particle's position when drawing
    bool automaticUpdate = true;
    bool automaticDraw = true;
    int32_t elementId = -1;          // its particle-system layer element (layer games)
    bool destroyWithRoom = false;
    char* keptLayerName = nullptr;   // between leaving a room and entering the next
};

// ---- types

int32_t ParticleType_Create();
bool ParticleType_Exists(int32_t id);
CParticleType* ParticleType_Get(int32_t id);
void ParticleType_Clear(int32_t id);
void ParticleType_Destroy(int32_t id);
void ParticleType_SetShape(int32_t id, int32_t shape);
void ParticleType_SetSprite(int32_t id, int32_t sprite, bool animate, bool stretch, bool randomFrame);
void ParticleType_SetSize(int32_t id, float min, float max, float increase, float wiggle);
void ParticleType_SetScale(int32_t id, float xscale, float yscale);
void ParticleType_SetLife(int32_t id, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t id, int32_t number, int32_t type);
void ParticleType_SetDeath(int32_t id, int32_t number, int32_t type);
void ParticleType_SetSpeed(int32_t id, float min, float max, float increase, float wiggle);
void ParticleType_SetDirection(int32_t id, float min, float max, float increase, float wiggle);
void ParticleType_SetGravity(int32_t id, float amount, float direction);
void ParticleType_SetOrientation(int32_t id, bool relative, float min, float max, float increase, float wiggle);
void ParticleType_SetColour1(int32_t id, uint32_t colour);
void ParticleType_SetColour2(int32_t id, uint32_t colour1, uint32_t colour2);
void ParticleType_SetColour3(int32_t id, uint32_t colour1, uint32_t colour2, uint32_t colour3);
void ParticleType_SetColourMix(int32_t id, uint32_t colour1, uint32_t colour2);
void ParticleType_SetColourRgb(int32_t id, uint32_t rmin, uint32_t rmax, uint32_t gmin, uint32_t gmax, uint32_t bmin,
                               uint32_t bmax);
void ParticleType_SetColourHsv(int32_t id, uint32_t hmin, uint32_t hmax, uint32_t smin, uint32_t smax, uint32_t vmin,
                               uint32_t vmax);
void ParticleType_SetAlpha1(int32_t id, float alpha);
void ParticleType_SetAlpha2(int32_t id, float start, float end);
void ParticleType_SetAlpha3(int32_t id, float start, float middle, float end);
void ParticleType_SetBlend(int32_t id, bool additive);
// Non-null slots (statistics).
int32_t ParticleType_Count();
// Frees every type and the table (start-up and shut-down); the effect types are made again on use.
void ParticleType_FreeAll();

// Fills a particle of the type at (x, y), drawing its start values in a fixed order.
void Particle_Init(int32_t type, CParticle* particle, float x, float y);
// The particle's colour for its age (the random modes draw theirs at age 0 only).
void Particle_UpdateColour(CParticle* particle);
// The particle's alpha for its age.
void Particle_UpdateAlpha(CParticle* particle);

// ---- systems

int32_t ParticleSystem_Create(int32_t layerId, bool persistent);
bool ParticleSystem_Exists(int32_t id);
CParticleSystem* ParticleSystem_Get(int32_t id);
void ParticleSystem_Clear(int32_t id);
void ParticleSystem_Destroy(int32_t id);
void ParticleSystem_ClearParticles(int32_t id);
int32_t ParticleSystem_CountParticles(int32_t id);
void ParticleSystem_SetDrawOrder(int32_t id, bool oldToNew);
void ParticleSystem_SetDepth(int32_t id, float depth);
void ParticleSystem_SetPosition(int32_t id, float x, float y);
void ParticleSystem_SetAutomaticUpdate(int32_t id, bool on);
void ParticleSystem_SetAutomaticDraw(int32_t id, bool on);
int32_t ParticleSystem_GetLayer(int32_t id);
void ParticleSystem_SetLayer(int32_t id, int32_t layerId);
void ParticleSystem_Update(int32_t id);
void ParticleSystem_CreateParticles(int32_t id, int32_t type, int32_t number, float x, float y);
void ParticleSystem_CreateParticlesColour(int32_t id, int32_t type, uint32_t colour, int32_t number, float x,
                                          float y);
// Every system with automatic update on, in table order (the last pass of a step).
void ParticleSystem_UpdateAll();
int32_t ParticleSystem_Count();
void ParticleSystem_FreeAll();
// Layer games: the systems whose depth changed get their new layer (applied after each pass);
// a system goes on the pending list once however often its depth changes.
void ParticleSystem_Relayer(int32_t id);
void ParticleSystem_ApplyPendingDepths();
void ParticleSystem_LeaveRoom();
void ParticleSystem_EnterRoom();

// A number in [0, 1) by the distribution.
float Particle_RandomInRange(int32_t distribution);

int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, int32_t shape, int32_t distribution, float xmin,
                               float xmax, float ymin, float ymax);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number);
// Emitters in use over all systems (statistics).
int32_t ParticleEmitter_Count();

// ---- drawing

void ParticleSystem_Draw(int32_t id);
void ParticleSystem_DrawIfAutomatic(int32_t id);
// Rooms without layers draw the automatically drawn systems between the instances by depth:
// the greatest depth (-1e9 when none), the greatest below a depth, and every system within 0.01 of one.
float ParticleSystem_MaxAutoDrawDepth();
float ParticleSystem_NextAutoDrawDepth(float depth);
void ParticleSystem_DrawAtDepth(float depth);
// The built-in shapes: regions of embedded images named after them (after the data file is read),
// and textures of the engine's own images (engine start; made on first draw when missing).
void Particle_LoadShapes();
void Particle_CreateShapeTextures();
// The raw 64 x 64 image of a shape (a 16-byte "RAW " header, then RGBA bytes); null outside 0..13.
const uint8_t* Particle_ShapeImage(int32_t shape, int32_t* length);

// ---- effects

void Effect_Create(bool below, int32_t kind, int32_t size, uint32_t colour, float x, float y);
void Effect_ClearAll();
// The frame-rate factor g of the effects: 1 unless the target and measured rates both exceed 30.
double Effect_RateFactor();

// Installs the update, room start and end, depth and effect entries of the run loop.
void Particle_InstallServices();
