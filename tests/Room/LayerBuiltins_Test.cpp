// The layer, element, tilemap and tile built-ins: the registrar, the argument-count texts, what a
// missing layer or element gives, and each family's effects.
#include "tests/Room/Room_LayerWorld.h"
#include "tests/support/Test_Builtins.h"

#include "engine/Background/Background_Main.h"
#include "engine/Function/Function_Layer.h"
#include "engine/Room/Room_Tilemap.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class LayerBuiltinTest : public LayerWorld {
protected:
    void SetUp() override
    {
        LayerWorld::SetUp();
        Code_Function_Clear();
        Builtins_RegisterLayer();
        Test_SetThrowOnFatal(false);
        Error_SetLast("");
        s_Console.clear();
        Console_SetCaptureHook([](const char* text) { s_Console.emplace_back(text); });
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        Code_Function_Clear();
        Code_ResetTempStrings();
        Background_FreeAll();
        Sprite_FreeNames();
        LayerWorld::TearDown();
    }

    static Value Call(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size());
    }
    static double Real(const char* name, std::initializer_list<Value> args = {}) { return Call(name, args).real(); }
    // Whether the console got exactly this line since the last look (the lines are then cleared).
    static bool Noticed(const std::string& line)
    {
        bool found = false;
        for (const std::string& l : s_Console)
            found = found || l == line;
        s_Console.clear();
        return found;
    }

    // A 16 x 16 tile set of the given tile count as background 0.
    static void AddTileSet(int32_t tileCount)
    {
        auto* set = new CBackground(64, 64);
        set->tileSet.tileWidth = set->tileSet.tileHeight = 16;
        set->tileSet.tileCount = tileCount;
        set->tileSet.framesPerTile = 4;
        set->tileSet.frameTime = 80000;
        Background_Register(set);
    }

    static inline std::vector<std::string> s_Console;
};

using Texts = std::vector<std::string>;

TEST_F(LayerBuiltinTest, TheRegistrarMakesAllNamesKnownInOrder)
{
    ASSERT_EQ(Code_Function_Count(), 156);
    const struct {
        int32_t index;
        const char* name;
        int32_t argCount;
    } spots[] = {{0, "layer_get_id", 1},         {3, "layer_create", 2},           {38, "layer_background_get_id", 1},
                 {67, "layer_sprite_create", 4}, {89, "instance_activate_layer", 1}, {93, "layer_tilemap_create", 6},
                 {100, "tileset_get_texture", 1}, {120, "tilemap_get_global_mask", 0}, {135, "layer_tile_create", 8},
                 {155, "layer_instance_get_instance", 1}};
    for (const auto& s : spots) {
        const BuiltinEntry* entry = Code_Function_Entry(s.index);
        EXPECT_STREQ(entry->name, s.name);
        EXPECT_EQ(entry->argCount, s.argCount) << s.name;
    }
    for (int32_t i = 0; i < 156; ++i)
        EXPECT_NE(Code_Function_Entry(i)->function, nullptr) << Code_Function_Entry(i)->name;
    int32_t sprite = -1, change = -1;
    ASSERT_TRUE(Code_Function_Find("layer_background_sprite", &sprite));
    ASSERT_TRUE(Code_Function_Find("layer_background_change", &change));
    EXPECT_EQ(Code_Function_Entry(sprite)->function, Code_Function_Entry(change)->function);
}

