// The physics world: sub-steps, the write-back to instances, contacts gathered per pair and
// dispatched as collision events once per frame, sensors, the collision categories and the
// contact queries.
#include "tests/Physics/Physics_World.h"

#include <cmath>

namespace {

using pworld::g_Met;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Events of one record: A meets B, then B meets A, in the library's order of the pair.
bool OnePair(const Pairs& met, int32_t a, int32_t b)
{
    return met == Pairs{{a, b}, {b, a}} || met == Pairs{{b, a}, {a, b}};
}

// Free fall of a body from rest: each step adds gravity x h to the speed, then moves by the speed
// (the library's semi-implicit order).
float Fallen(const std::vector<float>& steps, float g)
{
    float v = 0, y = 0;
    for (float h : steps) {
        v += h * g;
        y += h * v;
    }
    return y;
}

TEST_F(PhysicsWorldTest, SubStepsSplitTheFrameByUpdateSpeedOverRoomSpeed)
{
    const struct {
        int32_t update, room;
        std::vector<float> steps;
    } cases[] = {
        {60, 30, {1 / 60.0f, 1 / 60.0f}},
        {60, 45, {1 / 60.0f, 1 / 180.0f}},
        {30, 60, {1 / 60.0f}},
        {30, 30, {1 / 30.0f}},
        {60, 0, {}},
    };
    for (const auto& c : cases) {
        CGameInstance* ball = BoxAt(pworld::Loner, 0, 0, 5, 5, 1);
        b2Body* body = ball->physicsObject->body;
        world->updateSpeed = c.update;
        room.speed = c.room;
        Frame();
        EXPECT_NEAR(body->GetPosition().y, Fallen(c.steps, 10), 1e-7) << c.update << " at " << c.room;
        EXPECT_FLOAT_EQ(ball->y, body->GetPosition().y / 0.1f);
        Physics_ReleaseBody(ball);
    }
}

TEST_F(PhysicsWorldTest, WriteBackRotatesTheOffsetAndFlipsTheAngle)
{
    CGameInstance* box = Make(pworld::Loner, 100, 50);
    const int32_t f = int32_t(Call("physics_fixture_create", nullptr, {}).real());
    Call("physics_fixture_set_box_shape", nullptr, {f, 4, 4});
    EXPECT_EQ(Call("physics_fixture_bind_ext", box, {f, -1, 10, 0}).real(), 0);
    b2Body* body = box->physicsObject->body;
    EXPECT_FLOAT_EQ(body->GetPosition().x, 9.0f) << "the body sits off the origin by the offset";
    body->SetTransform(body->GetPosition(), 3.14159265f / 2);
    Frame();
    EXPECT_NEAR(box->x, 90.0f, 1e-3);
    EXPECT_NEAR(box->y, 60.0f, 1e-3);
    EXPECT_NEAR(box->image_angle, -90.0f, 1e-3);
}

TEST_F(PhysicsWorldTest, RestingBodiesGiveOneEventPairPerFrameUntilTheySleep)
{
    world->SetGravity(0, 10);
    CGameInstance* floor = BoxAt(pworld::Floor, 0, 100, 100, 10, 0);
    CGameInstance* ball = BoxAt(pworld::Ball, 0, 85, 5, 5, 1);
    // Settled after a few frames; asleep after half a second of rest.
    for (int frame = 0; frame < 14; ++frame) {
        g_Met.clear();
        Frame();
        if (frame >= 5) {
            EXPECT_TRUE(OnePair(g_Met, ball->id, floor->id)) << "two sub-steps still give one pair, frame " << frame;
        }
    }
    // Once both sleep the library solves no contact and the events stop.
    for (int frame = 0; frame < 100 && ball->physicsObject->body->IsAwake(); ++frame)
        Frame();
    ASSERT_FALSE(ball->physicsObject->body->IsAwake());
    g_Met.clear();
    Frame();
    EXPECT_TRUE(g_Met.empty());
}

TEST_F(PhysicsWorldTest, ASensorReportsOnlyWhenTheContactBegins)
{
    world->SetGravity(0, 0);
    CGameInstance* sensor = BoxAt(pworld::Sensor, 0, 0, 20, 20, 0, true);
    CGameInstance* ball = BoxAt(pworld::Ball, 0, 0, 5, 5, 1);
    Frame();
    EXPECT_TRUE(OnePair(g_Met, ball->id, sensor->id));
    g_Met.clear();
    Frame();
    Frame();
    EXPECT_TRUE(g_Met.empty());
}

TEST_F(PhysicsWorldTest, ADestroyedInstanceGetsNoEventsAndLosesItsBody)
{
    world->SetGravity(0, 10);
    BoxAt(pworld::Floor, 0, 100, 100, 10, 0);
    CGameInstance* ball = BoxAt(pworld::Ball, 0, 85, 5, 5, 1);
    Frame();
    ball->flags |= INSTANCE_DESTROYED;
    g_Met.clear();
    Frame();
    EXPECT_TRUE(g_Met.empty());
    EXPECT_EQ(ball->physicsObject, nullptr);
    EXPECT_EQ(world->world->GetBodyCount(), 1);
}

TEST_F(PhysicsWorldTest, ARemovedFixtureSilencesItsRecord)
{
    world->SetGravity(0, 10);
    CGameInstance* floor = BoxAt(pworld::Floor, 0, 100, 100, 10, 0);
    CGameInstance* ball = BoxAt(pworld::Ball, 0, 85, 5, 5, 1);
    Frame();
    // Step the library by hand so the records wait for a dispatch.
    world->world->Step(1 / 60.0f, 10, 10);
    ASSERT_GT(world->contacts.count, 0);
    EXPECT_TRUE(floor->physicsObject->RemoveFixture(0));
    EXPECT_FALSE(floor->physicsObject->RemoveFixture(0));
    g_Met.clear();
    world->DispatchCollisions();
    EXPECT_TRUE(g_Met.empty());
    EXPECT_EQ(world->contacts.count, 0);
    (void)ball;
}

TEST_F(PhysicsWorldTest, GravityWakesDynamicBodiesOnlyWhenNotZero)
{
    CGameInstance* ball = BoxAt(pworld::Loner, 0, 0, 5, 5, 1);
    b2Body* body = ball->physicsObject->body;
    body->SetAwake(false);
    Call("physics_world_gravity", nullptr, {0, 0});
    EXPECT_FALSE(body->IsAwake());
    Call("physics_world_gravity", nullptr, {0, 1});
    EXPECT_TRUE(body->IsAwake());
}

TEST_F(PhysicsWorldTest, CategoriesShareASlotWithTheParentAndRunOutAtThe33rdObject)
{
    CGameInstance* ball = BoxAt(pworld::Ball, 0, 0, 5, 5, 1);
    CGameInstance* child = BoxAt(pworld::Child, 50, 0, 5, 5, 1);
    CGameInstance* floor = BoxAt(pworld::Floor, 100, 0, 5, 5, 0);
    EXPECT_EQ(ball->physicsObject->category, child->physicsObject->category);
    const b2Fixture* ballFixture = ball->physicsObject->body->GetFixtureList();
    const b2Fixture* floorFixture = floor->physicsObject->body->GetFixtureList();
    // The floor came later: the ball's mask was widened when the floor's body was made.
    EXPECT_NE(Physics_Mask(ballFixture) & Physics_Category(floorFixture), 0u);
    EXPECT_NE(Physics_Mask(floorFixture) & Physics_Category(ballFixture), 0u);
    CPhysicsContactFilter filter;
    EXPECT_TRUE(filter.ShouldCollide(const_cast<b2Fixture*>(ballFixture), const_cast<b2Fixture*>(floorFixture)));
    const b2Fixture* loner = BoxAt(pworld::Loner, 0, 200, 5, 5, 1)->physicsObject->body->GetFixtureList();
    EXPECT_EQ(Physics_Category(loner), 0u);
    EXPECT_FALSE(filter.ShouldCollide(const_cast<b2Fixture*>(ballFixture), const_cast<b2Fixture*>(loner)));

    // Ball and Floor hold two slots; 30 more fill the table, the next gets none.
    std::vector<CGameInstance*> many;
    for (int32_t k = 0; k < 30; ++k)
        many.push_back(BoxAt(pworld::Many0 + k, float(k * 20), 400, 5, 5, 1));
    EXPECT_GE(many[29]->physicsObject->category, 0);
    EXPECT_TRUE(TakeReports().empty());
    many.push_back(BoxAt(pworld::Many0 + 30, 0, 600, 5, 5, 1));
    EXPECT_EQ(many[30]->physicsObject->category, -1);
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Unable to assign a collision category for object Many30."}));
    const b2Fixture* last = many[30]->physicsObject->body->GetFixtureList();
    EXPECT_EQ(Physics_Category(last), 0u);
    EXPECT_EQ(Physics_Mask(last), 0u);
    // A bit above the library's own 16 reaches the filter.
    const b2Fixture* high = many[29]->physicsObject->body->GetFixtureList();
    EXPECT_GE(Physics_Category(high), 1u << 16);
    EXPECT_EQ(Physics_Mask(high), Physics_Category(high));
}

TEST_F(PhysicsWorldTest, ContactPointsCountThroughTheManifolds)
{
    CGameInstance* a = BoxAt(pworld::Ball, 0, 0, 5, 5, 1);
    CGameInstance* b = BoxAt(pworld::Floor, 100, 0, 5, 5, 0);
    CGameInstance* c = BoxAt(pworld::Loner, 200, 0, 5, 5, 0);
    PhysicsContactRecord record{};
    record.manifoldCount = 2;
    record.fixtureA = a->physicsObject->body->GetFixtureList();
    record.fixtureB = b->physicsObject->body->GetFixtureList();
    record.manifolds[0].pointCount = 2;
    record.manifolds[1].pointCount = 1;
    record.summaries[0] = {0, 1, 1, 2, 3, 4};
    record.summaries[1] = {1, 0, 5, 6, 7, 8};
    world->currentContact = &record;
    EXPECT_EQ(world->GetContactPointCount(a), 3);
    EXPECT_EQ(world->GetContactPointCount(c), 0);
    float x = 0, y = 0;
    const struct {
        int32_t index;
        bool found;
        float x, y, nx, ny;
    } points[] = {{0, true, 10, 20, 0, 1}, {1, true, 30, 40, 0, 1}, {2, true, 50, 60, 1, 0}, {3, false, 0, 0, 0, 0}};
    for (const auto& p : points) {
        EXPECT_EQ(world->GetContactPoint(b, p.index, &x, &y), p.found) << p.index;
        if (p.found) {
            EXPECT_FLOAT_EQ(x, p.x) << p.index;
            EXPECT_FLOAT_EQ(y, p.y) << p.index;
            ASSERT_TRUE(world->GetContactNormal(b, p.index, &x, &y));
            EXPECT_EQ(x, p.nx);
            EXPECT_EQ(y, p.ny);
        }
    }
    EXPECT_FALSE(world->GetContactPoint(c, 0, &x, &y));
    world->currentContact = nullptr;
}

TEST_F(PhysicsWorldTest, TheHandlerReadsItsContact)
{
    world->SetGravity(0, 10);
    BoxAt(pworld::Floor, 0, 100, 100, 10, 0);
    BoxAt(pworld::Ball, 0, 85, 5, 5, 1);
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    ASSERT_FALSE(pworld::g_ContactSeen.empty());
    const std::vector<float>& seen = pworld::g_ContactSeen.back();
    EXPECT_EQ(seen[0], 4.0f) << "a box on a box touches at two points in each of the two sub-steps";
    EXPECT_NEAR(seen[2], 90.0f, 0.5f) << "the points lie on the floor's top, in room pixels";
}

TEST_F(PhysicsWorldTest, TheStackKeepsEightManifoldsPerPairInEitherOrder)
{
    world->SetGravity(0, 0);
    BoxAt(pworld::Ball, 0, 0, 5, 5, 1);
    BoxAt(pworld::Floor, 5, 0, 5, 5, 1);
    world->world->Step(1 / 60.0f, 10, 10);
    world->contacts.Clear();
    b2Contact* contact = world->world->GetContactList();
    ASSERT_NE(contact, nullptr);
    PhysicsContactStack stack;
    for (int i = 0; i < 10; ++i)
        stack.Push(contact);
    EXPECT_EQ(stack.count, 1);
    EXPECT_EQ(stack.records[0].manifoldCount, 8);
    int warnings = 0;
    for (const std::string& line : s_Lines)
        warnings += line == "WARNING: Too many manifolds in collision\n" ? 1 : 0;
    EXPECT_EQ(warnings, 2);
    PhysicsContactRecord out;
    ASSERT_TRUE(stack.Pop(&out));
    EXPECT_FALSE(stack.Pop(&out));
}

} // namespace
