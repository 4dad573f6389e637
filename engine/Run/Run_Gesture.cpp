// Touch tracks, the gesture recognisers and the gesture events they emit, with their dispatch.
#include "engine/Run/Run_Gesture.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Input.h"
#include "engine/Object/Object_Event.h"
#include "engine/Function/Function_Platform.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Run/Run_Dispatch.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kHistory = 64;
constexpr double kPi = 3.141592653589793;
constexpr double kDegrees = 57.295776;

enum GestureNumber : int32_t {
    kTap = 0,
    kDoubleTap,
    kDragStart,
    kDragging,
    kDragEnd,
    kFlick,
    kPinchStart,
    kPinchIn,
    kPinchOut,
    kPinchEnd,
    kRotateStart,
    kRotating,
    kRotateEnd,
};
constexpr int32_t kGlobalOffset = 64;

enum GestureState : int32_t { kNew = 0, kActive = 1, kSecondPress = 2, kFinished = -1 };

struct TouchSample {
    int64_t time;
    int32_t rawX, rawY;
    float x, y;     // inches
    float vx, vy;   // inches per second
};

struct TouchTrack {
    int32_t device;
    int32_t id;
    TouchSample first;
    TouchSample history[kHistory];
    int32_t next = 0, oldest = 0;   // equal: empty
    bool released = false;
    int64_t releaseTime = 0;

    bool Empty() const { return next == oldest; }
    int32_t Previous(int32_t index) const { return (index + kHistory - 1) % kHistory; }
    const TouchSample& Latest() const { return history[Previous(next)]; }
};

struct GestureEvent {
    int32_t number;
    int32_t map;
    uint64_t mapSerial;
    std::vector<int32_t> instances;
};

struct CGesture;

std::vector<TouchTrack*> g_Tracks;
std::vector<CGesture*> g_Gestures;
std::vector<GestureEvent> g_Events;
int32_t g_NextTrackId = 0;
int32_t g_NextGestureId = 0;

float DpiX()
{
    return Display_GetDpiX();
}

float DpiY()
{
    return Display_GetDpiY();
}

// The length in inches of a move of (dx, dy) device pixels.
double Inches(double dx, double dy)
{
    const double x = dx / DpiX(), y = dy / DpiY();
    return std::sqrt(x * x + y * y);
}

bool Held(int32_t device)
{
    return IO_MouseButtonDown(1, device);
}

TouchTrack* FindTrack(int32_t id)
{
    for (TouchTrack* t : g_Tracks)
        if (t->id == id)
            return t;
    return nullptr;
}

void AddSample(TouchTrack& t, int64_t now, int32_t rawX, int32_t rawY)
{
    TouchSample s{now, rawX, rawY, float(rawX) / DpiX(), float(rawY) / DpiY(), 0.0f, 0.0f};
    if (!t.Empty()) {
        const TouchSample& p = t.Latest();
        const double dt = double(now - p.time) * 1e-06;
        if (dt != 0.0) {
            s.vx = float((s.x - p.x) / dt);
            s.vy = float((s.y - p.y) / dt);
        }
    }
    t.history[t.next] = s;
    t.next = (t.next + 1) % kHistory;
    if (t.next == t.oldest)
        t.oldest = (t.oldest + 1) % kHistory;
}

// Room coordinates of a device point: through the gesture's view when known, else the view
// under the point.
void ToRoom(int32_t view, double x, double y, double* rx, double* ry)
{
    int ix = 0, iy = 0;
    if (view >= 0)
        Window_DeviceToRoomInView(view, int(x), int(y), &ix, &iy);
    else
        Window_DeviceToRoom(int(x), int(y), &ix, &iy);
    *rx = ix;
    *ry = iy;
}

void ToGui(double x, double y, double* gx, double* gy)
{
    float fx = 0, fy = 0;
    Display_DeviceToGui(float(x), float(y), &fx, &fy);
    *gx = fx;
    *gy = fy;
}

enum CollectMode { kReplace, kAppend };

