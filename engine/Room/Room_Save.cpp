// The room record of a game save: the room's fields, backgrounds, views, legacy tiles, layers and
// both instance lists.
#include "engine/Room/Room_Class.h"

#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_SnapshotIO.h"

namespace {

// The smallest saved instance: its fixed fields take well over this many bytes.
constexpr int32_t kInstanceRecordMin = 64;
constexpr int32_t kTileRecordBytes = 56;

void SaveBackground(SnapshotWriter& w, const RoomBackgroundRecord& b)
{
    w.Bool(b.visible);
    w.Bool(b.foreground);
    w.S32(b.index);
    w.F32(b.x);
    w.F32(b.y);
    w.Bool(b.htiled);
    w.Bool(b.vtiled);
    w.F32(b.hspeed);
    w.F32(b.vspeed);
    w.F32(b.xscale);
    w.F32(b.yscale);
    w.S32(b.blend);
    w.F32(b.alpha);
}

void LoadBackground(SnapshotReader& r, RoomBackgroundRecord& b)
{
    b.visible = r.Bool();
    b.foreground = r.Bool();
    b.index = r.S32();
    b.x = r.F32();
    b.y = r.F32();
    b.htiled = r.Bool();
    b.vtiled = r.Bool();
    b.hspeed = r.F32();
    b.vspeed = r.F32();
    b.xscale = r.F32();
    b.yscale = r.F32();
    b.blend = r.S32();
    b.alpha = r.F32();
}

void SaveView(SnapshotWriter& w, const RoomViewRecord& v)
{
    w.Bool(v.visible);
    w.S32(int32_t(v.xview));
    w.S32(int32_t(v.yview));
    w.S32(int32_t(v.wview));
    w.S32(int32_t(v.hview));
    w.S32(v.xport);
    w.S32(v.yport);
    w.S32(v.wport);
    w.S32(v.hport);
    w.F32(v.angle);
    w.S32(v.hborder);
    w.S32(v.vborder);
    w.S32(v.hspeed);
    w.S32(v.vspeed);
    w.S32(v.object);
    w.S32(v.surfaceId);
    w.S32(v.camera);
}

void LoadView(SnapshotReader& r, RoomViewRecord& v)
{
    v.visible = r.Bool();
    v.xview = float(r.S32());
    v.yview = float(r.S32());
    v.wview = float(r.S32());
    v.hview = float(r.S32());
    v.xport = r.S32();
    v.yport = r.S32();
    v.wport = r.S32();
    v.hport = r.S32();
    v.angle = r.F32();
    v.hborder = r.S32();
    v.vborder = r.S32();
    v.hspeed = r.S32();
    v.vspeed = r.S32();
    v.object = r.S32();
    v.surfaceId = r.S32();
    v.camera = r.S32();
}

void SaveTile(SnapshotWriter& w, const RoomTile& t)
{
    w.F32(t.x);
    w.F32(t.y);
    w.S32(t.background);
    w.S32(t.sourceX);
    w.S32(t.sourceY);
    w.S32(t.width);
    w.S32(t.height);
    w.F32(t.depth);
    w.S32(t.id);
    w.F32(t.xscale);
    w.F32(t.yscale);
    w.S32(int32_t(t.blend));
    w.F32(t.alpha);
    w.Bool(t.visible);
}

void LoadTile(SnapshotReader& r, RoomTile& t)
{
    t.x = r.F32();
    t.y = r.F32();
    t.background = r.S32();
    t.sourceX = r.S32();
    t.sourceY = r.S32();
    t.width = r.S32();
    t.height = r.S32();
    t.depth = r.F32();
    t.id = r.S32();
    t.xscale = r.F32();
    t.yscale = r.F32();
    t.blend = uint32_t(r.S32());
    t.alpha = r.F32();
    t.visible = r.Bool();
}

// One saved instance into a new instance; null when its record does not fit.
CGameInstance* LoadInstance(SnapshotReader& r, bool join)
{
    if (!r.Ok())
        return nullptr;
    auto* instance = new CGameInstance(0, 0, false, 0, 0);
    IBuffer* buffer = r.Buffer();
    if (!instance->Load(buffer, join) || buffer->cursor > buffer->size) {
        delete instance;
        r.Fail();
        return nullptr;
    }
    return instance;
}

} // namespace

void CGameRoom::SaveState(IBuffer* buffer, bool reportPhysics)
{
    if (physicsWorld && reportPhysics)
        Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    SnapshotWriter w(buffer);
    w.Text(caption);
    w.S32(width);
    w.S32(height);
    w.S32(speed);
    w.Bool(persistent);
    w.U32(backgroundColour);
    w.Bool(showBackgroundColour);
    w.Text(creationCodeName);
    for (const RoomBackgroundRecord& b : backgrounds)
        SaveBackground(w, b);
    w.Bool(viewsEnabled);
    for (const RoomViewRecord& v : views)
        SaveView(w, v);
    w.S32(tileCount);
    for (int32_t i = 0; i < tileCount; ++i)
        SaveTile(w, tiles[i]);
    Layers_SaveState(this, buffer);
    w.S32(activeCount);
    for (CGameInstance* i = firstActive; i; i = i->next)
        i->Save(buffer);
    w.S32(deactivatedCount);
    for (CGameInstance* i = firstDeactivated; i; i = i->next)
        i->Save(buffer);
}

bool CGameRoom::LoadState(IBuffer* buffer, bool isCurrentRoom)
{
    SnapshotReader r(buffer);
    char* text = r.Text();
    MEM_FREE(caption);
    // An empty caption was written for a room that has none.
    caption = text && text[0] ? text : nullptr;
    if (text && !text[0])
        MEM_FREE(text);
    width = r.S32();
    height = r.S32();
    speed = r.S32();
    persistent = r.Bool();
    backgroundColour = r.U32();
    showBackgroundColour = r.Bool();
    MEM_FREE(creationCodeName);
    creationCodeName = r.Text();
    for (RoomBackgroundRecord& b : backgrounds)
        LoadBackground(r, b);
    viewsEnabled = r.Bool();
    for (RoomViewRecord& v : views)
        LoadView(r, v);

    int32_t n = r.Count(kTileRecordBytes);
    FreeTiles();
    for (int32_t i = 0; i < n && r.Ok(); ++i) {
        RoomTile tile;
        LoadTile(r, tile);
        if (tileCount == tileCapacity) {
            tileCapacity += 10;
            MEM_GROW(tiles, sizeof(RoomTile) * size_t(tileCapacity));
        }
        tiles[tileCount++] = tile;
        lastFoundTile = tileCount - 1;
    }
    if (!r.Ok() || !Layers_LoadState(this, buffer))
        return false;


    int32_t active = r.Count(kInstanceRecordMin);
    for (int32_t i = 0; i < active; ++i) {
        CGameInstance* instance = LoadInstance(r, isCurrentRoom);
        if (!instance)
            return false;
        InsertActiveByDepth(instance);
        if (isCurrentRoom) {
            InstanceIdTable->Insert(instance->id, instance);
            Layer_PlaceInstance(this, instance);
        }
    }
    int32_t deactivated = r.Count(kInstanceRecordMin);
    for (int32_t i = 0; i < deactivated; ++i) {
        CGameInstance* instance = LoadInstance(r, false);
        if (!instance)
            return false;
        AppendDeactivated(instance);
        if (isCurrentRoom) {
            InstanceIdTable->Insert(instance->id, instance);
            Layer_PlaceInstance(this, instance);
        }
    }
    return r.Ok();
}
