// One game step: the passes in their fixed order, the pending lists applied after each, the
// animation advance and the motion pass.
#include "engine/Run/Run_Step.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/IO/IO_Async.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventBatch.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Run/Run_Services.h"
#include "engine/Support/Support_Helpers.h"

int64_t Run_DeltaTime = 0;
int64_t Run_LastStepTime = 0;

namespace {

// Applies what the pass requested; true when a room change is now pending (the step ends).
bool ApplyAndStop()
{
    UpdateActiveLists();
    return Run_RoomRequest != ROOM_REQUEST_NONE;
}

void AdvanceAnimation(CGameInstance* instance)
{
    float speed = 0;
    int32_t speedType = 0;
    if (LayerGameFlag && Run_Services.spritePlayback &&
        Run_Services.spritePlayback(instance->sprite_index, &speed, &speedType)) {
        if (speedType == 1) {
            instance->image_index = instance->GetImageIndex() + instance->image_speed * speed;
        } else {
            double rate = Run_GameFrameTimer.GetFPS();
            if (rate != 0)
                instance->image_index = instance->GetImageIndex() + instance->image_speed * float(speed / rate);
        }
    } else {
        instance->image_index = instance->GetImageIndex() + instance->image_speed;
    }
    float i = instance->GetImageIndex();
    float n = instance->GetImageNumber();
    if (i >= n)
        instance->image_index = i - n;
    else if (i < 0)
        instance->image_index = i + n;
    else
        return;
    // An instance without a sprite wraps every step: most types have no handler for it.
    if (Event_MayRun(instance, EVENT_OTHER, 7))
        PerformEvent_Instance(instance, instance, EVENT_OTHER, 7);
}

} // namespace

void UpdateActiveLists()
{
    ProfileScope profile(PROFILE_UpdateActiveLists);
    CGameRoom* room = Run_CurrentRoom;
    if (PendingActivationList.count > 0) {
        if (room)
            room->UpdateActivation();
        PendingActivationList.count = 0;
    }
    for (int32_t i = 0; i < PendingObjectChangeList.count; ++i)
        PendingObjectChangeList.items[i]->ApplyObjectChange();
    PendingObjectChangeList.count = 0;
    if (PendingDepthChangeList.count > 0 && room) {
        InstancePendingList& list = PendingDepthChangeList;
        if (LayerGameFlag) {
            for (int32_t i = 0; i < list.count; ++i)
                Layer_ApplyDepthChange(room, list.items[i]);
        } else {
            for (int32_t i = 0; i < list.count; ++i) {
                if (!(list.items[i]->flags & INSTANCE_DEACTIVATED))
                    room->UnlinkActive(list.items[i]);
            }
            for (int32_t i = 0; i < list.count; ++i) {
                if (!(list.items[i]->flags & INSTANCE_DEACTIVATED))
                    room->InsertActiveByDepth(list.items[i]);
            }
        }
    }
    PendingDepthChangeList.count = 0;
    if (Run_Services.particlesRelayer)
        Run_Services.particlesRelayer();
}

bool HandleInstanceMovement(bool anyPath)
{
    ProfileScope profile(PROFILE_HandleInstanceMovement);
    CGameRoom* room = Run_CurrentRoom;
    if (room->physicsWorld) {
        int32_t rate = LayerGameFlag ? int32_t(Run_GameFrameTimer.GetFPS()) : room->speed;
        if (Run_Services.physicsStep)
            Run_Services.physicsStep(room->physicsWorld, rate, anyPath);
        return true;
    }
    int64_t stamp = Run_EventPassCounter++;
    CGameInstance* next = nullptr;
    for (CGameInstance* instance = room->firstActive; instance; instance = next) {
        next = instance->next;
        instance->ApplyFrictionGravity();
        if (instance->AdvancePath() && instance->eventStamp <= stamp)
            PerformEvent_Instance(instance, instance, EVENT_OTHER, 8);
        instance->SetPosition(instance->x + instance->hspeed, instance->y + instance->vspeed);
    }
    return false;
}

void DoAStep()
{
    int64_t now = Timing_Time();
    Run_DeltaTime = now - Run_LastStepTime;
    Run_GameState.deltaTime = Run_DeltaTime;
    Run_LastStepTime = now;
    if (Run_Services.applyAllRenderStates)
        Run_Services.applyAllRenderStates();
    GC_Step();
    Run_ProcessQueuedLoad();
    if (Run_Services.inputUpdate)
        Run_Services.inputUpdate();
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    if (Run_DisplayChanged) {
        Run_DisplayChanged = false;
        room->RemoveDestroyed();
        PerformEvent_All(EVENT_DRAW, 65);
        room->RemoveDestroyed();
    }

    bool anyTimeline = false, anyPath = false;
    for (CGameInstance* instance = room->firstActive; instance; instance = instance->next) {
        instance->xprevious = instance->x;
        instance->yprevious = instance->y;
        if (instance->pathRecord)
            instance->pathRecord->path_positionprevious = instance->pathRecord->path_position;
        AdvanceAnimation(instance);
        anyTimeline = anyTimeline || (instance->flags & INSTANCE_TIMELINE_RUNNING);
        anyPath = anyPath || (instance->pathRecord && instance->pathRecord->path_index >= 0);
    }
    Room_UpdateLayers(room);

    HandleStep(1);
    if (ApplyAndStop())
        return;
    if (Run_Services.networkPoll)
        Run_Services.networkPoll();
    if (ApplyAndStop())
        return;
    if (anyTimeline)
        HandleTimelines();
    if (ApplyAndStop())
        return;
    HandleAlarm();
    if (ApplyAndStop())
        return;
    HandleKeyboard();
    if (ApplyAndStop())
        return;
    if (Run_Services.handleMouse)
        Run_Services.handleMouse();
    if (ApplyAndStop())
        return;
    HandleStep(0);
    if (ApplyAndStop())
        return;
    bool physicsHandled = HandleInstanceMovement(anyPath);
    if (ApplyAndStop())
        return;
    HandleOther();
    if (ApplyAndStop())
        return;
    if (Run_Services.platformEvents)
        Run_Services.platformEvents();
    Async_Pass();
    if (ApplyAndStop())
        return;
    if (!physicsHandled) {
        HandleCollision();
        if (ApplyAndStop())
            return;
    }
    HandleStep(2);
    if (ApplyAndStop())
        return;
    if (Run_Services.particlesUpdate)
        Run_Services.particlesUpdate();

    // The step may have ended the room (a game load of another): draw what is current now.
    if ((room = Run_CurrentRoom) == nullptr)
        return;
    room->RemoveDestroyed();
    if (Run_DrawEnabled) {
        if (Run_Services.drawRoom)
            Run_Services.drawRoom();
        UpdateActiveLists();
    }
    room->ScrollBackgrounds();
    UpdateActiveLists();
    ++Run_StepCounter;
}
