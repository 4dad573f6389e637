// One view's contents: the clear, draw begin and end, the layers with their elements (or, in a room
// without layers, the instances by depth) and the draw events in layer order.
#include "engine/Room/Room_Draw.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Code/Code_Value.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Room/Room_Tilemap.h"
#include "engine/Script/Script_Main.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

namespace {

constexpr int32_t kDrawEvent = 8;

bool HasDrawEvent(const CGameInstance* instance, int32_t number)
{
    return instance->object && instance->object->HasEvent(kDrawEvent, number);
}

} // namespace

bool Room_InstanceDrawable(const CGameInstance* instance)
{
    return (instance->flags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_VISIBLE)) == INSTANCE_VISIBLE;
}

void Room_DrawInstance(CGameInstance* instance)
{
    if (HasDrawEvent(instance, 0)) {
        PerformEvent(instance, instance, instance->object_index, kDrawEvent, 0);
        return;
    }
    CSprite* sprite = Sprite_GetSprite(instance->sprite_index);
    if (!sprite)
        return;
    if (instance->flags & INSTANCE_PLAIN_TRANSFORM)
        sprite->DrawInstanceSimple(instance);
    else
        sprite->DrawInstance(instance);
}

float LayerDrawDepth(const CLayer* layer)
{
    return Layer_DepthForced ? Layer_ForcedDepth : float(layer->depth);
}

void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number)
{
    if (script == -1)
        return;
    const int32_t savedObject = Event_CurrentObject, savedType = Event_CurrentType, savedNumber = Event_CurrentNumber;
    Event_CurrentObject = layerId;
    Event_CurrentType = type;
    Event_CurrentNumber = number;
    Layer_MakeScriptInstance();
    CGameInstance* self = Layer_ScriptInstance;
    self->flags |= INSTANCE_ON_LAYER;
    self->layer = layerId;
    DynValue result{};
    Script_Perform(script, self, self, 0, &result, nullptr);
    result.Destroy();
    self->flags &= ~INSTANCE_ON_LAYER;
    self->layer = -1;
    Event_CurrentObject = savedObject;
    Event_CurrentType = savedType;
    Event_CurrentNumber = savedNumber;
}

namespace {

// The layer's shader, when it has one, for the layer's drawing; answers whether one was selected.
bool SelectLayerShader(const CLayer* layer)
{
    if (layer->shader < 0 || !Shader_Exists(layer->shader))
        return false;
    Shader_Select(layer->shader);
    return true;
}

// The leading instance elements of a layer, up to the first other element or deactivated instance.
template <typename Visit>
void ForLeadingInstances(const CLayer* layer, Visit visit)
{
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type != LAYER_ELEMENT_INSTANCE)
            return;
        CGameInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
        if (instance && (instance->flags & INSTANCE_DEACTIVATED))
            return;
        if (instance)
            visit(instance);
    }
}

bool PerformsEvent(const CGameInstance* instance, int32_t type, int32_t number)
{
    return Room_InstanceDrawable(instance) && instance->object && instance->object->HasEvent(type, number);
}

struct EventClear {
    bool wanted;
    bool done;
};

void Perform(CGameInstance* instance, int32_t type, int32_t number, EventClear& clear)
{
    if (clear.wanted && !clear.done) {
        Gfx_ClearTarget(g_Window.colour, 0, 1, 1.0f);
        clear.done = true;
    }
    PerformEvent(instance, instance, instance->object_index, type, number);
}

// Whether any instance of the objects with the event exists; the one instance when there is exactly
// one (null otherwise).
bool EventInstances(int32_t type, int32_t number, CGameInstance** single)
{
    *single = nullptr;
    const int32_t n = Object_EventListCount(type, number);
    const int32_t* objects = Object_EventListObjects(type, number);
    int32_t found = 0;
    for (int32_t i = 0; i < n; ++i) {
        CObjectType* object = Object_GetObject(objects[i]);
        if (!object)
            continue;
        for (auto* node = object->instances.head; node; node = node->next) {
            if (!node->item)
                continue;
            if (++found > 1 || n > 1) {
                *single = nullptr;
                return true;
            }
            *single = node->item;
        }
    }
    return found > 0;
}