TEST_F(LayerBuiltinTest, WrongArgumentCountsReportTheirOwnTexts)
{
    const struct {
        const char* name;
        int32_t argc;
        const char* text;
        double result;
    } cases[] = {
        {"layer_x", 1, "layer_x() - wrong number of arguments", -1},
        {"layer_get_visible", 2, "layer_get_visible() - wrong number of arguments", 0},
        {"layer_create", 0, "layer_create() - must have at least 1 argument", -1},
        {"layer_destroy_instances", 2, "layer_destroy_instances() - takes one argument", -1},
        {"layer_get_all", 1, "layer_get_all() - doesn't take any arguments", -1},
        {"layer_get_all_elements", 0, "layer_get_all_elements() - takes one argument", -1},
        {"layer_get_name", 2, "layer_get_name() - takes a layer name or ID", -1},
        {"layer_depth", 1, "layer_depth() - wrong number of parameters", -1},
        {"layer_get_element_layer", 2, "layer_get_element_layer() - takes a single parameter", -1},
        {"layer_get_element_type", 0, "layer_get_element_type() - takes a single parameter", -1},
        {"layer_element_move", 1, "layer_element_move() - takes two parameters", -1},
        {"layer_instance_get_instance", 0, "layer_instance_get_instance() - wrong number of arguments", -4},
        {"instance_activate_layer", 2, "instance_activate_layer() - wrong number of arguments", 0},
        {"layer_background_change", 1, "layer_background_sprite() - wrong number of arguments", -1},
        {"layer_background_exists", 1, "layer_background_exists() - wrong number of arguments", 0},
        {"layer_background_get_visible", 2, "layer_background_get_visible() - wrong number of arguments", -1},
        {"layer_sprite_x", 3, "layer_sprite_x() - wrong number of arguments", -1},
        {"layer_sprite_exists", 1, "layer_sprite_exists() - wrong number of arguments", 0},
        {"tilemap_get", 2, "tilemap_get() - wrong number of arguments", -1},
        {"tile_get_empty", 2, "tilemap_tile_get_empty() - wrong number of arguments", -1},
        {"tile_get_rotate", 0, "tilemap_tile_get_rotate() - wrong number of arguments", -1},
        {"layer_tile_exists", 3, "layer_tile_exists() - takes one or two parameters", 0},
        {"layer_tile_region", 4, "layer_tile_region() - wrong number of arguments", -1},
        {"layer_tile_get_x", 2, "\"layer_tile_get_x\"() - wrong number of arguments", -1},
        {"layer_tile_x", 1, "\"layer_tile_x\"() - wrong number of arguments", -1},
    };
    for (const auto& c : cases) {
        Error_SetLast("");
        std::vector<Value> args(size_t(c.argc), Value(0));
        Value result = Test_CallBuiltin(c.name, args.data(), args.size());
        EXPECT_STREQ(Error_GetLast(), c.text) << c.name;
        EXPECT_EQ(result.real(), c.result) << c.name;
    }
    // Without its argument count the array-valued query answers [-1].
    Value ids = Call("layer_get_id_at_depth");
    EXPECT_STREQ(Error_GetLast(), "layer_get_id_at_depth() - takes a single argument");
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids.at(0), -1.0);
    Error_SetLast("");
    Call("tilemap_set", {0, 0});
    EXPECT_STREQ(Error_GetLast(), "tilemap_set() - wrong number of arguments\n");
}

