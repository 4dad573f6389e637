// Instances on layers: each stands on one layer through an instance element, placed by its layer or
// its depth, taken off, reordered on activation and moved when its depth changes.
#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Helpers.h"

#include <cmath>

namespace {

CLayerInstanceElement* InstanceElementOf(CGameRoom* room, int32_t instanceId)
{
    if (!room->layerMaps)
        return nullptr;
    return static_cast<CLayerInstanceElement*>(room->layerMaps->instanceElements.Find(instanceId));
}

// Off the layer and out of the indexes, back to the pool.
void DropInstanceElement(CGameRoom* room, CLayer* layer, CLayerInstanceElement* element)
{
    room->layerMaps->instanceElements.Delete(element->instanceId);
    element->instance = nullptr;
    element->linked = false;
    // Without an instance id the removal touches no instance (a live one of the same id may
    // belong to another room) and no index entry.
    element->instanceId = -14;
    Layer_RemoveElement(room, layer, element, false);
}

} // namespace

void Layer_AddInstance(CGameRoom* room, CLayer* layer, CGameInstance* instance)
{
    if (!room || !layer || !instance || (instance->flags & INSTANCE_ON_LAYER))
        return;
    CLayerInstanceElement* element = InstanceElementOf(room, instance->id);
    const bool fresh = element == nullptr;
    if (element && element->instance) {
        DebugOutput("Attempting to add instance %d multiple times to a layer\n", instance->id);
        return;
    }
    if (fresh) {
        element = Layer_AllocInstance();
        element->id = Layer_NextElementId++;
        element->instanceId = instance->id;
    }
    element->instance = instance;
    instance->layer = layer->id;
    instance->flags |= INSTANCE_ON_LAYER;
    instance->depth = float(layer->depth);
    element->linked = true;
    const bool deactivated = (instance->flags & INSTANCE_DEACTIVATED) != 0;
    if (fresh)
        Layer_InsertElement(room, layer, element, deactivated);
    else if (deactivated)
        Layer_RefreshInstanceOrder(room, instance);
}

void Layer_PlaceInstance(CGameRoom* room, CGameInstance* instance)
{
    if (!LayerGameFlag || !room || !instance || (instance->flags & INSTANCE_ON_LAYER))
        return;
    if (instance->layer != -1) {
        if (CLayer* layer = Layer_FindById(room, instance->layer)) {
            Layer_AddInstance(room, layer, instance);
            return;
        }
    }
    // Depths beyond the int32 range saturate instead of overflowing.
    const int32_t depth = Real_ToInt32(instance->depth);
    CLayer* found = Layer_FirstAtDepth(room, depth, true);
    if (!found)
        found = Layer_CreateDynamic(room, depth);
    Layer_AddInstance(room, found, instance);
}

void Layer_RemoveInstance(CGameRoom* room, CGameInstance* instance)
{
    if (!instance || !(instance->flags & INSTANCE_ON_LAYER))
        return;
    if (CLayer* layer = Layer_FindById(room, instance->layer)) {
        Layer_RemoveInstanceFrom(room, layer, instance);
        return;
    }
    instance->flags &= ~INSTANCE_ON_LAYER;
    instance->layer = -1;
}

void Layer_RemoveInstanceFrom(CGameRoom* room, CLayer* layer, CGameInstance* instance)
{
    if (!room || !layer || !instance || !(instance->flags & INSTANCE_ON_LAYER))
        return;
    CLayerInstanceElement* element = InstanceElementOf(room, instance->id);
    if (!element || !element->layer)
        return;
    if (element->layer != layer) {
        DebugOutput("Layer system integrity compromised, instance %d not on layer %d\n", instance->id, layer->id);
        return;
    }
    DropInstanceElement(room, layer, element);
    instance->flags &= ~INSTANCE_ON_LAYER;
    instance->layer = -1;
    if (layer->dynamic && layer->count == 0)
        Layer_Destroy(room, layer->id);
}

