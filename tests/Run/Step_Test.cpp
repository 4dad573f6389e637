// One step over the headless world: the order of the passes, the pass stamp, alarms, time-line
// moments, room requests inside a step, and the animation advance.
#include "tests/Run/Run_World.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Async.h"
#include "engine/Run/Run_RoomRequest.h"

using namespace runworld;
using Log = std::vector<std::string>;

namespace {

class StepTest : public RunWorld {};

TEST_F(StepTest, GameStartRunsCreateGameStartCreationCodeAndRoomStartInOrder)
{
    Boot();
    EXPECT_EQ(TakeLog(), (Log{"14.0 100001", "0.0 100001", "14.0 100002", "0.0 100002", "7.2 100001", "7.2 100002",
                              "-2.-1 0", "7.4 100001", "7.4 100002"}));
    EXPECT_EQ(Run_CurrentRoomIndex, A);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kLogger1, kKeeper}));
    EXPECT_EQ(Event_CurrentType, 0);
    EXPECT_EQ(Event_CurrentObject, -1);
}

TEST_F(StepTest, OneStepRunsThePassesInTheirOrder)
{
    Boot();
    TakeLog();
    EXPECT_EQ(RunFrames(1), 1);
    // Begin step, the keyboard pass (no key: vk_nokey of each kind), step, end step; each pass walks
    // the objects in list order and each object's instances.
    EXPECT_EQ(TakeLog(), (Log{"3.1 100001", "3.1 100002", "5.0 100001", "5.0 100002", "9.0 100001", "9.0 100002",
                              "10.0 100001", "10.0 100002", "3.0 100001", "3.0 100002", "3.2 100001",
                              "3.2 100002"}));
    EXPECT_EQ(Run_StepCounter, 1);
}

TEST_F(StepTest, AnInstanceMadeInBeginStepMissesThatPassOnly)
{
    Boot();
    TakeLog();
    int32_t made = -1;
    g_OnEvent = [&](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_STEP && number == 1 && self->id == kLogger1 && made < 0)
            made = Run_CurrentRoom->CreateInstance(Logger, 5, 5)->id;
    };
    RunFrames(1);
    EXPECT_EQ(made, kLastId + 1);
    EXPECT_EQ(Of(TakeLog(), made), (Log{"5.0", "9.0", "10.0", "3.0", "3.2"}));
    EXPECT_EQ(Run_LastInstanceId, kLastId + 1);
}

TEST_F(StepTest, AsynchronousEventsArriveAfterTheStepAndBeforeTheEndStep)
{
    Ds_Init();
    Async_Init();
    Boot();
    TakeLog();
    Async_PostMapEvent(DsMap_NewEmpty(), 62);
    int32_t seen = -2;
    g_OnEvent = [&](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_OTHER && number == 62 && self->id == kLogger1)
            seen = g_AsyncLoad;
    };
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Log{"3.1 100001", "3.1 100002", "5.0 100001", "5.0 100002", "9.0 100001", "9.0 100002",
                              "10.0 100001", "10.0 100002", "3.0 100001", "3.0 100002", "7.62 100001",
                              "7.62 100002", "3.2 100001", "3.2 100002"}));
    EXPECT_GE(seen, 0) << "async_load holds the event's map while it runs";
    EXPECT_EQ(g_AsyncLoad, -1);
    RunFrames(1);
    EXPECT_EQ(std::count(runworld::g_Log.begin(), runworld::g_Log.end(), "7.62 100001"), 0);
    StopGame();
    Async_Free();
    Ds_Free();
}

TEST_F(StepTest, AnInstanceDeletedWhileItsActivationWaitsLeavesEveryList)
{
    Boot(false);
    CGameRoom* room = Run_CurrentRoom;
    CGameInstance* gone = room->CreateInstance(Logger, 1, 1);
    CGameInstance* kept = room->CreateInstance(Logger, 2, 2);
    UpdateActiveLists();
    for (CGameInstance* i : {gone, kept}) {
        i->flags |= INSTANCE_DEACTIVATED;
        room->UnlinkActive(i);
        room->AppendDeactivated(i);
        PendingActivationList.AppendUnique(i);
        PendingDepthChangeList.AppendUnique(i);
    }
    InstanceIdTable->Remove(gone->id);
    delete gone;
    EXPECT_EQ(room->firstDeactivated, kept);
    EXPECT_EQ(kept->previous, nullptr);
    EXPECT_EQ(room->deactivatedCount, 1);
    ASSERT_EQ(PendingActivationList.count, 1);
    EXPECT_EQ(PendingActivationList.items[0], kept);
    ASSERT_EQ(PendingDepthChangeList.count, 1);
    EXPECT_EQ(PendingDepthChangeList.items[0], kept);

    // Reactivated, the one left goes back among the active instances; the steps run on.
    kept->flags &= ~INSTANCE_DEACTIVATED;
    RunFrames(2);
    EXPECT_EQ(room->firstDeactivated, nullptr);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kLogger1, kKeeper, kept->id}));
}

