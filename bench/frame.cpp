// One whole game step of 10,000 instances through the engine: each mover's step handler (game code
// through the facade) reads and writes a handful of its own variables and visits the four
// instances of a small object with `with`; its alarm fires every third step and sets itself again.
// The plain side does the same work on structs in the same order: the alarm pass, then the step
// pass, statement for statement, with the with-loop over a vector of the targets.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Run/Run_Step.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Access.h"
#include "game/api/Game_Api.h"
#include "game/api/Game_Registry.h"
#include "tools/datafile/DataFile_Writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kMovers = 10000;
constexpr int32_t kTargets = 4;
constexpr int32_t kAlarmPeriod = 3;

enum Object : int32_t { kMover, kTarget };
enum Code : int32_t { kMoverStep, kMoverAlarm, kCodeCount };

} // namespace

namespace game {
namespace {

QXS_VAR(frame_vx);
QXS_VAR(frame_vy);
QXS_VAR(frame_px);
QXS_VAR(frame_py);
QXS_VAR(frame_drag);
QXS_VAR(frame_gravity);
QXS_VAR(frame_timer);
QXS_VAR(frame_shots);
QXS_VAR(frame_seen);

} // namespace

QXS_EVENT(FrameMover, Step, 0)
{
    QXS_LINE(); self[frame_vx] = self[frame_vx] * self[frame_drag];
    QXS_LINE(); self[frame_vy] += self[frame_gravity];
    QXS_LINE(); self[frame_px] += self[frame_vx];
    QXS_LINE(); self[frame_py] += self[frame_vy];
    QXS_LINE(); if (self[frame_py] > 1000) self[frame_py] = 0;
    QXS_LINE(); self[frame_timer] -= 1;
    QXS_LINE(); WITH (Value(kTarget)) {
        QXS_LINE(); self[frame_seen] += 1;
    }
}

QXS_EVENT(FrameMover, Alarm, 0)
{
    QXS_LINE(); self[frame_shots] += 1;
    self.p->SetAlarm(0, kAlarmPeriod);
}

} // namespace game

namespace {

CodeTableEntry g_Code[kCodeCount + 1] = {
    {"qxs_Object_FrameMover_Step_0", game::qxs_Object_FrameMover_Step_0},
    {"qxs_Object_FrameMover_Alarm_0", game::qxs_Object_FrameMover_Alarm_0},
    {nullptr, nullptr},
};
std::vector<VariableRef*> g_VariableRefs;
CodeLinkRecord g_Record{};
std::vector<uint8_t> g_File;

std::vector<uint8_t> FrameFile()
{
    DFObject mover;
    mover.name = "FrameMover";
    mover.events = {{3, 0, kMoverStep}, {2, 0, kMoverAlarm}};
    DFObject target;
    target.name = "FrameTarget";
    DFRoom room;
    room.name = "Field";
    for (int32_t i = 0; i < kMovers + kTargets; ++i) {
        DFRoomInstance d;
        d.id = 100001 + i;
        d.object = i < kMovers ? kMover : kTarget;
        d.x = i % 100 * 10;
        d.y = i / 100 * 10;
        room.instances.push_back(d);
    }
    DFGeneral general;
    general.lastInstanceId = 100000 + kMovers + kTargets;
    general.roomOrder = {0};
    CDataFileWriter writer;
    writer.WriteGeneral(general);
    writer.WriteObjects({mover, target});
    writer.WriteRooms({room});
    writer.WriteStrings();
    return writer.Finish();
}

// The movers' starting values, the plain side's too.
struct Start {
    double vx, vy, px, py, drag, gravity, timer;
};
Start StartOf(int32_t i)
{
    return Start{1.0 + i % 7, 0.5, double(i % 100 * 10), double(i / 100 * 10), 0.99, 0.25, 1e9};
}

// Loads the file, starts the game in its one room, turns drawing off and sets the variables.
bool BootGame()
{
    Instance_StaticInit();
    Event_Init();
    Variable_InitGlobalFlags();
    g_VariableRefs = game::Game_VariableRefs();
    g_VariableRefs.push_back(nullptr);
    g_Record.codeCount = kCodeCount;
    g_Record.variableRefs = g_VariableRefs.data();
    g_Record.codeTable = g_Code;
    g_Record.callStackHead = &ScriptFrameHead;
    Code_Link_Set(&g_Record);
    g_File = FrameFile();
    if (!Code_Load(g_File.data(), uint32_t(g_File.size())) || !LoadGameData())
        return false;
    Run_Init();
    Run_Start();
    Run_DrawEnabled = false;
    int32_t movers = 0, targets = 0;
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next) {
        game::GameFrame frame("set-up", i, i, 0, nullptr);
        if (i->object_index == kTarget) {
            frame.self[game::frame_seen] = 0;
            ++targets;
            continue;
        }
        const Start s = StartOf(movers++);
        const std::pair<const game::GameVar*, double> values[] = {
            {&game::frame_vx, s.vx},     {&game::frame_vy, s.vy},           {&game::frame_px, s.px},
            {&game::frame_py, s.py},     {&game::frame_drag, s.drag},       {&game::frame_gravity, s.gravity},
            {&game::frame_timer, s.timer}, {&game::frame_shots, 0},
        };
        for (const auto& [var, value] : values)
            frame.self[*var] = value;
        i->SetAlarm(0, kAlarmPeriod);
    }
    return movers == kMovers && targets == kTargets;
}

