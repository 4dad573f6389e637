// A layer game world for the layer tests: the object world's types and handlers, a current room
// with layers, and readers of a room's layer list and a layer's element list.
#pragma once

#include "tests/Object/Object_World.h"

#include "engine/Room/Room_Layer.h"
#include "engine/Support/Support_Helpers.h"

#include <vector>

class LayerWorld : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Load();
        Layer_ResetState();
        LayerGameFlag = true;
        Run_DestroyedCount = 0;
    }

    void TearDown() override
    {
        LayerGameFlag = false;
        // Destructions that no removal followed must not carry into the next test.
        Run_DestroyedCount = 0;
        ObjectWorld::TearDown();
        Layer_ResetState();
    }

    // An instance of A at the depth, in the room and placed on a layer.
    CGameInstance* Placed(float depth)
    {
        CGameInstance* instance = Make(world::A, depth);
        Layer_PlaceInstance(&room, instance);
        return instance;
    }

    std::vector<CLayer*> Layers() const
    {
        std::vector<CLayer*> layers;
        for (CLayer* l = room.firstLayer; l; l = l->next)
            layers.push_back(l);
        return layers;
    }

    static std::vector<CLayerElement*> Elements(const CLayer* layer)
    {
        std::vector<CLayerElement*> elements;
        for (CLayerElement* e = layer->first; e; e = e->next)
            elements.push_back(e);
        return elements;
    }

    // The element kinds of a layer, first to last.
    static std::vector<int32_t> Kinds(const CLayer* layer)
    {
        std::vector<int32_t> kinds;
        for (CLayerElement* e = layer->first; e; e = e->next)
            kinds.push_back(e->type);
        return kinds;
    }

    // The element holding the instance.
    CLayerElement* ElementOf(const CGameInstance* instance)
    {
        return room.layerMaps ? room.layerMaps->instanceElements.Find(instance->id) : nullptr;
    }

    // A sprite element added to the layer by the ordering rule.
    CLayerSpriteElement* AddSprite(CLayer* layer)
    {
        CLayerSpriteElement* sprite = Layer_AllocSprite();
        Layer_AddNewElement(&room, layer, sprite, true);
        return sprite;
    }
};
