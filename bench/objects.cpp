// The object model's hot paths against plain C++ doing the same work: a step event dispatched to
// 5,000 instances with an empty handler, own-variable read-modify-writes over 1,000 instances and
// 20 variables, and a with-loop over the 500 instances of an object.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Code/Code_With.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Step.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Support/Support_Console.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kDispatchInstances = 5000;
constexpr int kVariableInstances = 1000;
constexpr int kVariables = 20;
constexpr int kWithInstances = 500;

// Object 0 has the empty step handler; object 1 is what the variable and with loops work on.
enum : int32_t { kStepper, kHolder };

[[gnu::noinline]] DynValue* EmptyStep(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    benchmark::ClobberMemory();
    return result;
}

CodeTableEntry g_Code[] = {{"qxs_Object_stepper_Step_0", EmptyStep}, {nullptr, nullptr}};
CodeLinkRecord g_Record{};
std::vector<CGameInstance*> g_Steppers;
std::vector<CGameInstance*> g_Holders;

void BuildWorld()
{
    g_Record.codeCount = 1;
    g_Record.codeTable = g_Code;
    Code_Link_Set(&g_Record);
    Instance_StaticInit();
    DataFileEvent step{3, 0, 0};
    DataFileObject objects[2] = {};
    objects[kStepper].present = objects[kHolder].present = true;
    objects[kStepper].name = "stepper";
    objects[kHolder].name = "holder";
    objects[kStepper].parent = objects[kHolder].parent = -100;
    objects[kStepper].sprite = objects[kHolder].sprite = -1;
    objects[kStepper].mask = objects[kHolder].mask = -1;
    objects[kStepper].eventCount = 1;
    objects[kStepper].events = &step;
    Object_Load(objects, 2);
    Object_CreateEventLists();
    Event_Init();
    int32_t id = 100000;
    for (int i = 0; i < kDispatchInstances; ++i)
        g_Steppers.push_back(new CGameInstance(++id, kStepper, true, float(i), 0));
    for (int i = 0; i < kVariableInstances; ++i) {
        auto* holder = new CGameInstance(++id, kHolder, i < kWithInstances, float(i), 0);
        for (int n = 0; n < kVariables; ++n)
            *holder->GetSlot(n) = DynValue_Real(n);
        g_Holders.push_back(holder);
    }
}

void FreeWorld()
{
    for (CGameInstance* i : g_Steppers)
        delete i;
    for (CGameInstance* i : g_Holders)
        delete i;
    Object_FreeEventLists();
    Object_FreeAll();
    ScriptObject_FreeAll();
    Code_Link_Set(nullptr);
}

// The step pass as the room runs it: the objects with a step handler, each object's own instances
// through the dispatcher.
void BM_StepDispatch(benchmark::State& state)
{
    for (auto _ : state)
        Run_DispatchObjectEvent(EVENT_STEP, 0);
    state.SetItemsProcessed(state.iterations() * kDispatchInstances);
}

// The same instances one dispatch at a time, as events outside the passes go (perform_event,
// collisions): each dispatch sets and restores the whole context.
void BM_SingleDispatch(benchmark::State& state)
{
    const CObjectType* stepper = Object_GetObject(kStepper);
    for (auto _ : state) {
        for (auto* node = stepper->instances.head; node; node = node->next)
            PerformEvent_Instance(node->item, node->item, EVENT_STEP, 0);
    }
    state.SetItemsProcessed(state.iterations() * kDispatchInstances);
}

void BM_FunctionPointerCalls(benchmark::State& state)
{
    CompiledFunction volatile handler = EmptyStep;
    for (auto _ : state) {
        for (CGameInstance* i : g_Steppers) {
            DynValue result = DynValue_Undefined();
            handler(i, i, &result, 0, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDispatchInstances);
}

// What compiled code does for `v += 1` on its own instance: the slot of the variable, then the add.
void BM_OwnVariables(benchmark::State& state)
{
    for (auto _ : state) {
        for (CGameInstance* self : g_Holders) {
            for (int32_t n = 0; n < kVariables; ++n)
                self->GetSlot(n)->AddAssignReal(1.0);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVariableInstances * kVariables);
}

// The same read-modify-writes as separate scalar statements: each add stays one add on memory
// (the compiler may not fuse them into vector adds), and the array escapes. The row's address
// escapes first and memory is clobbered after each add, so every sum is stored as the slot's is
// (with only the element itself marked, the compiler kept the sums in a register and never wrote
// the array).
void BM_PlainArray(benchmark::State& state)
{
    std::vector<double> values(size_t(kVariableInstances) * kVariables);
    for (auto _ : state) {
        for (int i = 0; i < kVariableInstances; ++i) {
            double* own = &values[size_t(i) * kVariables];
            benchmark::DoNotOptimize(own);
            for (int n = 0; n < kVariables; ++n) {
                own[n] += 1.0;
                benchmark::ClobberMemory();
            }
        }
        Bench_Escape(values);
    }
    state.SetItemsProcessed(state.iterations() * kVariableInstances * kVariables);
}

void BM_WithObject(benchmark::State& state)
{
    CGameInstance* self = g_Holders.back();
    CGameInstance* other = nullptr;
    for (auto _ : state) {
        double sum = 0;
        WithIterator it;
        if (WithIterator_Begin(&it, &self, &other, kHolder) >= 1) {
            do
                sum += self->x;
            while (WithIterator_Next(&it, &self));
        }
        WithIterator_End(&it, &self, &other);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWithInstances);
}

void BM_VectorLoop(benchmark::State& state)
{
    std::vector<CGameInstance*> instances(g_Holders.begin(), g_Holders.begin() + kWithInstances);
    for (auto _ : state) {
        double sum = 0;
        for (CGameInstance* i : instances)
            sum += i->x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWithInstances);
}

BENCHMARK(BM_StepDispatch);
BENCHMARK(BM_SingleDispatch);
BENCHMARK(BM_FunctionPointerCalls);
BENCHMARK(BM_OwnVariables);
BENCHMARK(BM_PlainArray);
BENCHMARK(BM_WithObject);
BENCHMARK(BM_VectorLoop);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Console_SetCaptureHook([](const char*) {});
    BuildWorld();
    Console_SetCaptureHook(nullptr);
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("step event to 5,000 instances / function-pointer calls", "BM_StepDispatch",
                        "BM_FunctionPointerCalls", 3.0);
    reporter.PrintRatio("single dispatches to 5,000 instances / function-pointer calls", "BM_SingleDispatch",
                        "BM_FunctionPointerCalls");
    reporter.PrintRatio("own variable += 1, 1,000 instances x 20 / scalar plain array", "BM_OwnVariables",
                        "BM_PlainArray", 3.0);
    reporter.PrintRatio("with (object) over 500 instances / vector loop", "BM_WithObject", "BM_VectorLoop", 4.0);
    FreeWorld();
    benchmark::Shutdown();
    return 0;
}
