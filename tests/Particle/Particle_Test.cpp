// Particle types, start values, the update (ageing, children, gravity), emitters, layers across
// depth and room changes, and the built-in effects.
#include "tests/Particle/Particle_Fixture.h"

#include "engine/Run/Run_GameState.h"

#include <algorithm>
#include <cmath>

namespace {

TEST_F(ParticleTest, TypeSlotsAreReusedAndSettersIgnoreMissingTypes)
{
    EXPECT_EQ(ParticleType_Create(), 0);
    EXPECT_EQ(ParticleType_Create(), 1);
    EXPECT_EQ(ParticleType_Create(), 2);
    ParticleType_Destroy(1);
    EXPECT_FALSE(ParticleType_Exists(1));
    EXPECT_EQ(ParticleType_Count(), 2);
    EXPECT_EQ(ParticleType_Create(), 1);
    for (int32_t missing : {-1, 3, 99})
        ParticleType_SetSize(missing, 2, 2, 0, 0);
    EXPECT_FALSE(ParticleType_Exists(3));

    // The shape setter takes the sprite away again; alpha2 puts the middle halfway.
    ParticleType_SetSprite(0, 4, false, true, true);
    EXPECT_EQ(ParticleType_Get(0)->sprite, 4);
    ParticleType_SetShape(0, PT_SHAPE_STAR);
    EXPECT_EQ(ParticleType_Get(0)->sprite, -1);
    EXPECT_EQ(ParticleType_Get(0)->shape, PT_SHAPE_STAR);
    ParticleType_SetAlpha2(0, 1, 0);
    EXPECT_EQ(ParticleType_Get(0)->alphaMiddle, 0.5f);
    ParticleType_Clear(0);
    EXPECT_EQ(ParticleType_Get(0)->alphaMiddle, 1.0f);
    EXPECT_EQ(ParticleType_Get(0)->gravityDirection, 270.0f);
    EXPECT_EQ(ParticleType_Get(0)->colours[0], 0xFFFFFFu);
}

// Only open ranges draw: the generator's sequence after a particle shows how many numbers it took.
TEST_F(ParticleTest, StartValuesDrawOnlyForOpenRanges)
{
    const int32_t type = ParticleType_Create();
    const int32_t system = ParticleSystem_Create(-1, true);
    auto drawsFor = [&](auto setUp) {
        setUp();
        Random_Seed(7);
        std::vector<uint32_t> sequence;
        for (int i = 0; i < 8; ++i)
            sequence.push_back(Random_Next());
        Random_Seed(7);
        ParticleSystem_CreateParticles(system, type, 1, 0, 0);
        const uint32_t next = Random_Next();
        return int32_t(std::find(sequence.begin(), sequence.end(), next) - sequence.begin());
    };
    EXPECT_EQ(drawsFor([] {}), 1);   // the seed only
    EXPECT_EQ(drawsFor([&] { ParticleType_SetLife(type, 10, 10); }), 1);
    EXPECT_EQ(drawsFor([&] { ParticleType_SetSpeed(type, 5, 5, 0, 0); }), 1);
    EXPECT_EQ(drawsFor([&] { ParticleType_SetLife(type, 10, 20); }), 2);
    EXPECT_EQ(drawsFor([&] { ParticleType_SetSpeed(type, 1, 5, 0, 0); }), 3);
    EXPECT_EQ(drawsFor([&] { ParticleType_SetSprite(type, -1, true, false, true); }), 4);

    // life (10, 20) gives 10 to 19, never 20.
    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, type, 3000, 0, 0);
    int32_t low = 100, high = 0;
    for (int32_t i = 0; i < 3000; ++i) {
        low = std::min(low, Particle(system, i).life);
        high = std::max(high, Particle(system, i).life);
    }
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 19);
}

