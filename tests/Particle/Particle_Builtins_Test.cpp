// The particle and effect built-ins: the registrar's exact sequence with and without the layer
// flag, argument orders, and the layer arguments.
#include "tests/Particle/Particle_Fixture.h"
#include "tests/support/Test_Builtins.h"

#include "engine/Function/Function_Particle.h"

#include <string>
#include <vector>

namespace {

class ParticleBuiltinTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        Code_Function_Clear();
    }
    void TearDown() override
    {
        Code_Function_Clear();
        Code_ResetTempStrings();
        ParticleTest::TearDown();
    }
    static Value Call(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size());
    }
    static double Real(const char* name, std::initializer_list<Value> args = {}) { return Call(name, args).real(); }

    // Every registered name with its argument count, in registry order.
    static std::vector<std::string> Registered()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Code_Function_Count(); ++i)
            names.push_back(std::string(Code_Function_Entry(i)->name) + "/" +
                            std::to_string(Code_Function_Entry(i)->argCount));
        return names;
    }
};

const std::vector<std::string> kTypes = {
    "part_type_create/0", "part_type_destroy/1", "part_type_exists/1", "part_type_clear/1", "part_type_shape/2",
    "part_type_sprite/5", "part_type_size/5", "part_type_scale/3", "part_type_life/3", "part_type_step/3",
    "part_type_death/3", "part_type_speed/5", "part_type_direction/5", "part_type_orientation/6",
    "part_type_gravity/3", "part_type_colour_mix/3", "part_type_color_mix/3", "part_type_colour_rgb/7",
    "part_type_color_rgb/7", "part_type_colour_hsv/7", "part_type_color_hsv/7", "part_type_colour1/2",
    "part_type_color1/2", "part_type_colour2/3", "part_type_color2/3", "part_type_colour3/4", "part_type_color3/4",
    "part_type_colour/4", "part_type_color/4", "part_type_alpha1/2", "part_type_alpha2/3", "part_type_alpha3/4",
    "part_type_alpha/4", "part_type_blend/2", "part_system_create/0"};
const std::vector<std::string> kLayerOnly = {"part_system_create_layer/2", "part_system_get_layer/1",
                                             "part_system_layer/2"};
const std::vector<std::string> kRest = {
    "part_system_destroy/1", "part_system_exists/1", "part_system_clear/1", "part_system_draw_order/2",
    "part_system_depth/2", "part_system_position/3", "part_system_automatic_update/2",
    "part_system_automatic_draw/2", "part_system_update/1", "part_system_drawit/1", "part_particles_create/5",
    "part_particles_create_colour/6", "part_particles_create_color/6", "part_particles_clear/1",
    "part_particles_count/1", "part_emitter_create/1", "part_emitter_destroy/2", "part_emitter_destroy_all/1",
    "part_emitter_exists/2", "part_emitter_clear/2", "part_emitter_region/8", "part_emitter_burst/4",
    "part_emitter_stream/4", "effect_create_below/5", "effect_create_above/5", "effect_clear/0"};

TEST_F(ParticleBuiltinTest, TheRegistrarGivesTheExactSequenceForTheLayerFlag)
{
    std::vector<std::string> without = kTypes;
    without.insert(without.end(), kRest.begin(), kRest.end());
    Particles_RegisterFunctions();
    EXPECT_EQ(Registered(), without);
    EXPECT_EQ(Code_Function_Count(), 61);

    Code_Function_Clear();
    LayerGameFlag = true;
    Particles_RegisterFunctions();
    LayerGameFlag = false;
    std::vector<std::string> with = kTypes;
    with.insert(with.end(), kLayerOnly.begin(), kLayerOnly.end());
    with.insert(with.end(), kRest.begin(), kRest.end());
    EXPECT_EQ(Registered(), with);
    EXPECT_EQ(Code_Function_Count(), 64);

    // The four names of the three-colour setter are one function.
    int32_t colour = -1, colour3 = -1;
    ASSERT_TRUE(Code_Function_Find("part_type_colour", &colour));
    ASSERT_TRUE(Code_Function_Find("part_type_colour3", &colour3));
    EXPECT_EQ(Code_Function_Entry(colour)->function, Code_Function_Entry(colour3)->function);
}

