// The running room as the object module sees it: the depth-ordered active list, the pending lists of
// the current event pass and the counters instances read. The room module builds on these.
#pragma once

#include "engine/Room/Room_Class.h"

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

// The room being run; null before the first room.
extern CGameRoom* Run_CurrentRoom;
// Every event pass reads this and adds one; instances record it when constructed.
extern int64_t Run_EventPassCounter;
// Raised by one for every new instance; its new value is the id.
extern int32_t Run_LastInstanceId;

// Takes an instance out of the pending lists (its destruction calls this), and out of the
// current room's deactivated list while activation changes are pending.
void Run_RemoveFromActivatedList(CGameInstance* instance);
// Empties the new-instance and depth-change lists (start-up).
void Run_ClearPendingLists();
// Empties and frees the pending lists (shut-down and tests).
void Run_FreePendingLists();
// Applies the pending lists in order: activation changes, new instances, depth changes.
void UpdateActiveLists();
