// Layers and elements: list order by depth, ids, the element ordering rule, placement of instances
// by depth, depth changes with their merges, destruction with instances, and the lookup cache.
#include "tests/Room/Room_LayerWorld.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <algorithm>
#include <cstring>

namespace {

class LayerTest : public LayerWorld {};

TEST_F(LayerTest, LayersStayInDepthOrderAsTheyAreMadeAndMoved)
{
    CLayer* first = Layer_Create(&room, 10, "first");
    CLayer* second = Layer_Create(&room, 10, "second");
    CLayer* front = Layer_Create(&room, 5, nullptr);
    EXPECT_EQ(Layers(), (std::vector<CLayer*>{front, first, second}));
    EXPECT_EQ(second->id, first->id + 1);
    EXPECT_EQ(room.layerCount, 3);

    // Lowered onto a depth others have: before them; raised onto it: after them.
    CLayer* mover = Layer_Create(&room, 20, nullptr);
    Layer_SetDepth(&room, mover, 10, false);
    EXPECT_EQ(Layers(), (std::vector<CLayer*>{front, mover, first, second}));
    Layer_SetDepth(&room, front, 10, false);
    EXPECT_EQ(Layers(), (std::vector<CLayer*>{mover, first, second, front}));
    Layer_SetDepth(&room, mover, -3, false);
    EXPECT_EQ(Layers().front(), mover);

    EXPECT_EQ(Layer_FindByName(&room, "SECOND"), second);
    Layer_Create(&room, 1, "Second");
    EXPECT_EQ(Layer_FindByName(&room, "second")->depth, 1);
    EXPECT_EQ(Layer_FindByName(&room, nullptr), nullptr);
    EXPECT_EQ(Layer_FindById(&room, first->id), first);
}

TEST_F(LayerTest, TheOrderingRuleKeepsActiveInstancesFirstAndDeactivatedLast)
{
    CLayer* layer = Layer_Create(&room, 0, nullptr);
    CGameInstance* c = Make(world::A);
    c->flags |= INSTANCE_DEACTIVATED;
    Layer_AddInstance(&room, layer, c);
    CLayerSpriteElement* lone = AddSprite(layer);
    EXPECT_EQ(Elements(layer), (std::vector<CLayerElement*>{lone, ElementOf(c)}));
    Layer_RemoveElement(&room, layer, lone, false);

    CGameInstance* b = Make(world::A);
    CGameInstance* a = Make(world::A);
    Layer_AddInstance(&room, layer, b);
    Layer_AddInstance(&room, layer, a);
    CLayerSpriteElement* sprite = AddSprite(layer);
    EXPECT_EQ(Elements(layer), (std::vector<CLayerElement*>{ElementOf(a), ElementOf(b), sprite, ElementOf(c)}));
    CGameInstance* d = Make(world::A);
    Layer_AddInstance(&room, layer, d);
    EXPECT_EQ(Elements(layer),
              (std::vector<CLayerElement*>{ElementOf(d), ElementOf(a), ElementOf(b), sprite, ElementOf(c)}));
    EXPECT_EQ(layer->count, 5);

    // Reactivation brings the element to the front; deactivation sends it to the end.
    c->flags &= ~INSTANCE_DEACTIVATED;
    Layer_RefreshInstanceOrder(&room, c);
    EXPECT_EQ(layer->first, ElementOf(c));
    a->flags |= INSTANCE_DEACTIVATED;
    Layer_RefreshInstanceOrder(&room, a);
    EXPECT_EQ(layer->last, ElementOf(a));
}

TEST_F(LayerTest, AddingAnInstanceTwice)
{
    CLayer* layer = Layer_Create(&room, 7, nullptr);
    CGameInstance* i = Make(world::A, 3);
    Layer_AddInstance(&room, layer, i);
    EXPECT_EQ(i->depth, 7.0f);
    EXPECT_EQ(i->layer, layer->id);
    static std::vector<std::string> lines;
    lines.clear();
    Console_SetCaptureHook([](const char* text) { lines.emplace_back(text); });
    Layer_AddInstance(&room, layer, i);   // the on-layer flag stops it silently
    EXPECT_TRUE(lines.empty());
    i->flags &= ~INSTANCE_ON_LAYER;       // a linked element for the id while the flag is clear
    Layer_AddInstance(&room, layer, i);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Attempting to add instance " + std::to_string(i->id) + " multiple times to a layer\n");
    EXPECT_EQ(layer->count, 1);
}

TEST_F(LayerTest, InstancesArePlacedOnDynamicLayersOfTheirTruncatedDepth)
{
    CLayer* defined = Layer_Create(&room, 100, "defined");
    CGameInstance* a = Placed(100.7f);
    CLayer* dynamic = Layer_FindById(&room, a->layer);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->dynamic);
    EXPECT_EQ(dynamic->depth, 100);
    EXPECT_EQ(a->depth, 100.0f);
    EXPECT_EQ(Layers(), (std::vector<CLayer*>{defined, dynamic}));
    CGameInstance* b = Placed(100);
    EXPECT_EQ(b->layer, dynamic->id);
    CGameInstance* c = Placed(-0.5f);
    EXPECT_EQ(Layer_FindById(&room, c->layer)->depth, 0);

