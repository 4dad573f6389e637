// The layer built-ins: finding, creating, destroying and editing layers, the queries across layers
// and elements, element moves, the forced draw depth, the target room, activation by layer, and the
// registrar of every layer, element, tilemap and tile built-in.
#include "engine/Function/Function_Layer.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// ---- shared by the families

bool LayerArgs_CountText(int32_t argc, int32_t wanted, const char* text)
{
    if (argc == wanted)
        return true;
    Error_Show(text, false);
    return false;
}

bool LayerArgs_Count(int32_t argc, int32_t wanted, const char* name)
{
    if (argc == wanted)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, "%s() - wrong number of arguments", name);
    Error_Show(text, false);
    return false;
}

CLayer* LayerArgs_Layer(CGameRoom* room, const DynValue* args, int32_t n)
{
    if (!room)
        return nullptr;
    if (args[n].Kind() == KIND_STRING)
        return Layer_FindByName(room, QVGS(args, n));
    return Layer_FindById(room, QVGI32(args, n));
}

CLayerElement* LayerArgs_Element(CGameRoom* room, const DynValue* args, int32_t n, int32_t type)
{
    CLayerElement* element = Layer_FindElement(room, QVGI32(args, n));
    return element && element->type == type ? element : nullptr;
}

void LayerArgs_SetRealArray(DynValue* result, const double* values, int32_t n)
{
    result->Destroy();
    if (n == 0) {
        *result = DynValue_Undefined();
        result->kind = KIND_ARRAY;
        result->arr = SharedArray_Create(result);
        return;
    }
    *result = DynValue_Real(0.0);
    DynValue::SetIndexed(*result, DynValue_Real(0.0), n - 1);
    for (int32_t i = 0; i < n; ++i)
        DynValue::SetIndexed(*result, DynValue_Real(values[i]), i);
}

namespace {

void SetMinusOneArray(DynValue* result)
{
    const double minusOne = -1;
    LayerArgs_SetRealArray(result, &minusOne, 1);
}

// The layer of argument 0 in the target room, or null after writing the message (when one is given).
CLayer* FindLayer(const DynValue* args, const char* missing)
{
    CLayer* layer = LayerArgs_Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer && missing)
        DebugOutput("%s", missing);
    return layer;
}

// ---- layers

BUILTIN(F_LayerGetId)
{
    LAYER_COUNTED(1, "layer_get_id", -1);
    if (CLayer* layer = Layer_FindByName(Layer_GetTargetRoom(), QVGS(args, 0)))
        Result_SetReal(result, layer->id);
}

BUILTIN(F_LayerGetIdAtDepth)
{
    CGameRoom* room = Layer_GetTargetRoom();
    if (!LayerArgs_CountText(argc, 1, "layer_get_id_at_depth() - takes a single argument") || !room) {
        SetMinusOneArray(result);
        return;
    }
    const int32_t depth = QVGI32(args, 0);
    std::vector<double> ids;
    for (CLayer* layer = room->firstLayer; layer; layer = layer->next) {
        if (layer->depth == depth && !layer->dynamic)
            ids.push_back(layer->id);
    }
    if (ids.empty())
        SetMinusOneArray(result);
    else
        LayerArgs_SetRealArray(result, ids.data(), int32_t(ids.size()));
}

BUILTIN(F_LayerGetDepth)
{
    LAYER_COUNTED(1, "layer_get_depth", -1);
    if (CLayer* layer = FindLayer(args, "layer_get_depth() - layer not found in current room\n"))
        Result_SetReal(result, layer->depth);
}

