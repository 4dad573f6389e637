// The event passes of a step: step events, alarms, time lines, keyboard events, the events of
// where an instance stands (outside the room or a view, on their boundaries) and asynchronous events.
#include "engine/Run/Run_Step.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/IO/IO_Input.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventBatch.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Dispatch.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Services.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/TimeLine/TimeLine_Main.h"

#include <algorithm>
#include <cmath>

namespace {

// A quadrilateral region of a view: its corners, its integer bounds, and whether it is rotated.
struct ViewRegion {
    double x[4], y[4];
    int32_t minX, minY, maxX, maxY;
    bool rotated;
};

// The inside of the region is where the cross product of an edge with the point's offset from the
// edge's start is negative.
double Cross(const ViewRegion& r, int32_t edge, double px, double py)
{
    int32_t to = (edge + 1) & 3;
    double ex = r.x[to] - r.x[edge], ey = r.y[to] - r.y[edge];
    return ex * (py - r.y[edge]) - ey * (px - r.x[edge]);
}

void Bounds(ViewRegion& r)
{
    double minX = r.x[0], maxX = r.x[0], minY = r.y[0], maxY = r.y[0];
    for (int32_t i = 1; i < 4; ++i) {
        minX = std::min(minX, r.x[i]);
        maxX = std::max(maxX, r.x[i]);
        minY = std::min(minY, r.y[i]);
        maxY = std::max(maxY, r.y[i]);
    }
    r.minX = int32_t(minX);
    r.maxX = int32_t(maxX);
    r.minY = int32_t(minY);
    r.maxY = int32_t(maxY);
}

ViewRegion RegionOf(const RoomViewRecord& view)
{
    ViewRegion r = {};
    if (LayerGameFlag) {
        float corners[8];
        if (!Run_Services.cameraRegion || !Run_Services.cameraRegion(view.camera, corners))
            return r;   // the single point (0, 0), not rotated
        for (int32_t i = 0; i < 4; ++i) {
            r.x[i] = corners[i * 2];
            r.y[i] = corners[i * 2 + 1];
        }
        r.rotated = true;
        Bounds(r);
        return r;
    }
    double x = view.xview, y = view.yview, w = view.wview, h = view.hview;
    if (view.angle > 0.0001f) {
        const double px[4] = {x, x + w, x + w, x};
        const double py[4] = {y + h, y + h, y, y};
        double cx = x + w / 2, cy = y + h / 2;
        double a = -double(view.angle) * 0.017453294;
        double c = std::cos(a), s = std::sin(a);
        for (int32_t i = 0; i < 4; ++i) {
            double dx = px[i] - cx, dy = py[i] - cy;
            r.x[i] = cx + dx * c - dy * s;
            r.y[i] = cy + dx * s + dy * c;
        }
        r.rotated = true;
        Bounds(r);
        return r;
    }
    r.minX = int32_t(std::nearbyint(x));
    r.minY = int32_t(std::nearbyint(y));
    r.maxX = int32_t(std::nearbyint(x + w));
    r.maxY = int32_t(std::nearbyint(y + h));
    r.x[0] = r.x[3] = r.minX;
    r.x[1] = r.x[2] = r.maxX;
    r.y[0] = r.y[1] = r.maxY;
    r.y[2] = r.y[3] = r.minY;
    r.rotated = false;
    return r;
}

bool HasShape(const CGameInstance* instance)
{
    return Sprite_Exists(instance->sprite_index) || Sprite_Exists(instance->mask_index);
}

void EnsureBox(CGameInstance* instance)
{
    if (instance->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(instance, true);
}

bool PointInRoom(const CGameInstance* i, const CGameRoom* room)
{
    return i->x >= 0 && i->x <= float(room->width) && i->y >= 0 && i->y <= float(room->height);
}

// All four corners of the box on the outer side of one edge.
bool BoxOutsideAnEdge(const ViewRegion& r, const CGameInstance* i)
{
    const double bx[4] = {double(i->bbox_left), double(i->bbox_right), double(i->bbox_right), double(i->bbox_left)};
    const double by[4] = {double(i->bbox_top), double(i->bbox_top), double(i->bbox_bottom), double(i->bbox_bottom)};
    for (int32_t e = 0; e < 4; ++e) {
        bool allOut = true;
        for (int32_t c = 0; c < 4 && allOut; ++c)
            allOut = Cross(r, e, bx[c], by[c]) >= 0;
        if (allOut)
            return true;
    }
    return false;
}

bool BoxOutsideBounds(const ViewRegion& r, const CGameInstance* i)
{
    return i->bbox_right < r.minX || i->bbox_left > r.maxX || i->bbox_bottom < r.minY || i->bbox_top > r.maxY;
}

bool OutsideView(const ViewRegion& r, CGameInstance* i)
{
    if (!HasShape(i)) {
        if (i->x < r.minX || i->x > r.maxX || i->y < r.minY || i->y > r.maxY)
            return true;
        if (!r.rotated)
            return false;
        for (int32_t e = 0; e < 4; ++e) {
            if (Cross(r, e, i->x, i->y) >= 0)
                return true;
        }
        return false;
    }
    EnsureBox(i);
    if (BoxOutsideBounds(r, i))
        return true;
    return r.rotated && BoxOutsideAnEdge(r, i);
}

bool OnViewBoundary(const ViewRegion& r, CGameInstance* i)
{
    if (!HasShape(i))
        return false;
    EnsureBox(i);
    if (BoxOutsideBounds(r, i))
        return false;
    if (!r.rotated)
        return !(i->bbox_right < r.maxX && i->bbox_left > r.minX && i->bbox_bottom < r.maxY && i->bbox_top > r.minY);
    const double bx[4] = {double(i->bbox_left), double(i->bbox_right), double(i->bbox_right), double(i->bbox_left)};
    const double by[4] = {double(i->bbox_top), double(i->bbox_top), double(i->bbox_bottom), double(i->bbox_bottom)};
    bool allInside = true;
    for (int32_t e = 0; e < 4; ++e) {
        bool allOut = true;
        for (int32_t c = 0; c < 4; ++c) {
            double cross = Cross(r, e, bx[c], by[c]);
            allOut = allOut && cross >= 0;
            allInside = allInside && cross <= 0;
        }
        if (allOut)
            return false;
    }
    return !allInside;
}

void RunMoments(CGameInstance* instance, int32_t timeline, int32_t first, int32_t end, bool down)
{
    if (!down) {
        for (int32_t m = first; m < end; ++m)
            Timeline_PerformMoment(instance, instance, timeline, m);
    } else {
        for (int32_t m = first; m > end; --m)
            Timeline_PerformMoment(instance, instance, timeline, m);
    }
}

} // namespace

void Run_DispatchObjectEvent(int32_t type, int32_t number)
{
    int64_t stamp = Run_EventPassCounter++;
    EventBatch batch(type, number);
    Run_ForEachListed(type, number, stamp, [&](CGameInstance* instance) { batch.Perform(instance); });
}

void HandleStep(int32_t number)
{
    ProfileScope profile(PROFILE_HandleStep);
    Run_DispatchObjectEvent(EVENT_STEP, number);
}

void HandleAlarm()
{
    ProfileScope profile(PROFILE_HandleAlarm);
    int64_t stamp = Run_EventPassCounter++;
    for (int32_t a = 0; a < INSTANCE_ALARM_COUNT; ++a) {
        EventBatch batch(EVENT_ALARM, a);
        Run_ForEachListed(EVENT_ALARM, a, stamp, [&](CGameInstance* instance) {
            if (instance->alarm[a] < 0)
                return;
            --instance->alarm[a];
            if (instance->alarm[a] == 0)
                batch.Perform(instance);
        });
    }
}

void HandleTimelines()
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    int64_t stamp = Run_EventPassCounter++;
    CGameInstance* next = nullptr;
    for (CGameInstance* instance = room->firstActive; instance; instance = next) {
        next = instance->next;
        if (!instance->Usable() || !(instance->flags & INSTANCE_TIMELINE_RUNNING) || instance->eventStamp > stamp)
            continue;
        InstancePathRecord* record = instance->pathRecord;
        if (!record || record->timeline_index < 0)
            continue;
        int32_t timeline = record->timeline_index;
        CTimeLine* line = TimeLine_GetTimeLine(timeline);
        if (!line || line->GetCount() == 0)
            continue;
        float p = record->timeline_position;
        float q = record->timelinePreviousPosition;
        float s = record->timeline_speed;
        if (s == 0)
            RunMoments(instance, timeline, line->FirstMomentAtOrAfter(q), line->FirstMomentAtOrAfter(p), false);
        else if (s > 0)
            RunMoments(instance, timeline, line->FirstMomentAtOrAfter(p), line->FirstMomentAtOrAfter(p + s),
                       false);
        else
            // Backwards the moments passed are those after p + s up to p: stopping at the first moment
            // at or after p + s would skip one that lies inside that span.
            RunMoments(instance, timeline, line->LastMomentAtOrBefore(p), line->LastMomentAtOrBefore(p + s), true);
        // A moment may have ended the instance's record: read it again.
        record = instance->pathRecord;
        if (!record)
            continue;
        if (record->timeline_position == p)
            record->timeline_position = p + s;
        record->timelinePreviousPosition = p;
        if (instance->flags & INSTANCE_TIMELINE_LOOPS) {
            float last = float(line->GetTime(line->GetCount() - 1));
            if (s >= 0 && record->timeline_position > last)
                record->timeline_position = 0;
            else if (s < 0 && record->timeline_position < 0)
                record->timeline_position = last;
        }
    }
}