TEST_F(ParticleTest, AlphaAndColourOverLife)
{
    const int32_t fade = ParticleType_Create();
    ParticleType_SetAlpha2(fade, 1, 0);
    ParticleType_SetLife(fade, 10, 10);
    ParticleType_SetColour2(fade, 0x0000FF, 0xFF0000);
    const int32_t random = ParticleType_Create();
    ParticleType_SetColourRgb(random, 0, 255, 0, 0, 0, 0);
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(system, fade, 1, 0, 0);
    EXPECT_EQ(Particle(system, 0).alpha, 1.0f);
    EXPECT_EQ(Particle(system, 0).colour, 0x0000FFu);
    for (int i = 0; i < 5; ++i)
        ParticleSystem_Update(system);
    EXPECT_EQ(Particle(system, 0).age, 5);
    EXPECT_EQ(Particle(system, 0).alpha, 0.5f);
    EXPECT_EQ(Particle(system, 0).colour, 0x800080u);

    ParticleSystem_ClearParticles(system);
    ParticleSystem_CreateParticles(system, random, 300, 0, 0);
    uint32_t reds = 0;
    for (int32_t i = 0; i < 300; ++i) {
        EXPECT_EQ(Particle(system, i).colour & 0xFFFF00u, 0u);
        reds |= Particle(system, i).colour;
    }
    EXPECT_GT(reds, 0x80u);
}

TEST_F(ParticleTest, GravityTurnsAStillParticleDown)
{
    const int32_t type = ParticleType_Create();
    ParticleType_SetGravity(type, 0.5f, 270);
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(system, type, 1, 10, 20);
    ParticleSystem_Update(system);
    const CParticle& p = Particle(system, 0);
    EXPECT_NEAR(p.direction, 270.0f, 1e-4);
    EXPECT_FLOAT_EQ(p.speed, 0.5f);
    EXPECT_NEAR(p.y, 20.5f, 1e-5);
    EXPECT_NEAR(p.x, 10.0f, 1e-5);
    EXPECT_EQ(p.xprevious, 10.0f);
}

TEST_F(ParticleTest, ChildrenAtDeathAndEveryStep)
{
    const int32_t child = ParticleType_Create();
    const int32_t brief = ParticleType_Create();
    ParticleType_SetLife(brief, 1, 1);
    ParticleType_SetDeath(brief, 3, child);
    const int32_t system = ParticleSystem_Create(-1, true);

    // Life 1: gone in the first update, its children made then (and aged with the others).
    ParticleSystem_CreateParticles(system, brief, 2, 5, 6);
    ParticleSystem_Update(system);
    ASSERT_EQ(ParticleSystem_CountParticles(system), 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Particle(system, i).type, child);
        EXPECT_EQ(Particle(system, i).age, 1);
        EXPECT_EQ(Particle(system, i).x, 5.0f);
    }

    // Death number -2: one child about half the times.
    ParticleSystem_ClearParticles(system);
    ParticleType_SetDeath(brief, -2, child);
    ParticleSystem_CreateParticles(system, brief, 2000, 0, 0);
    ParticleSystem_Update(system);
    EXPECT_GT(ParticleSystem_CountParticles(system), 900);
    EXPECT_LT(ParticleSystem_CountParticles(system), 1100);

    // A type spawning itself every step reports once per particle and step, and spawns nothing.
    ParticleSystem_ClearParticles(system);
    ParticleType_SetStep(child, 1, child);
    ParticleSystem_CreateParticles(system, child, 3, 0, 0);
    Lines("");
    ParticleSystem_Update(system);
    EXPECT_EQ(Lines("Error: a particle cannot spawn another of the same type"), 3);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 3);

    // Another step type: the children are walked and aged in the same update.
    ParticleType_SetStep(child, 2, brief);
    ParticleType_SetDeath(brief, 0, 0);
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 3);   // six children, each dead at age 1
}

TEST_F(ParticleTest, MissingSystemsTypesAndEmittersAreReported)
{
    const int32_t type = ParticleType_Create();
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_Destroy(system);
    ParticleSystem_CreateParticles(system, type, 1, 0, 0);
    EXPECT_EQ(Lines("part_particles_create :: particle system does not exist!"), 1);
    const int32_t live = ParticleSystem_Create(-1, true);
    EXPECT_EQ(live, system);
    ParticleSystem_CreateParticlesColour(live, type + 1, 0, 1, 0, 0);
    EXPECT_EQ(Lines("part_particles_create :: particle type does not exist!"), 1);
    ParticleEmitter_Stream(live + 1, 0, type, 1);
    EXPECT_EQ(Lines("part_emitter_stream :: particle system does not exist!"), 1);
    ParticleEmitter_Stream(live, 0, type, 1);
    EXPECT_EQ(Lines("part_emitter_stream :: specified emitter does not exist"), 1);
    EXPECT_EQ(ParticleSystem_CountParticles(live), 0);
    EXPECT_EQ(ParticleSystem_CountParticles(-1), 0);
}