void CollectInstances(int32_t number, std::vector<int32_t>& list, CollectMode mode, int32_t deviceX, int32_t deviceY)
{
    int rx = 0, ry = 0;
    Window_DeviceToRoom(deviceX, deviceY, &rx, &ry);
    const int64_t stamp = Run_EventPassCounter++;
    if (mode == kReplace)
        list.clear();
    const size_t before = list.size();
    Run_ForEachListed(EVENT_GESTURE, number, stamp, [&](CGameInstance* instance) {
        if (!instance->CollidesWithPoint(true, rx, ry))
            return;
        if (mode == kAppend && std::find(list.begin(), list.begin() + long(before), instance->id) != list.begin() + long(before))
            return;
        list.push_back(instance->id);
    });
}

struct CGesture {
    explicit CGesture(int32_t kind_, int64_t now) : id(g_NextGestureId++), kind(kind_), startTime(now), lastUpdateTime(now) {}
    virtual ~CGesture() = default;
    virtual void Update(int64_t now) = 0;
    virtual bool InvolvesDevice(int32_t device) const = 0;
    virtual bool InvolvesTrack(int32_t track) const = 0;
    virtual int32_t TouchCount() const = 0;

    void Emit(int32_t number, int32_t map)
    {
        g_Events.push_back(GestureEvent{number, map, DsMap_GetSerial(map), instances});
    }

    int32_t id;
    int32_t kind;
    std::vector<int32_t> instances;
    int32_t state = kNew;
    int64_t startTime;
    int64_t lastUpdateTime;
};

struct Point {
    int32_t x = 0, y = 0;
};

struct CGestureSingle : CGesture {
    CGestureSingle(int32_t kind_, int32_t device_, int64_t now) : CGesture(kind_, now), device(device_) {}
    bool InvolvesDevice(int32_t d) const override { return device == d; }
    bool InvolvesTrack(int32_t) const override { return false; }
    int32_t TouchCount() const override { return 1; }

    void Track(int64_t now)
    {
        if (!Held(device))
            return;
        previous = current;
        current = Point{IO_DeviceRawX(device), IO_DeviceRawY(device)};
        delta = Point{current.x - previous.x, current.y - previous.y};
        if (now - lastUpdateTime >= 1)
            speed = float(Inches(delta.x, delta.y) / (double(now - lastUpdateTime) * 1e-06));
        if (view == -1)
            view = Window_FindViewAtPoint(current.x, current.y);
    }

    bool StepMove() const { return Inches(delta.x, delta.y) > g_GestureSettings.dragDistance; }
    bool DragDue(int64_t now) const
    {
        return Held(device) && (now - startTime > g_GestureSettings.dragTime || StepMove());
    }

    int32_t BuildEventMap(Point at, Point from)
    {
        double rx, ry, prx, pry, gx, gy, pgx, pgy, sgx, sgy, srx, sry;
        ToRoom(view, at.x, at.y, &rx, &ry);
        ToRoom(view, from.x, from.y, &prx, &pry);
        ToGui(at.x, at.y, &gx, &gy);
        ToGui(from.x, from.y, &pgx, &pgy);
        ToGui(start.x, start.y, &sgx, &sgy);
        ToRoom(view, start.x, start.y, &srx, &sry);
        const DsMapTriple triples[] = {
            {"gesture", double(id), nullptr},         {"touch", double(device), nullptr},
            {"posX", rx, nullptr},                    {"posY", ry, nullptr},
            {"rawposX", double(at.x), nullptr},       {"rawposY", double(at.y), nullptr},
            {"guiposX", gx, nullptr},                 {"guiposY", gy, nullptr},
            {"diffX", rx - prx, nullptr},             {"diffY", ry - pry, nullptr},
            {"rawdiffX", double(at.x - from.x), nullptr}, {"rawdiffY", double(at.y - from.y), nullptr},
            {"guidiffX", gx - pgx, nullptr},          {"guidiffY", gy - pgy, nullptr},
            {"rawstartposX", double(start.x), nullptr}, {"rawstartposY", double(start.y), nullptr},
            {"guistartposX", sgx, nullptr},           {"guistartposY", sgy, nullptr},
            {"viewstartposX", srx, nullptr},          {"viewstartposY", sry, nullptr},
        };
        return DsMap_CreateWithValues(20, triples);
    }

    // A tap from (at, from): the receivers are those under `at` that have the tap event.
    void EmitTap(Point at, Point from)
    {
        CollectInstances(kTap, instances, kReplace, at.x, at.y);
        const int32_t map = BuildEventMap(at, from);
        DsMap_AddReal(map, "tapcount", tapCount);
        Emit(kTap, map);
    }