BUILTIN(F_LayerCreate)
{
    Result_SetReal(result, -1);
    if (argc < 1) {
        Error_Show("layer_create() - must have at least 1 argument", false);
        return;
    }
    const int32_t depth = QVGI32(args, 0);
    const char* name = argc >= 2 ? QVGS(args, 1) : nullptr;
    // Without a room a layer would be made that no room holds.
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = room ? Layer_Create(room, depth, name) : nullptr;
    if (!layer) {
        Error_Show("layer_create() - can't create layer", false);
        return;
    }
    if (!layer->name) {
        char text[32];
        std::snprintf(text, sizeof text, "%s_%x", "_layer", static_cast<unsigned>(layer->id));
        layer->name = Layer_CopyName(text);
        layer->ownsName = true;
    }
    Result_SetReal(result, layer->id);
}

BUILTIN(F_LayerDestroy)
{
    LAYER_COUNTED(1, "layer_destroy", -1);
    if (CLayer* layer = FindLayer(args, "layer_destroy() - layer not found in current room\n"))
        Layer_Destroy(Layer_GetTargetRoom(), layer->id);
}

BUILTIN(F_LayerDestroyInstances)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 1, "layer_destroy_instances() - takes one argument"))
        return;
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = FindLayer(args, "layer_destroy_instances() - can't find specified layer\n");
    if (!layer)
        return;
    // Destroy events may change the list: the elements are found again by id, one at a time.
    std::vector<int32_t> ids;
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type == LAYER_ELEMENT_INSTANCE)
            ids.push_back(e->id);
    }
    for (int32_t id : ids) {
        CLayer* holder = nullptr;
        CLayerElement* element = Layer_FindElement(room, id, &holder);
        if (element && holder == layer && element->type == LAYER_ELEMENT_INSTANCE)
            Layer_RemoveElement(room, layer, element, true);
    }
}

BUILTIN(F_LayerAddInstance)
{
    LAYER_COUNTED(2, "layer_add_instance", -1);
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        Error_Show("layer_add_instance() - could not find specified layer in current room", false);
        return;
    }
    const int32_t id = QVGI32(args, 1);
    if (room == Run_CurrentRoom) {
        CGameInstance* instance = id >= 0 ? Instance_Find(id) : nullptr;
        if (!instance) {
            Error_Show("layer_add_instance() - could not find specified instance", false);
            return;
        }
        if (instance->flags & INSTANCE_ON_LAYER) {
            CLayer* holder = Layer_FindById(room, instance->layer);
            // Alone on its dynamic layer it already stands where asked: taking it off would
            // destroy the very layer it is to be added to.
            if (holder == layer && layer->dynamic && layer->count == 1)
                return;
            if (holder) {
                Layer_RemoveInstanceFrom(room, holder, instance);
            } else {
                instance->flags &= ~INSTANCE_ON_LAYER;
                instance->layer = -1;
            }
        }
        Layer_AddInstance(room, layer, instance);
        return;
    }
    CLayerElement* old = room->layerMaps ? room->layerMaps->instanceElements.Find(id) : nullptr;
    if (old && old->layer) {
        if (old->layer == layer && layer->dynamic && layer->count == 1)
            return;
        Layer_RemoveInstanceId(room, old->layer, id);
    }
    CLayerInstanceElement* element = Layer_AllocInstance();
    element->id = Layer_NextElementId++;
    element->instanceId = id;
    Layer_InsertElement(room, layer, element, false);
}

BUILTIN(F_LayerHasInstance)
{
    LAYER_COUNTED(2, "layer_has_instance", -1);
    CLayer* layer = FindLayer(args, "layer_has_instance() - could not find specified layer in current room\n");
    if (!layer)
        return;
    const int32_t value = QVGI32(args, 1);
    if (value > OBJECT_INDEX_LIMIT - 1) {
        CGameInstance* instance = Instance_Find(value);
        if (!instance) {
            DebugOutput("layer_has_instance() - could not find specified instance\n");
            return;
        }
        if ((instance->flags & INSTANCE_ON_LAYER) && instance->layer == layer->id)
            Result_SetReal(result, 1);
        return;
    }
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type != LAYER_ELEMENT_INSTANCE)
            continue;
        const CGameInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
        if (!instance)
            continue;
        if (instance->object_index == value || (instance->object && instance->object->IsDescendantOf(value))) {
            Result_SetReal(result, 1);
            return;
        }
    }
}