TEST_F(ParticleTest, EmittersBurstInTheirShapeAndStream)
{
    const int32_t type = ParticleType_Create();
    const int32_t system = ParticleSystem_Create(-1, true);
    const int32_t emitter = ParticleEmitter_Create(system);
    EXPECT_EQ(emitter, 0);

    // A burst of -4 makes one particle about one time in four.
    ParticleEmitter_SetRegion(system, emitter, PS_SHAPE_RECTANGLE, PS_DISTR_LINEAR, 0, 10, 0, 10);
    for (int i = 0; i < 4000; ++i)
        ParticleEmitter_Burst(system, emitter, type, -4);
    EXPECT_GT(ParticleSystem_CountParticles(system), 900);
    EXPECT_LT(ParticleSystem_CountParticles(system), 1100);

    // Region (0..100, 0..50): inside the inscribed ellipse or diamond, or on the diagonal.
    for (int32_t distribution : {PS_DISTR_LINEAR, PS_DISTR_GAUSSIAN, PS_DISTR_INVGAUSSIAN}) {
        for (int32_t shape : {PS_SHAPE_ELLIPSE, PS_SHAPE_DIAMOND, PS_SHAPE_LINE, PS_SHAPE_RECTANGLE}) {
            ParticleSystem_ClearParticles(system);
            ParticleEmitter_SetRegion(system, emitter, shape, distribution, 0, 100, 0, 50);
            ParticleEmitter_Burst(system, emitter, type, 300);
            ASSERT_EQ(ParticleSystem_CountParticles(system), 300);
            for (int32_t i = 0; i < 300; ++i) {
                const float u = (Particle(system, i).x - 50) / 50, v = (Particle(system, i).y - 25) / 25;
                EXPECT_TRUE(std::fabs(u) <= 1.0f && std::fabs(v) <= 1.0f);
                if (shape == PS_SHAPE_ELLIPSE)
                    EXPECT_LE(u * u + v * v, 1.0001f) << distribution;
                if (shape == PS_SHAPE_DIAMOND)
                    EXPECT_LE(std::fabs(u) + std::fabs(v), 1.0001f) << distribution;
                if (shape == PS_SHAPE_LINE)
                    EXPECT_NEAR(Particle(system, i).y, Particle(system, i).x / 2, 1e-4) << distribution;
            }
        }
    }

    // Streams emit after the motion: their particles start unaged. A destroyed emitter's slot is reused.
    ParticleSystem_ClearParticles(system);
    ParticleEmitter_Stream(system, emitter, type, 5);
    ParticleSystem_Update(system);
    ASSERT_EQ(ParticleSystem_CountParticles(system), 5);
    EXPECT_EQ(Particle(system, 4).age, 0);
    ParticleEmitter_Destroy(system, emitter);
    EXPECT_FALSE(ParticleEmitter_Exists(system, emitter));
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 5);
    EXPECT_EQ(ParticleEmitter_Create(system), emitter);
    EXPECT_EQ(ParticleEmitter_Count(), 1);
    ParticleEmitter_DestroyAll(system);
    EXPECT_FALSE(ParticleEmitter_Exists(system, 0));
}

TEST_F(ParticleTest, TwoDepthChangesInOneStepReLayerOnce)
{
    EnterLayerGame();
    const int32_t system = ParticleSystem_Create(-1, true);
    const int32_t before = ParticleSystem_Get(system)->elementId;
    ASSERT_NE(before, -1);
    EXPECT_EQ(Layer_FindById(first.get(), ParticleSystem_GetLayer(system))->depth, 0);
    ParticleSystem_SetDepth(system, 100);
    ParticleSystem_SetDepth(system, 200);
    EXPECT_EQ(ParticleSystem_Get(system)->elementId, before);
    ParticleSystem_ApplyPendingDepths();
    EXPECT_EQ(ParticleSystem_Get(system)->elementId, before + 1);
    EXPECT_EQ(Layer_NextElementId, before + 2);
    CLayer* layer = Layer_FindById(first.get(), ParticleSystem_GetLayer(system));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->depth, 200);
    EXPECT_TRUE(layer->dynamic);
    ParticleSystem_ApplyPendingDepths();
    EXPECT_EQ(Layer_NextElementId, before + 2);

    // Cleared: no element, no longer bound to the room.
    ParticleSystem_Clear(system);
    EXPECT_EQ(ParticleSystem_GetLayer(system), -1);
    EXPECT_EQ(layer->count, 0);
}

