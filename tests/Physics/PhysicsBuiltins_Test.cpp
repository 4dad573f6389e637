// The world, body and fixture built-ins: what each reports when the room, world, body or fixture is
// missing, unit conversion, shapes and their points, binding and the bound fixtures' materials.
#include "tests/Physics/Physics_World.h"

namespace {

using Reports = std::vector<std::string>;

TEST_F(PhysicsWorldTest, MissingWorldBodyAndFixtureTexts)
{
    CGameInstance* plain = Make(pworld::Loner, 0, 0);
    CGameInstance* bodied = BoxAt(pworld::Ball, 0, 0, 5, 5, 1);
    room.physicsWorld = nullptr;
    const std::string noWorld = "The current room does not have a physics world representation";
    const std::string noBody = "The instance does not have an associated physics representation";
    const struct {
        const char* name;
        CGameInstance* self;
        std::vector<Value> args;
        double result;   // -100: undefined
        std::string report;
    } cases[] = {
        {"physics_world_gravity", nullptr, {0, 1}, -100, noWorld},
        {"physics_world_update_speed", nullptr, {60}, -100, noWorld},
        {"physics_world_update_iterations", nullptr, {5}, -100, noWorld},
        {"physics_world_draw_debug", nullptr, {1}, -100, noWorld},
        {"physics_pause_enable", nullptr, {1}, -100, "physics_pause_enable() " + noWorld},
        // Body first, then world.
        {"physics_apply_force", plain, {0, 0, 1, 1}, -100, noBody},
        {"physics_apply_force", bodied, {0, 0, 1, 1}, -100, noWorld},
        {"physics_apply_local_impulse", bodied, {0, 0, 1, 1}, -100, noWorld},
        {"physics_mass_properties", bodied, {1, 0, 0, 1}, -100, noWorld},
        {"physics_apply_angular_impulse", bodied, {1}, -100, noWorld},
        {"physics_test_overlap", bodied, {0, 0, 0, -1}, 0, noWorld},
        {"physics_test_overlap", plain, {0, 0, 0, -1}, 0, noBody},
        {"physics_get_friction", plain, {0}, -1, noBody},
        {"physics_set_friction", plain, {0, 1}, -1, noBody},
        {"physics_remove_fixture", bodied, {-1, 0}, -1,
         "Cannot bind a fixture if no physics world exists for the current room"},
        {"physics_fixture_set_density", nullptr, {999, 1}, -100, "The physics fixture does not exist"},
        {"physics_fixture_bind", bodied, {999, -1}, -1, "The physics fixture does not exist"},
        {"physics_fixture_bind", bodied, {1, -1}, -1,
         "Cannot bind a fixture if no physics world exists for the current room"},
        {"physics_fixture_set_circle_shape", nullptr, {1, 5}, -100, noWorld},
        {"physics_fixture_add_point", nullptr, {1, 5, 5}, -100, noWorld},
    };
    const int32_t fixture = int32_t(Call("physics_fixture_create", nullptr, {}).real());
    ASSERT_EQ(fixture, 1 + 1) << "one fixture was made for the bodied instance";
    for (const auto& c : cases) {
        std::vector<Value> args = c.args;
        if (std::string(c.name).rfind("physics_fixture_", 0) == 0 && args[0].real() == 1)
            args[0] = fixture;
        const Value result = Test_CallBuiltin(c.name, args.data(), args.size(), c.self);
        if (c.result == -100)
            EXPECT_EQ(result.kind(), uint32_t(KIND_UNDEFINED)) << c.name;
        else
            EXPECT_EQ(result.real(), c.result) << c.name;
        EXPECT_EQ(TakeReports(), Reports{c.report}) << c.name;
    }
    // Torque needs no world; creating a world needs a room.
    Call("physics_apply_torque", bodied, {1});
    EXPECT_TRUE(TakeReports().empty());
    Run_CurrentRoom = nullptr;
    Call("physics_world_create", nullptr, {0.1});
    Call("physics_world_gravity", nullptr, {0, 1});
    EXPECT_EQ(TakeReports(), (Reports{"No room is available to create a physics world for",
                                      "No room is available to create a physics world for"}));
    Run_CurrentRoom = &room;
    room.physicsWorld = world;
}

TEST_F(PhysicsWorldTest, CreatingTheWorldAgainKeepsItsBodies)
{
    room.physicsWorld = nullptr;
    CPhysicsWorld::Destroy(world);
    LayerGameFlag = false;
    room.speed = 45;
    Call("physics_world_create", nullptr, {0.1});
    world = room.physicsWorld;
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->updateSpeed, 45);
    EXPECT_EQ(world->iterations, 10);
    EXPECT_EQ(world->world->GetGravity().y, 10.0f);
    BoxAt(pworld::Ball, 0, 0, 5, 5, 1);
    room.speed = 60;
    Call("physics_world_create", nullptr, {0.05});
    EXPECT_EQ(room.physicsWorld, world);
    EXPECT_EQ(world->world->GetBodyCount(), 1);
    EXPECT_FLOAT_EQ(world->scale, 0.05f);
    EXPECT_EQ(world->updateSpeed, 60);
}