    // Out of the int32 range the depth saturates.
    CGameInstance* far = Placed(3e9f);
    EXPECT_EQ(Layer_FindById(&room, far->layer)->depth, INT32_MAX);

    // The last instance off a dynamic layer takes the layer with it; a defined layer stays.
    Layer_RemoveInstance(&room, c);
    EXPECT_EQ(c->layer, -1);
    EXPECT_FALSE(c->flags & INSTANCE_ON_LAYER);
    EXPECT_EQ(Layers(), (std::vector<CLayer*>{defined, dynamic, Layer_FindById(&room, far->layer)}));
    CGameInstance* d = Make(world::A);
    Layer_AddInstance(&room, defined, d);
    Layer_RemoveInstance(&room, d);
    EXPECT_EQ(defined->count, 0);
    EXPECT_EQ(Layer_FindById(&room, defined->id), defined);

    // A recorded layer id is tried first.
    CGameInstance* e = Make(world::A, 55);
    e->layer = defined->id;
    Layer_PlaceInstance(&room, e);
    EXPECT_EQ(e->layer, defined->id);
    EXPECT_EQ(Layer_GetInstanceLayerId(&room, e->id), defined->id);
}

TEST_F(LayerTest, ADepthChangeUnderTwentyMovesTheInstancesOwnLayer)
{
    CGameInstance* a = Placed(100);
    CLayer* own = Layer_FindById(&room, a->layer);
    const int32_t elementId = ElementOf(a)->id;
    a->depth = 110;
    Layer_ApplyDepthChange(&room, a);
    EXPECT_EQ(own->depth, 110);
    EXPECT_EQ(a->layer, own->id);
    EXPECT_EQ(ElementOf(a)->id, elementId);

    // Twenty or more: a new dynamic layer, and the emptied one is destroyed.
    const int32_t ownId = own->id;
    a->depth = 130;
    Layer_ApplyDepthChange(&room, a);
    EXPECT_EQ(Layer_FindById(&room, ownId), nullptr);
    EXPECT_EQ(Layer_FindById(&room, a->layer)->depth, 130);
    EXPECT_EQ(room.layerCount, 1);

    // Near enough but not alone on its layer: moved to another layer, its old one kept.
    CGameInstance* b = Placed(130);
    b->depth = 135;
    Layer_ApplyDepthChange(&room, b);
    EXPECT_NE(b->layer, a->layer);
    EXPECT_EQ(Layer_FindById(&room, b->layer)->depth, 135);
}

TEST_F(LayerTest, RaisingADynamicLayerOntoAnotherMergesThem)
{
    CGameInstance* target = Placed(110);
    CLayer* into = Layer_FindById(&room, target->layer);
    CGameInstance* sleeper = Placed(110);
    sleeper->flags |= INSTANCE_DEACTIVATED;
    Layer_RefreshInstanceOrder(&room, sleeper);
    CGameInstance* mover = Placed(100);
    CLayer* absorbed = Layer_FindById(&room, mover->layer);
    const int32_t absorbedId = absorbed->id;
    const int32_t moverElement = ElementOf(mover)->id;

    mover->depth = 110;
    Layer_ApplyDepthChange(&room, mover);
    EXPECT_EQ(Layers(), (std::vector<CLayer*>{into}));
    EXPECT_EQ(Layer_FindById(&room, absorbedId), nullptr);
    EXPECT_EQ(mover->layer, into->id);
    EXPECT_EQ(Elements(into), (std::vector<CLayerElement*>{ElementOf(target), ElementOf(mover), ElementOf(sleeper)}));
    EXPECT_EQ(Layer_FindElement(&room, moverElement), ElementOf(mover));
    EXPECT_EQ(ElementOf(mover)->layer, into);
    EXPECT_EQ(into->count, 3);

    // Without the merge (layer_depth) the layers stay apart.
    CLayer* other = Layer_CreateDynamic(&room, 50);
    Layer_SetDepth(&room, other, 110, false);
    EXPECT_EQ(Layers(), (std::vector<CLayer*>{into, other}));
}