void PerformOnLayers(CGameRoom* room, int32_t type, int32_t number, EventClear& clear)
{
    if (!Layer_ScriptInstance) {
        CGameInstance* single = nullptr;
        if (!EventInstances(type, number, &single))
            return;
        if (single) {
            CLayer* layer = Layer_FindById(room, single->layer);
            if (!layer || !layer->visible)
                return;
            const bool shader = SelectLayerShader(layer);
            Layer_RunScript(layer->id, layer->beginScript, type, number);
            if (PerformsEvent(single, type, number)) {
                Gfx_SetDepth(LayerDrawDepth(layer));
                Perform(single, type, number, clear);
            }
            Layer_RunScript(layer->id, layer->endScript, type, number);
            if (shader)
                Shader_Deselect();
            return;
        }
    }
    for (CLayer* layer = room->lastLayer; layer; layer = layer->previous) {
        if (!layer->visible)
            continue;
        const bool shader = SelectLayerShader(layer);
        Layer_RunScript(layer->id, layer->beginScript, type, number);
        Gfx_SetDepth(LayerDrawDepth(layer));
        ForLeadingInstances(layer, [&](CGameInstance* instance) {
            if (PerformsEvent(instance, type, number))
                Perform(instance, type, number, clear);
        });
        Layer_RunScript(layer->id, layer->endScript, type, number);
        if (shader)
            Shader_Deselect();
    }
}

// The whole target in one quad of the colour (a background element without a sprite).
void FillTarget(uint32_t colour)
{
    Batch_Flush();
    float saved[3][16];
    std::memcpy(saved, g_Matrices, sizeof saved);
    float identity[16];
    Matrix_BuildIdentity(identity);
    Gfx_SetMatrices(identity, identity, identity);
    g_GpuState.PushStates();
    g_GpuState.SetState(RenderState_CullMode, 0);
    GLTexture* white = Texture_GetGL(g_WhiteTextureId);
    if (auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, white, 24, 6))) {
        const float corners[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {-1, -1}, {1, 1}, {1, -1}};
        for (int i = 0; i < 6; ++i)
            v[i] = Vertex24{corners[i][0], corners[i][1], 0.0f, colour, 0.0f, 0.0f};
    }
    Batch_Flush();
    g_GpuState.PopStates();
    Gfx_SetMatrices(saved[MatrixSlot_World], saved[MatrixSlot_View], saved[MatrixSlot_Projection]);
}

bool Overlaps(const CullRect& cull, float left, float top, float right, float bottom)
{
    return right >= float(cull.left) && left <= float(cull.right) && bottom >= float(cull.top) &&
           top <= float(cull.bottom);
}

} // namespace

void Layer_DrawBackground(const CullRect& cull, const CLayer* layer, const CLayerBackgroundElement* element)
{
    const LayerBackground* b = element->settings;
    if (!b || !b->visible)
        return;
    CSprite* sprite = Sprite_GetSprite(b->sprite);
    if (!sprite) {
        float alpha = b->alpha * 255.0f;
        alpha = alpha < 0.0f ? 0.0f : (alpha > 255.0f ? 255.0f : alpha);
        FillTarget(uint32_t(alpha) << 24 | (uint32_t(b->blend) & 0xFFFFFFu));
        return;
    }
    float xscale = b->xscale, yscale = b->yscale;
    const CGameRoom* room = Run_CurrentRoom;
    if (b->stretch && room) {
        xscale = float(room->width) / float(sprite->width);
        yscale = float(room->height) / float(sprite->height);
    }
    const int32_t ox = sprite->xorigin, oy = sprite->yorigin;
    sprite->xorigin = sprite->yorigin = 0;
    sprite->DrawTiled(int32_t(b->imageIndex), b->htiled, b->vtiled, uint32_t(b->blend), layer->x, layer->y, xscale,
                      yscale, float(cull.left), float(cull.top), float(cull.right - cull.left),
                      float(cull.bottom - cull.top), b->alpha);
    sprite->xorigin = ox;
    sprite->yorigin = oy;
}

void Layer_DrawInstance(const CLayerInstanceElement* element)
{
    if (element->instance && Room_InstanceDrawable(element->instance))
        Room_DrawInstance(element->instance);
}

void Layer_DrawTile(const CullRect& cull, const CLayer* layer, const CLayerTileElement* tile)
{
    CSprite* sprite = tile->visible ? Sprite_GetSprite(tile->sprite) : nullptr;
    if (!sprite)
        return;
    const float x = layer->x + tile->x, y = layer->y + tile->y;
    if (!Overlaps(cull, x, y, x + float(tile->width) * tile->xscale, y + float(tile->height) * tile->yscale))
        return;
    sprite->DrawPart(0, tile->blend, float(tile->left), float(tile->top), float(tile->width), float(tile->height), x, y,
                     tile->xscale, tile->yscale, tile->alpha);
}

