// Records of the object types (OBJT) and scripts (SCPT).
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

namespace {

// The events of one object: the event table at `table`, list t holding the events of type t.
// Lists may not share entries to multiply their counts: the events of the whole chunk must fit in it
// as offset words, which `budget` tracks.
bool ParseEvents(CChunkReader& r, uint32_t table, DataFileObject& o, uint64_t& budget)
{
    uint32_t typeCount = r.Count(table, kList_EntrySize);
    uint64_t total = 0;
    for (uint32_t t = 0; t < typeCount && r.Ok(); t++) {
        uint32_t list = r.ListOffset(table, t);
        if (list != 0)
            total += r.Count(list, kList_EntrySize);
    }
    if (!r.Ok())
        return false;
    if (total > budget)
        return r.Fail("count %llu does not fit in the chunk", (unsigned long long)total);
    budget -= total;

    o.events = Form_AllocArray<DataFileEvent>(total);
    uint32_t n = 0;
    for (uint32_t t = 0; t < typeCount && r.Ok(); t++) {
        uint32_t list = r.ListOffset(table, t);
        if (list == 0)
            continue;
        uint32_t count = r.Count(list, kList_EntrySize);
        for (uint32_t j = 0; j < count && r.Ok(); j++) {
            uint32_t entry = r.ListOffset(list, j);
            if (entry == 0)
                continue;
            DataFileEvent& e = o.events[n++];
            e.type = t;
            e.number = r.U32(entry + kEvent_Number);
            // The first action carries the event's code; an event without actions has none.
            e.codeIndex = -1;
            if (r.Count(entry + kEvent_Actions, kList_EntrySize) > 0) {
                uint32_t action = r.ListOffset(entry + kEvent_Actions, 0);
                if (action != 0)
                    e.codeIndex = r.I32(action + kAction_CodeIndex);
            }
        }
    }
    o.eventCount = n;
    return r.Ok();
}

bool ParseObject(CChunkReader& r, uint32_t at, uint32_t version, DataFileObject& o, uint64_t& budget)
{
    o.name = r.String(at + kOBJT_Name);
    uint32_t sprite = r.U32(at + kOBJT_Sprite);
    if ((sprite & kOBJT_SpriteMarkerGuard) == 0 && (sprite & kOBJT_SpriteMarker) != 0) {
        o.spriteMarker = true;
        sprite &= ~kOBJT_SpriteMarker;
    }
    o.sprite = int32_t(sprite);
    o.visible = r.I32(at + kOBJT_Visible) != 0;
    o.solid = r.I32(at + kOBJT_Solid) != 0;
    o.depth = r.I32(at + kOBJT_Depth);
    o.persistent = r.I32(at + kOBJT_Persistent) != 0;
    o.parent = r.I32(at + kOBJT_Parent);
    o.mask = r.I32(at + kOBJT_Mask);
    o.friction = kOBJT_DefaultFriction;
    o.awake = true;

    uint32_t table = at + kOBJT_EventsBeforeV6;
    if (version >= kOBJT_PhysicsSinceVersion) {
        o.usesPhysics = r.I32(at + kOBJT_UsesPhysics) != 0;
        o.sensor = r.I32(at + kOBJT_Sensor) != 0;
        o.shapeKind = r.I32(at + kOBJT_ShapeKind);
        o.density = r.F32(at + kOBJT_Density);
        o.restitution = r.F32(at + kOBJT_Restitution);
        o.group = r.I32(at + kOBJT_Group);
        o.linearDamping = r.F32(at + kOBJT_LinearDamping);
        o.angularDamping = r.F32(at + kOBJT_AngularDamping);
        uint32_t points = at + kOBJT_PointsV6;
        if (version >= kOBJT_FrictionSinceVersion) {
            o.friction = r.F32(at + kOBJT_Friction);
            o.awake = r.I32(at + kOBJT_Awake) != 0;
            o.kinematic = r.I32(at + kOBJT_Kinematic) != 0;
            points = at + kOBJT_PointsSinceV9;
        }
        uint32_t count = r.U32(at + kOBJT_ShapePointCount);
        if (!r.CheckCount(count, points, kOBJT_ShapePointSize))
            return false;
        o.shapePointCount = count;
        o.shapePoints = Form_AllocArray<float>(uint64_t(count) * 2);
        for (uint32_t i = 0; i < count * 2; i++)
            o.shapePoints[i] = r.F32(points + uint64_t(i) * 4);
        table = points + count * kOBJT_ShapePointSize;
    }
    return ParseEvents(r, table, o, budget);
}

// Every walk up the parents (inheritance, instance lists, descendant tests) assumes it ends. Each
// object is walked through once: a walk that meets an object of its own path runs in a circle.
bool CheckParents(CChunkReader& r, const DataFileObject* objects, uint32_t count)
{
    auto parentOf = [&](uint32_t i) -> int64_t {
        int32_t p = objects[i].parent;
        return (p >= 0 && uint32_t(p) < count && objects[p].present) ? p : -1;
    };
    enum : uint8_t { kUnseen, kOnPath, kDone };
    uint8_t* state = Form_AllocArray<uint8_t>(count);
    for (uint32_t i = 0; i < count; i++) {
        if (!objects[i].present || state[i] != kUnseen)
            continue;
        int64_t p = i;
        while (p >= 0 && state[p] == kUnseen) {
            state[p] = kOnPath;
            p = parentOf(uint32_t(p));
        }
        if (p >= 0 && state[p] == kOnPath)
            return r.Fail("object %u (%s): its parents form a cycle", uint32_t(p),
                          objects[p].name ? objects[p].name : "");
        for (p = i; p >= 0 && state[p] == kOnPath; p = parentOf(uint32_t(p)))
            state[p] = kDone;
    }
    return true;
}

} // namespace

bool Form_ParseObjects(CChunkReader& r, uint32_t version, DataFileObject*& objects, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    objects = Form_AllocArray<DataFileObject>(count);
    uint64_t budget = r.Length() / kList_EntrySize;
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        uint32_t entry = r.ListOffset(r.Start(), i);
        if (entry != 0 && ParseObject(r, entry, version, objects[i], budget))
            objects[i].present = true;
    }
    return r.Ok() && CheckParents(r, objects, count);
}

bool Form_ParseScripts(CChunkReader& r, DataFileScript*& scripts, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    scripts = Form_AllocArray<DataFileScript>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        uint32_t entry = r.ListOffset(r.Start(), i);
        if (entry == 0)
            continue;
        scripts[i].name = r.String(entry + kSCPT_Name);
        scripts[i].code = r.I32(entry + kSCPT_Code);
        scripts[i].present = r.Ok();
    }
    return r.Ok();
}