TEST_F(PhysicsWorldTest, ForcesAtARoomPointScaleOnlyThePoint)
{
    world->SetGravity(0, 0);
    room.physicsWorld->scale = 0.1f;
    CGameInstance* pushed = BoxAt(pworld::Loner, 80, 40, 10, 10, 1);
    CGameInstance* twin = BoxAt(pworld::Loner, 80, 40, 10, 10, 1);
    Call("physics_apply_force", pushed, {100, 50, 3, -2});
    twin->physicsObject->body->ApplyForce(b2Vec2(3, -2), b2Vec2(10, 5), true);
    world->world->Step(1 / 60.0f, 10, 10);
    const b2Body* a = pushed->physicsObject->body;
    const b2Body* b = twin->physicsObject->body;
    EXPECT_NE(a->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(a->GetAngularVelocity(), b->GetAngularVelocity());
    EXPECT_EQ(a->GetLinearVelocity().x, b->GetLinearVelocity().x);
    EXPECT_EQ(a->GetLinearVelocity().y, b->GetLinearVelocity().y);

    // Static and kinematic bodies do not react.
    CGameInstance* still = BoxAt(pworld::Loner, 0, 0, 10, 10, 0);
    Call("physics_apply_impulse", still, {0, 0, 5, 5});
    EXPECT_EQ(still->physicsObject->body->GetLinearVelocity().x, 0.0f);
}

TEST_F(PhysicsWorldTest, PolygonPointsMustRunClockwiseInTheRoomAndStayConvex)
{
    const struct {
        std::vector<std::pair<float, float>> points;
        int failsAt;   // -1: all taken
    } cases[] = {
        {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, -1},
        {{{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 2},
        {{{0, 0}, {100, 0}, {200, 0}}, -1},   // in one line: on the edge, not outside it
        {{{0, 0}, {100, 0}, {100, 100}, {60, 40}}, 3},
    };
    for (const auto& c : cases) {
        const int32_t f = int32_t(Call("physics_fixture_create", nullptr, {}).real());
        Call("physics_fixture_set_polygon_shape", nullptr, {f});
        for (size_t i = 0; i < c.points.size(); ++i) {
            Call("physics_fixture_add_point", nullptr, {f, c.points[i].first, c.points[i].second});
            // A failing point stays, so every later point fails too; the error is fatal.
            const bool fails = c.failsAt >= 0 && int(i) >= c.failsAt;
            const std::string error =
                "ERROR: The polygon shape for fixture " + std::to_string(f) + " is concave or ordered anti-clockwise";
            EXPECT_EQ(TakeReports(), fails ? Reports{error} : Reports{}) << f << " point " << i;
            EXPECT_EQ(Test_Errors(), fails ? std::vector<std::string>{error} : std::vector<std::string>{});
            Test_ClearErrors();
        }
        EXPECT_EQ(PhysicsFixture_Find(f)->pointCount, int32_t(c.points.size())) << "a failing point stays";
    }
}

TEST_F(PhysicsWorldTest, NinePointsFitAChainButNotAPolygon)
{
    const std::string refused = "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";
    const int32_t polygon = int32_t(Call("physics_fixture_create", nullptr, {}).real());
    const int32_t chain = int32_t(Call("physics_fixture_create", nullptr, {}).real());
    Call("physics_fixture_set_polygon_shape", nullptr, {polygon});
    Call("physics_fixture_set_chain_shape", nullptr, {chain, 0});
    for (int k = 0; k < 9; ++k) {
        // Points on a circle, clockwise on screen.
        const float a = float(k) * 6.2831853f / 9.0f;
        const float x = 100 * std::cos(a), y = 100 * std::sin(a);
        Call("physics_fixture_add_point", nullptr, {polygon, x, y});
        Call("physics_fixture_add_point", nullptr, {chain, x, y});
    }
    EXPECT_EQ(TakeReports(), Reports{refused});
    EXPECT_EQ(PhysicsFixture_Find(polygon)->pointCount, 8);
    EXPECT_EQ(PhysicsFixture_Find(chain)->pointCount, 9);
    CGameInstance* wall = Make(pworld::Loner, 0, 0);
    EXPECT_EQ(Call("physics_fixture_bind", wall, {chain, -1}).real(), 0);
    EXPECT_EQ(wall->physicsObject->body->GetFixtureList()->GetShape()->GetType(), b2Shape::e_chain);

    // Circle, box and edge shapes take no points, nor does a fixture without a shape.
    const int32_t circle = int32_t(Call("physics_fixture_create", nullptr, {}).real());
    Call("physics_fixture_add_point", nullptr, {circle, 1, 1});
    EXPECT_EQ(TakeReports(), Reports{"physics_fixture_add_point called without shape having been set"});
    Test_ClearErrors();
    Call("physics_fixture_set_circle_shape", nullptr, {circle, 5});
    Call("physics_fixture_add_point", nullptr, {circle, 1, 1});
    EXPECT_EQ(TakeReports(), Reports{refused});
}

TEST_F(PhysicsWorldTest, BindingMakesBodiesByDensityAndKinematicFlag)
{
    const struct {
        float density;
        bool kinematic;
        b2BodyType type;
    } cases[] = {
        {0, false, b2_staticBody},
        {0, true, b2_kinematicBody},
        {0.5f, true, b2_dynamicBody},
    };
    for (const auto& c : cases) {
        const int32_t f = int32_t(Call("physics_fixture_create", nullptr, {}).real());
        Call("physics_fixture_set_circle_shape", nullptr, {f, 10});
        Call("physics_fixture_set_density", nullptr, {f, c.density});
        if (c.kinematic)
            Call("physics_fixture_set_kinematic", nullptr, {f});
        CGameInstance* i = Make(pworld::Loner, 0, 0);
        EXPECT_EQ(Call("physics_fixture_bind", i, {f, -2}).real(), 0) << "-2 stands for the caller too";
        EXPECT_EQ(i->physicsObject->body->GetType(), c.type) << c.density << c.kinematic;
        EXPECT_FLOAT_EQ(i->physicsObject->body->GetFixtureList()->GetShape()->m_radius, 1.0f);
    }
}

TEST_F(PhysicsWorldTest, BindingToAnObjectGivesEachInstanceABodyAndAnswersTheLastId)
{
    std::vector<CGameInstance*> three = {Make(pworld::Floor, 0, 0), Make(pworld::Floor, 50, 0),
                                         Make(pworld::Floor, 100, 0)};
    const int32_t box = int32_t(Call("physics_fixture_create", nullptr, {}).real());
    Call("physics_fixture_set_box_shape", nullptr, {box, 5, 5});
    Call("physics_fixture_set_friction", nullptr, {box, -3});
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {box, pworld::Floor}).real(), 0);
    for (CGameInstance* i : three)
        ASSERT_NE(i->physicsObject, nullptr);
    EXPECT_EQ(three[2]->physicsObject->body->GetFixtureList()->GetFriction(), 0.0f);
    // A further fixture keeps the body's offset and type; ids go on after a removal.
    Call("physics_fixture_set_density", nullptr, {box, 2});
    EXPECT_EQ(Call("physics_fixture_bind_ext", three[0], {box, -1, 30, 30}).real(), 1);
    EXPECT_EQ(three[0]->physicsObject->body->GetType(), b2_staticBody);
    EXPECT_EQ(three[0]->physicsObject->offsetX, 0.0f);
    EXPECT_EQ(Call("physics_remove_fixture", three[0], {-1, 1}).real(), 1);
    EXPECT_EQ(Call("physics_remove_fixture", three[0], {-1, 1}).real(), 0);
    EXPECT_EQ(Call("physics_fixture_bind", three[0], {box, -1}).real(), 2);
    // Changing the definition afterwards leaves the bodies as they were.
    Call("physics_fixture_set_restitution", nullptr, {box, 0.9});
    EXPECT_EQ(three[1]->physicsObject->body->GetFixtureList()->GetRestitution(), 0.0f);
    // A deleted definition's id is not handed out again.
    Call("physics_fixture_delete", nullptr, {box});
    EXPECT_EQ(Call("physics_fixture_create", nullptr, {}).real(), box + 1);
}

TEST_F(PhysicsWorldTest, MaterialsOfBoundFixtures)
{
    CGameInstance* ball = BoxAt(pworld::Loner, 0, 0, 5, 5, 1);
    const float massBefore = ball->physicsObject->body->GetMass();
    EXPECT_EQ(Call("physics_set_friction", ball, {0, -3}).real(), 0);
    EXPECT_EQ(Call("physics_get_friction", ball, {0}).real(), 0);
    EXPECT_EQ(Call("physics_set_density", ball, {0, 2}).real(), 0);
    EXPECT_FLOAT_EQ(ball->physicsObject->body->GetMass(), 2 * massBefore);
    EXPECT_EQ(Call("physics_set_restitution", ball, {0, 0.5}).real(), 0);
    EXPECT_EQ(Call("physics_get_restitution", ball, {0}).real(), 0.5);
    EXPECT_EQ(Call("physics_get_density", ball, {7}).real(), 0) << "an id that is not bound";
}

TEST_F(PhysicsWorldTest, OverlapIsTestedAtTheGivenPlaceWithoutMovingTheBody)
{
    CGameInstance* mover = BoxAt(pworld::Ball, 0, 0, 5, 5, 1);
    BoxAt(pworld::Floor, 200, 0, 5, 5, 0);
    BoxAt(pworld::Ball, 400, 0, 5, 5, 1);
    EXPECT_EQ(Call("physics_test_overlap", mover, {100, 0, 0, pworld::Floor}).real(), 0);
    EXPECT_EQ(Call("physics_test_overlap", mover, {195, 0, 45, pworld::Floor}).real(), 1);
    EXPECT_EQ(mover->physicsObject->body->GetPosition().x, 0.0f);
    // -1 means the caller's own object, the caller included.
    EXPECT_EQ(Call("physics_test_overlap", mover, {398, 0, 0, -1}).real(), 1);
    EXPECT_EQ(Call("physics_test_overlap", mover, {2, 0, 0, -1}).real(), 1);
    EXPECT_EQ(Call("physics_test_overlap", mover, {300, 0, 0, -1}).real(), 0);
}

TEST_F(PhysicsWorldTest, LibraryPreconditionsAreReportedNotFatal)
{
    // In one line: the library would stop the program on such a polygon.
    const int32_t f = int32_t(Call("physics_fixture_create", nullptr, {}).real());
    Call("physics_fixture_set_polygon_shape", nullptr, {f});
    for (float x : {0.0f, 10.0f, 20.0f})
        Call("physics_fixture_add_point", nullptr, {f, x, 0.0f});
    CGameInstance* i = Make(pworld::Loner, 0, 0);
    EXPECT_EQ(Call("physics_fixture_bind", i, {f, -1}).real(), 0);
    const Reports reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("b2PolygonShape::Set", 0), 0u);
    // Too few points for a polygon: the instance's object is named.
    Call("physics_fixture_set_polygon_shape", nullptr, {f});
    Call("physics_fixture_add_point", nullptr, {f, 0, 0});
    EXPECT_EQ(Call("physics_fixture_bind", i, {f, -1}).real(), -1);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{"Too few vertices in polygon shape fixture for Loner"});
    Test_ClearErrors();
    Error_ClearAbort();
}

} // namespace