TEST_F(ParticleBuiltinTest, ArgumentsReachTheCoreInItsOrder)
{
    Particles_RegisterFunctions();
    const double type = Real("part_type_create");
    Call("part_type_orientation", {type, 1, 2, 3, 4, 1});
    const CParticleType* t = ParticleType_Get(int32_t(type));
    EXPECT_TRUE(t->orientationRelative);
    EXPECT_EQ(t->orientationMin, 1.0f);
    EXPECT_EQ(t->orientationWiggle, 4.0f);
    Call("part_type_colour", {type, 1, 2, 3});
    EXPECT_EQ(t->colourMode, 2);
    EXPECT_EQ(t->colours[2], 3u);
    EXPECT_EQ(Real("part_type_exists", {type}), 1.0);

    const double system = Real("part_system_create");
    Call("part_particles_create_colour", {system, 12.5, 7, type, 0x123456, 3});
    EXPECT_EQ(Real("part_particles_count", {system}), 3.0);
    EXPECT_EQ(Particle(int32_t(system), 2).x, 12.5f);
    EXPECT_EQ(Particle(int32_t(system), 2).colour, 0x123456u);
    const double emitter = Real("part_emitter_create", {system});
    Call("part_emitter_region", {system, emitter, 10, 20, 30, 40, PS_SHAPE_LINE, PS_DISTR_GAUSSIAN});
    const CParticleEmitter* e = ParticleSystem_Get(int32_t(system))->emitters[int32_t(emitter)];
    EXPECT_EQ(e->xmax, 20.0f);
    EXPECT_EQ(e->ymin, 30.0f);
    EXPECT_EQ(e->shape, PS_SHAPE_LINE);
    EXPECT_EQ(e->distribution, PS_DISTR_GAUSSIAN);

    // A destroyed system: the console line, and nothing made.
    Call("part_system_destroy", {system});
    Lines("");
    Call("part_particles_create", {system, 0, 0, type, 1});
    EXPECT_EQ(Lines("part_particles_create :: particle system does not exist!"), 1);
    EXPECT_EQ(Real("part_particles_count", {system}), 0.0);
    EXPECT_EQ(Real("part_system_exists", {system}), 0.0);

    Call("effect_create_above", {EF_RING, 100, 50, 2, 0xFF});
    EXPECT_EQ(ParticleSystem_CountParticles(1), 1);   // the above system, made after the below one
    EXPECT_EQ(Particle(1, 0).x, 100.0f);
    EXPECT_GE(Particle(1, 0).life, 18);   // large: 18 to 19
    EXPECT_LE(Particle(1, 0).life, 19);
    Call("effect_clear");
    EXPECT_EQ(ParticleSystem_CountParticles(1), 0);
}

TEST_F(ParticleBuiltinTest, LayerArgumentsByNameOrId)
{
    EnterLayerGame();
    Particles_RegisterFunctions();
    CLayer* effects = Layer_Create(first.get(), 40, "Effects");

    EXPECT_EQ(Real("part_system_create_layer", {"NoSuchLayer"}), -1.0);
    EXPECT_EQ(ParticleSystem_Count(), 0);
    // One argument: bound to the room.
    const double bound = Real("part_system_create_layer", {"effects"});
    ASSERT_GE(bound, 0.0);
    EXPECT_TRUE(ParticleSystem_Get(int32_t(bound))->destroyWithRoom);
    EXPECT_EQ(Real("part_system_get_layer", {bound}), double(effects->id));
    const double kept = Real("part_system_create_layer", {effects->id, true});
    EXPECT_FALSE(ParticleSystem_Get(int32_t(kept))->destroyWithRoom);
    EXPECT_EQ(ParticleSystem_Get(int32_t(kept))->depth, 40.0f);

    // part_system_layer answers -1 whether or not the system moved.
    CLayer* back = Layer_Create(first.get(), 90, "Back");
    EXPECT_EQ(Real("part_system_layer", {kept, "Back"}), -1.0);
    EXPECT_EQ(ParticleSystem_GetLayer(int32_t(kept)), back->id);
    EXPECT_EQ(Real("part_system_layer", {kept, "Nowhere"}), -1.0);
    EXPECT_EQ(ParticleSystem_GetLayer(int32_t(kept)), back->id);
}

} // namespace
