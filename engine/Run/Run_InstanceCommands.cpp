// The instance commands: creation with its pre-create and create events, destruction with its
// destroy and clean-up events, object and sprite changes, and the instance count.
#include "engine/Run/Run_InstanceCommands.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"

#include <cstdio>

namespace {

// The one text buffer the numbered error texts are composed in.
char g_ErrorText[96];

void ShowNumbered(const char* prefix, int32_t number)
{
    std::snprintf(g_ErrorText, sizeof g_ErrorText, "%s%d", prefix, number);
    Error_ShowRuntime(g_ErrorText, false);
}

bool CheckObject(int32_t objectIndex, const char* prefix)
{
    if (Object_Exists(objectIndex))
        return true;
    ShowNumbered(prefix, objectIndex);
    return false;
}

constexpr const char* kNoObjectOnCreate = "Creating instance for non-existing object: ";
constexpr const char* kNoObjectOnChange = "Asking to change into non-existing object: ";

// Steps 2 to 4 of a destruction with events.
void DestroyMarked(CGameInstance* instance)
{
    instance->flags |= INSTANCE_DESTROYING;
    PerformEvent_Instance(instance, instance, EVENT_DESTROY, 0);
    PerformEvent_Instance(instance, instance, EVENT_CLEANUP, 0);
    instance->flags |= INSTANCE_DESTROYED;
    ++Run_DestroyedCount;
    if (CGameRoom* room = Run_CurrentRoom) {
        if (instance->flags & INSTANCE_DEACTIVATED)
            room->deactivatedChanged = true;
        else
            room->activeChanged = true;
    }
}

} // namespace

CGameInstance* Command_InstanceCreate(int32_t objectIndex, float x, float y)
{
    if (!CheckObject(objectIndex, kNoObjectOnCreate) || !Run_CurrentRoom)
        return nullptr;
    return Command_FinishCreate(Run_CurrentRoom->CreateInstance(objectIndex, x, y));
}

CGameInstance* Command_InstanceCreateDepth(int32_t objectIndex, int32_t depth, float x, float y)
{
    if (!CheckObject(objectIndex, kNoObjectOnCreate) || !Run_CurrentRoom)
        return nullptr;
    return Command_FinishCreate(Run_CurrentRoom->CreateInstanceAtDepth(depth, objectIndex, x, y));
}

CGameInstance* Command_InstanceCreateLayer(int32_t objectIndex, int32_t layerId, float x, float y)
{
    if (!CheckObject(objectIndex, kNoObjectOnCreate))
        return nullptr;
    CLayer* layer = Layer_FindById(Run_CurrentRoom, layerId);
    if (!layer) {
        DebugOutput("Specified layer does not exist");
        return nullptr;
    }
    return Command_FinishCreate(Run_CurrentRoom->CreateInstanceOnLayer(layer, objectIndex, x, y));
}

CGameInstance* Command_InstanceCreateLayerByName(int32_t objectIndex, const char* layerName, float x, float y)
{
    if (!CheckObject(objectIndex, kNoObjectOnCreate))
        return nullptr;
    CLayer* layer = Layer_FindByName(Run_CurrentRoom, layerName);
    if (!layer) {
        Error_Fatal("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
        return nullptr;
    }
    return Command_FinishCreate(Run_CurrentRoom->CreateInstanceOnLayer(layer, objectIndex, x, y));
}

CGameInstance* Command_FinishCreate(CGameInstance* instance)
{
    if (!instance)
        return nullptr;
    PerformEvent_Instance(instance, instance, EVENT_PRECREATE, 0);
    PerformEvent_Instance(instance, instance, EVENT_CREATE, 0);
    instance->flags |= INSTANCE_CREATED;
    return instance;
}

void Command_DestroyWithEvents(CGameInstance* instance)
{
    if (!instance || (instance->flags & INSTANCE_DESTROYING))
        return;
    DestroyMarked(instance);
}

void Instance_DestroySelected(CGameInstance* self, CGameInstance* other, int32_t target, bool withEvents)
{
    InstanceIterator it;
    it.Begin(target, self, other);
    while (CGameInstance* instance = it.Current()) {
        it.Next();
        if (!instance->Usable())
            continue;
        if (withEvents) {
            Command_DestroyWithEvents(instance);
        } else {
            PerformEvent_Instance(instance, instance, EVENT_CLEANUP, 0);
            instance->flags |= INSTANCE_DESTROYED;
            ++Run_DestroyedCount;
        }
    }
}

void Command_InstanceChange(CGameInstance* instance, int32_t objectIndex, bool performEvents)
{
    if (!CheckObject(objectIndex, kNoObjectOnChange) || !instance || instance->object_index == objectIndex)
        return;
    if (!performEvents) {
        instance->SetObjectIndex(objectIndex);
        return;
    }
    if (!(instance->flags & INSTANCE_DESTROYING)) {
        PerformEvent_Instance(instance, instance, EVENT_DESTROY, 0);
        PerformEvent_Instance(instance, instance, EVENT_CLEANUP, 0);
    }
    instance->SetObjectIndex(objectIndex);
    PerformEvent_Instance(instance, instance, EVENT_PRECREATE, 0);
    PerformEvent_Instance(instance, instance, EVENT_CREATE, 0);
}

void Command_PositionDestroy(float x, float y)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    CGameInstance* next = nullptr;
    for (CGameInstance* instance = room->firstActive; instance; instance = next) {
        next = instance->next;
        if (instance->CollidesWithPoint(true, x, y) && !(instance->flags & INSTANCE_DESTROYING))
            DestroyMarked(instance);
    }
}

void Command_PositionChange(int32_t objectIndex, bool performEvents, float x, float y)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!CheckObject(objectIndex, kNoObjectOnChange) || !room)
        return;
    CGameInstance* next = nullptr;
    for (CGameInstance* instance = room->firstActive; instance; instance = next) {
        next = instance->next;
        if (instance->CollidesWithPoint(true, x, y))
            Command_InstanceChange(instance, objectIndex, performEvents);
    }
}

void Command_SetSprite(CGameInstance* instance, int32_t spriteIndex)
{
    if (!Sprite_Exists(spriteIndex)) {
        ShowNumbered("Setting instance to non-existing sprite: ", spriteIndex);
        return;
    }
    if (instance)
        instance->SetSpriteIndex(spriteIndex);
}

int32_t Command_InstanceNumber(int32_t target)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return 0;
    if (target == -3) {
        int32_t n = 0;
        for (CGameInstance* instance = room->firstActive; instance; instance = instance->next)
            n += !(instance->flags & INSTANCE_DEACTIVATED);
        return n;
    }
    if (target > OBJECT_INDEX_LIMIT - 1) {
        CGameInstance* instance = Instance_Find(target);
        return instance && !(instance->flags & INSTANCE_DEACTIVATED) ? 1 : 0;
    }
    // Self, other, or the object's lists with its descendants, then the pending lists by exact object index.
    int32_t n = 0;
    InstanceIterator it;
    for (it.Begin(target, nullptr, nullptr); CGameInstance* instance = it.Current(); it.Next())
        n += !(instance->flags & INSTANCE_DEACTIVATED);
    return n;
}

void Instance_Destroy(CGameInstance* self, CGameInstance* other, int32_t argc, const DynValue* args)
{
    int32_t target = -1;
    bool withEvents = true;
    if (argc >= 1)
        target = QVGI32(args, 0);
    if (argc >= 2)
        withEvents = QVGB(args, 1);
    Instance_DestroySelected(self, other, target, withEvents);
}
