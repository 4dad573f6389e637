// The built-ins of background, sprite and legacy tile elements: finding, creating and destroying
// them on layers and editing and reading their fields by element id.
#include "engine/Function/Function_LayerCommon.h"

#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <cstdio>
#include <cstring>

namespace {

// The first element of the layer whose name matches, or whose id is the given one.
CLayerElement* FirstNamed(const CLayer* layer, const char* name)
{
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (Layer_NameEquals(e->name, name))
            return e;
    }
    return nullptr;
}

CLayerElement* FirstWithId(const CLayer* layer, int32_t id)
{
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (e->id == id)
            return e;
    }
    return nullptr;
}

// Whether the layer named by the first argument holds an element of that kind with the second's id.
bool HasElementOfType(CGameRoom* room, const DynValue* args, int32_t type)
{
    const CLayer* layer = LayerArgs_Layer(room, args, 0);
    const CLayerElement* e = layer ? FirstWithId(layer, QVGI32(args, 1)) : nullptr;
    return e && e->type == type;
}

// A new element onto the layer of the target room; linked at once in the running room.
int32_t AddToTarget(CGameRoom* room, CLayer* layer, CLayerElement* element)
{
    return Layer_AddNewElement(room, layer, element, room == Run_CurrentRoom);
}

// ---- backgrounds

LayerBackground* BackgroundArg(const DynValue* args)
{
    auto* e = static_cast<CLayerBackgroundElement*>(
        LayerArgs_Element(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_BACKGROUND));
    return e ? e->settings : nullptr;
}

BUILTIN(F_BackgroundGetId)
{
    LAYER_COUNTED(1, "layer_background_get_id", -1);
    CLayer* layer = LayerArgs_Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer || !layer->name)
        return;
    CLayerElement* e = FirstNamed(layer, layer->name);
    if (e && e->type == LAYER_ELEMENT_BACKGROUND)
        Result_SetReal(result, e->id);
}

BUILTIN(F_BackgroundExists)
{
    LAYER_COUNTED(2, "layer_background_exists", 0);
    if (HasElementOfType(Layer_GetTargetRoom(), args, LAYER_ELEMENT_BACKGROUND))
        Result_SetReal(result, 1);
}

BUILTIN(F_BackgroundCreate)
{
    LAYER_COUNTED(2, "layer_background_create", -1);
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        DebugOutput("layer_background_create() - could not find specified layer in current room");
        return;
    }
    CLayerBackgroundElement* e = Layer_AllocBackground();
    e->settings = new LayerBackground;
    e->settings->sprite = QVGI32(args, 1);
    Result_SetReal(result, AddToTarget(room, layer, e));
}

// Destroys the element of the id whatever its kind; an emptied dynamic layer goes with it.
#define ELEMENT_DESTROY(fn, name)                                                                          \
    BUILTIN(fn)                                                                                            \
    {                                                                                                      \
        LAYER_COUNTED(1, name, -1);                                                                              \
        Layer_DestroyElement(Layer_GetTargetRoom(), QVGI32(args, 0), true, false);                         \
    }

ELEMENT_DESTROY(F_BackgroundDestroy, "layer_background_destroy")

