// Rooms entered, left and re-entered; persistent instances and rooms; restarts; snapshots saved,
// loaded, and refused when damaged.
#include "tests/Run/Run_World.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_SaveGame.h"

using namespace runworld;
using Log = std::vector<std::string>;

namespace {

class RoomSwitchTest : public RunWorld {
protected:
    void TearDown() override
    {
        Buffer_FreeAll();
        RunWorld::TearDown();
    }

    // Requests the room from the next begin step and runs that frame.
    void GoTo(int32_t room)
    {
        Command_RoomGoto(room);
        RunFrames(1);
    }

    static bool Contains(const Log& log, const std::string& entry)
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

TEST_F(RoomSwitchTest, APersistentRoomKeepsItsStateAndRunsOnlyRoomStartWhenEntered)
{
    Boot();
    GoTo(C);
    CGameInstance* inC = Instance_Find(kLoggerC);
    ASSERT_NE(inC, nullptr);
    inC->x = 77;
    GoTo(B);
    EXPECT_EQ(Instance_Find(kLoggerC), nullptr) << "a left persistent room's instances are out of the id table";
    EXPECT_NE(Run_RunningRoom(C), nullptr);
    EXPECT_EQ(Run_RunningRoom(A), nullptr);
    TakeLog();
    GoTo(C);
    Log log = TakeLog();
    // The frame's step ran in B; in C only room start: no pre-create, create or creation code.
    EXPECT_EQ(Of(log, kLoggerC), (Log{"7.4"}));
    EXPECT_EQ(Of(log, kKeeper).back(), "7.4");
    EXPECT_FALSE(Contains(log, "0.0 100002"));
    EXPECT_EQ(Instance_Find(kLoggerC), inC);
    EXPECT_FLOAT_EQ(inC->x, 77);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kLoggerC, kKeeper}));
}

TEST_F(RoomSwitchTest, AnInstanceAddedToARoomsDefinitionIsMadeThereWithoutCode)
{
    Boot();
    const int32_t id = Room_Get(B)->AddInstanceDefinition(Logger, 5.7f, 6.2f);
    EXPECT_EQ(id, kLastId + 1);
    EXPECT_EQ(Run_LastInstanceId, kLastId + 1);
    TakeLog();
    GoTo(B);
    CGameInstance* added = Instance_Find(id);
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->x, 5);
    EXPECT_FLOAT_EQ(added->y, 6);
    // Pre-create and create once each: the code in the table's first position (the logging handler)
    // is not taken for the definition's creation or pre-create code.
    EXPECT_EQ(Of(TakeLog(), id), (Log{"14.0", "0.0", "7.4"}));
    EXPECT_EQ(added->creationCode, nullptr);
    EXPECT_EQ(added->preCreateCode, nullptr);
}

TEST_F(RoomSwitchTest, ARoomIsBuiltFromItsDefinition)
{
    static std::vector<std::string> s_Console;
    s_Console.clear();
    Console_SetCaptureHook([](const char* text) { s_Console.emplace_back(text); });
    DFRoom d;
    d.name = "D";
    d.physics = true;
    d.gravityX = 0.5f;
    d.gravityY = 9.8f;
    d.views.resize(9);
    d.views[8].visible = true;
    auto instance = [](int32_t object, int32_t id, uint32_t colour) {
        DFRoomInstance i;
        i.object = object;
        i.id = id;
        i.colour = colour;
        return i;
    };
    d.instances = {instance(Logger, 100021, 0xFFFFFFFFu), instance(-1, 100022, 0xFFFFFFFFu),
                   instance(Anim, 100023, 0xFEFFFFFFu), instance(Logger, 100024, 0xFFFFFFFFu)};
    Boot(true, &d);
    EXPECT_NE(std::find(s_Console.begin(), s_Console.end(), "Room D has 9 views: the first 8 are kept\n"),
              s_Console.end());
    Console_SetCaptureHook([](const char*) {});
    TakeLog();
    GoTo(3);
    // No instance for object -1; the others in list order at their equal depth, then the carried Keeper.
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100021, 100023, 100024, kKeeper}));
    EXPECT_EQ(Instance_Find(100022), nullptr);
    EXPECT_EQ(Of(TakeLog(), 100024), (Log{"14.0", "0.0", "7.4"}));
    EXPECT_TRUE(Instance_Find(100021)->flags & INSTANCE_PLAIN_TRANSFORM);
    EXPECT_FALSE(Instance_Find(100023)->flags & INSTANCE_PLAIN_TRANSFORM) << "alpha 254 is not plain";
    EXPECT_NEAR(Instance_Find(100023)->image_alpha, 254.0f / 255.0f, 1e-6);
    EXPECT_EQ(Run_CurrentRoom->gravityX, 0);
    EXPECT_EQ(Run_CurrentRoom->gravityY, 9);
    EXPECT_FALSE(Run_CurrentRoom->views[7].visible);
}

