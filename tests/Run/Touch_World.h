// A headless layer game for the mouse pass and the gesture recognisers: Pad instances with every
// mouse and gesture event, and an object with only the global tap. Touches are fed as the GL view
// feeds them, and each step runs the input update and the mouse pass on a clock the test sets.
//
//   Pad (0)      mouse 0..13, 50..58, 60, 61; gesture 0..12 and 64..76
//   Watcher (1)  global tap (gesture 64) only
//   room (0)     640 x 480: Pad 100001 at (100, 100), Pad 100002 at (300, 300),
//                Pad 100003 at (108, 108) over the first, Watcher 100004 at (600, 20)
//   Every instance is 16 x 16 from its position.
#pragma once

#include "tests/support/Test_RunWorld.h"

#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Run/Run_Gesture.h"
#include "engine/Sprite/Sprite_Main.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace touchworld {

enum Object : int32_t { Pad, Watcher };
constexpr int32_t kA = 100001, kB = 100002, kC = 100003, kWatcher = 100004;

// One event: "type.number id", and for gesture events the event map's values by key.
struct Logged {
    std::string entry;
    std::map<std::string, double> map;
};
inline std::vector<Logged> g_Log;
// Called after each logged event (type, number) with the instance that got it.
inline std::function<void(CGameInstance* self, int32_t type, int32_t number)> g_OnEvent;

inline DynValue* H_Log(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    Logged e{std::to_string(Event_CurrentType) + "." + std::to_string(Event_CurrentNumber) + " " +
                 std::to_string(self ? self->id : -1),
             {}};
    if (CDsMap* map = DsMap_GetMap(Run_GameState.eventDataMap))
        map->ForEach([&](const DsMapEntry& m) { e.map[m.key.str->text] = m.value.real; });
    g_Log.push_back(e);
    if (g_OnEvent)
        g_OnEvent(self, Event_CurrentType, Event_CurrentNumber);
    return result;
}

inline CodeTableEntry g_CodeTable[] = {{"qxs_Object_Pad_Log_0", H_Log}, {nullptr, nullptr}};
inline VariableRef* g_VariableRefs[] = {nullptr};

inline std::vector<uint8_t> File(bool layerGame)
{
    DFObject pad;
    pad.name = "Pad";
    for (uint32_t n = 0; n <= 13; ++n)
        pad.events.push_back({6, n, 0});
    for (uint32_t n : {50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61})
        pad.events.push_back({6, n, 0});
    for (uint32_t n = 0; n <= 12; ++n) {
        pad.events.push_back({13, n, 0});
        pad.events.push_back({13, 64 + n, 0});
    }
    DFObject watcher;
    watcher.name = "Watcher";
    watcher.events = {{13, 64, 0}};
    auto instance = [](int32_t object, int32_t id, int32_t x, int32_t y) {
        DFRoomInstance d;
        d.object = object;
        d.id = id;
        d.x = x;
        d.y = y;
        return d;
    };
    DFRoom room;
    room.name = "Pads";
    room.width = 640;
    room.height = 480;
    room.instances = {instance(Pad, kA, 100, 100), instance(Pad, kB, 300, 300), instance(Pad, kC, 108, 108),
                      instance(Watcher, kWatcher, 600, 20)};
    DFGeneral general;
    general.major = layerGame ? 2 : 1;
    general.lastInstanceId = 100010;
    general.roomOrder = {0};
    CDataFileWriter writer;
    writer.WriteGeneral(general);
    writer.WriteObjects({pad, watcher});
    writer.WriteRooms({room});
    writer.WriteStrings();
    return writer.Finish();
}

} // namespace touchworld

class TouchWorld : public RunWorldTest {
protected:
    void Boot(bool layerGame = true)
    {
        touchworld::g_Log.clear();
        IO_Init();
        IO_SetDoubleTap(false);
        BootGame(touchworld::File(layerGame), 1, touchworld::g_CodeTable, touchworld::g_VariableRefs);
        auto* sprite = new CSprite;
        sprite->width = sprite->height = 16;
        sprite->bboxRight = sprite->bboxBottom = 15;
        sprite->frameCount = 1;
        const int32_t index = Sprite_Register(sprite);
        for (int32_t id : {touchworld::kA, touchworld::kB, touchworld::kC, touchworld::kWatcher})
            Instance_Find(id)->SetSpriteIndex(index);
        touchworld::g_Log.clear();
    }

    void TearDown() override
    {
        touchworld::g_OnEvent = nullptr;
        Gesture_FreeAll();
        g_GestureSettings = GestureSettings{};
        IO_Free();
        IO_Init();
        IO_SetDoubleTap(true);
        RunWorldTest::TearDown();
        Sprite_FreeAll();
    }

    // A finger (touch identity 1..) goes down, moves or lifts; positions in window pixels.
    static void Down(intptr_t finger, double x, double y) { Touch_Began(finger, x, y); }
    static void Move(intptr_t finger, double x, double y) { Touch_Moved(finger, x, y); }
    static void Up(intptr_t finger) { Touch_Ended(finger); }

    // One step at `microseconds` on the clock: the input update and the mouse pass; answers the
    // events it raised.
    static std::vector<touchworld::Logged> StepAt(int64_t microseconds)
    {
        TestFakeClock::now = microseconds;
        Touch_CollectFrameEvents();
        IO_Update();
        HandleMouse();
        std::vector<touchworld::Logged> log;
        log.swap(touchworld::g_Log);
        return log;
    }

    // The entries alone, optionally only those of one event type.
    static std::vector<std::string> Entries(const std::vector<touchworld::Logged>& log, int32_t type = -1)
    {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (type < 0 || e.entry.rfind(std::to_string(type) + ".", 0) == 0)
                out.push_back(e.entry);
        return out;
    }
};