    int32_t device;
    int32_t view = -1;
    Point current, previous, start, delta;
    float speed = 0.0f;
    int32_t tapCount = 0;
};

void Append(CGesture* gesture)
{
    g_Gestures.push_back(gesture);
}

struct CGestureDrag : CGestureSingle {
    CGestureDrag(int32_t device_, int64_t now, Point at) : CGestureSingle(3, device_, now)
    {
        current = start = at;
    }

    void Update(int64_t now) override
    {
        Track(now);
        if (state == kNew) {
            CollectInstances(kDragStart, instances, kReplace, start.x, start.y);
            for (int32_t n : {kDragging, kDragEnd, kFlick})
                CollectInstances(n, instances, kAppend, start.x, start.y);
            Emit(kDragStart, BuildEventMap(start, start));
            state = kActive;
            return;
        }
        if (Held(device)) {
            if (current.x != previous.x || current.y != previous.y)
                Emit(kDragging, BuildEventMap(current, previous));
            return;
        }
        const double dt = double(now - lastUpdateTime) * 1e-06;
        double vx = 0, vy = 0;
        if (dt != 0.0) {
            vx = std::trunc(double(current.x - previous.x) / dt) / DpiX();
            vy = std::trunc(double(current.y - previous.y) / dt) / DpiY();
        }
        const bool flick = std::sqrt(vx * vx + vy * vy) > g_GestureSettings.flickSpeed;
        const int32_t map = BuildEventMap(current, previous);
        DsMap_AddReal(map, "isflick", flick ? 1.0 : 0.0);
        Emit(kDragEnd, map);
        if (flick) {
            CollectInstances(kFlick, instances, kAppend, current.x, current.y);
            Emit(kFlick, BuildEventMap(current, previous));
        }
        state = kFinished;
    }
};

struct CGestureDoubleTap : CGestureSingle {
    CGestureDoubleTap(int32_t device_, int64_t now, Point at) : CGestureSingle(2, device_, now)
    {
        current = start = at;
    }

    void Update(int64_t now) override
    {
        Track(now);
        if (Held(device)) {
            if (!DragDue(now))
                return;
            if (!g_GestureSettings.tapCount) {
                Append(new CGestureDrag(device, now, start));
                tapCount = 1;
                EmitTap(start, previous);
            }
            state = kFinished;
            return;
        }
        CollectInstances(kDoubleTap, instances, kReplace, current.x, current.y);
        Emit(kDoubleTap, BuildEventMap(current, previous));
        state = kFinished;
    }
};

struct CGestureTap : CGestureSingle {
    CGestureTap(int32_t device_, int64_t now, Point at, Point from) : CGestureSingle(1, device_, now)
    {
        current = at;
        start = from;
    }

    void Update(int64_t now) override
    {
        Track(now);
        if (g_GestureSettings.tapCount)
            UpdateCounting(now);
        else
            UpdateSingle(now);
    }

    void UpdateCounting(int64_t now)
    {
        switch (state) {
        case kNew:
            tapCount = 1;
            EmitTap(current, previous);
            startTime = now;
            state = kActive;
            break;
        case kActive:
            if (now - startTime > g_GestureSettings.doubleTapTime) {
                state = kFinished;
            } else if (Held(device)) {
                if (Inches(current.x - start.x, current.y - start.y) >= g_GestureSettings.doubleTapDistance) {
                    state = kFinished;
                } else {
                    startTime = now;
                    state = kSecondPress;
                    if (tapCount == 1)
                        Append(new CGestureDoubleTap(device, now, current));
                }
            }
            break;
        case kSecondPress:
            if (Held(device)) {
                if (DragDue(now)) {
                    Append(new CGestureDrag(device, now, start));
                    state = kFinished;
                }
            } else {
                ++tapCount;
                EmitTap(current, previous);
                startTime = now;
                state = kActive;
            }
            break;
        default: break;
        }
    }

    void UpdateSingle(int64_t now)
    {
        if (now - startTime <= g_GestureSettings.doubleTapTime) {
            if (!Held(device))
                return;
            if (Inches(current.x - start.x, current.y - start.y) < g_GestureSettings.doubleTapDistance) {
                Append(new CGestureDoubleTap(device, now, current));
                state = kFinished;
                return;
            }
        }
        tapCount = 1;
        EmitTap(current, previous);
        state = kFinished;
    }
};