LAYER_FIELD_SETTER(F_BackgroundVisible, "layer_background_visible", BackgroundArg, visible, QVGB)
LAYER_FIELD_SETTER(F_BackgroundHTiled, "layer_background_htiled", BackgroundArg, htiled, QVGB)
LAYER_FIELD_SETTER(F_BackgroundVTiled, "layer_background_vtiled", BackgroundArg, vtiled, QVGB)
LAYER_FIELD_SETTER(F_BackgroundStretch, "layer_background_stretch", BackgroundArg, stretch, QVGB)
LAYER_FIELD_SETTER(F_BackgroundXScale, "layer_background_xscale", BackgroundArg, xscale, QVGF)
LAYER_FIELD_SETTER(F_BackgroundYScale, "layer_background_yscale", BackgroundArg, yscale, QVGF)
LAYER_FIELD_SETTER(F_BackgroundBlend, "layer_background_blend", BackgroundArg, blend, QVGI32)
LAYER_FIELD_SETTER(F_BackgroundAlpha, "layer_background_alpha", BackgroundArg, alpha, QVGF)
LAYER_FIELD_SETTER(F_BackgroundIndex, "layer_background_index", BackgroundArg, imageIndex, QVGF)
LAYER_FIELD_SETTER(F_BackgroundSpeed, "layer_background_speed", BackgroundArg, imageSpeed, QVGF)
LAYER_FIELD_SETTER(F_BackgroundSprite, "layer_background_sprite", BackgroundArg, sprite, QVGI32)
LAYER_FIELD_GETTER(F_BackgroundGetVisible, "layer_background_get_visible", BackgroundArg, visible, -1, 1)
LAYER_FIELD_GETTER(F_BackgroundGetSprite, "layer_background_get_sprite", BackgroundArg, sprite, -1, -1)
LAYER_FIELD_GETTER(F_BackgroundGetHTiled, "layer_background_get_htiled", BackgroundArg, htiled, -1, 0)
LAYER_FIELD_GETTER(F_BackgroundGetVTiled, "layer_background_get_vtiled", BackgroundArg, vtiled, -1, 0)
LAYER_FIELD_GETTER(F_BackgroundGetStretch, "layer_background_get_stretch", BackgroundArg, stretch, -1, 0)
LAYER_FIELD_GETTER(F_BackgroundGetXScale, "layer_background_get_xscale", BackgroundArg, xscale, -1, 1)
LAYER_FIELD_GETTER(F_BackgroundGetYScale, "layer_background_get_yscale", BackgroundArg, yscale, -1, 1)
LAYER_FIELD_GETTER(F_BackgroundGetBlend, "layer_background_get_blend", BackgroundArg, blend, -1, 0)
LAYER_FIELD_GETTER(F_BackgroundGetAlpha, "layer_background_get_alpha", BackgroundArg, alpha, -1, 0)
LAYER_FIELD_GETTER(F_BackgroundGetIndex, "layer_background_get_index", BackgroundArg, imageIndex, -1, -1)
LAYER_FIELD_GETTER(F_BackgroundGetSpeed, "layer_background_get_speed", BackgroundArg, imageSpeed, -1, 0)

// ---- sprites

CLayerSpriteElement* SpriteArg(const DynValue* args)
{
    return static_cast<CLayerSpriteElement*>(LayerArgs_Element(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_SPRITE));
}

BUILTIN(F_SpriteGetId)
{
    LAYER_COUNTED(2, "layer_sprite_get_id", -1);
    CLayer* layer = LayerArgs_Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer)
        return;
    CLayerElement* e = FirstNamed(layer, QVGS(args, 1));
    if (e && e->type == LAYER_ELEMENT_SPRITE)
        Result_SetReal(result, e->id);
}

BUILTIN(F_SpriteExists)
{
    LAYER_COUNTED(2, "layer_sprite_exists", 0);
    if (HasElementOfType(Layer_GetTargetRoom(), args, LAYER_ELEMENT_SPRITE))
        Result_SetReal(result, 1);
}

BUILTIN(F_SpriteCreate)
{
    LAYER_COUNTED(4, "layer_sprite_create", -1);
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        DebugOutput("layer_sprite_create() - could not find specified layer in current room\n");
        return;
    }
    CLayerSpriteElement* e = Layer_AllocSprite();
    e->x = QVGF(args, 1);
    e->y = QVGF(args, 2);
    e->sprite = QVGI32(args, 3);
    Result_SetReal(result, AddToTarget(room, layer, e));
}

ELEMENT_DESTROY(F_SpriteDestroy, "layer_sprite_destroy")

uint32_t ReadBlend(const DynValue* args, int32_t n)
{
    return uint32_t(QVGI32(args, n));
}

