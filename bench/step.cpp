// One game step over a room of 10,000 instances whose object has begin step, alarm 0, step and end
// step handlers (no drawing), against a plain loop over the same instances calling the same handlers
// in the same order. The engine's step also walks every instance for the animation and motion
// passes and runs the passes no instance has handlers for; that is part of what the ratio shows.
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
#include "tools/datafile/DataFile_Writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kInstances = 10000;

enum Code : int32_t { kBeginStep, kAlarm, kStep, kEndStep, kCodeCount };

[[gnu::noinline]] DynValue* OnBeginStep(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    self->speed += 1;
    return result;
}

// Sets itself again, so the alarm fires in every step.
[[gnu::noinline]] DynValue* OnAlarm(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    self->alarm[0] = 1;
    return result;
}

[[gnu::noinline]] DynValue* OnStep(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    self->speed -= 1;
    return result;
}

[[gnu::noinline]] DynValue* OnEndStep(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    benchmark::DoNotOptimize(self->speed);
    return result;
}

CodeTableEntry g_Code[kCodeCount + 1] = {
    {"qxs_Object_Stepper_Step_1", OnBeginStep},
    {"qxs_Object_Stepper_Alarm_0", OnAlarm},
    {"qxs_Object_Stepper_Step_0", OnStep},
    {"qxs_Object_Stepper_Step_2", OnEndStep},
    {nullptr, nullptr},
};
VariableRef* g_VariableRefs[] = {nullptr};
CodeLinkRecord g_Record{};
std::vector<uint8_t> g_File;
std::vector<CGameInstance*> g_Instances;

std::vector<uint8_t> StepperFile()
{
    DFObject stepper;
    stepper.name = "Stepper";
    stepper.events = {{3, 1, kBeginStep}, {2, 0, kAlarm}, {3, 0, kStep}, {3, 2, kEndStep}};
    DFRoom room;
    room.name = "Field";
    for (int32_t i = 0; i < kInstances; ++i) {
        DFRoomInstance d;
        d.id = 100001 + i;
        d.x = i % 100 * 10;
        d.y = i / 100 * 10;
        room.instances.push_back(d);
    }
    DFGeneral general;
    general.lastInstanceId = 100000 + kInstances;
    general.roomOrder = {0};
    CDataFileWriter writer;
    writer.WriteGeneral(general);
    writer.WriteObjects({stepper});
    writer.WriteRooms({room});
    writer.WriteStrings();
    return writer.Finish();
}

// Loads the file, starts the game in its one room and turns drawing off.
bool BootGame()
{
    Instance_StaticInit();
    Event_Init();
    Variable_InitGlobalFlags();
    g_Record.declaredVariableCount = 3;
    g_Record.instanceVariableCount = 3;
    g_Record.codeCount = kCodeCount;
    g_Record.variableRefs = g_VariableRefs;
    g_Record.codeTable = g_Code;
    Code_Link_Set(&g_Record);
    g_File = StepperFile();
    if (!Code_Load(g_File.data(), uint32_t(g_File.size())) || !LoadGameData())
        return false;
    Run_Init();
    Run_Start();
    Run_DrawEnabled = false;
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next) {
        i->alarm[0] = 1;
        g_Instances.push_back(i);
    }
    return int32_t(g_Instances.size()) == kInstances;
}

void BM_EngineStep(benchmark::State& state)
{
    for (auto _ : state)
        DoAStep();
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// The same handlers in the same order, each pass a loop over the instances.
void BM_PlainHandlerLoop(benchmark::State& state)
{
    CompiledFunction volatile beginStep = OnBeginStep, alarm = OnAlarm, step = OnStep, endStep = OnEndStep;
    auto pass = [](CompiledFunction handler) {
        for (CGameInstance* i : g_Instances) {
            DynValue result = DynValue_Undefined();
            handler(i, i, &result, 0, nullptr);
        }
    };
    for (auto _ : state) {
        pass(beginStep);
        for (CGameInstance* i : g_Instances) {
            if (i->alarm[0] > 0 && --i->alarm[0] == 0) {
                DynValue result = DynValue_Undefined();
                alarm(i, i, &result, 0, nullptr);
            }
        }
        pass(step);
        pass(endStep);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_EngineStep);
BENCHMARK(BM_PlainHandlerLoop);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Console_SetCaptureHook([](const char*) {});
    if (!BootGame()) {
        std::fprintf(stderr, "the step benchmark's game did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("one step of 10,000 instances (begin, alarm, step, end step) / plain handler loop",
                        "BM_EngineStep", "BM_PlainHandlerLoop");
    benchmark::Shutdown();
    return 0;
}
