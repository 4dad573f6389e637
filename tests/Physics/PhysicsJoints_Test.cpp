// Joints: the creators' instance resolution and reports, the value codes in pixels and degrees,
// springs as this library keeps them, gears, and joints going with their bodies.
#include "tests/Physics/Physics_World.h"

#include <cmath>

namespace {

using Reports = std::vector<std::string>;

class PhysicsJointTest : public PhysicsWorldTest {
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        world->SetGravity(0, 10);
        anchor = BoxAt(pworld::Loner, 100, 100, 5, 5, 0);
        weight = BoxAt(pworld::Loner, 200, 100, 5, 5, 1);
    }

    double Joint(const char* name, std::initializer_list<Value> rest)
    {
        std::vector<Value> args = {anchor->id, weight->id};
        args.insert(args.end(), rest.begin(), rest.end());
        return Test_CallBuiltin(name, args.data(), args.size(), anchor).real();
    }

    double Get(double joint, int32_t code) { return Call("physics_joint_get_value", nullptr, {joint, code}).real(); }
    void Set(double joint, int32_t code, double value) { Call("physics_joint_set_value", nullptr, {joint, code, value}); }

    CGameInstance* anchor = nullptr;
    CGameInstance* weight = nullptr;
};

TEST_F(PhysicsJointTest, DistanceLengthReadsInPixelsAtAnyScale)
{
    for (float scale : {0.1f, 0.05f}) {
        world->scale = scale;
        const double joint = Joint("physics_joint_distance_create", {100, 100, 200, 100, 0});
        ASSERT_GT(joint, 0);
        EXPECT_NEAR(Get(joint, 15), 100.0, 1e-4) << scale;
        EXPECT_NEAR(Get(joint, 0), 100.0, 1e-4);
        EXPECT_NEAR(Get(joint, 2), 200.0, 1e-4);
        EXPECT_EQ(Get(joint, 16), 0.0) << "a pulley's second length";
        EXPECT_EQ(Get(joint, 25), 0.0);
        // Setting the length writes metres.
        Set(joint, 15, 5);
        EXPECT_NEAR(Get(joint, 15), 5 / scale, 1e-3);
        Call("physics_joint_delete", nullptr, {joint});
    }
}

TEST_F(PhysicsJointTest, WithoutASpringADistanceJointStaysRigid)
{
    const double joint = Joint("physics_joint_distance_create", {100, 100, 200, 100, 0});
    auto* distance = static_cast<b2DistanceJoint*>(PhysicsJoint_Find(int32_t(joint))->joint);
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_NEAR(distance->GetCurrentLength(), 10.0f, 0.05f) << "the weight swings on a rod";
    // A frequency makes a spring that stretches under the weight.
    Set(joint, 18, 1);
    Set(joint, 17, 0.1);
    EXPECT_FLOAT_EQ(float(Get(joint, 18)), 1.0f);
    EXPECT_FLOAT_EQ(float(Get(joint, 17)), 0.1f);
    EXPECT_GT(distance->GetStiffness(), 0.0f);
    weight->physicsObject->body->SetTransform(b2Vec2(10, 20), 0);
    weight->physicsObject->body->SetLinearVelocity(b2Vec2(0, 0));
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_GT(distance->GetCurrentLength(), 10.2f);
    // Back to 0: rigid again at the rest length.
    Set(joint, 18, 0);
    EXPECT_EQ(distance->GetStiffness(), 0.0f);
    EXPECT_EQ(distance->GetMinLength(), distance->GetLength());
    EXPECT_EQ(distance->GetMaxLength(), distance->GetLength());
}

TEST_F(PhysicsJointTest, ARopeIsSlackUpToItsLength)
{
    const double rope = Joint("physics_joint_rope_create", {100, 100, 200, 100, 150, 0});
    ASSERT_GT(rope, 0);
    EXPECT_NEAR(Get(rope, 22), 150.0, 1e-3);
    EXPECT_EQ(Get(rope, 15), 0.0) << "not a distance joint to scripts";
    for (int frame = 0; frame < 90; ++frame)
        Frame();
    const b2Vec2 d = weight->physicsObject->body->GetPosition() - anchor->physicsObject->body->GetPosition();
    EXPECT_NEAR(d.Length(), 15.0f, 0.1f) << "fallen until the rope is taut";
    Set(rope, 22, 20);
    EXPECT_NEAR(Get(rope, 22), 200.0, 1e-3);
}