void Layer_RemoveInstanceId(CGameRoom* room, CLayer* layer, int32_t instanceId)
{
    if (!room || !layer || instanceId == -1)
        return;
    CLayerInstanceElement* element = InstanceElementOf(room, instanceId);
    if (!element || !element->layer)
        return;
    if (element->layer != layer) {
        DebugOutput("Layer system integrity compromised, instance %d not on layer %d\n", instanceId, layer->id);
        return;
    }
    DropInstanceElement(room, layer, element);
    if (layer->dynamic && layer->count == 0)
        Layer_Destroy(room, layer->id);
}

void Layer_LinkInstanceElement(CGameRoom* room, CLayer* layer, CLayerElement* element)
{
    if (!room || !layer || !element || element->type != LAYER_ELEMENT_INSTANCE)
        return;
    auto* e = static_cast<CLayerInstanceElement*>(element);
    if (e->instanceId < 0)
        return;
    CGameInstance* instance = Instance_Find(e->instanceId);
    if (!instance)
        return;
    if ((instance->flags & INSTANCE_ON_LAYER) && instance->layer != -1) {
        // The instance leaves the element that held it until now.
        if (CLayer* old = Layer_FindById(room, instance->layer)) {
            for (CLayerElement* o = old->first; o; o = o->next) {
                if (o != e && o->type == LAYER_ELEMENT_INSTANCE &&
                    static_cast<CLayerInstanceElement*>(o)->instance == instance) {
                    auto* older = static_cast<CLayerInstanceElement*>(o);
                    older->instance = nullptr;
                    older->linked = false;
                    // Without an instance id the removal leaves the instance index alone: its
                    // entry for the instance already names e.
                    older->instanceId = -14;
                    Layer_RemoveElement(room, old, older, false);
                    break;
                }
            }
        }
    }
    e->instance = instance;
    instance->layer = layer->id;
    instance->flags |= INSTANCE_ON_LAYER;
    e->linked = true;
}

void Layer_RefreshInstanceOrder(CGameRoom* room, CGameInstance* instance)
{
    if (!LayerGameFlag || !room || !instance || !(instance->flags & INSTANCE_ON_LAYER))
        return;
    CLayer* layer = Layer_FindById(room, instance->layer);
    CLayerInstanceElement* element = InstanceElementOf(room, instance->id);
    if (!layer || !element || !element->layer)
        return;
    CLayer* holder = element->layer;
    if (instance->flags & INSTANCE_DEACTIVATED) {
        Layer_MoveElementToEnd(holder, element);
    } else if (holder->first != element) {
        Layer_MoveElementToFront(holder, element);
    }
}

void Layer_ApplyDepthChange(CGameRoom* room, CGameInstance* instance)
{
    if (!room || !instance || !(instance->flags & INSTANCE_ON_LAYER))
        return;
    CLayer* layer = Layer_FindById(room, instance->layer);
    if (!layer)
        return;
    const int32_t depth = Real_ToInt32(instance->depth);
    if (layer->depth == depth)
        return;
    if (std::fabs(instance->depth - float(layer->depth)) < 20.0f && layer->dynamic && layer->count == 1) {
        // The instance's own dynamic layer follows it.
        if (layer->first->type == LAYER_ELEMENT_INSTANCE &&
            static_cast<CLayerInstanceElement*>(layer->first)->instance == instance)
            Layer_SetDepth(room, layer, depth, true);
        return;
    }
    Layer_RemoveInstanceFrom(room, layer, instance);
    instance->layer = -1;
    Layer_PlaceInstance(room, instance);
}

void Layer_AddDefinitionInstance(CGameRoom* room, CGameInstance* instance)
{
    if (!room || !instance)
        return;
    if (CLayer* layer = Layer_FindById(room, Layer_GetInstanceLayerId(room, instance->id)))
        Layer_AddInstance(room, layer, instance);
}