TEST_F(RoomSwitchTest, RestartEndsTheGameAndStartsAFreshOne)
{
    Boot();
    CGameInstance* keeper = Instance_Find(kKeeper);
    keeper->x = 55;
    GoTo(B);
    TakeLog();
    g_OnEvent = [](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_STEP && number == 1 && self->id == kLoggerB)
            Game_Restart();
    };
    RunFrames(1);
    g_OnEvent = nullptr;
    Log log = TakeLog();
    // Room end, the clean-up of the persistent instance, game end; then a first room from scratch.
    Log head(log.begin(), log.begin() + 9);
    EXPECT_EQ(head, (Log{"3.1 100003", "3.1 100002", "7.5 100003", "7.5 100002", "12.0 100002", "7.3 100003",
                         "7.3 100002", "12.0 100003", "14.0 100001"}));
    EXPECT_TRUE(Contains(log, "0.0 100002")) << "a restart makes the persistent instance afresh";
    EXPECT_TRUE(Contains(log, "7.2 100001"));
    EXPECT_TRUE(Contains(log, "-2.-1 0"));
    EXPECT_EQ(Run_CurrentRoomIndex, A);
    EXPECT_FLOAT_EQ(Instance_Find(kKeeper)->x, 20);
    EXPECT_EQ(Run_StepCounter, 0);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_NONE);
}

TEST_F(RoomSwitchTest, RoomGotoDuringTheFirstRoomsCreateEventsSwitchesBeforeTheFirstStep)
{
    g_OnEvent = [](CGameInstance* self, int32_t type, int32_t) {
        if (type == EVENT_CREATE && self->id == kLogger1)
            Command_RoomGoto(B);
    };
    Boot();
    g_OnEvent = nullptr;
    Log log = TakeLog();
    EXPECT_EQ(Run_CurrentRoomIndex, B);
    EXPECT_EQ(Run_StepCounter, 0);
    // The creation code of A still ran; the instance events it asked for are held back while the
    // change is pending.
    EXPECT_TRUE(Contains(log, "-2.-1 0"));
    EXPECT_TRUE(Contains(log, "7.4 100003"));
}

TEST_F(RoomSwitchTest, ALoadedSnapshotRestoresItsRoomAtTheStartOfTheNextStep)
{
    Boot();
    RunFrames(1);
    Instance_Find(kLogger1)->x = 123;
    Run_GameState.score = 42;
    int32_t saved = Buffer_Create(1024, buffer_grow, 1);
    ASSERT_EQ(Run_SaveGameToBuffer(saved), 1);
    GoTo(B);
    EXPECT_EQ(Run_CurrentRoomIndex, B);
    Run_GameState.score = 7;
    Buffer_Get(saved)->Seek(buffer_seek_start, 0);
    ASSERT_EQ(Run_LoadGameFromBuffer(saved), 1);
    EXPECT_EQ(Run_LoadGameFromBuffer(saved), 0) << "one load at a time";
    TakeLog();
    RunFrames(1);
    Log log = TakeLog();
    EXPECT_EQ(Run_CurrentRoomIndex, A);
    EXPECT_EQ(Run_GameState.score, 42);
    ASSERT_NE(Instance_Find(kLogger1), nullptr);
    EXPECT_FLOAT_EQ(Instance_Find(kLogger1)->x, 123);
    EXPECT_EQ(Instance_Find(kLoggerB), nullptr);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kLogger1, kKeeper}));
    // No room start or end: the step goes on with its passes in the loaded room.
    EXPECT_EQ(log.front(), "3.1 100001");
    EXPECT_FALSE(Contains(log, "7.4 100001"));
    EXPECT_FALSE(Contains(log, "7.5 100003"));
}

