// Physics particles and groups through their built-ins, the data records they write into buffers,
// and the debug drawing's flags and colours.
#include "tests/Physics/Physics_World.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Physics/Physics_DebugDraw.h"
#include "engine/Physics/Physics_Particles.h"

#include <cstring>

namespace {

using Reports = std::vector<std::string>;

class PhysicsParticleTest : public PhysicsWorldTest {
protected:
    void TearDown() override
    {
        Buffer_FreeAll();
        PhysicsWorldTest::TearDown();
    }

    static double Real(const char* name, std::initializer_list<Value> args = {})
    {
        return Call(name, nullptr, args).real();
    }

    // A group of the pending shape, begun at (x, y) with these flags and category.
    static double Group(std::initializer_list<Value> shape, const char* kind, float x = 0, float y = 0,
                        int32_t category = 0)
    {
        Call("physics_particle_group_begin", nullptr, {0, 0, x, y, 0, 0, 0, 0, 0xFF, 1, 1, category});
        Call(kind, nullptr, shape);
        return Real("physics_particle_group_end");
    }
};

TEST_F(PhysicsParticleTest, EveryBuiltinNamesItselfWithoutAWorld)
{
    room.physicsWorld = nullptr;
    const char* withResult[] = {"physics_particle_create", "physics_particle_get_group_flags",
                                "physics_particle_count", "physics_particle_get_data",
                                "physics_particle_get_data_particle", "physics_particle_group_end",
                                "physics_particle_group_count", "physics_particle_group_get_data",
                                "physics_particle_group_get_mass", "physics_particle_group_get_angle",
                                "physics_particle_get_radius", "physics_particle_get_max_count"};
    const char* without[] = {"physics_particle_delete", "physics_particle_group_begin", "physics_particle_draw",
                             "physics_particle_set_radius", "physics_particle_group_join",
                             "physics_particle_delete_region_poly"};
    const std::vector<Value> zeros(12, Value(0));
    for (const char* name : withResult) {
        EXPECT_EQ(Test_CallBuiltin(name, zeros.data(), zeros.size()).real(), -1) << name;
        EXPECT_EQ(TakeReports(),
                  Reports{std::string(name) + "() The current room does not have a physics world representation"});
    }
    for (const char* name : without) {
        EXPECT_EQ(Test_CallBuiltin(name, zeros.data(), zeros.size()).kind(), uint32_t(KIND_UNDEFINED)) << name;
        EXPECT_EQ(TakeReports(),
                  Reports{std::string(name) + "() The current room does not have a physics world representation"});
    }
    room.physicsWorld = world;
}

TEST_F(PhysicsParticleTest, ParticleRecordsGoIntoABufferWhichKeepsItsPosition)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Real("physics_particle_create", {0, 10 * i, 20, 30, -40, 0xFF, 1, 7}), i);
    EXPECT_EQ(Real("physics_particle_count"), 3);
    const int32_t buffer = Buffer_Create(64, buffer_fixed, 1);
    IBuffer* b = Buffer_Get(buffer);
    b->Seek(buffer_seek_start, 4);
    EXPECT_EQ(Real("physics_particle_get_data", {buffer, 2}), -1);
    EXPECT_EQ(b->Seek(buffer_seek_relative, 0), 4);
    float xy[6];
    std::memcpy(xy, b->data + 4, sizeof xy);
    EXPECT_FLOAT_EQ(xy[2], 10.0f);
    EXPECT_FLOAT_EQ(xy[3], 20.0f);
    EXPECT_FLOAT_EQ(xy[5], 20.0f);
    uint8_t after = 0;
    std::memcpy(&after, b->data + 28, 1);
    EXPECT_EQ(after, 0) << "six floats, 24 bytes";

    // All fields of particle 1: flags, position, velocity, colour (alpha, red, green, blue), category.
    b->Seek(buffer_seek_start, 0);
    Real("physics_particle_get_data_particle", {1, buffer, 31});
    uint32_t words[7];
    std::memcpy(words, b->data, sizeof words);
    float velocity[2];
    std::memcpy(velocity, &words[3], sizeof velocity);
    EXPECT_EQ(words[0], 0u);
    EXPECT_FLOAT_EQ(velocity[0], 30.0f);
    EXPECT_FLOAT_EQ(velocity[1], -40.0f);
    EXPECT_EQ(words[5], 0xFFFF0000u) << "red in bits 16 to 23 under the alpha";
    EXPECT_EQ(int32_t(words[6]), 7);
    // An index out of range writes nothing; a missing buffer is reported.
    std::memset(b->data, 0xAB, 4);
    Real("physics_particle_get_data_particle", {3, buffer, 1});
    EXPECT_EQ(b->data[0], 0xAB);
    Real("physics_particle_get_data", {buffer + 1, 1});
    EXPECT_EQ(TakeReports(), Reports{"Illegal Buffer Index"});
}

TEST_F(PhysicsParticleTest, FlagsByIndexAndByCategory)
{
    Real("physics_particle_create", {1, 0, 0, 0, 0, 0, 1, 1});
    Real("physics_particle_create", {1, 0, 0, 0, 0, 0, 1, 2});
    Call("physics_particle_set_flags", nullptr, {5, 8});
    Call("physics_particle_set_category_flags", nullptr, {2, 16});
    EXPECT_EQ(world->particles->particles[0].flags, 1u);
    EXPECT_EQ(world->particles->particles[1].flags, 16u);
    Call("physics_particle_set_category_flags", nullptr, {0, 4});
    EXPECT_EQ(world->particles->particles[0].flags, 4u);
    EXPECT_EQ(world->particles->particles[1].flags, 4u);
}

