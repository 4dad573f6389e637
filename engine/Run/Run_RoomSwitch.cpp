// Room start, end and switch; game start and end; the running rooms and the carried instances.
#include "engine/Run/Run_RoomSwitch.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/IO/IO_Input.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_Services.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Support/Support_Random.h"
#include "engine/Variable/Variable_Names.h"

#include <cstring>

int32_t Run_StepCounter = 0;
bool Run_DrawEnabled = true;

namespace {

CGameRoom** g_Running = nullptr;
int32_t g_RunningCount = 0;

// The persistent instances travelling to the next room, with the names of their layers.
CGameInstance** g_Carried = nullptr;
char** g_CarriedLayers = nullptr;
int32_t g_CarryCount = 0;
int32_t g_CarryCapacity = 0;

void GrowRunning(int32_t count)
{
    if (count <= g_RunningCount)
        return;
    MEM_GROW(g_Running, sizeof(CGameRoom*) * size_t(count));
    g_RunningCount = count;
}

void FreeCarry()
{
    for (int32_t i = 0; i < g_CarryCount; ++i) {
        delete g_Carried[i];
        MEM_FREE(g_CarriedLayers[i]);
    }
    MEM_FREE(g_Carried);
    MEM_FREE(g_CarriedLayers);
    g_Carried = nullptr;
    g_CarriedLayers = nullptr;
    g_CarryCount = g_CarryCapacity = 0;
}

void Carry(CGameInstance* copy, const char* layerName)
{
    if (g_CarryCount == g_CarryCapacity) {
        g_CarryCapacity += g_CarryCapacity == 0 ? 10 : 6;
        MEM_GROW(g_Carried, sizeof(CGameInstance*) * size_t(g_CarryCapacity));
        MEM_GROW(g_CarriedLayers, sizeof(char*) * size_t(g_CarryCapacity));
    }
    char* name = nullptr;
    if (layerName) {
        size_t length = std::strlen(layerName);
        name = static_cast<char*>(MEM_ALLOC(length + 1));
        std::memcpy(name, layerName, length + 1);
    }
    g_Carried[g_CarryCount] = copy;
    g_CarriedLayers[g_CarryCount] = name;
    ++g_CarryCount;
}

CGameInstance* FindActive(CGameRoom* room, int32_t id)
{
    for (CGameInstance* i = room->firstActive; i; i = i->next) {
        if (i->id == id)
            return i;
    }
    return nullptr;
}

void MarkTrackedByAncestor(CObjectType* type)
{
    if (!type || (type->flags & (OBJECT_COLLIDES | OBJECT_MARKED)))
        return;
    for (CObjectType* up = type->parent; up; up = up->parent) {
        if (up->flags & (OBJECT_COLLIDES | OBJECT_MARKED)) {
            type->flags |= OBJECT_MARKED;
            return;
        }
    }
}

// The persistent instances of the last room come into this one.
void PlaceCarried(CGameRoom* room)
{
    for (int32_t i = 0; i < g_CarryCount; ++i) {
        CGameInstance* carried = g_Carried[i];
        int32_t layerId = Layer_ForCarriedName(room, g_CarriedLayers[i], carried->depth);
        CGameInstance* target = FindActive(room, carried->id);
        if (target) {
            if (LayerGameFlag) {
                target->depth = carried->depth;
                Layer_RemoveInstance(room, target);
            }
            target->CopyFrom(carried, true);
            target->RecreatePhysicsBody(room);
            target->flags &= ~INSTANCE_ON_LAYER;
            target->flags |= INSTANCE_RESTORED;
        } else {
            target = new CGameInstance(carried->id, carried->object_index, true, carried->x, carried->y);
            if (LayerGameFlag)
                target->depth = carried->depth;
            target->CopyFrom(carried, true);
            target->RecreatePhysicsBody(room);
            room->InsertActiveByDepth(target);
            InstanceIdTable->Insert(target->id, target);
            target->flags &= ~INSTANCE_ON_LAYER;
            target->flags |= INSTANCE_RESTORED;
            MarkTrackedByAncestor(target->object);
        }
        target->layer = layerId;
        Layer_PlaceInstance(room, target);
        target->flags &= ~INSTANCE_IN_TREE;
        delete carried;
        g_Carried[i] = nullptr;
    }
    FreeCarry();
}

// The pre-create and create sequence of the instances the room's definition made.
void RunCreateEvents(CGameRoom* room)
{
    for (int32_t i = 0; i < room->createdCount; ++i) {
        CGameInstance* instance = Instance_Find(room->createdIds[i]);
        if (!instance || (instance->flags & INSTANCE_DESTROYED))
            continue;
        if (instance->flags & INSTANCE_RESTORED) {
            instance->flags &= ~INSTANCE_RESTORED;
            continue;
        }
        PerformEvent_AsObject(instance, instance, instance->object_index, EVENT_PRECREATE, 0);
        DynValue result = DynValue_Undefined();
        if (instance->preCreateCode)
            Code_ExecuteEvent(instance, instance, instance->preCreateCode, &result, nullptr);
        PerformEvent_AsObject(instance, instance, instance->object_index, EVENT_CREATE, 0);
        if (instance->creationCode)
            Code_ExecuteEvent(instance, instance, instance->creationCode, &result, nullptr);
        result.Destroy();
        instance->flags |= INSTANCE_CREATED;
    }
    room->FreeCreatedIds();
}

// The room's creation code, outside any event: with script objects on it runs as the global
// code does, else on a stand-in instance that belongs to no list.
void RunCreationCode(CGameRoom* room, int32_t index)
{
    int32_t object = Event_CurrentObject, type = Event_CurrentType, number = Event_CurrentNumber;
    ErrorLocation location = Error_Location;
    Event_CurrentObject = -1;
    Event_CurrentType = ERROR_AT_ROOM_CREATION;
    Event_CurrentNumber = -1;
    Error_Location.eventType = ERROR_AT_ROOM_CREATION;
    Error_Location.eventNumber = -1;
    Error_Location.objectIndex = -1;
    Error_Location.roomIndex = index;
    DynValue result = DynValue_Undefined();
    if (Code_Variable_ScriptObjectsOn && Variable_GlobalObject) {
        // Compiled code takes the global object where an instance stands.
        auto* global = reinterpret_cast<CGameInstance*>(Variable_GlobalObject);
        Code_ExecuteEvent(global, global, room->creationCode, &result, nullptr);
    } else {
        auto* stand = new CGameInstance(0, 0, false, 0, 0);
        Code_ExecuteEvent(stand, stand, room->creationCode, &result, nullptr);
        delete stand;
    }
    result.Destroy();
    Event_CurrentObject = object;
    Event_CurrentType = type;
    Event_CurrentNumber = number;
    Error_Location = location;
}

} // namespace