TEST_F(LayerBuiltinTest, Layers)
{
    const double a = Real("layer_create", {100});
    const double b = Real("layer_create", {100});
    EXPECT_EQ(b, a + 1);
    char expected[32];
    std::snprintf(expected, sizeof expected, "_layer_%x", unsigned(b));
    EXPECT_EQ(Call("layer_get_name", {b}).text(), expected);
    const double named = Real("layer_create", {5, "Trees"});
    EXPECT_EQ(Call("layer_get_name", {named}).text(), "Trees");
    EXPECT_EQ(Real("layer_get_id", {"tREES"}), named);
    Real("layer_create", {7, "5"});
    EXPECT_EQ(Real("layer_get_id", {5}), Layer_FindByName(&room, "5")->id);

    // Defined layers at a depth are listed; dynamic ones never.
    Layer_CreateDynamic(&room, 100);
    Value ids = Call("layer_get_id_at_depth", {100});
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids.at(0), a);
    EXPECT_EQ(ids.at(1), b);
    Layer_CreateDynamic(&room, 300);
    EXPECT_EQ(Call("layer_get_id_at_depth", {300}).at(0), -1.0);

    // Missing layers: silent setters and exists, notices for the others.
    EXPECT_EQ(Real("layer_x", {"nowhere", 3}), -1.0);
    EXPECT_EQ(Real("layer_exists", {"nowhere"}), 0.0);
    EXPECT_TRUE(s_Console.empty());
    EXPECT_EQ(Real("layer_get_visible", {"nowhere"}), 0.0);
    EXPECT_TRUE(Noticed("layer_get_visible() - could not find specified layer in current room\n"));
    EXPECT_EQ(Real("layer_get_depth", {12345}), -1.0);
    EXPECT_TRUE(Noticed("layer_get_depth() - layer not found in current room\n"));

    Real("layer_x", {"trees", 3.5});
    Real("layer_vspeed", {"trees", -2});
    Real("layer_shader", {"trees", 6});
    EXPECT_EQ(Real("layer_get_x", {named}), 3.5);
    EXPECT_EQ(Real("layer_get_vspeed", {named}), -2.0);
    EXPECT_EQ(Real("layer_get_shader", {named}), 6.0);
    Real("layer_set_visible", {named, 0});
    EXPECT_EQ(Real("layer_get_visible", {named}), 0.0);
    Real("layer_script_begin", {named, -1});
    EXPECT_EQ(Layer_ScriptInstance, nullptr);
    Real("layer_script_end", {named, 4});
    EXPECT_NE(Layer_ScriptInstance, nullptr);
    EXPECT_EQ(Real("layer_get_script_end", {named}), 4.0);

    // A name shared by two layers: the first in depth order goes first.
    Real("layer_create", {-1, "twin"});
    Real("layer_create", {-2, "twin"});
    Real("layer_destroy", {"twin"});
    EXPECT_EQ(Layer_FindByName(&room, "twin")->depth, -1);
    Real("layer_destroy", {"twin"});
    EXPECT_EQ(Layer_FindByName(&room, "twin"), nullptr);
    Real("layer_destroy", {"twin"});
    EXPECT_TRUE(Noticed("layer_destroy() - layer not found in current room\n"));
}

TEST_F(LayerBuiltinTest, InstancesOnLayersThroughTheBuiltins)
{
    const double id = Real("layer_create", {10, "things"});
    CLayer* layer = Layer_FindById(&room, int32_t(id));
    CGameInstance* a = Make(world::C);
    CGameInstance* b = Make(world::A);
    Real("layer_add_instance", {id, a->id});
    Real("layer_add_instance", {"things", b->id});
    const int32_t before = ElementOf(a)->id;
    Real("layer_add_instance", {id, a->id});   // off and on again: a new element, at the front
    EXPECT_GT(ElementOf(a)->id, before);
    EXPECT_EQ(layer->first, ElementOf(a));
    EXPECT_EQ(layer->count, 2);

    EXPECT_EQ(Real("layer_has_instance", {id, a->id}), 1.0);
    EXPECT_EQ(Real("layer_has_instance", {id, world::B}), 1.0);   // C descends from B
    EXPECT_EQ(Real("layer_has_instance", {id, world::D}), -1.0);
    EXPECT_EQ(Real("layer_has_instance", {id, 999999}), -1.0);
    EXPECT_TRUE(Noticed("layer_has_instance() - could not find specified instance\n"));

    Real("layer_add_instance", {"nowhere", a->id});
    EXPECT_STREQ(Error_GetLast(), "layer_add_instance() - could not find specified layer in current room");
    Real("layer_add_instance", {id, -5});
    EXPECT_STREQ(Error_GetLast(), "layer_add_instance() - could not find specified instance");

    // Alone on its dynamic layer, added to that layer: it stays.
    CGameInstance* c = Placed(77);
    const double own = c->layer;
    Real("layer_add_instance", {own, c->id});
    EXPECT_EQ(c->layer, own);
    EXPECT_NE(Layer_FindById(&room, int32_t(own)), nullptr);

    // layer_depth carries the instances along and queues them once.
    Real("layer_depth", {id, 10});
    EXPECT_EQ(PendingDepthChangeList.count, 0);
    Real("layer_depth", {id, 25});
    EXPECT_EQ(a->depth, 25.0f);
    EXPECT_EQ(PendingDepthChangeList.count, 2);

    Real("layer_destroy_instances", {id});
    EXPECT_TRUE(a->flags & INSTANCE_DESTROYED);
    EXPECT_TRUE(b->flags & INSTANCE_DESTROYED);
    EXPECT_EQ(layer->count, 0);
    EXPECT_EQ(Layer_FindById(&room, int32_t(id)), layer);
    Real("layer_destroy_instances", {"nowhere"});
    EXPECT_TRUE(Noticed("layer_destroy_instances() - can't find specified layer\n"));

    // The step passes over layers holding only instances, but a sprite behind an instance advances.
    const double mixedId = Real("layer_create", {30, "mixed"});
    CLayer* mixed = Layer_FindById(&room, int32_t(mixedId));
    Real("layer_add_instance", {mixedId, Make(world::A)->id});
    auto* scenery = Layer_AllocSprite();
    scenery->id = Layer_NextElementId++;
    scenery->speedType = 1;
    scenery->imageSpeed = 0.5f;
    Layer_InsertElement(&room, mixed, scenery, true);
    EXPECT_EQ(mixed->instanceElementCount, 1);
    EXPECT_EQ(layer->instanceElementCount, 0);
    Room_UpdateLayers(&room);
    EXPECT_EQ(scenery->imageIndex, 0.5f);
}