void HandleKeyboard()
{
    const IOUnslottedKeys& unslotted = IO_UnslottedKeys;
    bool anyHeld = unslotted.down || unslotted.pressed;
    bool anyPressed = unslotted.pressed;
    bool anyReleased = unslotted.released;
    for (int32_t k = 8; k < IO_KEY_COUNT; ++k) {
        if (IO_KeyDown(k) || IO_KeyPressed(k)) {
            Run_DispatchObjectEvent(EVENT_KEYBOARD, k);
            if (IO_KeyPressed(k)) {
                Run_DispatchObjectEvent(EVENT_KEYPRESS, k);
                anyPressed = true;
            }
            anyHeld = true;
        }
        if (IO_KeyReleased(k)) {
            Run_DispatchObjectEvent(EVENT_KEYRELEASE, k);
            anyReleased = true;
        }
    }
    Run_DispatchObjectEvent(EVENT_KEYBOARD, anyHeld ? 1 : 0);
    Run_DispatchObjectEvent(EVENT_KEYPRESS, anyPressed ? 1 : 0);
    Run_DispatchObjectEvent(EVENT_KEYRELEASE, anyReleased ? 1 : 0);
}

void HandleOther()
{
    ProfileScope profile(PROFILE_HandleOther);
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    int64_t stamp = Run_EventPassCounter++;
    Run_ForEachListed(EVENT_OTHER, 0, stamp, [&](CGameInstance* i) {
        bool inside;
        if (!HasShape(i)) {
            inside = PointInRoom(i, room);
        } else {
            EnsureBox(i);
            inside = i->bbox_right >= 0 && i->bbox_left <= room->width && i->bbox_bottom >= 0 &&
                     i->bbox_top <= room->height;
        }
        if (inside) {
            i->flags &= ~INSTANCE_OUTSIDE_ROOM;
            return;
        }
        if (!(i->flags & INSTANCE_OUTSIDE_ROOM))
            PerformEvent_Instance(i, i, EVENT_OTHER, 0);
        i->flags |= INSTANCE_OUTSIDE_ROOM;
    });
    stamp = Run_EventPassCounter++;
    Run_ForEachListed(EVENT_OTHER, 1, stamp, [&](CGameInstance* i) {
        bool event;
        if (!HasShape(i)) {
            event = !PointInRoom(i, room);
        } else {
            EnsureBox(i);
            event = !(i->bbox_left >= 0 && i->bbox_right <= room->width && i->bbox_top >= 0 &&
                      i->bbox_bottom <= room->height);
        }
        if (event)
            PerformEvent_Instance(i, i, EVENT_OTHER, 1);
    });
    if (!room->viewsEnabled)
        return;
    ViewRegion regions[ROOM_RECORDS];
    for (int32_t k = 0; k < ROOM_RECORDS; ++k) {
        if (room->views[k].visible)
            regions[k] = RegionOf(room->views[k]);
    }
    stamp = Run_EventPassCounter++;
    for (int32_t k = 0; k < ROOM_RECORDS; ++k) {
        if (!room->views[k].visible)
            continue;
        Run_ForEachListed(EVENT_OTHER, 40 + k, stamp, [&](CGameInstance* i) {
            if (OutsideView(regions[k], i))
                PerformEvent_Instance(i, i, EVENT_OTHER, 40 + k);
        });
    }
    stamp = Run_EventPassCounter++;
    for (int32_t k = 0; k < ROOM_RECORDS; ++k) {
        if (!room->views[k].visible)
            continue;
        Run_ForEachListed(EVENT_OTHER, 50 + k, stamp, [&](CGameInstance* i) {
            if (OnViewBoundary(regions[k], i))
                PerformEvent_Instance(i, i, EVENT_OTHER, 50 + k);
        });
    }
}

void Run_PerformAsyncEvent(int32_t event)
{
    int64_t stamp = Run_EventPassCounter++;
    Run_ForEachListed(EVENT_OTHER, event, stamp, [&](CGameInstance* instance) {
        PerformEvent(instance, instance, instance->object_index, EVENT_OTHER, event);
    });
}