BUILTIN(F_LayerSetVisible)
{
    LAYER_COUNTED(2, "layer_set_visible", -1);
    if (CLayer* layer = FindLayer(args, "layer_set_visible() - could not find specified layer in current room\n"))
        layer->visible = QVGB(args, 1);
}

BUILTIN(F_LayerGetVisible)
{
    LAYER_COUNTED(1, "layer_get_visible", 0);
    if (CLayer* layer = FindLayer(args, "layer_get_visible() - could not find specified layer in current room\n"))
        Result_SetReal(result, layer->visible ? 1 : 0);
}

BUILTIN(F_LayerExists)
{
    LAYER_COUNTED(1, "layer_exists", 0);
    if (FindLayer(args, nullptr))
        Result_SetReal(result, 1);
}

// The silent setters and getters of a layer's fields.
CLayer* SilentLayer(const DynValue* args)
{
    return FindLayer(args, nullptr);
}

LAYER_FIELD_SETTER(F_LayerX, "layer_x", SilentLayer, x, QVGF)
LAYER_FIELD_SETTER(F_LayerY, "layer_y", SilentLayer, y, QVGF)
LAYER_FIELD_SETTER(F_LayerHSpeed, "layer_hspeed", SilentLayer, hspeed, QVGF)
LAYER_FIELD_SETTER(F_LayerVSpeed, "layer_vspeed", SilentLayer, vspeed, QVGF)
LAYER_FIELD_SETTER(F_LayerShader, "layer_shader", SilentLayer, shader, QVGI32)
LAYER_FIELD_GETTER(F_LayerGetX, "layer_get_x", SilentLayer, x, 0, 0)
LAYER_FIELD_GETTER(F_LayerGetY, "layer_get_y", SilentLayer, y, 0, 0)
LAYER_FIELD_GETTER(F_LayerGetHSpeed, "layer_get_hspeed", SilentLayer, hspeed, 0, 0)
LAYER_FIELD_GETTER(F_LayerGetVSpeed, "layer_get_vspeed", SilentLayer, vspeed, 0, 0)
LAYER_FIELD_GETTER(F_LayerGetScriptBegin, "layer_get_script_begin", SilentLayer, beginScript, -1, -1)
LAYER_FIELD_GETTER(F_LayerGetScriptEnd, "layer_get_script_end", SilentLayer, endScript, -1, -1)
LAYER_FIELD_GETTER(F_LayerGetShader, "layer_get_shader", SilentLayer, shader, -1, -1)

BUILTIN(F_LayerScriptBegin)
{
    LAYER_COUNTED(2, "layer_script_begin", -1);
    if (CLayer* layer = FindLayer(args, nullptr)) {
        layer->beginScript = QVGI32(args, 1);
        if (layer->beginScript != -1)
            Layer_MakeScriptInstance();
    }
}

BUILTIN(F_LayerScriptEnd)
{
    LAYER_COUNTED(2, "layer_script_end", -1);
    if (CLayer* layer = FindLayer(args, nullptr)) {
        layer->endScript = QVGI32(args, 1);
        if (layer->endScript != -1)
            Layer_MakeScriptInstance();
    }
}

// ---- queries, moves, forced depth, target room

BUILTIN(F_LayerSetTargetRoom)
{
    if (argc >= 1)
        Layer_TargetRoom = QVGI32(args, 0);
}

BUILTIN(F_LayerGetTargetRoom)
{
    Result_SetReal(result, Layer_TargetRoom);
}

BUILTIN(F_LayerResetTargetRoom)
{
    Layer_TargetRoom = -1;
}

