// Particle systems and room layers: creating and clearing systems with their particle-system
// elements, depth and layer changes, and keeping a system's layer across room changes.
#include "engine/Particle/Particle_Main.h"

#include "engine/Particle/Particle_Internal.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Services.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Helpers.h"

#include <cstring>

namespace {

// Systems whose depth changed since the last time the pending lists were applied (each once).
int32_t* g_PendingDepth = nullptr;
int32_t g_PendingCount = 0;
int32_t g_PendingCapacity = 0;

// The system's element in the current room, with its layer.
CLayerElement* ElementOf(const CParticleSystem* s, CLayer** layer)
{
    *layer = nullptr;
    if (s->elementId == -1)
        return nullptr;
    CLayerElement* e = Layer_FindElement(Run_CurrentRoom, s->elementId, layer);
    return e && e->type == LAYER_ELEMENT_PARTICLE ? e : nullptr;
}

void RemoveElement(CParticleSystem* s)
{
    CLayer* layer = nullptr;
    if (CLayerElement* e = ElementOf(s, &layer))
        Layer_RemoveElement(Run_CurrentRoom, layer, e, false);
    s->elementId = -1;
}

// A new element for the system on the layer; -1 when there is no room or layer.
int32_t AddElement(int32_t id, CGameRoom* room, CLayer* layer)
{
    if (!room || !layer)
        return -1;
    CLayerParticleElement* e = Layer_AllocParticleSystem();
    e->system = id;
    return Layer_AddNewElement(room, layer, e, true);
}

// A new element on a dynamic layer of the depth in the current room (made when missing).
int32_t AddElementAtDepth(int32_t id, float depth)
{
    if (!Run_CurrentRoom)
        return -1;
    CLayerParticleElement* e = Layer_AllocParticleSystem();
    e->system = id;
    return Layer_AddElementAtDepth(Run_CurrentRoom, Real_ToInt32(depth), e, true, 1);
}

// The layer of that id in the layer target room, when that room is the current room.
CLayer* CurrentRoomLayer(int32_t layerId)
{
    CGameRoom* target = Layer_GetTargetRoom();
    CLayer* layer = Layer_FindById(target, layerId);
    return layer && target == Run_CurrentRoom ? layer : nullptr;
}

} // namespace

int32_t ParticleSystem_Create(int32_t layerId, bool persistent)
{
    if (!LayerGameFlag)
        return ParticleSystem_NewSlot();
    CGameRoom* room = Run_CurrentRoom;
    CLayer* layer = nullptr;
    if (layerId != -1) {
        CGameRoom* target = Layer_GetTargetRoom();
        CLayer* found = Layer_FindById(target, layerId);
        if (!found)
            return -1;
        layer = target == room ? found : nullptr;
    }
    if (!layer && room) {
        layer = Layer_FirstAtDepth(room, 0, false);
        if (!layer)
            layer = Layer_CreateDynamic(room, 0);
    }
    const int32_t id = ParticleSystem_NewSlot();
    CParticleSystem* s = ParticleSystem_Get(id);
    s->elementId = AddElement(id, room, layer);
    s->destroyWithRoom = !persistent;
    if (layerId != -1 && layer)
        s->depth = float(layer->depth);
    return id;
}

void ParticleSystem_Clear(int32_t id)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s)
        return;
    ParticleSystem_Reset(s);
    if (LayerGameFlag) {
        RemoveElement(s);
        s->destroyWithRoom = false;
    }
}

void ParticleSystem_Destroy(int32_t id)
{
    if (!ParticleSystem_Exists(id))
        return;
    ParticleSystem_Clear(id);
    ParticleSystem_FreeSlot(id);
}