TEST_F(PhysicsParticleTest, ParticlesFallAndDeletedOnesGoAtTheStep)
{
    Real("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0});
    Real("physics_particle_create", {0, 100, 0, 0, 0, 0, 1, 0});
    Call("physics_particle_delete", nullptr, {0});
    EXPECT_EQ(Real("physics_particle_count"), 2) << "until the next step";
    Frame();
    EXPECT_EQ(Real("physics_particle_count"), 1);
    EXPECT_GT(world->particles->particles[0].position.y, 0.0f);
    EXPECT_FLOAT_EQ(world->particles->particles[0].position.x, 10.0f);
    // Regions: a circle, a box, and a polygon from a list of x, y values.
    Real("physics_particle_create", {0, 500, 500, 0, 0, 0, 1, 0});
    Call("physics_particle_delete_region_circle", nullptr, {100, 0, 20});
    Call("physics_particle_delete_region_box", nullptr, {500, 500, 1, 1});
    Frame();
    EXPECT_EQ(Real("physics_particle_count"), 0);
    // A polygon of its first 8 points, placed at the origin.
    Real("physics_particle_create", {0, 50, 50, 0, 0, 0, 1, 0});
    Real("physics_particle_create", {0, 150, 50, 0, 0, 0, 1, 0});
    const float square[] = {0, 0, 100, 0, 100, 100, 0, 100};
    EXPECT_EQ(world->DeleteParticlesInPolygon(square, 4), 1);
    Call("physics_particle_delete_region_poly", nullptr, {12345});
    EXPECT_EQ(TakeReports(), Reports{"Data structure with index does not exist."});
}

TEST_F(PhysicsParticleTest, GroupsFromShapes)
{
    world->particles->radius = 0.5f;
    const double box = Group({0, 10}, "physics_particle_group_box");
    const double same = Group({1, 10}, "physics_particle_group_box");
    EXPECT_EQ(box, 0);
    EXPECT_EQ(same, 1);
    EXPECT_GT(Real("physics_particle_group_count", {box}), 0);
    EXPECT_EQ(Real("physics_particle_group_count", {box}), Real("physics_particle_group_count", {same}))
        << "a half extent of 0 counts as 1";
    EXPECT_NEAR(Real("physics_particle_group_get_centre_y", {box}), 0, 1);

    // The pending polygon takes 8 points; a point after a circle changes nothing.
    Call("physics_particle_group_polygon", nullptr, {});
    for (int k = 0; k < 9; ++k)
        Call("physics_particle_group_add_point", nullptr, {100 * std::cos(k * 0.7), 100 * std::sin(k * 0.7)});
    EXPECT_EQ(world->particles->pending.points.size(), 8u);
    Call("physics_particle_group_circle", nullptr, {-30});
    Call("physics_particle_group_add_point", nullptr, {1, 1});
    EXPECT_TRUE(world->particles->pending.points.empty());
    EXPECT_FLOAT_EQ(world->particles->pending.radius, 3.0f);

    // Joining moves particles and frees the slot, which the next group takes.
    const double before = Real("physics_particle_group_count", {box}) + Real("physics_particle_group_count", {same});
    Call("physics_particle_group_join", nullptr, {box, same});
    EXPECT_EQ(Real("physics_particle_group_count", {box}), before);
    EXPECT_EQ(Real("physics_particle_group_count", {same}), 0);
    Call("physics_particle_group_join", nullptr, {box, same});
    EXPECT_EQ(Real("physics_particle_group_count", {box}), before) << "an empty slot joins nothing";
    EXPECT_EQ(Real("physics_particle_group_end"), same);
    EXPECT_EQ(Real("physics_particle_get_group_flags", {99}), 0);
    Call("physics_particle_set_group_flags", nullptr, {box, 6});
    EXPECT_EQ(Real("physics_particle_get_group_flags", {box}), 6);
    Call("physics_particle_group_delete", nullptr, {box});
    EXPECT_EQ(Real("physics_particle_group_count", {box}), 0);
    EXPECT_EQ(Real("physics_particle_group_get_mass", {box}), 0);
}

TEST_F(PhysicsParticleTest, TheRadiusReadsBackInPixelsAtAnyScale)
{
    for (float scale : {0.1f, 0.03f}) {
        world->scale = scale;
        Call("physics_particle_set_radius", nullptr, {8});
        EXPECT_FLOAT_EQ(float(Real("physics_particle_get_radius")), 8.0f) << scale;
    }
    Call("physics_particle_set_max_count", nullptr, {1});
    EXPECT_EQ(Real("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0}), 0);
    EXPECT_EQ(Real("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0}), -1);
}

TEST_F(PhysicsParticleTest, DebugFlagsTranslateAndAreClearedAfterEachDraw)
{
    const struct {
        uint32_t engine, library;
    } flags[] = {{1, b2Draw::e_shapeBit},       {2, b2Draw::e_jointBit}, {4, b2Draw::e_centerOfMassBit},
                 {8, b2Draw::e_aabbBit},        {16, 0},                 {32, 0},
                 {64, b2Draw::e_pairBit},       {127, 0x1F}};
    for (const auto& f : flags)
        EXPECT_EQ(Physics_DebugFlags(f.engine), f.library) << f.engine;
    Call("physics_world_draw_debug", nullptr, {16});
    EXPECT_EQ(world->debugDraw->GetFlags(), 0u);
    EXPECT_EQ(Physics_DebugColour(b2Color(1, 0.5f, 0)), 0x007FFFu);
}

} // namespace