BUILTIN(F_LayerGetAll)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 0, "layer_get_all() - doesn't take any arguments"))
        return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room)
        return;
    std::vector<double> ids;
    for (CLayer* layer = room->firstLayer; layer; layer = layer->next) {
        if (!layer->dynamic)
            ids.push_back(layer->id);
    }
    LayerArgs_SetRealArray(result, ids.data(), int32_t(ids.size()));
}

BUILTIN(F_LayerGetAllElements)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 1, "layer_get_all_elements() - takes one argument"))
        return;
    CLayer* layer = FindLayer(args, "layer_get_all_elements() - can't find specified layer\n");
    if (!layer)
        return;
    std::vector<double> ids;
    for (CLayerElement* e = layer->first; e && int32_t(ids.size()) < layer->count; e = e->next)
        ids.push_back(e->id);
    LayerArgs_SetRealArray(result, ids.data(), int32_t(ids.size()));
}

BUILTIN(F_LayerGetName)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 1, "layer_get_name() - takes a layer name or ID"))
        return;
    if (CLayer* layer = FindLayer(args, nullptr))
        Value_SetString(*result, layer->name ? layer->name : "");
}

BUILTIN(F_LayerDepth)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 2, "layer_depth() - wrong number of parameters"))
        return;
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = FindLayer(args, "layer_depth() - can't find specified layer\n");
    if (!layer)
        return;
    const int32_t depth = QVGI32(args, 1);
    if (layer->depth == depth)
        return;
    Layer_SetDepth(room, layer, depth, false);
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type != LAYER_ELEMENT_INSTANCE)
            continue;
        if (CGameInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance) {
            instance->depth = float(depth);
            PendingDepthChangeList.AppendUnique(instance);
        }
    }
}

// The element of argument 0 for the query built-ins, with their three notices.
CLayerElement* QueryElement(const DynValue* args, const char* name)
{
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) {
        DebugOutput("%s() - room is invalid\n", name);
        return nullptr;
    }
    CLayerElement* element = Layer_FindElement(room, QVGI32(args, 0));
    if (!element)
        DebugOutput("%s() - can't find specified element\n", name);
    return element;
}

BUILTIN(F_LayerGetElementLayer)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 1, "layer_get_element_layer() - takes a single parameter"))
        return;
    CLayerElement* element = QueryElement(args, "layer_get_element_layer");
    if (!element)
        return;
    if (!element->layer) {
        DebugOutput("layer_get_element_layer() - element is not on a valid layer\n");
        return;
    }
    Result_SetReal(result, element->layer->id);
}

BUILTIN(F_LayerGetElementType)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 1, "layer_get_element_type() - takes a single parameter"))
        return;
    if (CLayerElement* element = QueryElement(args, "layer_get_element_type"))
        Result_SetReal(result, element->type);
}

BUILTIN(F_LayerElementMove)
{
    Result_SetReal(result, -1);
    if (!LayerArgs_CountText(argc, 2, "layer_element_move() - takes two parameters"))
        return;
    CGameRoom* room = Layer_GetTargetRoom();
    CLayerElement* element = QueryElement(args, "layer_element_move");
    if (!element)
        return;
    CLayer* target = Layer_FindById(room, QVGI32(args, 1));
    if (!target) {
        DebugOutput("layer_element_move() - can't find target layer\n");
        return;
    }
    if (element->layer == target)
        return;
    if (element->layer)
        Layer_DetachElement(element->layer, element);
    CGameInstance* instance = nullptr;
    if (element->type == LAYER_ELEMENT_INSTANCE) {
        instance = static_cast<CLayerInstanceElement*>(element)->instance;
        if (instance) {
            instance->layer = target->id;
            instance->flags |= INSTANCE_ON_LAYER;
        }
    }
    Layer_InsertElement(room, target, element, false);
    if (instance && (instance->flags & INSTANCE_DEACTIVATED))
        Layer_MoveElementToEnd(target, element);
}