struct CGestureTouch : CGestureSingle {
    CGestureTouch(int32_t device_, int64_t now) : CGestureSingle(0, device_, now)
    {
        current = start = Point{IO_DeviceRawX(device_), IO_DeviceRawY(device_)};
    }

    void Update(int64_t now) override
    {
        Track(now);
        if (Held(device)) {
            if (DragDue(now)) {
                Append(new CGestureDrag(device, now, start));
                state = kFinished;
            }
            return;
        }
        Append(new CGestureTap(device, now, current, start));
        state = kFinished;
    }
};

// The angle of the line from a to b in inches: 0 points down the screen, in [0, 2π).
double PairAngle(const TouchSample& a, const TouchSample& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double theta = std::acos(dy / length);
    return dx >= 0 ? theta : 2 * kPi - theta;
}

bool Coincide(const TouchSample& a, const TouchSample& b)
{
    return a.x == b.x && a.y == b.y;
}

double Normalise(double delta)
{
    if (delta > kPi)
        return delta - 2 * kPi;
    if (delta <= -kPi)
        return delta + 2 * kPi;
    return delta;
}

struct CGestureTwo : CGesture {
    CGestureTwo(int32_t kind_, int32_t a, int32_t b, int64_t now) : CGesture(kind_, now), trackA(a), trackB(b) {}
    bool InvolvesDevice(int32_t d) const override
    {
        const TouchTrack* a = FindTrack(trackA);
        const TouchTrack* b = FindTrack(trackB);
        return (a && a->device == d) || (b && b->device == d);
    }
    bool InvolvesTrack(int32_t track) const override { return track == trackA || track == trackB; }
    int32_t TouchCount() const override { return 2; }

    // Both tracks there and down; a missing track counts as released.
    bool BothDown(TouchTrack*& a, TouchTrack*& b) const
    {
        a = FindTrack(trackA);
        b = FindTrack(trackB);
        return a && b && !a->released && !b->released && !a->Empty() && !b->Empty();
    }

    void Centre(const TouchTrack& a, const TouchTrack& b)
    {
        centreX = float((a.Latest().rawX + b.Latest().rawX) * 0.5);
        centreY = float((a.Latest().rawY + b.Latest().rawY) * 0.5);
        view = Window_FindViewAtPoint(int(centreX), int(centreY));
    }

    // The map's common head: id, the two devices and the two positions; then the centre under
    // the given names.
    int32_t BuildMap(const char* const names[6], const char* lastNames[2], double last0, double last1)
    {
        const TouchTrack* tracks[2] = {FindTrack(trackA), FindTrack(trackB)};
        double touch[2], raw[2][2], room[2][2], gui[2][2];
        for (int32_t i = 0; i < 2; ++i) {
            const TouchTrack* t = tracks[i];
            touch[i] = t ? t->device : -1;
            raw[i][0] = (t && !t->Empty()) ? t->Latest().rawX : 0;
            raw[i][1] = (t && !t->Empty()) ? t->Latest().rawY : 0;
            ToRoom(view, raw[i][0], raw[i][1], &room[i][0], &room[i][1]);
            ToGui(raw[i][0], raw[i][1], &gui[i][0], &gui[i][1]);
        }
        double crx, cry, cgx, cgy;
        ToRoom(view, centreX, centreY, &crx, &cry);
        ToGui(centreX, centreY, &cgx, &cgy);
        const DsMapTriple triples[] = {
            {"gesture", double(id), nullptr}, {"touch1", touch[0], nullptr}, {"touch2", touch[1], nullptr},
            {"posX1", room[0][0], nullptr},   {"posY1", room[0][1], nullptr},
            {"rawposX1", raw[0][0], nullptr}, {"rawposY1", raw[0][1], nullptr},
            {"guiposX1", gui[0][0], nullptr}, {"guiposY1", gui[0][1], nullptr},
            {"posX2", room[1][0], nullptr},   {"posY2", room[1][1], nullptr},
            {"rawposX2", raw[1][0], nullptr}, {"rawposY2", raw[1][1], nullptr},
            {"guiposX2", gui[1][0], nullptr}, {"guiposY2", gui[1][1], nullptr},
            {names[0], crx, nullptr},         {names[1], cry, nullptr},
            {names[2], centreX, nullptr},     {names[3], centreY, nullptr},
            {names[4], cgx, nullptr},         {names[5], cgy, nullptr},
            {lastNames[0], last0, nullptr},   {lastNames[1], last1, nullptr},
        };
        return DsMap_CreateWithValues(23, triples);
    }