TEST_F(LayerTest, DestroyingALayerDestroysItsInstancesOnce)
{
    CLayer* layer = Layer_Create(&room, 0, nullptr);
    CGameInstance* a = Make(world::A);
    CGameInstance* b = Make(world::A);
    CGameInstance* asleep = Make(world::A);
    asleep->flags |= INSTANCE_DEACTIVATED;
    for (CGameInstance* i : {a, b, asleep})
        Layer_AddInstance(&room, layer, i);
    AddSprite(layer);
    const int32_t id = layer->id;

    Layer_Destroy(&room, id);
    EXPECT_EQ(Layer_FindById(&room, id), nullptr);
    EXPECT_EQ(room.layerCount, 0);
    EXPECT_EQ(world::CallNames(), (std::vector<std::string>{"A.destroy", "A.cleanup", "A.destroy", "A.cleanup"}));
    EXPECT_TRUE(a->flags & INSTANCE_DESTROYED);
    EXPECT_TRUE(b->flags & INSTANCE_DESTROYED);
    EXPECT_FALSE(asleep->flags & INSTANCE_DESTROYED);
    EXPECT_EQ(asleep->layer, -1);
    EXPECT_FALSE(asleep->flags & INSTANCE_ON_LAYER);
    Layer_Destroy(&room, id);
    EXPECT_EQ(world::g_Calls.size(), 4u);

    // Removing the destroyed instances later touches no layer.
    room.RemoveDestroyed();
    EXPECT_EQ(room.activeCount, 1);
}

TEST_F(LayerTest, RemovingTheCachedElementEmptiesTheCache)
{
    CLayer* layer = Layer_Create(&room, 0, nullptr);
    const int32_t id = AddSprite(layer)->id;
    ASSERT_NE(Layer_FindElement(&room, id), nullptr);
    EXPECT_EQ(room.lastElementFound->id, id);
    Layer_DestroyElement(&room, id, true, false);
    EXPECT_EQ(Layer_FindElement(&room, id), nullptr);
    EXPECT_EQ(Layer_FindById(&room, layer->id), layer);   // not dynamic: kept when empty

    // Element ids keep counting across rooms.
    CGameRoom other;
    CLayer* there = Layer_Create(&other, 0, nullptr);
    CLayerSpriteElement* later = Layer_AllocSprite();
    EXPECT_GT(Layer_AddNewElement(&other, there, later, false), id);
    Layer_ClearAll(&other);

    // A dynamic layer emptied by an element's removal goes when asked.
    CLayer* dynamic = Layer_CreateDynamic(&room, 9);
    const int32_t dynamicId = dynamic->id;
    Layer_DestroyElement(&room, AddSprite(dynamic)->id, true, false);
    EXPECT_EQ(Layer_FindById(&room, dynamicId), nullptr);
}

// ---- a room's life

DataFileLayer DefinedLayer(const char* name, int32_t id, int32_t kind, int32_t depth)
{
    DataFileLayer l{};
    l.present = true;
    l.name = name;
    l.id = id;
    l.kind = kind;
    l.depth = depth;
    l.visible = true;
    return l;
}

