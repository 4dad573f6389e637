// A game script through the facade against the same arithmetic on a plain struct: ten own-variable
// reads and writes per instance over 1,000 instances, each call with its frame as event dispatch
// makes it.
#include "bench/Bench_Ratio.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"
#include "game/api/Game_Api.h"
#include "game/api/Game_Registry.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

QXS_VAR(x1);
QXS_VAR(y1);
QXS_VAR(z1);
QXS_VAR(xspd1);
QXS_VAR(yspd1);
QXS_VAR(zspd1);
QXS_VAR(fric1);
QXS_VAR(grav1);
QXS_VAR(hp1);
QXS_VAR(timer1);

} // namespace

QXS_SCRIPT(BenchStep)
{
    QXS_LINE(); self[xspd1] = self[xspd1] * self[fric1];
    QXS_LINE(); self[yspd1] = self[yspd1] * self[fric1];
    QXS_LINE(); self[zspd1] -= self[grav1];
    QXS_LINE(); self[x1] += self[xspd1];
    QXS_LINE(); self[y1] += self[yspd1];
    QXS_LINE(); self[z1] += self[zspd1];
    QXS_LINE(); if (self[z1] < 0) self[z1] = 0;
    QXS_LINE(); self[timer1] -= 1;
    QXS_LINE(); self[hp1] = self[hp1] + self[timer1] * 0.001;
    QXS_LINE(); self[grav1] = self[grav1] * 1.0;
    return 0;
}

} // namespace game

namespace {

constexpr int kInstances = 1000;

struct Plain {
    double x, y, z, xspd, yspd, zspd, fric, grav, hp, timer;
};

std::vector<CGameInstance*> g_Instances;

// The loader's work for this program: one slot per variable name.
void ResolveVariables()
{
    std::map<std::string, int32_t> ids;
    for (VariableRef* ref : game::Game_VariableRefs()) {
        auto [it, added] = ids.emplace(ref->name, int32_t(VARIABLE_USER_BASE + ids.size()));
        ref->id = it->second;
    }
}

void BuildWorld()
{
    Instance_StaticInit();
    ResolveVariables();
    int32_t id = 100000;
    for (int i = 0; i < kInstances; ++i) {
        auto* instance = new CGameInstance(++id, -100, false, 0, 0);
        game::GameFrame frame("set-up", instance, instance, 0, nullptr);
        const std::pair<const game::GameVar*, double> start[] = {
            {&game::x1, i},     {&game::y1, 0},      {&game::z1, 10},   {&game::xspd1, 1}, {&game::yspd1, 2},
            {&game::zspd1, 0},  {&game::fric1, 0.99}, {&game::grav1, 0.5}, {&game::hp1, 3},  {&game::timer1, 1e9},
        };
        for (const auto& [var, value] : start)
            frame.self[*var] = value;
        g_Instances.push_back(instance);
    }
}

void BM_GameScript(benchmark::State& state)
{
    DynValue result = DynValue_Real(0);
    for (auto _ : state) {
        for (CGameInstance* i : g_Instances)
            game::qxs_Script_BenchStep(i, i, &result, 0, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// The same script written directly on the engine's slots and value operations: what the facade's
// overhead is measured against.
[[gnu::noinline]] void SlotStep(CGameInstance* self, const int32_t* n)
{
    enum { X, Y, Z, Xspd, Yspd, Zspd, Fric, Grav, Hp, Timer };
    auto slot = [&](int k) { return self->GetSlot(n[k]); };
    DynValue t = DynValue_Mul(*slot(Xspd), *slot(Fric));
    slot(Xspd)->Assign(t);
    t = DynValue_Mul(*slot(Yspd), *slot(Fric));
    slot(Yspd)->Assign(t);
    slot(Zspd)->SubAssign(*slot(Grav));
    slot(X)->AddAssign(*slot(Xspd));
    slot(Y)->AddAssign(*slot(Yspd));
    slot(Z)->AddAssign(*slot(Zspd));
    if (DynValue_LessReal(*slot(Z), 0))
        *slot(Z) = DynValue_Real(0);
    slot(Timer)->AddAssignReal(-1);
    DynValue u = DynValue_MulReal(*slot(Timer), 0.001);
    t = DynValue_Add(*slot(Hp), u);
    slot(Hp)->Assign(t);
    t = DynValue_MulReal(*slot(Grav), 1.0);
    slot(Grav)->Assign(t);
}

void BM_EngineSlots(benchmark::State& state)
{
    const game::GameVar* vars[] = {&game::x1,    &game::y1,    &game::z1,    &game::xspd1, &game::yspd1,
                                   &game::zspd1, &game::fric1, &game::grav1, &game::hp1,   &game::timer1};
    int32_t n[10];
    for (int k = 0; k < 10; ++k)
        n[k] = vars[k]->id() - VARIABLE_USER_BASE;
    for (auto _ : state) {
        for (CGameInstance* i : g_Instances)
            SlotStep(i, n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

[[gnu::noinline]] void PlainStep(Plain& p)
{
    p.xspd = p.xspd * p.fric;
    p.yspd = p.yspd * p.fric;
    p.zspd -= p.grav;
    p.x += p.xspd;
    p.y += p.yspd;
    p.z += p.zspd;
    if (p.z < 0)
        p.z = 0;
    p.timer -= 1;
    p.hp = p.hp + p.timer * 0.001;
    p.grav = p.grav * 1.0;
}

void BM_PlainStruct(benchmark::State& state)
{
    std::vector<Plain> plain(kInstances);
    for (int i = 0; i < kInstances; ++i)
        plain[size_t(i)] = Plain{double(i), 0, 10, 1, 2, 0, 0.99, 0.5, 3, 1e9};
    for (auto _ : state) {
        for (Plain& p : plain)
            PlainStep(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_GameScript);
BENCHMARK(BM_EngineSlots);
BENCHMARK(BM_PlainStruct);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Console_SetCaptureHook([](const char*) {});
    BuildWorld();
    Console_SetCaptureHook(nullptr);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("game script, ten own variables x 1,000 instances / plain struct", "BM_GameScript",
                        "BM_PlainStruct");
    reporter.PrintRatio("game script / the same on the engine's slots by hand", "BM_GameScript", "BM_EngineSlots");
    reporter.PrintRatio("engine's slots by hand / plain struct", "BM_EngineSlots", "BM_PlainStruct");
    for (CGameInstance* i : g_Instances)
        delete i;
    ScriptObject_FreeAll();
    benchmark::Shutdown();
    return 0;
}