TEST_F(StepTest, LeavingTheRoomAndItsBoundaryAndAView)
{
    Boot(false);
    CGameRoom* room = Run_CurrentRoom;
    room->viewsEnabled = true;
    room->views[0].visible = true;
    room->views[0].wview = 320;
    room->views[0].hview = 180;
    CGameInstance* logger = Instance_Find(kLogger1);
    struct Case {
        float x, y, angle;
        Log events;   // the instance's other events in the step, in their order
    };
    // A point instance (no sprite, no mask) in a 960 x 540 room with one 320 x 180 view at (0, 0).
    const Case cases[] = {
        {10, 10, 0, {}},
        {-1, 5, 0, {"7.0", "7.1", "7.40"}},         // leaves the room: outside room once
        {-1, 5, 0, {"7.1", "7.40"}},                // still outside: the boundary and the view only
        {400, 10, 0, {"7.40"}},                     // back in the room, outside the view
        {960, 540, 0, {"7.40"}},                    // the room's far corner is still inside
        {961, 5, 0, {"7.0", "7.1", "7.40"}},        // leaves again: outside room once more
        {320, 180, 0, {}},                          // the view's far corner is inside it
        {2, 2, 45, {"7.40"}},                       // inside the bounds, outside the turned view
        {160, 90, 45, {}},
    };
    for (const Case& c : cases) {
        logger->x = c.x;
        logger->y = c.y;
        room->views[0].angle = c.angle;
        TakeLog();
        RunFrames(1);
        Log others;
        for (const std::string& e : Of(TakeLog(), kLogger1)) {
            if (e.rfind("7.", 0) == 0)
                others.push_back(e);
        }
        EXPECT_EQ(others, c.events) << "at " << c.x << ", " << c.y << " with the view turned " << c.angle;
    }
}

TEST_F(StepTest, AlarmsCountDownAndFireOnReachingZero)
{
    Boot();
    CGameInstance* logger = Instance_Find(kLogger1);
    logger->alarm[0] = 1;
    logger->alarm[1] = 0;
    TakeLog();
    RunFrames(1);
    Log log = Of(TakeLog(), kLogger1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "2.0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "2.1"), 0) << "an alarm at 0 goes to -1 without its event";
    EXPECT_EQ(logger->alarm[0], 0);
    EXPECT_EQ(logger->alarm[1], -1);
    RunFrames(1);
    log = Of(TakeLog(), kLogger1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "2.0"), 0);
    EXPECT_EQ(logger->alarm[0], -1);

    // An alarm event that sets itself again runs once more in the next step.
    logger->alarm[0] = 1;
    g_OnEvent = [](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_ALARM && number == 0 && self->alarm[0] == 0 && Run_StepCounter < 6)
            self->alarm[0] = 1;
    };
    RunFrames(2);
    log = Of(TakeLog(), kLogger1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "2.0"), 2);
}

TEST_F(StepTest, RoomGotoInAnAlarmSkipsTheRestOfTheStepAndTheDraw)
{
    Boot();
    int32_t draws = 0;
    static int32_t* s_Draws = nullptr;
    s_Draws = &draws;
    Run_Services.drawRoom = [] { ++*s_Draws; };
    bool presented = true;
    static bool* s_Presented = nullptr;
    s_Presented = &presented;
    Run_Services.endFrame = [](bool present) { *s_Presented = present; };
    Instance_Find(kLogger1)->alarm[0] = 1;
    g_OnEvent = [](CGameInstance*, int32_t type, int32_t number) {
        if (type == EVENT_ALARM && number == 0)
            Command_RoomGoto(B);
    };
    TakeLog();
    RunFrames(1);
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(presented) << "a frame with a room index pending is not shown";
    // Room end in A (the room's deletion cleans up what stays behind), then B's instance is made
    // and the persistent Keeper carried: no create event for it, the same id, and room start for both.
    EXPECT_EQ(TakeLog(), (Log{"3.1 100001", "3.1 100002", "2.0 100001", "7.5 100001", "7.5 100002", "12.0 100001",
                              "14.0 100003",
                              "0.0 100003", "7.4 100003", "7.4 100002"}));
    EXPECT_EQ(Run_CurrentRoomIndex, B);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kLoggerB, kKeeper}));
    EXPECT_EQ(Instance_Find(kLogger1), nullptr);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_NONE);
    RunFrames(1);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(presented);
}