void ParticleSystem_SetDepth(int32_t id, float depth)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s)
        return;
    s->depth = depth;
    for (int32_t i = 0; i < g_PendingCount; ++i)
        if (g_PendingDepth[i] == id)
            return;
    if (g_PendingCount == g_PendingCapacity) {
        g_PendingCapacity = g_PendingCapacity ? g_PendingCapacity * 2 : 8;
        g_PendingDepth = static_cast<int32_t*>(MEM_REALLOC(g_PendingDepth, sizeof(int32_t) * size_t(g_PendingCapacity)));
    }
    g_PendingDepth[g_PendingCount++] = id;
}

void ParticleSystem_Relayer(int32_t id)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s || !LayerGameFlag)
        return;
    RemoveElement(s);
    s->elementId = AddElementAtDepth(id, s->depth);
}

void ParticleSystem_ApplyPendingDepths()
{
    // A re-layer never changes a depth, so the list cannot grow while it is walked.
    for (int32_t i = 0; i < g_PendingCount; ++i)
        ParticleSystem_Relayer(g_PendingDepth[i]);
    g_PendingCount = 0;
}

void ParticleSystem_ForgetPendingDepths()
{
    MEM_FREE(g_PendingDepth);
    g_PendingDepth = nullptr;
    g_PendingCount = g_PendingCapacity = 0;
}

int32_t ParticleSystem_GetLayer(int32_t id)
{
    const CParticleSystem* s = ParticleSystem_Get(id);
    CLayer* layer = nullptr;
    if (s)
        ElementOf(s, &layer);
    return layer ? layer->id : -1;
}

void ParticleSystem_SetLayer(int32_t id, int32_t layerId)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s || !LayerGameFlag)
        return;
    RemoveElement(s);
    if (CLayer* layer = CurrentRoomLayer(layerId)) {
        s->elementId = AddElement(id, Run_CurrentRoom, layer);
        s->depth = float(layer->depth);
    }
    if (s->elementId == -1)
        s->elementId = AddElementAtDepth(id, s->depth);
}

void ParticleSystem_LeaveRoom()
{
    if (!LayerGameFlag)
        return;
    for (int32_t id = 0; id < ParticleSystem_TableSize(); ++id) {
        CParticleSystem* s = ParticleSystem_Get(id);
        if (!s)
            continue;
        CLayer* noted = nullptr;
        const bool hadElement = ElementOf(s, &noted) != nullptr;
        RemoveElement(s);
        if (s->destroyWithRoom) {
            ParticleSystem_Destroy(id);
            continue;
        }
        MEM_FREE(s->keptLayerName);
        s->keptLayerName = nullptr;
        if (hadElement && noted && !noted->dynamic && noted->name)
            s->keptLayerName = Layer_CopyName(noted->name);
    }
}

void ParticleSystem_EnterRoom()
{
    if (!LayerGameFlag)
        return;
    CGameRoom* room = Run_CurrentRoom;
    for (int32_t id = 0; id < ParticleSystem_TableSize(); ++id) {
        CParticleSystem* s = ParticleSystem_Get(id);
        if (!s || s->elementId != -1)
            continue;
        if (s->keptLayerName && room) {
            CLayer* layer = Layer_FindByName(room, s->keptLayerName);
            if (!layer)
                layer = Layer_Create(room, Real_ToInt32(s->depth), s->keptLayerName);
            s->elementId = AddElement(id, room, layer);
        }
        if (s->elementId == -1)
            s->elementId = AddElementAtDepth(id, s->depth);
    }
    for (int32_t id = 0; id < ParticleSystem_TableSize(); ++id) {
        if (CParticleSystem* s = ParticleSystem_Get(id)) {
            MEM_FREE(s->keptLayerName);
            s->keptLayerName = nullptr;
        }
    }
}

void Particle_InstallServices()
{
    RunServices& s = Run_Services;
    s.particlesUpdate = ParticleSystem_UpdateAll;
    s.particlesRoomStart = ParticleSystem_EnterRoom;
    s.particlesRoomEnd = ParticleSystem_LeaveRoom;
    s.particlesRelayer = ParticleSystem_ApplyPendingDepths;
    s.effectsClear = Effect_ClearAll;
}
