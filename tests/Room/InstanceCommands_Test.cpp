// The instance commands: the event order of creation, destruction and object changes, their guards,
// and the texts of their errors.
#include "tests/Room/Room_LayerWorld.h"

#include "engine/Run/Run_InstanceCommands.h"

#include <algorithm>
#include <string>

namespace {

class InstanceCommandTest : public LayerWorld {
protected:
    static std::string LastError() { return Error_GetLast(); }
    static bool Reported(const std::string& message) { return LastError().find("\n\n\n" + message + "\n") != std::string::npos; }
};

using Names = std::vector<std::string>;

TEST_F(InstanceCommandTest, CreationRunsTheCreateSequenceOnTheNewInstance)
{
    CLayer* layer = Layer_Create(&room, 40, "Things");
    CGameInstance* a = Command_InstanceCreateLayerByName(world::A, "THINGS", 3, 4);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(world::CallNames(), (Names{"A.create"}));
    EXPECT_EQ(world::g_Calls[0].self, a);
    EXPECT_EQ(world::g_Calls[0].other, a);
    EXPECT_TRUE(a->flags & INSTANCE_CREATED);
    EXPECT_EQ(a->layer, layer->id);
    EXPECT_EQ(a->depth, 40.0f);

    CGameInstance* b = Command_InstanceCreateDepth(world::A, 7, 0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Layer_FindById(&room, b->layer)->depth, 7);
    EXPECT_EQ(b->id, a->id + 1);
    CGameInstance* c = Command_InstanceCreateLayer(world::A, layer->id, 0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->layer, layer->id);
}

TEST_F(InstanceCommandTest, TheThreeCreationErrors)
{
    static std::vector<std::string> lines;
    lines.clear();
    Console_SetCaptureHook([](const char* text) { lines.emplace_back(text); });
    Test_SetThrowOnFatal(false);

    // The object is checked before the layer.
    EXPECT_EQ(Command_InstanceCreateLayer(-1, 12345, 0, 0), nullptr);
    EXPECT_TRUE(Reported("Creating instance for non-existing object: -1")) << LastError();
    EXPECT_EQ(Command_InstanceCreate(world::kObjectCount, 0, 0), nullptr);
    EXPECT_TRUE(Reported("Creating instance for non-existing object: 8")) << LastError();
    EXPECT_TRUE(world::g_Calls.empty());
    EXPECT_TRUE(Test_Errors().empty());

    EXPECT_EQ(Command_InstanceCreateLayer(world::A, 12345, 0, 0), nullptr);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Specified layer does not exist"), 1);
    EXPECT_EQ(Command_InstanceCreateLayerByName(world::A, "nowhere", 0, 0), nullptr);
    EXPECT_EQ(Test_Errors(), (Names{"instance_create_layer :: specified layer \"nowhere\" does not exist"}));
    EXPECT_EQ(room.activeCount, 0);
}

TEST_F(InstanceCommandTest, DestructionRunsItsEventsOnce)
{
    CGameInstance* a = Command_InstanceCreate(world::A, 0, 0);
    world::g_Calls.clear();
    Command_DestroyWithEvents(a);
    Command_DestroyWithEvents(a);
    Instance_DestroySelected(nullptr, nullptr, a->id, true);
    EXPECT_EQ(world::CallNames(), (Names{"A.destroy", "A.cleanup"}));
    EXPECT_TRUE(a->flags & INSTANCE_DESTROYED);
    EXPECT_EQ(Run_DestroyedCount, 1);
    EXPECT_TRUE(room.activeChanged);

    // Without events only the clean-up runs; a deactivated instance is passed over.
    CGameInstance* b = Command_InstanceCreate(world::A, 0, 0);
    CGameInstance* asleep = Command_InstanceCreate(world::A, 0, 0);
    asleep->flags |= INSTANCE_DEACTIVATED;
    world::g_Calls.clear();
    Instance_DestroySelected(nullptr, nullptr, world::A, false);
    EXPECT_EQ(world::CallNames(), (Names{"A.cleanup"}));
    EXPECT_TRUE(b->flags & INSTANCE_DESTROYED);
    EXPECT_FALSE(b->flags & INSTANCE_DESTROYING);
    EXPECT_FALSE(asleep->flags & INSTANCE_DESTROYED);

    // The typed entry: no argument destroys the caller with events.
    CGameInstance* c = Command_InstanceCreate(world::A, 0, 0);
    world::g_Calls.clear();
    Instance_Destroy(c, nullptr, 0, nullptr);
    EXPECT_EQ(world::CallNames(), (Names{"A.destroy", "A.cleanup"}));
    room.RemoveDestroyed();
    EXPECT_EQ(room.activeCount, 1);
    EXPECT_EQ(Run_DestroyedCount, 0);
}

TEST_F(InstanceCommandTest, ChangingTheObject)
{
    Test_SetThrowOnFatal(false);
    CGameInstance* p = Command_InstanceCreate(world::P, 0, 0);
    world::g_Calls.clear();
    Command_InstanceChange(p, world::P, true);
    EXPECT_TRUE(world::g_Calls.empty());

    Command_InstanceChange(p, world::A, true);
    EXPECT_EQ(world::CallNames(), (Names{"P.destroy", "A.create"}));
    EXPECT_EQ(p->object_index, world::A);
    EXPECT_FALSE(p->flags & INSTANCE_DESTROYED);

    // Destroy events already run: only the new object's create sequence.
    world::g_Calls.clear();
    p->flags |= INSTANCE_DESTROYING;
    Command_InstanceChange(p, world::P, true);
    EXPECT_EQ(world::CallNames(), (Names{"P.create"}));

    world::g_Calls.clear();
    Command_InstanceChange(p, world::A, false);
    EXPECT_TRUE(world::g_Calls.empty());
    EXPECT_EQ(p->object_index, world::A);

    Command_InstanceChange(p, 999, true);
    EXPECT_TRUE(Reported("Asking to change into non-existing object: 999")) << LastError();
    EXPECT_EQ(p->object_index, world::A);
    Command_SetSprite(p, 4242);
    EXPECT_TRUE(Reported("Setting instance to non-existing sprite: 4242")) << LastError();
    EXPECT_EQ(p->sprite_index, -1);
}

TEST_F(InstanceCommandTest, CountingInstances)
{
    CGameInstance* a = Command_InstanceCreate(world::A, 0, 0);
    Command_InstanceCreate(world::C, 0, 0);   // a descendant of A
    CGameInstance* d = Command_InstanceCreate(world::D, 0, 0);
    d->flags |= INSTANCE_DEACTIVATED;
    EXPECT_EQ(Command_InstanceNumber(-3), 2);
    EXPECT_EQ(Command_InstanceNumber(world::A), 2);
    EXPECT_EQ(Command_InstanceNumber(world::C), 1);
    EXPECT_EQ(Command_InstanceNumber(world::D), 0);
    EXPECT_EQ(Command_InstanceNumber(a->id), 1);
    EXPECT_EQ(Command_InstanceNumber(d->id), 0);
    EXPECT_EQ(Command_InstanceNumber(a->id + 100), 0);
}

} // namespace