TEST_F(LayerBuiltinTest, QueriesMovesAndTheTargetRoom)
{
    Layer_CreateDynamic(&room, 3);
    EXPECT_EQ(Call("layer_get_all").length(), 0);
    const double id = Real("layer_create", {0, "main"});
    const double other = Real("layer_create", {1, "other"});
    ASSERT_EQ(Call("layer_get_all").length(), 2);

    Call("layer_set_target_room", {4242});
    EXPECT_EQ(Real("layer_get_target_room"), 4242.0);
    EXPECT_EQ(Real("layer_get_id", {"main"}), id);   // no such room: the current room
    Call("layer_reset_target_room");
    EXPECT_EQ(Real("layer_get_target_room"), -1.0);

    Call("layer_force_draw_depth", {true, 20000});
    EXPECT_EQ(Real("layer_is_draw_depth_forced"), 1.0);
    EXPECT_EQ(Real("layer_get_forced_depth"), 16000.0);
    Call("layer_force_draw_depth", {false, -20000});
    EXPECT_EQ(Real("layer_get_forced_depth"), -16000.0);

    const double sprite = Real("layer_sprite_create", {id, 0, 0, 1});
    EXPECT_EQ(Real("layer_get_element_type", {sprite}), 4.0);
    EXPECT_EQ(Real("layer_get_element_layer", {sprite}), id);
    EXPECT_EQ(Real("layer_instance_get_instance", {sprite}), -4.0);
    Real("layer_element_move", {sprite, id});
    Real("layer_element_move", {sprite, 99999});
    EXPECT_TRUE(Noticed("layer_element_move() - can't find target layer\n"));
    EXPECT_EQ(Real("layer_get_element_layer", {sprite}), id);
    Real("layer_element_move", {sprite, other});
    EXPECT_EQ(Real("layer_get_element_layer", {sprite}), other);
    Value all = Call("layer_get_all_elements", {other});
    ASSERT_EQ(all.length(), 1);
    EXPECT_EQ(all.at(0), sprite);
    EXPECT_EQ(Real("layer_get_element_type", {-7}), -1.0);
    EXPECT_TRUE(Noticed("layer_get_element_type() - can't find specified element\n"));

    // Deactivation walks from the head and stops at the first deactivated instance; activation
    // walks back from the end, in the same pass, before the lists are reordered.
    CLayer* layer = Layer_FindById(&room, int32_t(id));
    CGameInstance* c = Make(world::A);
    CGameInstance* b = Make(world::A);
    CGameInstance* a = Make(world::A);
    for (CGameInstance* i : {c, b, a})
        Layer_AddInstance(&room, layer, i);
    c->flags |= INSTANCE_DEACTIVATED;
    Layer_RefreshInstanceOrder(&room, c);
    Real("instance_deactivate_layer", {id});
    EXPECT_TRUE(a->flags & INSTANCE_DEACTIVATED);
    EXPECT_TRUE(b->flags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(PendingActivationList.count, 2);
    Real("instance_activate_layer", {id});
    for (CGameInstance* i : {a, b, c})
        EXPECT_FALSE(i->flags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(PendingActivationList.count, 3);
    EXPECT_EQ(Real("layer_instance_get_instance", {ElementOf(a)->id}), a->id);
}

TEST_F(LayerBuiltinTest, BackgroundElements)
{
    CLayer* layer = Layer_Create(&room, 0, "sky");
    CGameInstance* active = Make(world::A);
    Layer_AddInstance(&room, layer, active);
    const double back = Real("layer_background_create", {"SKY", 3});
    EXPECT_EQ(layer->first->next->id, back);   // after the active instances
    EXPECT_EQ(Real("layer_background_get_id", {"sky"}), -1.0);   // made at run time: nameless
    EXPECT_EQ(Real("layer_background_exists", {"sky", back}), 1.0);
    EXPECT_EQ(Real("layer_background_get_blend", {back}), -1.0);
    Real("layer_background_blend", {back, 0x123456});
    EXPECT_EQ(Real("layer_background_get_blend", {back}), double(0x123456));
    Real("layer_background_change", {back, 8});
    EXPECT_EQ(Real("layer_background_get_sprite", {back}), 8.0);
    Real("layer_background_htiled", {back, 1});
    Real("layer_background_speed", {back, 0.25});
    EXPECT_EQ(Real("layer_background_get_htiled", {back}), 1.0);
    EXPECT_EQ(Real("layer_background_get_speed", {back}), 0.25);

    // A named background is the layer's own.
    layer->first->next->name = "Sky";
    EXPECT_EQ(Real("layer_background_get_id", {"sky"}), back);

    const struct {
        const char* name;
        double missing;
    } getters[] = {{"layer_background_get_visible", 1}, {"layer_background_get_sprite", -1},
                   {"layer_background_get_htiled", 0},  {"layer_background_get_vtiled", 0},
                   {"layer_background_get_stretch", 0}, {"layer_background_get_xscale", 1},
                   {"layer_background_get_yscale", 1},  {"layer_background_get_blend", 0},
                   {"layer_background_get_alpha", 0},   {"layer_background_get_index", -1},
                   {"layer_background_get_speed", 0}};
    for (const auto& g : getters)
        EXPECT_EQ(Real(g.name, {987654}), g.missing) << g.name;
    EXPECT_TRUE(s_Console.empty());

    EXPECT_EQ(Real("layer_background_create", {"nowhere", 1}), -1.0);
    EXPECT_TRUE(Noticed("layer_background_create() - could not find specified layer in current room"));
    layer->first->next->name = nullptr;

    // The only element of a dynamic layer: the layer goes too.
    CLayer* dynamic = Layer_CreateDynamic(&room, 50);
    const int32_t dynamicId = dynamic->id;
    const double lone = Real("layer_background_create", {dynamicId, 1});
    Real("layer_background_destroy", {lone});
    EXPECT_EQ(Layer_FindById(&room, dynamicId), nullptr);
}

TEST_F(LayerBuiltinTest, SpriteElementsAndTheirAnimation)
{
    CLayer* layer = Layer_Create(&room, 0, "scenery");
    auto* frames = new CSprite;
    frames->frameCount = 4;
    const int32_t sprite = Sprite_Register(frames);
    const double id = Real("layer_sprite_create", {"SCENERY", 10, 20, sprite});
    EXPECT_EQ(Real("layer_sprite_get_x", {id}), 10.0);
    EXPECT_EQ(Real("layer_sprite_get_speed", {id}), 1.0);
    Real("layer_sprite_blend", {id, -1});
    EXPECT_EQ(Real("layer_sprite_get_blend", {id}), 4294967295.0);
    Real("layer_sprite_alpha", {id, 3});
    EXPECT_EQ(Real("layer_sprite_get_alpha", {id}), 3.0);
    EXPECT_EQ(Real("layer_sprite_create", {"nowhere", 0, 0, 0}), -1.0);
    EXPECT_TRUE(Noticed("layer_sprite_create() - could not find specified layer in current room\n"));

    // Frames per step (speed type 1) and per second (divided by the game speed).
    auto* e = static_cast<CLayerSpriteElement*>(Layer_FindElement(&room, int32_t(id)));
    e->speedType = 1;
    e->imageSpeed = 0.5f;
    e->imageIndex = 3.9f;
    Room_UpdateLayers(&room);
    EXPECT_NEAR(e->imageIndex, 0.4f, 1e-6);
    e->imageSpeed = 0;
    e->imageIndex = -2.5f;
    Room_UpdateLayers(&room);
    EXPECT_EQ(e->imageIndex, 1.5f);
    Run_GameFrameTimer.rate = 60;
    e->speedType = 0;
    e->imageSpeed = 1;
    e->imageIndex = 0;
    Room_UpdateLayers(&room);
    EXPECT_FLOAT_EQ(e->imageIndex, 1.0f / 60.0f);

    // A tilemap named "tree" ahead of a sprite of that name hides it.
    auto* map = Layer_AllocTilemap();
    map->name = "tree";
    Layer_AddNewElement(&room, layer, map, true);
    auto* tree = Layer_AllocSprite();
    tree->name = "Tree";
    tree->id = Layer_NextElementId++;
    Layer_InsertElement(&room, layer, tree, true);
    EXPECT_EQ(Real("layer_sprite_get_id", {"scenery", "tree"}), -1.0);
    EXPECT_EQ(Real("layer_sprite_get_xscale", {map->id}), 1.0);
    EXPECT_EQ(Real("layer_sprite_get_index", {987654}), -1.0);
    EXPECT_EQ(Real("layer_sprite_exists", {"scenery", id}), 1.0);
    EXPECT_EQ(Real("layer_sprite_exists", {"scenery", map->id}), 0.0);
    Real("layer_sprite_destroy", {map->id});
    EXPECT_EQ(Layer_FindElement(&room, map->id), nullptr);
    Run_GameFrameTimer.rate = 0;
}

TEST_F(LayerBuiltinTest, TileDataWords)
{
    const struct {
        const char* name;
        std::vector<Value> args;
        double result;
    } cases[] = {
        {"tile_set_index", {Value(268435456), Value(5)}, 268435461},
        {"tile_set_mirror", {Value(0), Value(1)}, 268435456},
        {"tile_get_empty", {Value(268435461)}, 0},
        {"tile_set_empty", {Value(268435461)}, 268435456},
        {"tile_get_empty", {Value(268435456)}, 1},
        {"tile_get_index", {Value(268435461)}, 5},
        {"tile_set_flip", {Value(0x20000003), Value(0.5)}, 3},
        {"tile_set_flip", {Value(3), Value(0.6)}, 0x20000003},
        {"tile_set_rotate", {Value(1), Value(1)}, 0x40000001},
        {"tile_get_mirror", {Value(268435461)}, 1},
        {"tile_get_flip", {Value(268435461)}, 0},
        {"tile_get_rotate", {Value(0x40000000)}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Test_CallBuiltin(c.name, c.args.data(), c.args.size()).real(), c.result) << c.name;
}

TEST_F(LayerBuiltinTest, Tilemaps)
{
    AddTileSet(10);
    CLayer* layer = Layer_Create(&room, 0, "ground");
    layer->x = 20;
    const double map = Real("layer_tilemap_create", {"ground", 100, 0, 0, 4, 3});
    EXPECT_EQ(Real("layer_tilemap_exists", {"ground", map}), 1.0);
    EXPECT_EQ(Real("tilemap_get_tile_width", {map}), 16.0);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(Call("tilemap_set", {map, y * 4 + x + 1 > 9 ? 9 : y * 4 + x + 1, x, y}).kind(), KIND_BOOL);
    EXPECT_EQ(Real("tilemap_get", {map, 3, 2}), 9.0);
    EXPECT_EQ(Real("tilemap_get", {map, 4, 0}), -1.0);

    // Pixel to cell: tilemap x 100 on a layer at x 20, 16-pixel tiles.
    const struct {
        float x;
        double column;
    } pixels[] = {{120, 0}, {151.9f, 1}, {119.9f, -1}, {184, -1}, {183.9f, 3}};
    for (const auto& p : pixels)
        EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {map, p.x, 5}), p.column) << p.x;
    EXPECT_EQ(Real("tilemap_get_cell_y_at_pixel", {map, 120, 47.9}), 2.0);
    EXPECT_EQ(Real("tilemap_get_at_pixel", {map, 151.9, 16}), 6.0);
    EXPECT_EQ(Call("tilemap_set_at_pixel", {map, 7, 120, 0}).real(), 1.0);
    EXPECT_EQ(Real("tilemap_get", {map, 0, 0}), 7.0);
    EXPECT_EQ(Call("tilemap_set_at_pixel", {map, 12, 120, 0}).real(), 0.0);
    EXPECT_TRUE(Noticed("tilemap_set_at_pixel() - tile index outside tile set count\n"));

    // The index check uses the masked index; the cell keeps the word unmasked.
    EXPECT_EQ(Call("tilemap_set", {map, 11, 0, 0}).real(), 0.0);
    EXPECT_TRUE(Noticed("tilemap_set() - tile index outside tile set size\n"));
    Real("tilemap_set_global_mask", {0});
    EXPECT_EQ(Call("tilemap_set", {map, 0x10000011, 0, 0}).real(), 1.0);
    EXPECT_EQ(Real("tilemap_get", {map, 0, 0}), double(0x10000011));
    Real("tilemap_set_global_mask", {0x7FFFFFFF});
    Real("tilemap_set_mask", {map, 0x7FFFF});
    EXPECT_EQ(Real("tilemap_get_mask", {map}), double(0x7FFFF));

    // Resizing 4 x 3 to 2 x 5 keeps the overlap; the new rows are empty.
    Real("tilemap_set_width", {map, 2});
    Real("tilemap_set_height", {map, 5});
    EXPECT_EQ(Real("tilemap_get_width", {map}), 2.0);
    EXPECT_EQ(Real("tilemap_get", {map, 1, 2}), 9.0);
    EXPECT_EQ(Real("tilemap_get", {map, 1, 1}), 6.0);
    EXPECT_EQ(Real("tilemap_get", {map, 0, 3}), 0.0);
    EXPECT_EQ(Real("tilemap_get", {map, 1, 4}), 0.0);

    // A tilemap without cells, and one whose tile set does not exist.
    const double empty = Real("layer_tilemap_create", {"ground", 0, 0, 55, 0, 0});
    EXPECT_EQ(Call("tilemap_set", {empty, 1, 0, 0}).real(), 0.0);
    EXPECT_TRUE(Noticed("tilemap_set() - tilemap is 0 by 0, not setting anything\n"));
    Real("tilemap_get", {empty, 0, 0});
    EXPECT_STREQ(Error_GetLast(), "tilemap_get() - tilemap element corrupted");
    Real("tilemap_set_width", {empty, 3});
    EXPECT_EQ(Real("tilemap_get_height", {empty}), 1.0);
    EXPECT_EQ(Real("tilemap_get", {empty, 2, 0}), 0.0);
    EXPECT_EQ(Call("tilemap_set", {empty, 0x7FFFF, 2, 0}).real(), 1.0);   // no tile set: no index check
    Real("tilemap_get_at_pixel", {empty, 0, 0});
    EXPECT_STREQ(Error_GetLast(), "tilemap_get_at_pixel() - could not find tileset for this map");
    Real("tilemap_get_tile_height", {empty});
    EXPECT_STREQ(Error_GetLast(), "tilemap_get_tile_height() - could not find tileset for this map");
    Real("tilemap_get", {987654, 0, 0});
    EXPECT_TRUE(Noticed("tilemap_get() - couldn't find specified tilemap\n"));

    // The layer's own tilemap is the one carrying its name.
    EXPECT_EQ(Real("layer_tilemap_get_id", {"ground"}), -1.0);
    Layer_FindElement(&room, int32_t(map))->name = "other";
    EXPECT_EQ(Real("layer_tilemap_get_id", {"ground"}), -1.0);
    Layer_FindElement(&room, int32_t(map))->name = "GROUND";
    EXPECT_EQ(Real("layer_tilemap_get_id", {"ground"}), map);
    Real("layer_tilemap_get_id", {"nowhere"});
    EXPECT_TRUE(Noticed("layer_tilemap_get_id() - specified tilemap not found\n"));

    Real("tilemap_clear", {map, 3});
    EXPECT_EQ(Real("tilemap_get", {map, 1, 4}), 3.0);
    Real("layer_tilemap_destroy", {map});
    EXPECT_EQ(Real("tilemap_get_width", {map}), -1.0);
}

TEST_F(LayerBuiltinTest, TileAnimationFrames)
{
    AddTileSet(4);
    const TileSetInfo& set = Background_GetBackground(0)->tileSet;
    // 80,000 microseconds a frame at 50 steps a second: a quarter frame per step.
    float frame = 3.5f;
    frame = Tilemap_AdvanceFrame(frame, 50, set);
    EXPECT_EQ(frame, 3.75f);
    frame = Tilemap_AdvanceFrame(frame, 50, set);
    EXPECT_EQ(frame, 0.0f);
    EXPECT_EQ(Tilemap_AdvanceFrame(1.0f, 0, set), 1.0f);   // no game speed: no step

    CLayer* layer = Layer_Create(&room, 0, nullptr);
    const double map = Real("layer_tilemap_create", {layer->id, 0, 0, 0, 1, 1});
    Run_GameFrameTimer.rate = 50;
    Room_UpdateLayers(&room);
    EXPECT_EQ(Real("tilemap_get_frame", {map}), 0.25);
    Run_GameFrameTimer.rate = 0;
    Real("tilemap_get_frame", {987654});
    EXPECT_TRUE(Noticed("tilemap_get_frame() - couldn't find specified tilemap\n"));
}

TEST_F(LayerBuiltinTest, LegacyTileElements)
{
    CLayer* layer = Layer_Create(&room, 0, "Tiles");
    const double tile = Real("layer_tile_create", {"tiles", 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Real("layer_tile_get_visible", {tile}), 1.0);
    Value region = Call("layer_tile_get_region", {tile});
    ASSERT_EQ(region.length(), 4);
    EXPECT_EQ(region.at(0), 4.0);
    EXPECT_EQ(region.at(3), 7.0);
    EXPECT_EQ(Call("layer_tile_get_region", {987654}).real(), -1.0);

    const struct {
        double given, stored;
    } blends[] = {{-5, 0}, {16777215.9, 16777215}, {5e9, 4294967295.0}};
    for (const auto& b : blends) {
        Real("layer_tile_blend", {tile, b.given});
        EXPECT_EQ(Real("layer_tile_get_blend", {tile}), b.stored) << b.given;
    }
    Real("layer_tile_visible", {tile, 0});
    EXPECT_EQ(Real("layer_tile_get_visible", {tile}), 0.0);
    Real("layer_tile_visible", {tile, 0.2});
    EXPECT_EQ(Real("layer_tile_get_visible", {tile}), 1.0);

    const double sprite = Real("layer_sprite_create", {layer->id, 0, 0, 0});
    EXPECT_EQ(Real("layer_tile_exists", {sprite}), 1.0);
    EXPECT_EQ(Real("layer_tile_exists", {layer->id, sprite}), 0.0);
    EXPECT_EQ(Real("layer_tile_exists", {"TILES", tile}), 1.0);
    EXPECT_EQ(Real("layer_tile_get_xscale", {sprite}), 1.0);
    EXPECT_EQ(Real("layer_tile_create", {"nowhere", 0, 0, 0, 0, 0, 0, 0}), -1.0);
    EXPECT_TRUE(Noticed("layer_tile_create() - could not find specified layer in current room\n"));
    Real("layer_tile_destroy", {sprite});
    EXPECT_EQ(Real("layer_tile_exists", {sprite}), 0.0);
}

} // namespace