TEST_F(LayerTest, DefinitionLayersKeepTheirIdsAndRunTimeIdsStartAboveTheHighest)
{
    DataFileRoomTile tiles[2] = {};
    tiles[0].entry = reinterpret_cast<const uint8_t*>(tiles);
    tiles[0].background = 3;
    tiles[1].entry = tiles[0].entry;
    tiles[1].background = 4;
    DataFileLayerSprite sprites[2] = {};
    sprites[0].sprite = 1;
    sprites[0].colour = 0x80FF0000u;
    sprites[1].sprite = 2;
    // Names and cells stay where the data file holds them.
    DataFileLayer layers[4] = {DefinedLayer("ground", 100, 2, 0), DefinedLayer("five", 5, 3, 100),
                               DefinedLayer("six", 6, 1, 100), DefinedLayer("map", 7, 4, -10)};
    const int32_t instanceIds[2] = {100001, 100002};
    layers[0].instanceCount = 2;
    layers[0].instanceIds = reinterpret_cast<const uint8_t*>(instanceIds);
    layers[1].tileCount = 2;
    layers[1].tiles = tiles;
    layers[1].spriteCount = 2;
    layers[1].sprites = sprites;
    layers[2].backColour = 0xFF123456u;
    alignas(4) const uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    const auto* cells = reinterpret_cast<const uint8_t*>(words);
    layers[3].tileSet = 0;
    layers[3].cellsWide = 3;
    layers[3].cellsHigh = 2;
    layers[3].cells = cells;
    DataFileRoom entry{};
    entry.layerCount = 4;
    entry.layers = layers;

    CGameRoom definition;
    Layer_BuildRoomLayers(&definition, entry);
    auto idsOf = [](const CGameRoom& r) {
        std::vector<int32_t> ids;
        for (CLayer* l = r.firstLayer; l; l = l->next)
            ids.push_back(l->id);
        return ids;
    };
    EXPECT_EQ(idsOf(definition), (std::vector<int32_t>{7, 100, 5, 6}));
    CLayer* assets = Layer_FindById(&definition, 5);
    // A definition's layer holds its elements in reverse: the sprites, last first, then the tiles.
    EXPECT_EQ(Kinds(assets), (std::vector<int32_t>{4, 4, 7, 7}));
    EXPECT_EQ(static_cast<CLayerSpriteElement*>(assets->first)->sprite, 2);
    auto* background = static_cast<CLayerBackgroundElement*>(Layer_FindById(&definition, 6)->first);
    EXPECT_EQ(background->settings->blend, 0x123456);
    EXPECT_EQ(background->settings->alpha, 1.0f);
    EXPECT_STREQ(background->name, "six");

    // The running copy: same ids and order, each layer's elements in record order, none linked.
    CGameRoom running;
    Layer_CopyRoomLayers(&running, &definition);
    EXPECT_EQ(idsOf(running), idsOf(definition));
    CLayer* copied = Layer_FindById(&running, 5);
    EXPECT_EQ(Kinds(copied), (std::vector<int32_t>{7, 7, 4, 4}));
    EXPECT_EQ(static_cast<CLayerTileElement*>(copied->first)->sprite, 3);
    EXPECT_EQ(copied->first->id, assets->last->id);
    EXPECT_FALSE(copied->first->linked);
    auto* map = static_cast<CLayerTilemapElement*>(Layer_FindById(&running, 7)->first);
    EXPECT_EQ(static_cast<CLayerTilemapElement*>(Layer_FindById(&definition, 7)->first)->cells,
              reinterpret_cast<const uint32_t*>(cells));
    EXPECT_NE(map->cells, reinterpret_cast<const uint32_t*>(cells));
    EXPECT_EQ(map->cells[5], 6u);
    EXPECT_EQ(Layer_GetInstanceLayerId(&running, 100002), 100);

    // Run-time ids start above the highest defined id, even in a room with none.
    EXPECT_EQ(Layer_Create(&room, 0, nullptr)->id, 101);
    Layer_ClearAll(&running);
    Layer_ClearAll(&definition);
}

TEST_F(LayerTest, RoomStartLinksAndPlacesAndRoomEndUnlinks)
{
    CLayer* layer = Layer_Create(&room, 20, "things");
    CGameInstance* listed = Make(world::A);
    CGameInstance* loose = Make(world::A, 40);
    CLayerInstanceElement* element = Layer_AllocInstance();
    element->instanceId = listed->id;
    Layer_AddNewElement(&room, layer, element, false);
    CLayerSpriteElement* sprite = AddSprite(layer);
    sprite->linked = false;

    Layer_StartRoom(&room);
    EXPECT_TRUE(element->linked);
    EXPECT_EQ(element->instance, listed);
    EXPECT_EQ(listed->layer, layer->id);
    EXPECT_TRUE(sprite->linked);
    EXPECT_EQ(Layer_FindById(&room, loose->layer)->depth, 40);

    Layer_EndRoom(&room);
    EXPECT_FALSE(element->linked);
    EXPECT_EQ(element->instance, nullptr);
    EXPECT_EQ(listed->layer, -1);
    EXPECT_FALSE(listed->flags & INSTANCE_ON_LAYER);
    EXPECT_EQ(Layer_FindElement(&room, element->id), element);
}

