// Instance physics bodies: the fixture built from the object's shape, scaled to the instance and the
// world, and the phy_ variables over a library body, against a world that records what it is given.
#include "tests/Instance/Instance_World.h"

#include <box2d/box2d.h>

namespace {

// A room's world that keeps the fixtures it was handed and makes a library body for each instance.
class RecordingWorld : public CPhysicsWorld {
public:
    struct Attached {
        CPhysicsFixture::Shape shape;
        std::vector<std::pair<float, float>> points;
        float radius;
        float offsetX, offsetY;
        float density;
        bool kinematic;
    };

    int32_t AttachFixture(CPhysicsFixture* fixture, CGameInstance* instance, float ox, float oy) override
    {
        Attached a{fixture->shape, {}, fixture->radius, ox, oy, fixture->density, fixture->kinematic};
        for (int32_t i = 0; i < fixture->pointCount; ++i)
            a.points.push_back({fixture->points[2 * i], fixture->points[2 * i + 1]});
        attached.push_back(a);
        if (!instance->physicsObject) {
            b2BodyDef def;
            def.type = fixture->density > 0 ? b2_dynamicBody : b2_staticBody;
            def.position.Set(instance->x * scale, instance->y * scale);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(1, 1);
            body->CreateFixture(&box, 1.0f);
            instance->physicsObject = new CPhysicsObject;
            instance->physicsObject->body = body;
        }
        return 0;
    }
    void DestroyBody(CPhysicsObject* object) override
    {
        world.DestroyBody(object->body);
        object->body = nullptr;
        ++destroyed;
    }
    int32_t GetContactPointCount(CGameInstance*) override { return 1; }
    bool GetContactPoint(CGameInstance*, int32_t index, float* x, float* y) override
    {
        *x = 12;
        *y = 34;
        return index == 0;
    }
    bool GetContactNormal(CGameInstance*, int32_t index, float* x, float* y) override
    {
        *x = 0;
        *y = -1;
        return index == 0;
    }

    b2World world{b2Vec2(0, 10)};
    std::vector<Attached> attached;
    int destroyed = 0;
};

class PhysicsTest : public InstanceWorld {
protected:
    void SetUp() override
    {
        InstanceWorld::SetUp();
        Load();
        physics.scale = 0.1f;
        sprite = Sprite_Register(iworld::MakeSprite(0));
    }
    void TearDown() override
    {
        // Bodies go with the room's world: the instances leave while it still stands.
        Instance_FreeAll();
        room.physicsWorld = nullptr;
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

    RecordingWorld physics;
    int32_t sprite = -1;
};

TEST_F(PhysicsTest, AMirroredBoxKeepsItsWinding)
{
    room.physicsWorld = &physics;
    Body(iworld::Crate, -1, 1);
    ASSERT_EQ(physics.attached.size(), 1u);
    const auto& a = physics.attached[0];
    EXPECT_EQ(a.shape, CPhysicsFixture::SHAPE_POLYGON);
    const std::vector<std::pair<float, float>> reversed = {{-0.0f, 0.4f}, {-0.8f, 0.4f}, {-0.8f, 0.0f}, {-0.0f, 0.0f}};
    ASSERT_EQ(a.points.size(), reversed.size());
    for (size_t i = 0; i < reversed.size(); ++i) {
        EXPECT_FLOAT_EQ(a.points[i].first, reversed[i].first) << i;
        EXPECT_FLOAT_EQ(a.points[i].second, reversed[i].second) << i;
    }
    EXPECT_EQ(a.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(a.density, 0.5f);
    // The fixture record is gone once the world has its copy.
    EXPECT_EQ(PhysicsFixture_Find(1), nullptr);
}

TEST_F(PhysicsTest, CirclesScaleEquallyOrAreReported)
{
    room.physicsWorld = &physics;
    Body(iworld::Ball, 2, 2);
    ASSERT_EQ(physics.attached.size(), 1u);
    EXPECT_EQ(physics.attached[0].shape, CPhysicsFixture::SHAPE_CIRCLE);
    EXPECT_FLOAT_EQ(physics.attached[0].radius, 1.0f);
    EXPECT_EQ(physics.attached[0].offsetX, -4.0f);
    EXPECT_EQ(physics.attached[0].offsetY, -6.0f);
    EXPECT_FALSE(g_RuntimeErrorOccurred);

    Body(iworld::Ball, 2, 1);
    ASSERT_EQ(physics.attached.size(), 2u);
    EXPECT_FLOAT_EQ(physics.attached[1].radius, 0.5f);
    EXPECT_EQ(physics.attached[1].offsetX, -2.0f);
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

    room.physicsWorld = &physics;
    CGameInstance* hero = Body(iworld::Hero);
    EXPECT_EQ(hero->physicsObject, nullptr);
    crate->CreatePhysicsBody(&room);
    ASSERT_NE(crate->physicsObject, nullptr);
    crate->RecreatePhysicsBody(&room);
    EXPECT_EQ(physics.destroyed, 1);
    EXPECT_EQ(physics.attached.size(), 2u);
    ASSERT_NE(crate->physicsObject, nullptr);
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
    room.physicsWorld = &physics;
    CGameInstance* crate = Body(iworld::Crate);
    room.physicsWorld = nullptr;
    Test_ClearErrors();
    EXPECT_EQ(SetReal(crate, "phy_speed_x", 2), 0);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Can not set any physics properties as physics has not been in this room.");
    EXPECT_EQ(Get(crate, "phy_position_x").Kind(), KIND_UNDEFINED);
    EXPECT_EQ(GetReal(crate, "phy_mass"), 4.0);
    room.physicsWorld = &physics;
}

TEST_F(PhysicsTest, VariablesConvertWithTheScaleAndTheRate)
{
    room.physicsWorld = &physics;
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

    EXPECT_EQ(GetReal(crate, "phy_collision_points"), 1.0);
    EXPECT_EQ(GetReal(crate, "phy_collision_x", 0), 12.0);
    EXPECT_EQ(GetReal(crate, "phy_col_normal_y", 0), -1.0);
    EXPECT_EQ(Get(crate, "phy_collision_y", 1).Kind(), KIND_UNSET);
}

} // namespace