TEST_F(ParticleTest, SystemsKeepTheirLayerAcrossRoomChanges)
{
    EnterLayerGame();
    CLayer* effects = Layer_Create(first.get(), 10, "Effects");
    CLayer* sky = Layer_Create(first.get(), -50, "Sky");
    Layer_Create(second.get(), 7, "EFFECTS");
    const int32_t bound = ParticleSystem_Create(effects->id, false);
    const int32_t onEffects = ParticleSystem_Create(effects->id, true);
    const int32_t onSky = ParticleSystem_Create(sky->id, true);
    const int32_t free = ParticleSystem_Create(-1, true);
    EXPECT_EQ(ParticleSystem_Get(onSky)->depth, -50.0f);
    ParticleSystem_SetDepth(free, 300);
    ParticleSystem_ApplyPendingDepths();
    const int32_t type = ParticleType_Create();
    ParticleSystem_CreateParticles(onEffects, type, 4, 0, 0);

    ParticleSystem_LeaveRoom();
    EXPECT_FALSE(ParticleSystem_Exists(bound));
    EXPECT_EQ(effects->count, 0);
    Run_CurrentRoom = second.get();
    ParticleSystem_EnterRoom();

    // The layer of the same name (any letter case), a new one of that name at the system's depth,
    // and a dynamic layer of its depth.
    CLayer* there = Layer_FindById(second.get(), ParticleSystem_GetLayer(onEffects));
    ASSERT_NE(there, nullptr);
    EXPECT_STREQ(there->name, "EFFECTS");
    EXPECT_EQ(ParticleSystem_CountParticles(onEffects), 4);
    CLayer* newSky = Layer_FindById(second.get(), ParticleSystem_GetLayer(onSky));
    ASSERT_NE(newSky, nullptr);
    EXPECT_STREQ(newSky->name, "Sky");
    EXPECT_EQ(newSky->depth, -50);
    CLayer* dynamic = Layer_FindById(second.get(), ParticleSystem_GetLayer(free));
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->dynamic);
    EXPECT_EQ(dynamic->depth, 300);
    EXPECT_EQ(ParticleSystem_Count(), 3);
}

TEST_F(ParticleTest, SetLayerMovesTheElementAndTakesTheLayersDepth)
{
    EnterLayerGame();
    CLayer* front = Layer_Create(first.get(), -20, "Front");
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_SetLayer(system, front->id);
    EXPECT_EQ(ParticleSystem_GetLayer(system), front->id);
    EXPECT_EQ(ParticleSystem_Get(system)->depth, -20.0f);
    // An unknown layer: onto a dynamic layer of its depth.
    ParticleSystem_SetLayer(system, 12345);
    CLayer* layer = Layer_FindById(first.get(), ParticleSystem_GetLayer(system));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->dynamic);
    EXPECT_EQ(layer->depth, -20);
    EXPECT_EQ(front->count, 0);
    // A missing layer id makes no system.
    EXPECT_EQ(ParticleSystem_Create(999, true), -1);
    EXPECT_EQ(ParticleSystem_Count(), 1);
}