LAYER_FIELD_SETTER(F_SpriteChange, "layer_sprite_change", SpriteArg, sprite, QVGI32)
LAYER_FIELD_SETTER(F_SpriteIndex, "layer_sprite_index", SpriteArg, imageIndex, QVGF)
LAYER_FIELD_SETTER(F_SpriteSpeed, "layer_sprite_speed", SpriteArg, imageSpeed, QVGF)
LAYER_FIELD_SETTER(F_SpriteXScale, "layer_sprite_xscale", SpriteArg, xscale, QVGF)
LAYER_FIELD_SETTER(F_SpriteYScale, "layer_sprite_yscale", SpriteArg, yscale, QVGF)
LAYER_FIELD_SETTER(F_SpriteAngle, "layer_sprite_angle", SpriteArg, angle, QVGF)
LAYER_FIELD_SETTER(F_SpriteBlend, "layer_sprite_blend", SpriteArg, blend, ReadBlend)
LAYER_FIELD_SETTER(F_SpriteAlpha, "layer_sprite_alpha", SpriteArg, alpha, QVGF)
LAYER_FIELD_SETTER(F_SpriteX, "layer_sprite_x", SpriteArg, x, QVGF)
LAYER_FIELD_SETTER(F_SpriteY, "layer_sprite_y", SpriteArg, y, QVGF)
LAYER_FIELD_GETTER(F_SpriteGetSprite, "layer_sprite_get_sprite", SpriteArg, sprite, -1, -1)
LAYER_FIELD_GETTER(F_SpriteGetIndex, "layer_sprite_get_index", SpriteArg, imageIndex, -1, -1)
LAYER_FIELD_GETTER(F_SpriteGetSpeed, "layer_sprite_get_speed", SpriteArg, imageSpeed, -1, 0)
LAYER_FIELD_GETTER(F_SpriteGetXScale, "layer_sprite_get_xscale", SpriteArg, xscale, -1, 1)
LAYER_FIELD_GETTER(F_SpriteGetYScale, "layer_sprite_get_yscale", SpriteArg, yscale, -1, 1)
LAYER_FIELD_GETTER(F_SpriteGetAngle, "layer_sprite_get_angle", SpriteArg, angle, -1, 0)
LAYER_FIELD_GETTER(F_SpriteGetBlend, "layer_sprite_get_blend", SpriteArg, blend, -1, 0)
LAYER_FIELD_GETTER(F_SpriteGetAlpha, "layer_sprite_get_alpha", SpriteArg, alpha, -1, 0)
LAYER_FIELD_GETTER(F_SpriteGetX, "layer_sprite_get_x", SpriteArg, x, -1, 0)
LAYER_FIELD_GETTER(F_SpriteGetY, "layer_sprite_get_y", SpriteArg, y, -1, 0)

// ---- legacy tiles

CLayerTileElement* TileArg(const DynValue* args)
{
    return static_cast<CLayerTileElement*>(LayerArgs_Element(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_TILE));
}

// The setters and getters name themselves in double quotes in their count message.
bool QuotedCount(int32_t argc, int32_t wanted, const char* name)
{
    if (argc == wanted)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, "\"%s\"() - wrong number of arguments", name);
    return LayerArgs_CountText(argc, wanted, text);
}

BUILTIN(F_TileExists)
{
    Result_SetReal(result, 0);
    if (argc != 1 && argc != 2) {
        Error_Show("layer_tile_exists() - takes one or two parameters", false);
        return;
    }
    CGameRoom* room = Layer_GetTargetRoom();
    if (argc == 1) {
        if (Layer_FindElement(room, QVGI32(args, 0)))
            Result_SetReal(result, 1);
        return;
    }
    if (HasElementOfType(room, args, LAYER_ELEMENT_TILE))
        Result_SetReal(result, 1);
}

BUILTIN(F_TileCreate)
{
    LAYER_COUNTED(8, "layer_tile_create", -1);
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        DebugOutput("layer_tile_create() - could not find specified layer in current room\n");
        return;
    }
    CLayerTileElement* e = Layer_AllocTile();
    e->x = QVGF(args, 1);
    e->y = QVGF(args, 2);
    e->sprite = QVGI32(args, 3);
    e->left = QVGI32(args, 4);
    e->top = QVGI32(args, 5);
    e->width = QVGI32(args, 6);
    e->height = QVGI32(args, 7);
    e->visible = true;
    Result_SetReal(result, AddToTarget(room, layer, e));
}

