// Instance physics bodies: the fixture built from the object's shape, scaled to the instance and the
// world, and the phy_ variables over the library body.
#include "tests/Instance/Instance_World.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

class PhysicsTest : public InstanceWorld {
protected:
    void SetUp() override
    {
        InstanceWorld::SetUp();
        Load();
        physics = CPhysicsWorld::Create(30, 0.1f);
        sprite = Sprite_Register(iworld::MakeSprite(0));
    }
    void TearDown() override
    {
        // Bodies go with the room's world: the instances leave while it still stands.
        Instance_FreeAll();
        room.physicsWorld = nullptr;
        CPhysicsWorld::Destroy(physics);
        InstanceWorld::TearDown();
    }

    CGameInstance* Body(int32_t object, float xscale = 1, float yscale = 1)
    {
        CGameInstance* instance = Make(object, 100, 200);
        instance->SetSpriteIndex(sprite);
        instance->SetImageXScale(xscale);
        instance->SetImageYScale(yscale);
        instance->CreatePhysicsBody(&room);
        return instance;
    }

    // The fixture of the instance's body and its shape.
    static const b2Fixture* FixtureOf(const CGameInstance* instance)
    {
        return instance->physicsObject ? instance->physicsObject->body->GetFixtureList() : nullptr;
    }

    CPhysicsWorld* physics = nullptr;
    int32_t sprite = -1;
};

TEST_F(PhysicsTest, AMirroredBoxKeepsItsWinding)
{
    room.physicsWorld = physics;
    CGameInstance* crate = Body(iworld::Crate, -1, 1);
    const b2Fixture* fixture = FixtureOf(crate);
    ASSERT_NE(fixture, nullptr);
    ASSERT_EQ(fixture->GetShape()->GetType(), b2Shape::e_polygon);
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    // Points added backwards stay convex and clockwise: no report, and the mirrored box is whole.
    const std::vector<std::pair<float, float>> corners = {{0.0f, 0.4f}, {-0.8f, 0.4f}, {-0.8f, 0.0f}, {0.0f, 0.0f}};
    ASSERT_EQ(polygon->m_count, 4);
    for (const auto& corner : corners) {
        bool found = false;
        for (int32 i = 0; i < polygon->m_count; ++i)
            found = found || (std::fabs(polygon->m_vertices[i].x - corner.first) < 1e-6f &&
                              std::fabs(polygon->m_vertices[i].y - corner.second) < 1e-6f);
        EXPECT_TRUE(found) << corner.first << "," << corner.second;
    }
    EXPECT_EQ(crate->physicsObject->offsetX, 0.0f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.5f);
    EXPECT_EQ(crate->physicsObject->body->GetType(), b2_dynamicBody);
    EXPECT_FALSE(g_RuntimeErrorOccurred);
    // The fixture record is gone once the world has its copy.
    EXPECT_EQ(PhysicsFixture_Find(1), nullptr);
}