// The fourteen built-in images: raw 64 x 64 blobs, white everywhere, the shape centred in the alpha.
TEST_F(ParticleTest, BuiltInShapesAreWhiteCentredAlphaImages)
{
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        int32_t length = 0;
        const uint8_t* image = Particle_ShapeImage(shape, &length);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(length, 16 + 64 * 64 * 4);
        const uint8_t header[16] = {'R', 'A', 'W', ' ', 64, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_TRUE(std::equal(header, header + 16, image)) << shape;
        const uint8_t* pixels = image + 16;
        int32_t covered = 0;
        bool white = true;
        for (int32_t i = 0; i < 64 * 64; ++i) {
            white = white && pixels[i * 4] == 255 && pixels[i * 4 + 1] == 255 && pixels[i * 4 + 2] == 255;
            covered += pixels[i * 4 + 3] > 0 ? 1 : 0;
        }
        EXPECT_TRUE(white) << shape;
        EXPECT_GT(covered, 0) << shape;
        EXPECT_EQ(pixels[3], 0) << shape;   // the corners stay clear
        EXPECT_EQ(pixels[(64 * 64 - 1) * 4 + 3], 0) << shape;
    }
    // The disk: solid in the middle, clear outside its radius of 30.
    const uint8_t* disk = Particle_ShapeImage(PT_SHAPE_DISK, nullptr) + 16;
    EXPECT_EQ(disk[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(disk[(32 * 64 + 63) * 4 + 3], 0);
    EXPECT_EQ(Particle_ShapeImage(kParticleShapeCount, nullptr), nullptr);
}

// Rooms without layers draw the automatically drawn systems from the greatest depth down.
TEST_F(ParticleTest, AutomaticDrawDepthsFromTheGreatestDown)
{
    EXPECT_EQ(ParticleSystem_MaxAutoDrawDepth(), -1e9f);
    const float depths[] = {10, 50, -5, 10.005f};
    for (float depth : depths)
        ParticleSystem_SetDepth(ParticleSystem_Create(-1, true), depth);
    ParticleSystem_SetAutomaticDraw(1, false);
    EXPECT_EQ(ParticleSystem_MaxAutoDrawDepth(), 10.005f);
    EXPECT_EQ(ParticleSystem_NextAutoDrawDepth(10.005f), 10.0f);
    EXPECT_EQ(ParticleSystem_NextAutoDrawDepth(10.0f), -5.0f);
    EXPECT_EQ(ParticleSystem_NextAutoDrawDepth(-5.0f), -1e9f);
}

// At 30 frames per second g is 1; with a target and a measured rate of 60 it is 0.5: lives double
// and the per-step changes halve.
TEST_F(ParticleTest, StarEffectSizeAndLife)
{
    CGameRoom room;
    Run_CurrentRoom = &room;
    const struct {
        int32_t rate;
        int32_t life;
        float sizeAfterOneStep;
    } cases[] = {{30, 20, 0.38f}, {60, 40, 0.39f}};
    for (const auto& c : cases) {
        room.speed = c.rate;
        Run_GameState.fps = c.rate;
        Effect_ClearAll();
        Effect_Create(false, EF_STAR, 0, 0x00FFFF, 50, 60);
        const int32_t above = [] {
            for (int32_t id = 0; id < 4; ++id)
                if (ParticleSystem_Exists(id) && ParticleSystem_Get(id)->depth == -100000.0f)
                    return id;
            return -1;
        }();
        ASSERT_NE(above, -1);
        ASSERT_EQ(ParticleSystem_CountParticles(above), 1);
        CParticle& star = Particle(above, 0);
        EXPECT_EQ(star.size, 0.4f);
        EXPECT_EQ(star.life, c.life);
        EXPECT_EQ(star.colour, 0x00FFFFu);
        EXPECT_EQ(ParticleType_Get(star.type)->shape, PT_SHAPE_STAR);
        ParticleSystem_Update(above);
        EXPECT_FLOAT_EQ(Particle(above, 0).size, c.sizeAfterOneStep);
    }
    EXPECT_EQ(Effect_RateFactor(), 0.5);
    // Kinds past the last make nothing; a clear empties both effect systems.
    Effect_Create(true, 12, 0, 0, 0, 0);
    Effect_Create(true, EF_EXPLOSION, 0, 0, 0, 0);
    int32_t total = 0;
    for (int32_t id = 0; id < 2; ++id)
        total += ParticleSystem_CountParticles(id);
    EXPECT_EQ(total, 1 + 21);
    Effect_ClearAll();
    EXPECT_EQ(ParticleSystem_CountParticles(0) + ParticleSystem_CountParticles(1), 0);
    Run_GameState.fps = 0;
    Run_CurrentRoom = nullptr;
}

} // namespace