ELEMENT_DESTROY(F_TileDestroy, "layer_tile_destroy")

uint32_t ReadTileBlend(const DynValue* args, int32_t n)
{
    // Read at full precision: 16777215.9 stays below 16777216.
    return Real_ToUInt32(QVGR(args, n));
}

bool ReadTileVisible(const DynValue* args, int32_t n)
{
    return QVGF(args, n) != 0;
}

#define TILE_SETTER(fn, name, field, read)                                                                 \
    BUILTIN(fn)                                                                                            \
    {                                                                                                      \
        Result_SetReal(result, -1);                                                                        \
        if (!QuotedCount(argc, 2, name))                                                                   \
            return;                                                                                        \
        if (CLayerTileElement* e = TileArg(args))                                                          \
            e->field = read(args, 1);                                                                      \
    }
#define TILE_GETTER(fn, name, field, missing)                                                              \
    BUILTIN(fn)                                                                                            \
    {                                                                                                      \
        Result_SetReal(result, -1);                                                                        \
        if (!QuotedCount(argc, 1, name))                                                                   \
            return;                                                                                        \
        const CLayerTileElement* e = TileArg(args);                                                        \
        Result_SetReal(result, e ? double(e->field) : double(missing));                                    \
    }

TILE_SETTER(F_TileChange, "layer_tile_change", sprite, QVGI32)
TILE_SETTER(F_TileXScale, "layer_tile_xscale", xscale, QVGF)
TILE_SETTER(F_TileYScale, "layer_tile_yscale", yscale, QVGF)
TILE_SETTER(F_TileBlend, "layer_tile_blend", blend, ReadTileBlend)
TILE_SETTER(F_TileAlpha, "layer_tile_alpha", alpha, QVGF)
TILE_SETTER(F_TileX, "layer_tile_x", x, QVGF)
TILE_SETTER(F_TileY, "layer_tile_y", y, QVGF)
TILE_SETTER(F_TileVisible, "layer_tile_visible", visible, ReadTileVisible)
TILE_GETTER(F_TileGetSprite, "layer_tile_get_sprite", sprite, -1)
TILE_GETTER(F_TileGetXScale, "layer_tile_get_xscale", xscale, 1)
TILE_GETTER(F_TileGetYScale, "layer_tile_get_yscale", yscale, 1)
TILE_GETTER(F_TileGetBlend, "layer_tile_get_blend", blend, 0)
TILE_GETTER(F_TileGetAlpha, "layer_tile_get_alpha", alpha, 0)
TILE_GETTER(F_TileGetX, "layer_tile_get_x", x, 0)
TILE_GETTER(F_TileGetY, "layer_tile_get_y", y, 0)
TILE_GETTER(F_TileGetVisible, "layer_tile_get_visible", visible ? 1 : 0, 0)

BUILTIN(F_TileRegion)
{
    LAYER_COUNTED(5, "layer_tile_region", -1);
    if (CLayerTileElement* e = TileArg(args)) {
        e->left = QVGI32(args, 1);
        e->top = QVGI32(args, 2);
        e->width = QVGI32(args, 3);
        e->height = QVGI32(args, 4);
    }
}

BUILTIN(F_TileGetRegion)
{
    LAYER_COUNTED(1, "layer_tile_get_region", -1);
    if (const CLayerTileElement* e = TileArg(args)) {
        const double region[4] = {double(e->left), double(e->top), double(e->width), double(e->height)};
        LayerArgs_SetRealArray(result, region, 4);
    }
}

} // namespace

