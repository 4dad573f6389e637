// Snapshots of the whole game: writing, queueing a load, and applying it at the start of a step.
#include "engine/Run/Run_SaveGame.h"

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Value.h"
#include "engine/Code/Code_ValueBinary.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Run/Run_Services.h"
#include "engine/Run/Run_SnapshotIO.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"

#include <cstring>

namespace {

constexpr int32_t kSaveBufferSize = 131072;
// A virtual key's record: two int16 and ten int32.
constexpr int32_t kVirtualKeyBytes = 2 * 2 + 10 * 4;

int32_t g_QueuedBuffer = -1;       // the buffer waiting to be applied
int32_t g_ReleaseAfterLoad = -1;   // the queued buffer is ours to release

SharedString* ReplaceCaption(SharedString* old, const char* text)
{
    SharedString* caption = SharedString::Create(text ? text : "");
    if (old)
        SharedString::Release(old);
    return caption;
}

void WriteVirtualKeys(SnapshotWriter& w)
{
    if (Run_Services.saveVirtualKeys) {
        Run_Services.saveVirtualKeys(w.Buffer());
        return;
    }
    w.S32(SNAPSHOT_TAG);
    w.S32(0);
}

bool ReadVirtualKeys(SnapshotReader& r)
{
    if (Run_Services.loadVirtualKeys)
        return Run_Services.loadVirtualKeys(r.Buffer());
    if (r.S32() != SNAPSHOT_TAG)
        return false;
    int32_t count = r.Count(kVirtualKeyBytes);
    if (count < 0)
        return false;
    IBuffer* buffer = r.Buffer();
    buffer->Seek(buffer_seek_relative, count * kVirtualKeyBytes);
    return r.Ok();
}

// Every instance of the running game goes: the current room's, every object's lists, and what
// the id table still holds.
void DeleteEveryInstance()
{
    if (CGameRoom* room = Run_CurrentRoom) {
        room->DeleteAllInstances();
        room->DeleteAllDeactivated();
    }
    Object_ClearAllInstanceLists();
    if (InstanceIdTable) {
        CGameInstance* pending[64];
        for (;;) {
            int32_t n = 0;
            InstanceIdTable->ForEach([&](int32_t, CGameInstance* instance) {
                if (n < 64)
                    pending[n++] = instance;
            });
            if (n == 0)
                break;
            for (int32_t i = 0; i < n; ++i) {
                // A persistent room not current still lists it: unlink it there first.
                for (int32_t slot = 0; slot < Run_RunningRoomCount(); ++slot) {
                    if (CGameRoom* room = Run_RunningRoom(slot))
                        room->UnlinkInstance(pending[i]);
                }
                InstanceIdTable->Remove(pending[i]->id);
                delete pending[i];
            }
        }
    }
}

// The global variables' block, read through without taking it: a block of another global count or
// one cut short would end the game with a fatal error, so such a snapshot is refused as damaged.
bool GlobalsReadWhole(IBuffer* buffer)
{
    const int32_t start = buffer->cursor;
    SnapshotReader r(buffer);
    bool whole = r.S32() == Code_Variable_GlobalCount() && r.Ok();
    for (int32_t n = 0; whole && n < Code_Variable_GlobalCount(); ++n) {
        DynValue value = DynValue_Undefined();
        whole = DynValue_ReadFromBuffer(value, buffer);
        value.Destroy();
    }
    whole = whole && r.Count(4) >= 0;
    buffer->Seek(buffer_seek_start, start);
    return whole;
}

// Reads the snapshot into the running game. False at the first item that does not read whole;
// the game is then in an unknown state and the caller restores it.
bool ApplySnapshot(IBuffer* buffer)
{
    SnapshotReader r(buffer);
    if (r.S32() != SNAPSHOT_TAG || !r.Ok())
        return false;
    RunGameState& g = Run_GameState;
    int32_t gameId = r.S32();
    int32_t roomIndex = r.S32();
    int32_t request = r.S32();
    int32_t transition = r.S32();
    int32_t score = r.S32();
    bool showScore = r.Bool();
    bool captionChanged = r.Bool();
    char* captionScore = r.Text();
    int32_t lives = r.S32();
    bool showLives = r.Bool();
    char* captionLives = r.Text();
    double health = r.F64();
    bool showHealth = r.Bool();
    char* captionHealth = r.Text();
    int32_t cursor = r.S32();
    int32_t steps = r.S32();
    bool draw = r.Bool();
    bool ok = r.Ok();
    if (ok) {
        g_DataFile.general.gameId = uint32_t(gameId);
        Run_CurrentRoomIndex = roomIndex;
        Run_RoomRequest = request;
        Run_PendingTransitionKind = transition;
        g.score = score;
        g.showScore = showScore;
        g.captionChanged = captionChanged;
        g.captionScore = ReplaceCaption(g.captionScore, captionScore);
        g.lives = lives;
        g.showLives = showLives;
        g.captionLives = ReplaceCaption(g.captionLives, captionLives);
        g.health = health;
        g.showHealth = showHealth;
        g.captionHealth = ReplaceCaption(g.captionHealth, captionHealth);
        g.cursorSprite = cursor;
        Run_StepCounter = steps;
        Run_DrawEnabled = draw;
    }
    MEM_FREE(captionScore);
    MEM_FREE(captionLives);
    MEM_FREE(captionHealth);
    if (!ok)
        return false;

    if (!GlobalsReadWhole(buffer))
        return false;
    Variable_LoadGame(buffer);
    if (Run_Services.loadCameras && !Run_Services.loadCameras(buffer))
        return false;

    DeleteEveryInstance();
    int32_t slots = r.Count(4);
    int32_t lastInstanceId = r.S32();
    int32_t lastTileId = r.S32();
    if (!r.Ok())
        return false;
    Run_LastInstanceId = lastInstanceId;
    Run_LastTileId = lastTileId;
    // The cameras just loaded belong to the loaded rooms: the old rooms must not free them.
    for (int32_t i = 0; i < Run_RunningRoomCount(); ++i) {
        if (CGameRoom* old = Run_RunningRoom(i); old && LayerGameFlag) {
            for (RoomViewRecord& view : old->views)
                view.camera = -1;
        }
    }
    Run_ResetRunningRooms(slots);
    for (int32_t i = 0; i < slots; ++i) {
        bool present = r.Bool();
        if (!r.Ok())
            return false;
        if (!present)
            continue;
        auto* room = new CGameRoom;
        Run_SetRunningRoom(i, room);
        if (i == roomIndex)
            Run_SetCurrentRoom(room);
        if (!room->LoadState(buffer, i == roomIndex))
            return false;
    }
    Run_SetCurrentRoom(Run_RunningRoom(roomIndex));
    if (Run_Services.updateWindowSize)
        Run_Services.updateWindowSize();
    if (CGameRoom* room = Run_CurrentRoom) {
        for (CGameInstance* i = room->firstActive; i; i = i->next) {
            if (!InstanceIdTable->Find(i->id))
                InstanceIdTable->Insert(i->id, i);
            Collision_OnCreate(i);
            Layer_PlaceInstance(room, i);
        }
    }
    Collision_RebuildTree(true);
    return ReadVirtualKeys(r);
}

} // namespace