TEST_F(StepTest, TimeLineMomentsRunAsThePositionPassesThem)
{
    Boot();
    CGameInstance* logger = Instance_Find(kLogger1);
    InstancePathRecord* record = logger->PathRecord();
    record->timeline_index = 0;
    record->timeline_position = 9.5f;
    record->timeline_speed = 1;
    logger->flags |= INSTANCE_TIMELINE_RUNNING;
    TakeLog();
    RunFrames(1);
    Log log = Of(TakeLog(), kLogger1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "100000.10"), 1);
    EXPECT_EQ(log[1], "100000.10") << "the time-line pass follows begin step";
    EXPECT_FLOAT_EQ(record->timeline_position, 10.5f);

    // Speed 0 after the game moved the position from 3 to 12: the moment at 10 runs once.
    record->timeline_speed = 0;
    record->timelinePreviousPosition = 3;
    record->timeline_position = 12;
    RunFrames(1);
    log = Of(TakeLog(), kLogger1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "100000.10"), 1);
    EXPECT_FLOAT_EQ(record->timelinePreviousPosition, 12);
    RunFrames(1);
    log = Of(TakeLog(), kLogger1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "100000.10"), 0);

    // A moment that moves the position keeps it there; looping wraps past the last moment.
    record->timeline_speed = 1;
    record->timeline_position = 19.5f;
    g_OnEvent = [](CGameInstance* self, int32_t type, int32_t) {
        if (type == EVENT_TIMELINE)
            self->pathRecord->timeline_position = 0;
    };
    RunFrames(1);
    EXPECT_FLOAT_EQ(record->timeline_position, 0);
    g_OnEvent = nullptr;
    logger->flags |= INSTANCE_TIMELINE_LOOPS;
    record->timeline_position = 20.5f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(record->timeline_position, 0);
    record->timeline_position = 19;
    RunFrames(1);
    EXPECT_FLOAT_EQ(record->timeline_position, 20) << "the last moment's time itself does not wrap";

    // Backwards: the moments after the new position up to the old one, latest first; one exactly at
    // the new position waits for the next step.
    logger->flags &= ~INSTANCE_TIMELINE_LOOPS;
    struct Back {
        float from, speed;
        Log moments;
    } backs[] = {{15, -10, {"100000.10"}}, {25, -20, {"100000.20", "100000.10"}}, {20, -10, {"100000.20"}},
                 {10, -1, {"100000.10"}}, {9, -4, {}}};
    for (const Back& b : backs) {
        record->timeline_position = b.from;
        record->timeline_speed = b.speed;
        TakeLog();
        RunFrames(1);
        Log moments;
        for (const std::string& e : Of(TakeLog(), kLogger1)) {
            if (e.rfind("100000.", 0) == 0)
                moments.push_back(e);
        }
        EXPECT_EQ(moments, b.moments) << "from " << b.from << " by " << b.speed;
        EXPECT_FLOAT_EQ(record->timeline_position, b.from + b.speed);
    }
}

TEST_F(StepTest, AnimationEndsWrapOnceAndRunTheirEvent)
{
    Boot();
    CGameInstance* anim = Run_CurrentRoom->CreateInstance(Anim, 0, 0);
    // No sprite: 0 frames, so every step wraps and runs the event.
    anim->image_speed = 0;
    TakeLog();
    RunFrames(2);
    EXPECT_EQ(Of(TakeLog(), anim->id), (Log{"7.7", "7.7"}));
    EXPECT_FLOAT_EQ(anim->image_index, 0);
    anim->image_speed = 2.5f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(anim->image_index, 2.5f) << "n = 0: the index drops by nothing";
}

TEST_F(StepTest, GameEndAndAbortRequestsEndTheGameAfterTheFrame)
{
    Boot();
    bool presented = false;
    static bool* s_Presented = nullptr;
    s_Presented = &presented;
    Run_Services.endFrame = [](bool present) { *s_Presented = present; };
    ChainedGameFlag = true;
    g_OnEvent = [](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_STEP && number == 0 && self->id == kLogger1)
            Command_GameEnd();
    };
    TakeLog();
    EXPECT_EQ(RunFrames(5), 1);
    ChainedGameFlag = false;
    EXPECT_TRUE(presented) << "the last frame is still shown";
    EXPECT_FALSE(Run_FrameState.gameRunning);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_END_GAME);
    Log log = TakeLog();
    EXPECT_EQ(log.back(), "3.0 100002") << "the step stops after the pass that asked";
}

TEST_F(StepTest, AnUnknownRoomAbortsTheGame)
{
    Boot();
    g_OnEvent = [](CGameInstance*, int32_t type, int32_t number) {
        if (type == EVENT_STEP && number == 1)
            Command_RoomGoto(99);
    };
    EXPECT_EQ(RunFrames(3), 1);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_ABORT);
    EXPECT_NE(std::string(Error_GetLast()).find("Unexisting room number: 99"), std::string::npos);
}

} // namespace