TEST_F(RoomSwitchTest, ACutSnapshotIsRefusedAndTheGameRunsOnUnchanged)
{
    Boot();
    GoTo(C);
    GoTo(A);
    Instance_Find(kLogger1)->x = 99;
    int32_t full = Buffer_Create(1024, buffer_grow, 1);
    Run_SaveGameToBuffer(full);
    IBuffer* source = Buffer_Get(full);
    const int32_t length = source->usedSize;
    ASSERT_GT(length, 100);
    GoTo(B);
    Instance_Find(kLoggerB)->x = 31;
    Run_GameState.score = 5;
    const int32_t lastId = Run_LastInstanceId;

    for (int32_t cut = 0; cut < 20; ++cut) {
        const int32_t keep = int32_t(int64_t(length) * cut / 20) + (cut == 0 ? 0 : 3);
        int32_t damaged = Buffer_Create(keep > 0 ? keep : 1, buffer_fixed, 1);
        IBuffer* buffer = Buffer_Get(damaged);
        buffer->WriteBytes(source->data, 1, keep);
        buffer->Seek(buffer_seek_start, 0);
        buffer->size = keep;
        ASSERT_EQ(Run_LoadGameFromBuffer(damaged), 1);
        RunFrames(1);
        SCOPED_TRACE("cut at " + std::to_string(keep) + " of " + std::to_string(length));
        EXPECT_EQ(Run_CurrentRoomIndex, B);
        EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kLoggerB, kKeeper}));
        ASSERT_NE(Instance_Find(kLoggerB), nullptr);
        EXPECT_FLOAT_EQ(Instance_Find(kLoggerB)->x, 31);
        EXPECT_EQ(Instance_Find(kLogger1), nullptr);
        EXPECT_NE(Run_RunningRoom(C), nullptr);
        EXPECT_EQ(Run_GameState.score, 5);
        EXPECT_EQ(Run_LastInstanceId, lastId);
        Buffer_Release(damaged);
    }
    // The whole snapshot still loads.
    source->Seek(buffer_seek_start, 0);
    Run_LoadGameFromBuffer(full);
    RunFrames(1);
    EXPECT_EQ(Run_CurrentRoomIndex, A);
    EXPECT_FLOAT_EQ(Instance_Find(kLogger1)->x, 99);
}

TEST_F(RoomSwitchTest, ALoadInARoomWithPhysicsLeavesTheGameRunning)
{
    Boot();
    int32_t saved = Buffer_Create(1024, buffer_grow, 1);
    Run_SaveGameToBuffer(saved);
    GoTo(B);
    // The room owns its world: the load's destruction of the running rooms frees it.
    Run_CurrentRoom->physicsWorld = CPhysicsWorld::Create(30, 0.1f);
    Buffer_Get(saved)->Seek(buffer_seek_start, 0);
    Run_LoadGameFromBuffer(saved);
    RunFrames(1);
    EXPECT_TRUE(Run_FrameState.gameRunning);
    EXPECT_FALSE(Error_AbortUnderWay()) << "the load's own backup of the running game reports nothing";
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_NONE);
    EXPECT_EQ(Run_CurrentRoomIndex, A);

    // A game save in such a room is still refused with abort.
    GoTo(B);
    Run_CurrentRoom->physicsWorld = CPhysicsWorld::Create(30, 0.1f);
    Run_SaveGameToBuffer(saved);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_ABORT);
}

TEST_F(RoomSwitchTest, SavedViewsLoadAsWholeNumbers)
{
    Boot();
    Run_CurrentRoom->views[2].xview = 10.75f;
    int32_t saved = Buffer_Create(1024, buffer_grow, 1);
    Run_SaveGameToBuffer(saved);
    Buffer_Get(saved)->Seek(buffer_seek_start, 0);
    Run_LoadGameFromBuffer(saved);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Run_CurrentRoom->views[2].xview, 10);
}

} // namespace