void Run_WriteSnapshot(IBuffer* buffer, bool backup)
{
    SnapshotWriter w(buffer);
    const RunGameState& g = Run_GameState;
    w.S32(SNAPSHOT_TAG);
    w.S32(int32_t(g_DataFile.general.gameId));
    w.S32(Run_CurrentRoomIndex);
    w.S32(Run_RoomRequest);
    w.S32(Run_PendingTransitionKind);
    w.S32(g.score);
    w.Bool(g.showScore);
    w.Bool(g.captionChanged);
    w.Text(g.captionScore ? g.captionScore->text : "");
    w.S32(g.lives);
    w.Bool(g.showLives);
    w.Text(g.captionLives ? g.captionLives->text : "");
    w.F64(g.health);
    w.Bool(g.showHealth);
    w.Text(g.captionHealth ? g.captionHealth->text : "");
    w.S32(g.cursorSprite);
    w.S32(Run_StepCounter);
    w.Bool(Run_DrawEnabled);
    Variable_SaveGame(buffer);
    if (Run_Services.saveCameras)
        Run_Services.saveCameras(buffer);
    w.S32(Run_RunningRoomCount());
    w.S32(Run_LastInstanceId);
    w.S32(Run_LastTileId);
    for (int32_t i = 0; i < Run_RunningRoomCount(); ++i) {
        CGameRoom* room = Run_RunningRoom(i);
        w.Bool(room != nullptr);
        if (room)
            room->SaveState(buffer, !backup);
    }
    WriteVirtualKeys(w);
}

