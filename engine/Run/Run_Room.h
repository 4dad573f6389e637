// The running room as the object module sees it: the depth-ordered active list, the pending lists of
// the current event pass and the counters instances read. The room module builds on these.
#pragma once

#include <cstdint>

class CGameInstance;

// A growable array of instances, as the pending lists of a pass keep them.
struct InstancePendingList {
    CGameInstance** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    bool Contains(const CGameInstance* instance) const;
    // Appends unless present; the array doubles when full.
    void AppendUnique(CGameInstance* instance);
    // Removes the instance keeping the order of the rest; false when it was not there.
    bool Remove(const CGameInstance* instance);
    void Free();
};

// The instances whose object is being changed in this pass (not yet in their new object's lists),
// those re-activated in this pass, and those whose depth changed.
extern InstancePendingList PendingObjectChangeList;
extern InstancePendingList PendingActivationList;
extern InstancePendingList PendingDepthChangeList;

class CPhysicsWorld;
struct CLayer;

constexpr int32_t ROOM_RECORDS = 8;

// A legacy background of a room.
struct RoomBackgroundRecord {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0, y = 0;
    bool htiled = false, vtiled = false;
    float hspeed = 0, vspeed = 0;
    float xscale = 1, yscale = 1;
    int32_t blend = 0xFFFFFF;
    float alpha = 1;
};

// A view of a room: the rectangle it shows and the port it shows it in.
struct RoomViewRecord {
    bool visible = false;
    float xview = 0, yview = 0, wview = 0, hview = 0;
    int32_t xport = 0, yport = 0, wport = 0, hport = 0;
    float angle = 0;
    int32_t hborder = 0, vborder = 0, hspeed = 0, vspeed = 0;
    int32_t object = -1;
    int32_t surfaceId = -1;
    int32_t camera = -1;
};

class CGameRoom {
public:
    CGameRoom() = default;
    // Frees the caption and the layers.
    ~CGameRoom();
    CGameRoom(const CGameRoom&) = delete;
    CGameRoom& operator=(const CGameRoom&) = delete;
    // Takes the other room's state, caption and layers included (the other keeps none).
    CGameRoom& operator=(CGameRoom&& other);

    // Unlinks an instance from the active list (it must be in it).
    void UnlinkActive(CGameInstance* instance);
    // Inserts by depth: after the last instance whose list depth is not greater (first when none),
    // so that the list runs from the lowest depth to the highest; the depth becomes the list depth.
    void InsertActiveByDepth(CGameInstance* instance);
    // Appends at the tail without looking at depths.
    void AppendActive(CGameInstance* instance);

    bool persistent = false;
    CGameInstance* firstActive = nullptr;
    CGameInstance* lastActive = nullptr;
    int32_t activeCount = 0;
    // Markers by which the room notices that its active and deactivated lists changed.
    bool activeChanged = false;
    bool deactivatedChanged = false;

    char* caption = nullptr;             // owned; null when the room has none
    int32_t speed = 30;
    int32_t width = 1024;
    int32_t height = 768;
    uint32_t backgroundColour = 0xC0C0C0;
    bool showBackgroundColour = true;
    RoomBackgroundRecord backgrounds[ROOM_RECORDS];
    bool viewsEnabled = false;
    RoomViewRecord views[ROOM_RECORDS];
    CPhysicsWorld* physicsWorld = nullptr;   // not owned here; null when the room has none
    CLayer* layers = nullptr;                // owned
};

// The room being run; null before the first room.
extern CGameRoom* Run_CurrentRoom;
// Every event pass reads this and adds one; instances record it when constructed.
extern int64_t Run_EventPassCounter;
// Raised by one for every new instance; its new value is the id.
extern int32_t Run_LastInstanceId;

// Takes an instance out of the pending lists (its destruction calls this).
void Run_RemoveFromActivatedList(CGameInstance* instance);
// Empties and frees the pending lists (shut-down and tests).
void Run_FreePendingLists();