void Room_DrawLayers(const CullRect& cull)
{
    CGameRoom* room = Run_CurrentRoom;
    for (CLayer* layer = room ? room->lastLayer : nullptr; layer; layer = layer->previous) {
        if (!layer->visible)
            continue;
        Gfx_SetDepth(LayerDrawDepth(layer));
        const bool shader = SelectLayerShader(layer);
        Layer_RunScript(layer->id, layer->beginScript, kDrawEvent, 0);
        for (CLayerElement* e = layer->first; e; e = e->next) {
            switch (e->type) {
            case LAYER_ELEMENT_BACKGROUND:
                Layer_DrawBackground(cull, layer, static_cast<CLayerBackgroundElement*>(e));
                break;
            case LAYER_ELEMENT_INSTANCE: {
                const auto* element = static_cast<CLayerInstanceElement*>(e);
                if (element->instance && (element->instance->flags & INSTANCE_DEACTIVATED))
                    e = nullptr;
                else
                    Layer_DrawInstance(element);
                break;
            }
            case LAYER_ELEMENT_SPRITE: {
                const auto* element = static_cast<CLayerSpriteElement*>(e);
                if (CSprite* sprite = Sprite_GetSprite(element->sprite))
                    SpriteDraw(sprite, element->blend, element->imageIndex, layer->x + element->x,
                               layer->y + element->y, element->xscale, element->yscale, element->angle,
                               element->alpha);
                break;
            }
            case LAYER_ELEMENT_TILEMAP:
                Tilemap_Draw(cull, layer, static_cast<CLayerTilemapElement*>(e), 0.0f, 0.0f, g_DrawDepth);
                break;
            case LAYER_ELEMENT_TILE:
                Layer_DrawTile(cull, layer, static_cast<CLayerTileElement*>(e));
                break;
            case LAYER_ELEMENT_PARTICLE:
                ParticleSystem_DrawIfAutomatic(static_cast<CLayerParticleElement*>(e)->system);
                break;
            default:
                break;
            }
            if (!e)
                break;
        }
        Layer_RunScript(layer->id, layer->endScript, kDrawEvent, 0);
        if (shader)
            Shader_Deselect();
    }
    Batch_Flush();
}

bool Room_PerformDrawEventClearing(const CullRect& cull, int32_t type, int32_t number, bool clear)
{
    g_CullRect = cull;
    Gfx_MarkCullRectDirty();
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return false;
    EventClear state{clear, false};
    if (room->firstLayer) {
        PerformOnLayers(room, type, number, state);
        return state.done;
    }
    // Greatest depth first: the active list runs from the lowest depth up.
    for (CGameInstance* instance = room->lastActive; instance; instance = instance->previous) {
        if (PerformsEvent(instance, type, number))
            Perform(instance, type, number, state);
    }
    return state.done;
}

void Room_PerformDrawEvent(const CullRect& cull, int32_t type, int32_t number)
{
    Room_PerformDrawEventClearing(cull, type, number, false);
}

void DrawTheRoom(const CullRect& cull)
{
    ProfileScope profile(PROFILE_DrawTheRoom);
    g_CullRect = cull;
    Gfx_MarkCullRectDirty();
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    if (room->showBackgroundColour)
        Gfx_ClearTarget(room->backgroundColour | 0xFF000000u, 0, 7, 1.0f);
    else if (LayerGameFlag || g_3DMode)
        Gfx_ClearTarget(0, 0, 6, 1.0f);
    Room_PerformDrawEvent(cull, kDrawEvent, 72);
    if (room->firstLayer) {
        Room_DrawLayers(cull);
    } else {
        // Greatest depth first: the automatically drawn particle systems between the instances.
        float systems = ParticleSystem_MaxAutoDrawDepth();
        CGameInstance* instance = room->lastActive;
        for (;;) {
            while (instance && !Room_InstanceDrawable(instance))
                instance = instance->previous;
            if (systems > -1e8f && (!instance || systems > instance->depth)) {
                Gfx_SetDepth(systems < 11000.0f ? systems : 11000.0f);
                ParticleSystem_DrawAtDepth(systems);
                systems = ParticleSystem_NextAutoDrawDepth(systems);
                continue;
            }
            if (!instance)
                break;
            Gfx_SetDepth(instance->depth < 11000.0f ? instance->depth : 11000.0f);
            Room_DrawInstance(instance);
            instance = instance->previous;
        }
    }
    Room_PerformDrawEvent(cull, kDrawEvent, 73);
}