int32_t Run_RunningRoomCount()
{
    return g_RunningCount;
}

CGameRoom* Run_RunningRoom(int32_t index)
{
    return index >= 0 && index < g_RunningCount ? g_Running[index] : nullptr;
}

void Run_FreeRunningRooms()
{
    Run_CurrentRoom = nullptr;
    for (int32_t i = 0; i < g_RunningCount; ++i) {
        // The running room may carry the cameras of its views: they stay with the camera table.
        delete g_Running[i];
    }
    MEM_FREE(g_Running);
    g_Running = nullptr;
    g_RunningCount = 0;
    Run_CurrentRoom = nullptr;
}

void Run_ResetRunningRooms(int32_t count)
{
    Run_FreeRunningRooms();
    GrowRunning(count);
}

void Run_SetRunningRoom(int32_t index, CGameRoom* room)
{
    if (index < 0)
        return;
    GrowRunning(index + 1);
    if (g_Running[index] != room)
        delete g_Running[index];
    g_Running[index] = room;
}

void SwitchRoom(int32_t index)
{
    EventLog_Printf("SwitchRoom to %s", Room_GetName(index));
    Run_EndRoom(false);
    Run_StartRoom(index, false);
}

void Run_StartRoom(int32_t index, bool gameStart)
{
    Run_RoomRequest = ROOM_REQUEST_NONE;
    if (gameStart)
        IO_Clear();
    if (Run_Services.effectsClear)
        Run_Services.effectsClear();
    GrowRunning(index + 1);
    Run_CurrentRoomIndex = index;
    CGameRoom* room = Run_RunningRoom(index);
    const bool restored = room != nullptr;
    Run_SetCurrentRoom(room);
    if (restored) {
        for (CGameInstance* i = room->firstActive; i; i = i->next) {
            if (i->object && !i->listedIn) {
                i->object->AddInstance(i);
                i->listedIn = i->object;
            }
            InstanceIdTable->Insert(i->id, i);
            i->flags &= ~INSTANCE_IN_TREE;
            Collision_OnCreate(i);
        }
        for (CGameInstance* i = room->firstDeactivated; i; i = i->next)
            i->flags &= ~INSTANCE_IN_TREE;
        Collision_RebuildTree(true);
    } else if (index >= 0) {
        room = new CGameRoom;
        g_Running[index] = room;
        Run_SetCurrentRoom(room);
        room->CopyFrom(Room_Get(index), false, true);
    }
    if (!room)
        return;
    if (!Collision_TreeInUse())
        Collision_RebuildTree(true);
    if (LayerGameFlag && Run_Services.camerasBeginRoom)
        Run_Services.camerasBeginRoom();
    Layer_StartRoom(room);
    if (Run_Services.particlesRoomStart)
        Run_Services.particlesRoomStart();
    if (Run_Services.updateWindowSize)
        Run_Services.updateWindowSize();

    PlaceCarried(room);
    if (!restored)
        RunCreateEvents(room);
    room->RemoveDestroyed();
    if (gameStart) {
        PerformEvent_All(EVENT_OTHER, 2);
        room->RemoveDestroyed();
    }
    if (!restored && room->creationCode)
        RunCreationCode(room, index);
    PerformEvent_All(EVENT_OTHER, 4);
    room->RemoveDestroyed();
}