    int32_t trackA, trackB;
    float centreX = 0, centreY = 0;
    int32_t view = -1;
};

double TrackDistance(const TouchTrack& a, const TouchTrack& b)
{
    const double dx = double(a.Latest().x) - b.Latest().x, dy = double(a.Latest().y) - b.Latest().y;
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the latest sample differs from the one before it (a single sample has not moved).
bool Moved(const TouchTrack& t)
{
    const int32_t latest = t.Previous(t.next);
    if (latest == t.oldest)
        return false;
    const TouchSample& a = t.history[latest];
    const TouchSample& b = t.history[t.Previous(latest)];
    return a.rawX != b.rawX || a.rawY != b.rawY;
}

struct CGesturePinch : CGestureTwo {
    CGesturePinch(int32_t a, int32_t b, int64_t now) : CGestureTwo(4, a, b, now) {}

    int32_t Map(double relative, double absolute)
    {
        static const char* const kCentre[6] = {"midpointX",    "midpointY",    "rawmidpointX",
                                                "rawmidpointY", "guimidpointX", "guimidpointY"};
        static const char* kScales[2] = {"relativescale", "absolutescale"};
        return BuildMap(kCentre, kScales, relative, absolute);
    }

    void Update(int64_t) override
    {
        TouchTrack *a = nullptr, *b = nullptr;
        const bool down = BothDown(a, b);
        if (state == kNew) {
            if (!a || !b || a->Empty() || b->Empty()) {
                state = kFinished;
                return;
            }
            Centre(*a, *b);
            CollectInstances(kPinchIn, instances, kReplace, int32_t(centreX), int32_t(centreY));
            for (int32_t n : {kPinchOut, kPinchStart, kPinchEnd})
                CollectInstances(n, instances, kAppend, int32_t(centreX), int32_t(centreY));
            startDistance = previousDistance = TrackDistance(*a, *b);
            Emit(kPinchStart, Map(1.0, 1.0));
            state = kActive;
            return;
        }
        if (!down) {
            Emit(kPinchEnd, Map(1.0, 1.0));
            state = kFinished;
            return;
        }
        if (!Moved(*a) && !Moved(*b))
            return;
        if (!(previousDistance > 0))
            return;
        const double d = TrackDistance(*a, *b);
        const double absolute = startDistance > 0 ? d / startDistance : 1.0;
        const double relative = d / previousDistance;
        previousDistance = d;
        if (relative > 1.0)
            Emit(kPinchOut, Map(relative, absolute));
        else if (relative < 1.0)
            Emit(kPinchIn, Map(relative, absolute));
    }

    double startDistance = 0, previousDistance = 0;
};

struct CGestureRotate : CGestureTwo {
    CGestureRotate(int32_t a, int32_t b, int64_t now) : CGestureTwo(5, a, b, now) {}

    int32_t Map(double relative, double absolute)
    {
        static const char* const kCentre[6] = {"pivotX", "pivotY", "rawpivotX", "rawpivotY", "guipivotX", "guipivotY"};
        static const char* kAngles[2] = {"relativeangle", "absoluteangle"};
        return BuildMap(kCentre, kAngles, relative, absolute);
    }

    void Update(int64_t) override
    {
        TouchTrack *a = nullptr, *b = nullptr;
        const bool down = BothDown(a, b);
        if (state == kNew) {
            if (!a || !b || a->Empty() || b->Empty()) {
                state = kFinished;
                return;
            }
            Centre(*a, *b);
            CollectInstances(kRotating, instances, kReplace, int32_t(centreX), int32_t(centreY));
            for (int32_t n : {kRotateStart, kRotateEnd})
                CollectInstances(n, instances, kAppend, int32_t(centreX), int32_t(centreY));
            if (!Coincide(a->Latest(), b->Latest()))
                startAngle = previousAngle = PairAngle(a->Latest(), b->Latest());
            Emit(kRotateStart, Map(0.0, 0.0));
            state = kActive;
            return;
        }
        if (!down) {
            Emit(kRotateEnd, Map(0.0, accumulated * kDegrees));
            state = kFinished;
            return;
        }
        if (Coincide(a->Latest(), b->Latest()))
            return;
        const double angle = PairAngle(a->Latest(), b->Latest());
        if (angle == previousAngle)
            return;
        const double delta = Normalise(angle - previousAngle);
        accumulated += delta;
        previousAngle = angle;
        Emit(kRotating, Map(delta * kDegrees, accumulated * kDegrees));
    }

    double startAngle = 0, previousAngle = 0, accumulated = 0;
};

void FreeEvents()
{
    for (GestureEvent& e : g_Events) {
        if (e.map == -1)
            continue;
        // Only the map this event made: a script may have destroyed it and its slot been reused.
        DsMutexGuard lock;
        if (e.mapSerial != 0 && DsMap_GetSerial(e.map) == e.mapSerial)
            DsMap_DestroyNested(e.map);
    }
    g_Events.clear();
}

void UpdateTracks(int64_t now)
{
    std::vector<TouchTrack*> kept;
    for (TouchTrack* t : g_Tracks) {
        if (t->released) {
            delete t;
            continue;
        }
        if (Held(t->device)) {
            AddSample(*t, now, IO_DeviceRawX(t->device), IO_DeviceRawY(t->device));
        } else {
            t->released = true;
            t->releaseTime = now;
        }
        kept.push_back(t);
    }
    g_Tracks.swap(kept);
    for (int32_t d = 0; d < IO_MOUSE_DEVICES; ++d) {
        if (!Held(d) || std::any_of(g_Tracks.begin(), g_Tracks.end(), [&](TouchTrack* t) { return t->device == d; }))
            continue;
        auto* t = new TouchTrack{};
        t->device = d;
        t->id = g_NextTrackId++;
        AddSample(*t, now, IO_DeviceRawX(d), IO_DeviceRawY(d));
        t->first = t->Latest();
        g_Tracks.push_back(t);
    }
}

void DispatchEvents()
{
    for (const GestureEvent& e : g_Events) {
        Run_GameState.eventDataMap = e.map;
        const int64_t stamp = Run_EventPassCounter++;
        for (int32_t id : e.instances) {
            if (id < 0)
                continue;
            CGameInstance* instance = Instance_Find(id);
            if (!instance || !instance->Usable() || instance->eventStamp > stamp)
                continue;
            if (instance->object && instance->object->HasEvent(EVENT_GESTURE, e.number))
                PerformEvent_Instance(instance, instance, EVENT_GESTURE, e.number);
        }
        Run_ForEachListed(EVENT_GESTURE, kGlobalOffset + e.number, stamp, [&](CGameInstance* instance) {
            PerformEvent_Instance(instance, instance, EVENT_GESTURE, kGlobalOffset + e.number);
        });
        Run_GameState.eventDataMap = -1;
    }
}

void StartTouches(int64_t now)
{
    for (int32_t d = 0; d < IO_MOUSE_DEVICES; ++d) {
        if (!Held(d))
            continue;
        if (std::any_of(g_Gestures.begin(), g_Gestures.end(), [&](CGesture* g) { return g->InvolvesDevice(d); }))
            continue;
        Append(new CGestureTouch(d, now));
    }
}

// A pair already has a recogniser of this kind, or one of the two is taken by another partner.
bool PairTaken(const TouchTrack& a, const TouchTrack& b, int32_t kind)
{
    for (const CGesture* g : g_Gestures) {
        if (g->TouchCount() != 2)
            continue;
        const bool hasA = g->InvolvesTrack(a.id), hasB = g->InvolvesTrack(b.id);
        if ((hasA && hasB && g->kind == kind) || hasA != hasB)
            return true;
    }
    return false;
}

template <typename Visit>
void ForEachPair(Visit&& visit)
{
    for (size_t i = 0; i < g_Tracks.size(); ++i) {
        for (size_t j = i + 1; j < g_Tracks.size(); ++j) {
            TouchTrack& a = *g_Tracks[i];
            TouchTrack& b = *g_Tracks[j];
            if (!a.released && !b.released)
                visit(a, b);
        }
    }
}

void StartPinches(int64_t now)
{
    const GestureSettings& s = g_GestureSettings;
    const double towards = std::cos(s.pinchAngleTowards / kDegrees), away = std::cos(s.pinchAngleAway / kDegrees);
    const double opposed = std::cos(s.pinchOppositionAngle / kDegrees);
    ForEachPair([&](TouchTrack& a, TouchTrack& b) {
        if (a.Empty() || b.Empty() || PairTaken(a, b, 4))
            return;
        const double ax = double(a.Latest().x) - a.first.x, ay = double(a.Latest().y) - a.first.y;
        const double bx = double(b.Latest().x) - b.first.x, by = double(b.Latest().y) - b.first.y;
        const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
        const double limit = double(s.pinchDistance) * s.pinchDistance;
        if (!(la * la > limit || lb * lb > limit))
            return;
        double ux = double(b.Latest().x) - a.Latest().x, uy = double(b.Latest().y) - a.Latest().y;
        const double lu = std::sqrt(ux * ux + uy * uy);
        ux = lu > 0 ? ux / lu : 0;
        uy = lu > 0 ? uy / lu : 0;
        const bool movedA = la >= 0.001, movedB = lb >= 0.001;
        const double cA = movedA ? (ux * ax + uy * ay) / la : 0;
        const double cB = movedB ? -(ux * bx + uy * by) / lb : 0;
        auto qualifies = [&](double c) { return c > towards || c < -away; };
        bool start = false;
        if (movedA && movedB) {
            const double between = (ax * bx + ay * by) / (la * lb);
            start = between < -opposed && (qualifies(cB) || qualifies(cA));
        } else if (movedB) {
            start = qualifies(cB);
        } else if (movedA) {
            start = qualifies(cA);
        }
        if (start)
            Append(new CGesturePinch(a.id, b.id, now));
    });
}

void StartRotations(int64_t now)
{
    const int64_t windowStart = now - g_GestureSettings.rotateTime;
    const double threshold = g_GestureSettings.rotateAngle / kDegrees;
    ForEachPair([&](TouchTrack& a, TouchTrack& b) {
        if (a.Empty() || b.Empty() || PairTaken(a, b, 5))
            return;
        int32_t ia = a.Previous(a.next), ib = b.Previous(b.next);
        bool haveAngle = false;
        double previous = 0, sum = 0;
        int64_t earliest = 0;
        for (;;) {
            const TouchSample& sa = a.history[ia];
            const TouchSample& sb = b.history[ib];
            earliest = std::min(sa.time, sb.time);
            if (sa.time < windowStart && sb.time < windowStart)
                break;
            if (!Coincide(sa, sb)) {
                const double angle = PairAngle(sa, sb);
                if (haveAngle) {
                    const double next = sum + Normalise(angle - previous);
                    if ((sum > 0 && next < 0) || (sum < 0 && next > 0))
                        break;
                    sum = next;
                }
                previous = angle;
                haveAngle = true;
            }
            const bool stepA = sa.time >= sb.time, stepB = sb.time >= sa.time;
            if ((stepA && ia == a.oldest) || (stepB && ib == b.oldest))
                break;
            if (stepA)
                ia = a.Previous(ia);
            if (stepB)
                ib = b.Previous(ib);
        }
        if (earliest <= windowStart && std::fabs(sum) > threshold)
            Append(new CGestureRotate(a.id, b.id, now));
    });
}

} // namespace

void Gesture_Update()
{
    if (!LayerGameFlag)
        return;
    const int64_t now = Timing_Time();
    FreeEvents();
    UpdateTracks(now);
    std::vector<CGesture*> finished;
    // Recognisers appended during the loop (hand-overs) are updated in it too.
    for (size_t i = 0; i < g_Gestures.size(); ++i) {
        CGesture* g = g_Gestures[i];
        g->Update(now);
        g->lastUpdateTime = now;
        if (g->state == kFinished)
            finished.push_back(g);
    }
    DispatchEvents();
    for (CGesture* g : finished) {
        g_Gestures.erase(std::find(g_Gestures.begin(), g_Gestures.end(), g));
        delete g;
    }
    StartTouches(now);
    StartPinches(now);
    StartRotations(now);
}

void Gesture_FreeAll()
{
    for (CGesture* g : g_Gestures)
        delete g;
    g_Gestures.clear();
    FreeEvents();
    for (TouchTrack* t : g_Tracks)
        delete t;
    g_Tracks.clear();
}