TEST_F(PhysicsJointTest, RevoluteLimitsReadBackInDegrees)
{
    const double joint = Joint("physics_joint_revolute_create", {100, 100, -45, 45, 1, 10, 2, 0, 0});
    ASSERT_GT(joint, 0);
    EXPECT_FLOAT_EQ(float(Get(joint, 19)), -45.0f);
    EXPECT_FLOAT_EQ(float(Get(joint, 20)), 45.0f);
    EXPECT_EQ(Get(joint, 21), 1.0);
    EXPECT_FLOAT_EQ(float(Get(joint, 7)), 2.0f);
    EXPECT_FLOAT_EQ(float(Get(joint, 10)), 10.0f);
    Set(joint, 19, -30);
    EXPECT_FLOAT_EQ(float(Get(joint, 19)), -30.0f);
    EXPECT_FLOAT_EQ(float(Get(joint, 20)), 45.0f);
    Set(joint, 21, 0.4);
    EXPECT_EQ(Get(joint, 21), 0.0);
    Call("physics_joint_enable_motor", nullptr, {joint, 1});
    EXPECT_TRUE(static_cast<b2RevoluteJoint*>(PhysicsJoint_Find(int32_t(joint))->joint)->IsMotorEnabled());
    // A lower limit above the upper one is refused through the assertion hook, not by ending the game.
    Set(joint, 19, 90);
    EXPECT_FLOAT_EQ(float(Get(joint, 19)), -30.0f);
    EXPECT_EQ(TakeReports().size(), 1u);
}

