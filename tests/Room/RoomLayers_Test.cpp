// A room with layers read from a data file, entered, left and entered again: the definition's layers
// are copied into the running room, its instances stand on the layers that list them or on dynamic
// layers of their depths, and carried persistent instances find layers too.
#include "tests/Run/Run_World.h"
#include "tests/support/Test_Builtins.h"

#include "engine/Function/Function_Layer.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Room/Room_List.h"

using namespace runworld;

namespace {

constexpr int32_t kListed = 100005, kLoose = 100006;

DFRoom LayeredRoom()
{
    DFRoom room;
    room.name = "L";
    DFRoomInstance listed;
    listed.object = Logger;
    listed.id = kListed;
    DFRoomInstance loose = listed;
    loose.id = kLoose;
    room.instances = {listed, loose};
    DFLayer things;
    things.name = "Things";
    things.id = 7;
    things.kind = 2;
    things.depth = 10;
    things.instanceIds = {kListed};
    DFLayer scenery;
    scenery.name = "Scenery";
    scenery.id = 8;
    scenery.kind = 3;
    scenery.depth = 20;
    DFLayerSprite tree;
    tree.name = "tree";
    tree.sprite = 0;
    tree.x = 5;
    scenery.sprites = {tree};
    DFLayer map;
    map.name = "Map";
    map.id = 9;
    map.kind = 4;
    map.depth = 30;
    map.cellsWide = 2;
    map.cellsHigh = 1;
    map.cells = {3, 4};
    room.layers = {map, things, scenery};
    return room;
}

class RoomLayersTest : public RunWorld {
protected:
    void TearDown() override
    {
        RunWorld::TearDown();
        Layer_ResetState();
    }

    static CLayer* LayerOf(const CGameInstance* instance)
    {
        return Layer_FindById(Run_CurrentRoom, instance->layer);
    }
};

TEST_F(RoomLayersTest, ARoomsLayersComeFromItsDefinitionEachTimeItStarts)
{
    const DFRoom extra = LayeredRoom();
    Boot(true, &extra);
    const CGameRoom* definition = Room_Get(3);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->layerCount, 3);
    const int32_t treeId = Layer_FindById(const_cast<CGameRoom*>(definition), 8)->first->id;

    Command_RoomGoto(3);
    RunFrames(1);
    CGameRoom* room = Run_CurrentRoom;
    ASSERT_NE(room, nullptr);
    CGameInstance* listed = Instance_Find(kListed);
    CGameInstance* loose = Instance_Find(kLoose);
    CGameInstance* keeper = Instance_Find(kKeeper);
    ASSERT_TRUE(listed && loose && keeper);
    EXPECT_EQ(listed->layer, 7);
    EXPECT_EQ(listed->depth, 10.0f);
    EXPECT_TRUE(LayerOf(loose)->dynamic);
    EXPECT_EQ(LayerOf(loose)->depth, 0);
    // The carried instance came by its depth, onto the same dynamic layer.
    EXPECT_EQ(keeper->layer, loose->layer);

    // The layers in depth order, the defined ids kept, the run-time one above them.
    std::vector<int32_t> ids;
    for (CLayer* l = room->firstLayer; l; l = l->next)
        ids.push_back(l->id);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(ids.begin() + 1, ids.end()), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_GT(ids[0], 9);
    CLayerElement* tree = Layer_FindById(room, 8)->first;
    EXPECT_EQ(tree->id, treeId);
    EXPECT_TRUE(tree->linked);
    auto* map = static_cast<CLayerTilemapElement*>(Layer_FindById(room, 9)->first);
    ASSERT_EQ(map->type, LAYER_ELEMENT_TILEMAP);
    EXPECT_EQ(map->cells[1], 4u);

    // Away and back: a fresh copy of the definition, with the same element ids.
    Command_RoomGoto(A);
    RunFrames(1);
    EXPECT_EQ(Instance_Find(kListed), nullptr);
    Command_RoomGoto(3);
    RunFrames(1);
    EXPECT_EQ(Layer_FindById(Run_CurrentRoom, 8)->first->id, treeId);
    EXPECT_EQ(Instance_Find(kListed)->layer, 7);
}

} // namespace

namespace {

TEST_F(RoomLayersTest, TheBuiltinsCanEditARoomsDefinitionForItsNextStart)
{
    const DFRoom extra = LayeredRoom();
    Boot(true, &extra);
    Code_Function_Clear();
    Builtins_RegisterLayer();
    auto call = [](const char* name, std::initializer_list<Value> args) {
        return Test_CallBuiltin(name, args.begin(), args.size()).real();
    };
    call("layer_set_target_room", {3});
    const double back = call("layer_background_create", {"things", 5});
    EXPECT_EQ(call("layer_background_get_sprite", {back}), 5.0);
    EXPECT_FALSE(Layer_FindElement(Room_Get(3), int32_t(back))->linked);
    call("layer_add_instance", {"things", 123456});   // never looked up
    call("layer_add_instance", {"things", kLoose});
    call("layer_reset_target_room", {});
    EXPECT_EQ(Layer_FindElement(Run_CurrentRoom, int32_t(back)), nullptr);

    Command_RoomGoto(3);
    RunFrames(1);
    CLayerElement* copied = Layer_FindElement(Run_CurrentRoom, int32_t(back));
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->linked);
    EXPECT_EQ(static_cast<CLayerBackgroundElement*>(copied)->settings->sprite, 5);
    EXPECT_EQ(Instance_Find(kLoose)->layer, 7);
    EXPECT_EQ(Layer_GetInstanceLayerId(Run_CurrentRoom, 123456), 7);
    Code_Function_Clear();
}

} // namespace

namespace {

TEST_F(RoomLayersTest, ADestroyEventDestroyingItsOwnLayerAgainChangesNothing)
{
    const DFRoom extra = LayeredRoom();
    Boot(true, &extra);
    Command_RoomGoto(3);
    RunFrames(1);
    CGameRoom* room = Run_CurrentRoom;
    CLayer* things = Layer_FindById(room, 7);
    CGameInstance* second = Instance_Find(kLoose);
    Layer_RemoveInstance(room, second);
    Layer_AddInstance(room, things, second);
    ASSERT_EQ(things->count, 2);

    int32_t destroyEvents = 0;
    g_OnEvent = [&](CGameInstance*, int32_t type, int32_t) {
        if (type != EVENT_DESTROY)
            return;
        ++destroyEvents;
        Layer_Destroy(Run_CurrentRoom, 7);
    };
    Layer_Destroy(room, 7);
    EXPECT_EQ(destroyEvents, 2);
    EXPECT_EQ(Layer_FindById(room, 7), nullptr);
    EXPECT_TRUE(Instance_Find(kListed)->flags & INSTANCE_DESTROYED);
    EXPECT_TRUE(second->flags & INSTANCE_DESTROYED);
}

} // namespace