BUILTIN(F_LayerForceDrawDepth)
{
    if (!LayerArgs_CountText(argc, 2, "layer_force_draw_depth() - takes two parameters"))
        return;
    Layer_DepthForced = QVGB(args, 0);
    Layer_ForcedDepth = std::clamp(float(QVGI32(args, 1)), -16000.0f, 16000.0f);
}

BUILTIN(F_LayerIsDrawDepthForced)
{
    Result_SetReal(result, Layer_DepthForced ? 1 : 0);
}

BUILTIN(F_LayerGetForcedDepth)
{
    Result_SetReal(result, Layer_ForcedDepth);
}

BUILTIN(F_InstanceDeactivateLayer)
{
    LAYER_COUNTED(1, "instance_deactivate_layer", 0);
    CLayer* layer = FindLayer(args, nullptr);
    for (CLayerElement* e = layer ? layer->first : nullptr; e; e = e->next) {
        CGameInstance* instance =
            e->type == LAYER_ELEMENT_INSTANCE ? static_cast<CLayerInstanceElement*>(e)->instance : nullptr;
        if (!instance)
            continue;
        if (instance->flags & INSTANCE_DEACTIVATED)
            break;
        instance->SetDeactivated(true);
        PendingActivationList.AppendUnique(instance);
    }
}

BUILTIN(F_InstanceActivateLayer)
{
    LAYER_COUNTED(1, "instance_activate_layer", 0);
    CLayer* layer = FindLayer(args, nullptr);
    for (CLayerElement* e = layer ? layer->last : nullptr; e; e = e->previous) {
        CGameInstance* instance =
            e->type == LAYER_ELEMENT_INSTANCE ? static_cast<CLayerInstanceElement*>(e)->instance : nullptr;
        if (!instance)
            continue;
        if (!(instance->flags & INSTANCE_DEACTIVATED))
            break;
        instance->SetDeactivated(false);
        PendingActivationList.AppendUnique(instance);
    }
}

BUILTIN(F_LayerInstanceGetInstance)
{
    LAYER_COUNTED(1, "layer_instance_get_instance", -4);
    if (auto* e = LayerArgs_Element(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_INSTANCE))
        Result_SetReal(result, static_cast<CLayerInstanceElement*>(e)->instanceId);
}

} // namespace

const LayerBuiltin Layer_BuiltinsLayers[] = {
    {"layer_get_id", F_LayerGetId},
    {"layer_get_id_at_depth", F_LayerGetIdAtDepth},
    {"layer_get_depth", F_LayerGetDepth},
    {"layer_create", F_LayerCreate},
    {"layer_destroy", F_LayerDestroy},
    {"layer_destroy_instances", F_LayerDestroyInstances},
    {"layer_add_instance", F_LayerAddInstance},
    {"layer_has_instance", F_LayerHasInstance},
    {"layer_set_visible", F_LayerSetVisible},
    {"layer_get_visible", F_LayerGetVisible},
    {"layer_exists", F_LayerExists},
    {"layer_x", F_LayerX},
    {"layer_y", F_LayerY},
    {"layer_get_x", F_LayerGetX},
    {"layer_get_y", F_LayerGetY},
    {"layer_hspeed", F_LayerHSpeed},
    {"layer_vspeed", F_LayerVSpeed},
    {"layer_get_hspeed", F_LayerGetHSpeed},
    {"layer_get_vspeed", F_LayerGetVSpeed},
    {"layer_script_begin", F_LayerScriptBegin},
    {"layer_script_end", F_LayerScriptEnd},
    {"layer_shader", F_LayerShader},
    {"layer_get_script_begin", F_LayerGetScriptBegin},
    {"layer_get_script_end", F_LayerGetScriptEnd},
    {"layer_get_shader", F_LayerGetShader},
    {"layer_set_target_room", F_LayerSetTargetRoom},
    {"layer_get_target_room", F_LayerGetTargetRoom},
    {"layer_reset_target_room", F_LayerResetTargetRoom},
    {"layer_get_all", F_LayerGetAll},
    {"layer_get_all_elements", F_LayerGetAllElements},
    {"layer_get_name", F_LayerGetName},
    {"layer_depth", F_LayerDepth},
    {"layer_get_element_layer", F_LayerGetElementLayer},
    {"layer_get_element_type", F_LayerGetElementType},
    {"layer_element_move", F_LayerElementMove},
    {"layer_force_draw_depth", F_LayerForceDrawDepth},
    {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced},
    {"layer_get_forced_depth", F_LayerGetForcedDepth},
    {"instance_activate_layer", F_InstanceActivateLayer},
    {"instance_deactivate_layer", F_InstanceDeactivateLayer},
    {"layer_instance_get_instance", F_LayerInstanceGetInstance},
    {nullptr, nullptr},
};