void Run_EndRoom(bool gameEnd)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    for (const RoomViewRecord& view : room->views) {
        if (view.camera != -1 && Run_Services.cameraExists && Run_Services.cameraExists(view.camera) &&
            Run_Services.markCameraPersistent)
            Run_Services.markCameraPersistent(view.camera, room->persistent);
    }
    if (LayerGameFlag && Run_Services.camerasEndRoom)
        Run_Services.camerasEndRoom();

    room->RemoveDestroyed();
    int32_t request = Run_RoomRequest;
    Run_RoomRequest = ROOM_REQUEST_NONE;
    PerformEvent_All(EVENT_OTHER, 5);
    room->RemoveDestroyed();
    if (gameEnd) {
        room->CleanUpPersistent();
        PerformEvent_All(EVENT_OTHER, 3);
        room->RemoveDestroyed();
    }
    Run_RoomRequest = request;
    if (Run_Services.particlesRoomEnd)
        Run_Services.particlesRoomEnd();
    if (Run_Services.resetVirtualKeys)
        Run_Services.resetVirtualKeys();

    FreeCarry();
    for (CGameInstance* i = room->firstActive; i; i = i->next) {
        if ((i->flags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT)) != INSTANCE_PERSISTENT)
            continue;
        auto* copy = new CGameInstance(i->id, i->object_index, false, i->x, i->y);
        copy->CopyFrom(i, false);
        Carry(copy, Layer_NameForCarry(room, i));
        i->flags |= INSTANCE_DESTROYED;
        ++Run_DestroyedCount;
    }
    room->RemoveDestroyed();
    room->activeChanged = room->deactivatedChanged = true;

    if (room->persistent) {
        for (CGameInstance* i = room->firstActive; i; i = i->next) {
            if (i->flags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT))
                continue;
            if (i->listedIn) {
                i->listedIn->RemoveInstance(i);
                i->listedIn = nullptr;
            }
            int32_t layer = i->layer;
            Layer_RemoveInstance(room, i);
            i->layer = layer;
            if (InstanceIdTable->Find(i->id) == i)
                InstanceIdTable->Remove(i->id);
        }
        Layer_EndRoom(room);
        Collision_ResetTree();
    } else {
        Layer_EndRoom(room);
        for (int32_t n = 0; n < g_RunningCount; ++n) {
            if (g_Running[n] == room)
                g_Running[n] = nullptr;
        }
        delete room;
        Run_CurrentRoom = nullptr;
    }
    PendingActivationList.count = 0;
}

bool Run_StartGame()
{
    if (LayerGameFlag) {
        g_Options.drawColour = g_Options.startDrawColour;
        if (Run_Services.setDrawColour)
            Run_Services.setDrawColour(g_Options.drawColour);
        Run_GameFrameTimer.Reset(g_DataFile.hasGeneral ? double(g_DataFile.general.gameSpeed) : 30.0);
    }
    Random_Seed(0);
    Object_CreateEventLists();
    Run_PendingTransitionKind = 0;
    Run_GameState.score = 0;
    Run_GameState.lives = -1;
    Run_GameState.cursorSprite = -1;
    Run_StepCounter = 0;
    if (!Extension_CallInitFunctions())
        return false;
    if (Run_Services.setCursor)
        Run_Services.setCursor(Options_Flag(kOption_ShowCursor) ? 0 : -1);
    if (Run_Services.setTextureInterpolation)
        Run_Services.setTextureInterpolation((g_DataFile.infoFlags & kInfoFlag_Interpolate) != 0);
    Run_ResetRunningRooms(Room_Count());
    FreeCarry();
    int32_t first = Room_First();
    Run_RoomRequest = first;
    Run_StartRoom(first, true);
    if (Run_RoomRequest >= 0)
        SwitchRoom(Run_RoomRequest);
    MemoryManager_PrintUsage();
    return true;
}

void Run_EndGame()
{
    Run_EndRoom(true);
    Run_FreeRunningRooms();
    if (!Extension_CallFinalFunctions())
        return;
    if (Run_Services.setCursor)
        Run_Services.setCursor(0);
    Audio_StopAll(true);
    if (Run_Services.resetTextState)
        Run_Services.resetTextState();
    if (Run_Services.resetRenderStates)
        Run_Services.resetRenderStates();
    Collision_ResetTree();
    GC_CollectAll(nullptr);
}

void Run_FreeCarriedInstances()
{
    FreeCarry();
}