TEST_F(LayerTest, LayersComeBackFromASaveInTheDocumentedOrder)
{
    CLayer* layer = Layer_Create(&room, 30, nullptr);
    layer->beginScript = -1;
    layer->shader = 4;
    layer->hspeed = 1.5f;
    CGameInstance* a = Make(world::A);
    Layer_AddInstance(&room, layer, a);
    auto* back = Layer_AllocBackground();
    back->settings = new LayerBackground;
    back->settings->sprite = 9;
    Layer_AddNewElement(&room, layer, back, true);
    auto* map = Layer_AllocTilemap();
    map->width = 2;
    map->height = 1;
    map->cells = static_cast<uint32_t*>(MEM_ALLOC(8));
    map->ownsCells = true;
    map->cells[0] = 7;
    map->cells[1] = 0x80000001u;
    map->mask = 0x7FFFF;
    Layer_AddNewElement(&room, layer, map, true);
    for (int32_t s : {1, 2}) {
        CLayerSpriteElement* sprite = AddSprite(layer);
        sprite->sprite = s;
        sprite->imageIndex = 2.5f;
    }
    for (int32_t s : {11, 12}) {
        CLayerTileElement* tile = Layer_AllocTile();
        tile->sprite = s;
        tile->reserved = 0.25f;
        Layer_AddNewElement(&room, layer, tile, true);
    }

    IBuffer buffer(16, buffer_grow, 1);
    Layers_SaveState(&room, &buffer);
    const int32_t end = buffer.cursor;
    buffer.Seek(buffer_seek_start, 0);
    CGameRoom restored;
    ASSERT_TRUE(Layers_LoadState(&restored, &buffer));
    EXPECT_EQ(buffer.cursor, end);
    CLayer* back2 = restored.firstLayer;
    ASSERT_NE(back2, nullptr);
    EXPECT_EQ(back2->id, layer->id);
    EXPECT_EQ(back2->depth, 30);
    EXPECT_EQ(back2->shader, 4);
    EXPECT_EQ(back2->hspeed, 1.5f);
    EXPECT_STREQ(back2->name, "\x04");
    // Tiles, sprites, tilemaps, backgrounds, each kind in reverse of its saved order.
    EXPECT_EQ(Kinds(back2), (std::vector<int32_t>{7, 7, 4, 4, 5, 1}));
    // Saved in list order (tile 12 before 11, sprite 2 before 1), each kind comes back reversed.
    std::vector<CLayerElement*> e = Elements(back2);
    EXPECT_EQ(static_cast<CLayerTileElement*>(e[0])->sprite, 11);
    EXPECT_EQ(static_cast<CLayerTileElement*>(e[1])->sprite, 12);
    EXPECT_EQ(static_cast<CLayerTileElement*>(e[0])->reserved, 0.25f);
    EXPECT_EQ(static_cast<CLayerSpriteElement*>(e[2])->sprite, 1);
    EXPECT_EQ(static_cast<CLayerSpriteElement*>(e[3])->sprite, 2);
    EXPECT_EQ(static_cast<CLayerSpriteElement*>(e[3])->imageIndex, 0.0f);
    auto* map2 = static_cast<CLayerTilemapElement*>(e[4]);
    EXPECT_EQ(map2->cells[1], 0x80000001u);
    EXPECT_EQ(map2->mask, 0x7FFFFu);
    EXPECT_EQ(static_cast<CLayerBackgroundElement*>(e[5])->settings->sprite, 9);
    EXPECT_GT(e[0]->id, map->id);
    // A later run-time layer never takes a restored id, even with the id counter behind it.
    Layer_LastLayerId = 0;
    CGameRoom fresh;
    buffer.Seek(buffer_seek_start, 0);
    ASSERT_TRUE(Layers_LoadState(&fresh, &buffer));
    EXPECT_GT(Layer_Create(&fresh, 0, nullptr)->id, layer->id);
    Layer_ClearAll(&fresh);

    // A cut record is refused and leaves nothing half-read behind.
    buffer.Seek(buffer_seek_start, 0);
    IBuffer cut(end - 6, buffer_fixed, 1);
    std::memcpy(cut.data, buffer.data, size_t(end - 6));
    CGameRoom partial;
    EXPECT_FALSE(Layers_LoadState(&partial, &cut));
    Layer_ClearAll(&partial);
    Layer_ClearAll(&restored);
}

} // namespace