namespace {

// The registration order and argument counts scripts are compiled against.
struct LayerName {
    const char* name;
    int32_t argCount;
};
constexpr LayerName kLayerNames[] = {
    {"layer_get_id", 1}, {"layer_get_id_at_depth", 1}, {"layer_get_depth", 1}, {"layer_create", 2},
    {"layer_destroy", 1}, {"layer_destroy_instances", 1}, {"layer_add_instance", 2}, {"layer_has_instance", 2},
    {"layer_set_visible", 2}, {"layer_get_visible", 1}, {"layer_exists", 1}, {"layer_x", 2}, {"layer_y", 2},
    {"layer_get_x", 1}, {"layer_get_y", 1}, {"layer_hspeed", 2}, {"layer_vspeed", 2}, {"layer_get_hspeed", 1},
    {"layer_get_vspeed", 1}, {"layer_script_begin", 2}, {"layer_script_end", 2}, {"layer_shader", 2},
    {"layer_get_script_begin", 1}, {"layer_get_script_end", 1}, {"layer_get_shader", 1},
    {"layer_set_target_room", 1}, {"layer_get_target_room", 0}, {"layer_reset_target_room", 0},
    {"layer_get_all", 0}, {"layer_get_all_elements", 1}, {"layer_get_name", 1}, {"layer_depth", 2},
    {"layer_get_element_layer", 1}, {"layer_get_element_type", 1}, {"layer_element_move", 2},
    {"layer_force_draw_depth", 2}, {"layer_is_draw_depth_forced", 0}, {"layer_get_forced_depth", 0},
    {"layer_background_get_id", 1}, {"layer_background_exists", 2}, {"layer_background_create", 2},
    {"layer_background_destroy", 1}, {"layer_background_visible", 2}, {"layer_background_htiled", 2},
    {"layer_background_vtiled", 2}, {"layer_background_xscale", 2}, {"layer_background_yscale", 2},
    {"layer_background_stretch", 2}, {"layer_background_blend", 2}, {"layer_background_alpha", 2},
    {"layer_background_index", 2}, {"layer_background_speed", 2}, {"layer_background_sprite", 2},
    {"layer_background_change", 2}, {"layer_background_get_visible", 1}, {"layer_background_get_sprite", 1},
    {"layer_background_get_htiled", 1}, {"layer_background_get_vtiled", 1}, {"layer_background_get_xscale", 1},
    {"layer_background_get_yscale", 1}, {"layer_background_get_stretch", 1}, {"layer_background_get_blend", 1},
    {"layer_background_get_alpha", 1}, {"layer_background_get_index", 1}, {"layer_background_get_speed", 1},
    {"layer_sprite_get_id", 2}, {"layer_sprite_exists", 2}, {"layer_sprite_create", 4}, {"layer_sprite_destroy", 1},
    {"layer_sprite_change", 2}, {"layer_sprite_index", 2}, {"layer_sprite_speed", 2}, {"layer_sprite_xscale", 2},
    {"layer_sprite_yscale", 2}, {"layer_sprite_angle", 2}, {"layer_sprite_blend", 2}, {"layer_sprite_alpha", 2},
    {"layer_sprite_x", 2}, {"layer_sprite_y", 2}, {"layer_sprite_get_sprite", 1}, {"layer_sprite_get_index", 1},
    {"layer_sprite_get_speed", 1}, {"layer_sprite_get_xscale", 1}, {"layer_sprite_get_yscale", 1},
    {"layer_sprite_get_angle", 1}, {"layer_sprite_get_blend", 1}, {"layer_sprite_get_alpha", 1},
    {"layer_sprite_get_x", 1}, {"layer_sprite_get_y", 1}, {"instance_activate_layer", 1},
    {"instance_deactivate_layer", 1}, {"layer_tilemap_get_id", 1}, {"layer_tilemap_exists", 2},
    {"layer_tilemap_create", 6}, {"layer_tilemap_destroy", 1}, {"tilemap_tileset", 2}, {"tilemap_x", 2},
    {"tilemap_y", 2}, {"tilemap_set", 4}, {"tilemap_set_at_pixel", 4}, {"tileset_get_texture", 1},
    {"tileset_get_uvs", 1}, {"tileset_get_name", 1}, {"tilemap_get_tileset", 1}, {"tilemap_get_tile_width", 1},
    {"tilemap_get_tile_height", 1}, {"tilemap_get_width", 1}, {"tilemap_get_height", 1}, {"tilemap_set_width", 2},
    {"tilemap_set_height", 2}, {"tilemap_get_x", 1}, {"tilemap_get_y", 1}, {"tilemap_get", 3},
    {"tilemap_get_at_pixel", 3}, {"tilemap_get_cell_x_at_pixel", 3}, {"tilemap_get_cell_y_at_pixel", 3},
    {"tilemap_clear", 2}, {"draw_tilemap", 3}, {"draw_tile", 5}, {"tilemap_set_global_mask", 1},
    {"tilemap_get_global_mask", 0}, {"tilemap_set_mask", 2}, {"tilemap_get_mask", 1}, {"tilemap_get_frame", 1},
    {"tile_set_empty", 1}, {"tile_set_index", 2}, {"tile_set_flip", 2}, {"tile_set_mirror", 2},
    {"tile_set_rotate", 2}, {"tile_get_empty", 1}, {"tile_get_index", 1}, {"tile_get_flip", 1},
    {"tile_get_mirror", 1}, {"tile_get_rotate", 1}, {"layer_tile_exists", 2}, {"layer_tile_create", 8},
    {"layer_tile_destroy", 1}, {"layer_tile_change", 2}, {"layer_tile_xscale", 2}, {"layer_tile_yscale", 2},
    {"layer_tile_blend", 2}, {"layer_tile_alpha", 2}, {"layer_tile_x", 2}, {"layer_tile_y", 2},
    {"layer_tile_region", 5}, {"layer_tile_visible", 2}, {"layer_tile_get_sprite", 1},
    {"layer_tile_get_xscale", 1}, {"layer_tile_get_yscale", 1}, {"layer_tile_get_blend", 1},
    {"layer_tile_get_alpha", 1}, {"layer_tile_get_x", 1}, {"layer_tile_get_y", 1}, {"layer_tile_get_region", 1},
    {"layer_tile_get_visible", 1}, {"layer_instance_get_instance", 1},
};
static_assert(sizeof kLayerNames / sizeof kLayerNames[0] == 156);

BuiltinFunction Implementation(const char* name)
{
    for (const LayerBuiltin* table : {Layer_BuiltinsLayers, Layer_BuiltinsElements, Layer_BuiltinsTilemaps}) {
        for (const LayerBuiltin* b = table; b->name; ++b) {
            if (std::strcmp(b->name, name) == 0)
                return b->function;
        }
    }
    return nullptr;
}

} // namespace

void Builtins_RegisterLayer()
{
    for (const LayerName& entry : kLayerNames)
        Code_Function_Add(entry.name, Implementation(entry.name), entry.argCount);
}