void BM_EngineFrame(benchmark::State& state)
{
    for (auto _ : state)
        DoAStep();
    state.SetItemsProcessed(state.iterations() * kMovers);
}

struct PlainMover {
    double vx, vy, px, py, drag, gravity, timer, shots;
    int32_t alarm;
};
struct PlainTarget {
    double seen;
};

[[gnu::noinline]] void PlainAlarm(PlainMover& m)
{
    m.shots += 1;
    m.alarm = kAlarmPeriod;
}

[[gnu::noinline]] void PlainStep(PlainMover& m, const std::vector<PlainTarget*>& targets)
{
    m.vx = m.vx * m.drag;
    m.vy += m.gravity;
    m.px += m.vx;
    m.py += m.vy;
    if (m.py > 1000)
        m.py = 0;
    m.timer -= 1;
    // The with-loop visits the last target first, as the engine's snapshot does.
    for (size_t k = targets.size(); k-- > 0;)
        targets[k]->seen += 1;
}

void BM_PlainFrame(benchmark::State& state)
{
    std::vector<PlainMover> movers(kMovers);
    for (int32_t i = 0; i < kMovers; ++i) {
        const Start s = StartOf(i);
        movers[size_t(i)] = PlainMover{s.vx, s.vy, s.px, s.py, s.drag, s.gravity, s.timer, 0, kAlarmPeriod};
    }
    std::vector<PlainTarget> targetData(kTargets, PlainTarget{0});
    std::vector<PlainTarget*> targets;
    for (PlainTarget& t : targetData)
        targets.push_back(&t);
    for (auto _ : state) {
        for (PlainMover& m : movers) {
            if (m.alarm > 0 && --m.alarm == 0)
                PlainAlarm(m);
        }
        for (PlainMover& m : movers)
            PlainStep(m, targets);
        Bench_Escape(movers);
        Bench_Escape(targetData);
    }
    state.SetItemsProcessed(state.iterations() * kMovers);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Console_SetCaptureHook([](const char*) {});
    if (!BootGame()) {
        std::fprintf(stderr, "the frame benchmark's game did not start\n");
        return 1;
    }
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("one step of 10,000 instances (own variables, alarm, with over 4) / plain structs",
                        "BM_EngineFrame", "BM_PlainFrame", 4.0);
    benchmark::Shutdown();
    return 0;
}