void Run_SaveGame(const char* fileName)
{
    int32_t index = Buffer_Create(kSaveBufferSize, buffer_grow, 1);
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer)
        return;
    Run_WriteSnapshot(buffer);
    LoadSave_WriteSaveFile(fileName, buffer->data, buffer->usedSize);
    Buffer_Release(index);
}

int32_t Run_SaveGameToBuffer(int32_t bufferIndex)
{
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (!buffer)
        return 0;
    Run_WriteSnapshot(buffer);
    return 1;
}

void Run_LoadGame(const char* fileName)
{
    if (!fileName) {
        g_DebugConsole.Output("WARNING: Game load failed, null filename passed\n");
        return;
    }
    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(fileName, &length);
    if (!bytes) {
        g_DebugConsole.Output("WARNING: Game load failed, %s not found\n", fileName);
        return;
    }
    if (g_QueuedBuffer >= 0) {
        g_DebugConsole.Output("WARNING: Load game being ignored due to load game already queued\n");
        MEM_FREE(bytes);
        return;
    }
    int32_t index = Buffer_Create(int32_t(length), buffer_grow, 1);
    if (IBuffer* buffer = Buffer_Get(index)) {
        std::memcpy(buffer->data, bytes, length);
        buffer->usedSize = int32_t(length);
        g_QueuedBuffer = index;
        g_ReleaseAfterLoad = index;
    }
    MEM_FREE(bytes);
}

int32_t Run_LoadGameFromBuffer(int32_t bufferIndex)
{
    if (g_QueuedBuffer >= 0) {
        g_DebugConsole.Output("WARNING: Load game being ignored due to load game already queued\n");
        return 0;
    }
    if (!Buffer_Get(bufferIndex)) {
        g_DebugConsole.Output("WARNING: No buffer available for %d\n", bufferIndex);
        return 0;
    }
    g_QueuedBuffer = bufferIndex;
    return 1;
}

bool Run_LoadQueued()
{
    return g_QueuedBuffer >= 0;
}

void Run_ClearQueuedLoad()
{
    if (g_ReleaseAfterLoad >= 0)
        Buffer_Release(g_ReleaseAfterLoad);
    g_QueuedBuffer = g_ReleaseAfterLoad = -1;
}

void Run_ProcessQueuedLoad()
{
    if (g_QueuedBuffer < 0)
        return;
    IBuffer* queued = Buffer_Get(g_QueuedBuffer);
    int32_t release = g_ReleaseAfterLoad;
    g_QueuedBuffer = g_ReleaseAfterLoad = -1;
    if (queued) {
        // The running game is kept as a snapshot of its own: a snapshot that does not read whole
        // is replaced by it, so the game goes on exactly as it was.
        IBuffer backup(kSaveBufferSize, buffer_grow, 1);
        Run_WriteSnapshot(&backup, true);
        if (!ApplySnapshot(queued)) {
            g_DebugConsole.Output("WARNING: Game load failed, the save is damaged\n");
            backup.Seek(buffer_seek_start, 0);
            ApplySnapshot(&backup);
        }
    }
    if (release >= 0)
        Buffer_Release(release);
}