TEST_F(PhysicsTest, CirclesScaleEquallyOrAreReported)
{
    room.physicsWorld = physics;
    CGameInstance* even = Body(iworld::Ball, 2, 2);
    ASSERT_NE(FixtureOf(even), nullptr);
    EXPECT_EQ(FixtureOf(even)->GetShape()->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(FixtureOf(even)->GetShape()->m_radius, 1.0f);
    EXPECT_EQ(even->physicsObject->offsetX, -4.0f);
    EXPECT_EQ(even->physicsObject->offsetY, -6.0f);
    EXPECT_FALSE(g_RuntimeErrorOccurred);

    CGameInstance* uneven = Body(iworld::Ball, 2, 1);
    ASSERT_NE(FixtureOf(uneven), nullptr);
    EXPECT_FLOAT_EQ(FixtureOf(uneven)->GetShape()->m_radius, 0.5f);
    EXPECT_EQ(uneven->physicsObject->offsetX, -2.0f);
    EXPECT_NE(std::string(Error_GetLast())
                  .find("Image scale for physics object using circle collision should not vary across axes: Ball\n"),
              std::string::npos);
    EXPECT_FALSE(Error_AbortUnderWay());
}

TEST_F(PhysicsTest, NoWorldNoBodyAndARemadeBody)
{
    CGameInstance* crate = Body(iworld::Crate);
    EXPECT_EQ(crate->physicsObject, nullptr);
    EXPECT_FALSE(g_RuntimeErrorOccurred);

    room.physicsWorld = physics;
    CGameInstance* hero = Body(iworld::Hero);
    EXPECT_EQ(hero->physicsObject, nullptr);
    crate->CreatePhysicsBody(&room);
    ASSERT_NE(crate->physicsObject, nullptr);
    crate->RecreatePhysicsBody(&room);
    EXPECT_EQ(physics->world->GetBodyCount(), 1) << "the old body went";
    ASSERT_NE(crate->physicsObject, nullptr);
    EXPECT_EQ(physics->world->GetBodyList(), crate->physicsObject->body);
    EXPECT_NE(crate->physicsObject->body, nullptr);
}

TEST_F(PhysicsTest, VariablesNeedABodyAndSomeAWorld)
{
    Test_SetThrowOnFatal(false);
    CGameInstance* hero = Body(iworld::Hero);
    EXPECT_EQ(Get(hero, "phy_speed_x").Kind(), KIND_UNDEFINED);
    EXPECT_EQ(Get(hero, "phy_rotation").Kind(), KIND_UNDEFINED);
    EXPECT_EQ(SetReal(hero, "phy_rotation", 10), 0);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Can not set the physics property for object \"Hero\", as physics have not been "
                                "enabled for this object.");
    Error_ClearAbort();

    // A body in a room without a world: the world's message comes first.
    room.physicsWorld = physics;
    CGameInstance* crate = Body(iworld::Crate);
    room.physicsWorld = nullptr;
    Test_ClearErrors();
    EXPECT_EQ(SetReal(crate, "phy_speed_x", 2), 0);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Can not set any physics properties as physics has not been in this room.");
    EXPECT_EQ(Get(crate, "phy_position_x").Kind(), KIND_UNDEFINED);
    // A box of 0.8 by 0.4 metres of density 0.5.
    EXPECT_FLOAT_EQ(float(GetReal(crate, "phy_mass")), 0.16f);
    room.physicsWorld = physics;
}

TEST_F(PhysicsTest, VariablesConvertWithTheScaleAndTheRate)
{
    room.physicsWorld = physics;
    room.speed = 30;
    CGameInstance* crate = Body(iworld::Crate);
    b2Body* body = crate->physicsObject->body;
    EXPECT_FLOAT_EQ(float(GetReal(crate, "phy_position_x")), 100.0f);
    EXPECT_EQ(SetReal(crate, "phy_position_x", 50), 1);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 20.0f);

    EXPECT_EQ(SetReal(crate, "phy_speed_x", 2), 1);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 6.0f);
    EXPECT_FLOAT_EQ(float(GetReal(crate, "phy_speed_x")), 2.0f);
    EXPECT_FLOAT_EQ(float(GetReal(crate, "phy_linear_velocity_x")), 60.0f);
    EXPECT_FLOAT_EQ(float(GetReal(crate, "phy_speed")), 2.0f);

    EXPECT_EQ(SetReal(crate, "phy_rotation", 90), 1);
    EXPECT_NEAR(GetReal(crate, "phy_rotation"), 90.0, 1e-4);
    EXPECT_EQ(GetReal(crate, "phy_dynamic"), 1.0);
    EXPECT_EQ(GetReal(crate, "phy_kinematic"), 0.0);
    EXPECT_EQ(SetReal(crate, "phy_bullet", 0.6), 1);
    EXPECT_TRUE(body->IsBullet());
    EXPECT_EQ(SetReal(crate, "phy_active", 0.4), 1);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_FLOAT_EQ(float(GetReal(crate, "phy_inertia")), body->GetInertia());
    EXPECT_EQ(SetReal(crate, "phy_mass", 1), 0);

    // Outside a collision event there is no contact to read.
    EXPECT_EQ(GetReal(crate, "phy_collision_points"), 0.0);
    EXPECT_EQ(Get(crate, "phy_collision_y", 0).Kind(), KIND_UNSET);
}

} // namespace