namespace {

TEST_F(LayerTest, ADefinitionsLayerLeavesTheRunningRoomsInstanceOfTheSameIdAlone)
{
    CLayer* running = Layer_Create(&room, 0, nullptr);
    CGameInstance* live = Make(world::A);
    Layer_AddInstance(&room, running, live);

    // The definition lists the same instance id on a layer of its own.
    CGameRoom definition;
    CLayer* defined = Layer_Create(&definition, 0, nullptr);
    CLayerInstanceElement* listed = Layer_AllocInstance();
    listed->instanceId = live->id;
    Layer_AddNewElement(&definition, defined, listed, false);

    Layer_Destroy(&definition, defined->id);
    EXPECT_TRUE(world::g_Calls.empty());
    EXPECT_FALSE(live->flags & INSTANCE_DESTROYED);
    EXPECT_TRUE(live->flags & INSTANCE_ON_LAYER);
    EXPECT_EQ(live->layer, running->id);
    Layer_ClearAll(&definition);
}

} // namespace

namespace {

TEST_F(LayerTest, ListOrderHoldsFromEitherEndAndAtTheDepthLimits)
{
    const int32_t depths[] = {0, INT32_MAX, INT32_MIN, 5, 5, INT32_MAX, -3, 0, INT32_MIN, 4, 6};
    std::vector<std::pair<int32_t, int32_t>> expected;   // depth, creation order
    int32_t n = 0;
    for (int32_t d : depths) {
        Layer_Create(&room, d, nullptr)->beginScript = n;
        expected.emplace_back(d, n++);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int32_t, int32_t>> actual;
    for (CLayer* l : Layers())
        actual.emplace_back(l->depth, l->beginScript);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(Layer_FirstAtDepth(&room, 5, false)->beginScript, 3);
    EXPECT_EQ(Layer_FirstAtDepth(&room, INT32_MAX, false)->beginScript, 1);
    EXPECT_EQ(Layer_FirstAtDepth(&room, 7, false), nullptr);
    EXPECT_EQ(Layer_FirstAtDepth(&room, 5, true), nullptr);
}

} // namespace

namespace {

TEST_F(LayerTest, RemovedRecordsAreTakenAgainFromTheirPools)
{
    CLayer* layer = Layer_Create(&room, 0, nullptr);
    CLayerSpriteElement* sprite = AddSprite(layer);
    sprite->xscale = 4;
    Layer_DestroyElement(&room, sprite->id, false, false);
    CLayerSpriteElement* again = Layer_AllocSprite();
    EXPECT_EQ(again, sprite);
    EXPECT_EQ(again->xscale, 1.0f);   // fresh values
    EXPECT_EQ(again->id, -1);
    Layer_AddNewElement(&room, layer, again, false);

    const int32_t id = layer->id;
    Layer_Destroy(&room, id);
    EXPECT_EQ(Layer_CreateDynamic(&room, 3), layer);
    EXPECT_GT(layer->id, id);
}

TEST_F(LayerTest, PlacementByDepthAgreesWithTheListThroughMakesMovesMergesAndDestroys)
{
    // After every change: the list in depth order, and the first deeper layer and the first layer
    // of each depth as a walk of the list finds them.
    const int32_t depths[] = {-5, 0, 0, 3, 7, 7, 12, INT32_MIN, INT32_MAX};
    uint32_t seed = 11;
    auto random = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 300; ++step) {
        const std::vector<CLayer*> layers = Layers();
        const uint32_t what = random(10);
        const int32_t depth = depths[random(9)];
        if (layers.empty() || what < 4) {
            if (what % 2)
                Layer_CreateDynamic(&room, depth);
            else
                Layer_Create(&room, depth, nullptr);
        } else if (what < 8) {
            Layer_SetDepth(&room, layers[random(uint32_t(layers.size()))], depth, what == 7);
        } else {
            Layer_Destroy(&room, layers[random(uint32_t(layers.size()))]->id);
        }
        const std::vector<CLayer*> now = Layers();
        ASSERT_TRUE(std::is_sorted(now.begin(), now.end(), [](CLayer* a, CLayer* b) { return a->depth < b->depth; }))
            << "step " << step;
        for (int32_t probe : depths) {
            auto deeper = std::find_if(now.begin(), now.end(), [&](CLayer* l) { return l->depth > probe; });
            ASSERT_EQ(Layer_FirstDeeper(&room, probe), deeper == now.end() ? nullptr : *deeper) << "step " << step;
            auto at = std::find_if(now.begin(), now.end(), [&](CLayer* l) { return l->depth == probe; });
            ASSERT_EQ(Layer_FirstAtDepth(&room, probe, false), at == now.end() ? nullptr : *at) << "step " << step;
        }
    }
}

} // namespace
