// The headless game the run tests boot: three rooms and a time line, written with the data-file
// writer, whose handlers all log (event type, number, instance id) and then call the test's hook.
//
//   Logger (0)   create, destroy, pre-create, clean-up, alarms 0 and 1, begin/normal/end step,
//                keyboard, key press and key release of 0, 1, 40 and 65, other 0 to 5, 40, 50 and 62
//   Keeper (1)   persistent child of Logger (inherits every handler)
//   Anim (2)     animation end only
//
//   room A (0)   Logger 100001, Keeper 100002, creation code
//   room B (1)   Logger 100003
//   room C (2)   persistent room: Logger 100004
//   time line 0  moments at 0, 10 and 20
#pragma once

#include "tests/support/Test_RunWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace runworld {

enum Object : int32_t { Logger, Keeper, Anim };
enum Room : int32_t { A, B, C };
enum Code : int32_t { kHandler, kRoomACreate, kMoment, kCodeCount };

constexpr int32_t kLogger1 = 100001, kKeeper = 100002, kLoggerB = 100003, kLoggerC = 100004;
constexpr int32_t kLastId = 100010;

// One logged event: "type.number id" (room creation code logs type -2, number -1 and id 0).
inline std::vector<std::string> g_Log;
inline std::function<void(CGameInstance* self, int32_t type, int32_t number)> g_OnEvent;

inline std::string Entry(int32_t type, int32_t number, int32_t id)
{
    return std::to_string(type) + "." + std::to_string(number) + " " + std::to_string(id);
}

inline DynValue* H_Log(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    const int32_t type = Event_CurrentType, number = Event_CurrentNumber;
    g_Log.push_back(Entry(type, number, self ? self->id : -1));
    if (g_OnEvent)
        g_OnEvent(self, type, number);
    return result;
}

inline CodeTableEntry g_CodeTable[kCodeCount + 1] = {
    {"qxs_Object_Logger_Log_0", H_Log},
    {"qxs_Room_A_Create", H_Log},
    {"qxs_Timeline_0_Moment", H_Log},
    {nullptr, nullptr},
};
inline VariableRef* g_VariableRefs[] = {nullptr};

// `extra`, when given, becomes room 3 (outside the room order).
inline std::vector<uint8_t> File(bool layerGame = true, const DFRoom* extra = nullptr)
{
    std::vector<DFEvent> events = {{0, 0, kHandler},  {1, 0, kHandler},  {2, 0, kHandler},  {2, 1, kHandler},
                                   {3, 0, kHandler},  {3, 1, kHandler},  {3, 2, kHandler},  {12, 0, kHandler},
                                   {14, 0, kHandler}};
    for (int32_t type : {5, 9, 10}) {
        for (int32_t key : {0, 1, 40, 65})
            events.push_back({uint32_t(type), uint32_t(key), kHandler});
    }
    for (int32_t n = 0; n <= 5; ++n)
        events.push_back({7, uint32_t(n), kHandler});
    for (int32_t n : {40, 50, 62})
        events.push_back({7, uint32_t(n), kHandler});

    DFObject logger;
    logger.name = "Logger";
    logger.events = events;
    DFObject keeper;
    keeper.name = "Keeper";
    keeper.parent = Logger;
    keeper.persistent = true;
    DFObject anim;
    anim.name = "Anim";
    anim.events = {{7, 7, kHandler}};

    auto instance = [](int32_t object, int32_t id, int32_t x, int32_t y) {
        DFRoomInstance d;
        d.object = object;
        d.id = id;
        d.x = x;
        d.y = y;
        return d;
    };
    DFRoom a;
    a.name = "A";
    a.creationCode = kRoomACreate;
    a.instances = {instance(Logger, kLogger1, 10, 10), instance(Keeper, kKeeper, 20, 20)};
    DFRoom b;
    b.name = "B";
    b.instances = {instance(Logger, kLoggerB, 30, 30)};
    DFRoom c;
    c.name = "C";
    c.persistent = true;
    c.instances = {instance(Logger, kLoggerC, 40, 40)};

    DFTimeLine line;
    line.name = "line";
    line.moments = {{0, kMoment}, {10, kMoment}, {20, kMoment}};

    DFGeneral general;
    general.major = layerGame ? 2 : 1;
    general.lastInstanceId = kLastId;
    general.roomOrder = {A, B, C};
    CDataFileWriter writer;
    writer.WriteGeneral(general);
    writer.WriteObjects({logger, keeper, anim});
    writer.WriteTimeLines({line});
    std::vector<DFRoom> rooms = {a, b, c};
    if (extra)
        rooms.push_back(*extra);
    writer.WriteRooms(rooms);
    writer.WriteStrings();
    return writer.Finish();
}

} // namespace runworld

class RunWorld : public RunWorldTest {
protected:
    void SetUp() override
    {
        RunWorldTest::SetUp();
        runworld::g_Log.clear();
        runworld::g_OnEvent = nullptr;
    }
    void TearDown() override
    {
        runworld::g_OnEvent = nullptr;
        RunWorldTest::TearDown();
    }

    void Boot(bool layerGame = true, const DFRoom* extra = nullptr)
    {
        BootGame(runworld::File(layerGame, extra), runworld::kCodeCount, runworld::g_CodeTable,
                 runworld::g_VariableRefs);
    }

    // The log since the last call.
    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(runworld::g_Log);
        return log;
    }

    // The entries of one instance, in order.
    static std::vector<std::string> Of(const std::vector<std::string>& log, int32_t id)
    {
        std::vector<std::string> out;
        const std::string suffix = " " + std::to_string(id);
        for (const std::string& e : log) {
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e.substr(0, e.size() - suffix.size()));
        }
        return out;
    }

    // Ids of the current room's active list, first to last.
    static std::vector<int32_t> ActiveIds()
    {
        std::vector<int32_t> ids;
        if (Run_CurrentRoom) {
            for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next)
                ids.push_back(i->id);
        }
        return ids;
    }
};