const LayerBuiltin Layer_BuiltinsElements[] = {
    {"layer_background_get_id", F_BackgroundGetId},
    {"layer_background_exists", F_BackgroundExists},
    {"layer_background_create", F_BackgroundCreate},
    {"layer_background_destroy", F_BackgroundDestroy},
    {"layer_background_visible", F_BackgroundVisible},
    {"layer_background_htiled", F_BackgroundHTiled},
    {"layer_background_vtiled", F_BackgroundVTiled},
    {"layer_background_xscale", F_BackgroundXScale},
    {"layer_background_yscale", F_BackgroundYScale},
    {"layer_background_stretch", F_BackgroundStretch},
    {"layer_background_blend", F_BackgroundBlend},
    {"layer_background_alpha", F_BackgroundAlpha},
    {"layer_background_index", F_BackgroundIndex},
    {"layer_background_speed", F_BackgroundSpeed},
    {"layer_background_sprite", F_BackgroundSprite},
    {"layer_background_change", F_BackgroundSprite},
    {"layer_background_get_visible", F_BackgroundGetVisible},
    {"layer_background_get_sprite", F_BackgroundGetSprite},
    {"layer_background_get_htiled", F_BackgroundGetHTiled},
    {"layer_background_get_vtiled", F_BackgroundGetVTiled},
    {"layer_background_get_xscale", F_BackgroundGetXScale},
    {"layer_background_get_yscale", F_BackgroundGetYScale},
    {"layer_background_get_stretch", F_BackgroundGetStretch},
    {"layer_background_get_blend", F_BackgroundGetBlend},
    {"layer_background_get_alpha", F_BackgroundGetAlpha},
    {"layer_background_get_index", F_BackgroundGetIndex},
    {"layer_background_get_speed", F_BackgroundGetSpeed},
    {"layer_sprite_get_id", F_SpriteGetId},
    {"layer_sprite_exists", F_SpriteExists},
    {"layer_sprite_create", F_SpriteCreate},
    {"layer_sprite_destroy", F_SpriteDestroy},
    {"layer_sprite_change", F_SpriteChange},
    {"layer_sprite_index", F_SpriteIndex},
    {"layer_sprite_speed", F_SpriteSpeed},
    {"layer_sprite_xscale", F_SpriteXScale},
    {"layer_sprite_yscale", F_SpriteYScale},
    {"layer_sprite_angle", F_SpriteAngle},
    {"layer_sprite_blend", F_SpriteBlend},
    {"layer_sprite_alpha", F_SpriteAlpha},
    {"layer_sprite_x", F_SpriteX},
    {"layer_sprite_y", F_SpriteY},
    {"layer_sprite_get_sprite", F_SpriteGetSprite},
    {"layer_sprite_get_index", F_SpriteGetIndex},
    {"layer_sprite_get_speed", F_SpriteGetSpeed},
    {"layer_sprite_get_xscale", F_SpriteGetXScale},
    {"layer_sprite_get_yscale", F_SpriteGetYScale},
    {"layer_sprite_get_angle", F_SpriteGetAngle},
    {"layer_sprite_get_blend", F_SpriteGetBlend},
    {"layer_sprite_get_alpha", F_SpriteGetAlpha},
    {"layer_sprite_get_x", F_SpriteGetX},
    {"layer_sprite_get_y", F_SpriteGetY},
    {"layer_tile_exists", F_TileExists},
    {"layer_tile_create", F_TileCreate},
    {"layer_tile_destroy", F_TileDestroy},
    {"layer_tile_change", F_TileChange},
    {"layer_tile_xscale", F_TileXScale},
    {"layer_tile_yscale", F_TileYScale},
    {"layer_tile_blend", F_TileBlend},
    {"layer_tile_alpha", F_TileAlpha},
    {"layer_tile_x", F_TileX},
    {"layer_tile_y", F_TileY},
    {"layer_tile_region", F_TileRegion},
    {"layer_tile_visible", F_TileVisible},
    {"layer_tile_get_sprite", F_TileGetSprite},
    {"layer_tile_get_xscale", F_TileGetXScale},
    {"layer_tile_get_yscale", F_TileGetYScale},
    {"layer_tile_get_blend", F_TileGetBlend},
    {"layer_tile_get_alpha", F_TileGetAlpha},
    {"layer_tile_get_x", F_TileGetX},
    {"layer_tile_get_y", F_TileGetY},
    {"layer_tile_get_region", F_TileGetRegion},
    {"layer_tile_get_visible", F_TileGetVisible},
    {nullptr, nullptr},
};