TEST_F(PhysicsJointTest, WeldAngleAndFrictionValues)
{
    const double weld = Joint("physics_joint_weld_create", {150, 100, 30, 2, 0.5, 0});
    EXPECT_NEAR(Get(weld, 8), -30 * 0.017453294, 1e-6) << "the reference angle in radians, y flipped";
    EXPECT_FLOAT_EQ(float(Get(weld, 18)), 2.0f);
    const double friction = Joint("physics_joint_friction_create", {150, 100, 3, 4, 0});
    EXPECT_FLOAT_EQ(float(Get(friction, 23)), 4.0f);
    EXPECT_FLOAT_EQ(float(Get(friction, 24)), 3.0f);
    Set(friction, 24, 6);
    EXPECT_FLOAT_EQ(float(Get(friction, 24)), 6.0f);
    const double wheel = Joint("physics_joint_wheel_create", {150, 100, 0, 1, 1, 5, 3, 4, 0.7, 0});
    EXPECT_FLOAT_EQ(float(Get(wheel, 18)), 4.0f);
    EXPECT_FLOAT_EQ(float(Get(wheel, 10)), 5.0f);
    const double prismatic = Joint("physics_joint_prismatic_create", {150, 100, 1, 0, -10, 10, 1, 7, 1, 1, 0});
    EXPECT_FLOAT_EQ(float(Get(prismatic, 14)), 7.0f);
    EXPECT_EQ(Get(prismatic, 10), 0.0);
    const double pulley = Joint("physics_joint_pulley_create", {100, 0, 200, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_NEAR(Get(pulley, 15), 100.0, 1e-3);
    EXPECT_NEAR(Get(pulley, 16), 100.0, 1e-3);
}

TEST_F(PhysicsJointTest, GearsOnlyJoinRevoluteAndPrismaticJoints)
{
    CGameInstance* third = BoxAt(pworld::Loner, 300, 100, 5, 5, 1);
    const double d1 = Joint("physics_joint_distance_create", {100, 100, 200, 100, 0});
    const double d2 = Joint("physics_joint_distance_create", {100, 100, 200, 100, 0});
    const double r1 = Joint("physics_joint_revolute_create", {200, 100, 0, 0, 0, 0, 0, 0, 0});
    std::vector<Value> args = {anchor->id, third->id, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    args[2] = 300;
    args[3] = 100;
    const double r2 = Test_CallBuiltin("physics_joint_revolute_create", args.data(), args.size(), anchor).real();
    const struct {
        double first, second, expected;
    } cases[] = {{d1, d2, -1}, {r1, d1, -1}, {d1, r1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Joint("physics_joint_gear_create", {c.first, c.second, 1}), c.expected);
    std::vector<Value> gear = {weight->id, third->id, r1, r2, 2};
    EXPECT_GT(Test_CallBuiltin("physics_joint_gear_create", gear.data(), gear.size(), anchor).real(), r2);
    EXPECT_EQ(Joint("physics_joint_gear_create", {r1, 999, 1}), -1);
    EXPECT_EQ(TakeReports(), Reports{"A joint does not exist"});
}

TEST_F(PhysicsJointTest, CreatorsResolveTheirInstancesAndNameThemselves)
{
    // An object index joins its first instance.
    CGameInstance* second = BoxAt(pworld::Floor, 300, 100, 5, 5, 1);
    BoxAt(pworld::Floor, 400, 100, 5, 5, 1);
    std::vector<Value> byObject = {-1, pworld::Floor, 100, 100, 300, 100, 0};
    const double joint = Test_CallBuiltin("physics_joint_distance_create", byObject.data(), byObject.size(), anchor).real();
    ASSERT_GT(joint, 0);
    EXPECT_EQ(PhysicsJoint_Find(int32_t(joint))->joint->GetBodyB(), second->physicsObject->body);

    std::vector<Value> missing = {anchor->id, 123456, 0, 0, 0, 0, 0};
    EXPECT_EQ(Test_CallBuiltin("physics_joint_distance_create", missing.data(), missing.size(), anchor).real(), -1);
    EXPECT_EQ(TakeReports(), Reports{"Unable to find instance: 123456"});

    CGameInstance* plain = Make(pworld::Loner, 0, 0);
    const char* creators[] = {"physics_joint_distance_create", "physics_joint_rope_create",
                              "physics_joint_revolute_create", "physics_joint_prismatic_create",
                              "physics_joint_pulley_create",   "physics_joint_wheel_create",
                              "physics_joint_gear_create",     "physics_joint_weld_create",
                              "physics_joint_friction_create"};
    for (const char* name : creators) {
        std::vector<Value> args(13, Value(0));
        args[0] = anchor->id;
        args[1] = plain->id;
        EXPECT_EQ(Test_CallBuiltin(name, args.data(), args.size(), anchor).real(), -1) << name;
        EXPECT_EQ(TakeReports(), Reports{std::string(name) + ": An instance does not have an associated physics representation"});
    }
    room.physicsWorld = nullptr;
    std::vector<Value> args = {anchor->id, plain->id, 0, 0, 0, 0, 0};
    Test_CallBuiltin("physics_joint_distance_create", args.data(), args.size(), anchor);
    args[1] = weight->id;
    Test_CallBuiltin("physics_joint_distance_create", args.data(), args.size(), anchor);
    Call("physics_joint_delete", nullptr, {joint});
    Call("physics_joint_get_value", nullptr, {999, 0});
    EXPECT_EQ(TakeReports(), (Reports{"The current room does not have a physics world representation",
                                      "The current room does not have a physics world representation",
                                      "The current room does not have a physics world representation",
                                      "A joint does not exist"}));
    room.physicsWorld = world;
}

TEST_F(PhysicsJointTest, AJointGoesWithItsBodyAndItsIdIsNotReused)
{
    const double first = Joint("physics_joint_distance_create", {100, 100, 200, 100, 0});
    ASSERT_NE(PhysicsJoint_Find(int32_t(first)), nullptr);
    Physics_ReleaseBody(weight);
    EXPECT_EQ(PhysicsJoint_Find(int32_t(first)), nullptr);
    EXPECT_EQ(world->world->GetJointCount(), 0);
    weight = BoxAt(pworld::Loner, 200, 100, 5, 5, 1);
    EXPECT_EQ(Joint("physics_joint_distance_create", {100, 100, 200, 100, 0}), first + 1);
}

} // namespace
