// Off-view deactivation: a step of 5,000 root-object children (the controller's wake-up round
// view 0, then the engine's outside-view pass running the root's test on every instance wholly
// outside it) against the same bookkeeping on a plain struct array. View 0 visits four places in
// turn, so that every step puts some instances to sleep and wakes others.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Step.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"
#include "game/api/Game_Api.h"
#include "game/scripts/Deactivation.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"
#include "tests/Game/Game_WorldFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kInstances = 5000;
constexpr int kSize = 16;
// No box touches an edge of the views or of the two rectangles round them.
constexpr double kViews[4][2] = {{5, 5}, {1805, 905}, {3505, 305}, {905, 1705}};

CGameRoom g_Room;
std::vector<CGameInstance*> g_Row;
CGameInstance* g_Controller = nullptr;
CViewCamera* g_Camera = nullptr;
int g_Turn = 0;

void SetGlobal(const char* name, double value)
{
    game::Slot(Variable_GlobalObject, Code_Variable_AddInstanceName(name)) = game::Value(value);
}

double Global(const char* name)
{
    return game::Slot(Variable_GlobalObject, Code_Variable_AddInstanceName(name)).real();
}

void PlaceView(double vx, double vy)
{
    g_Camera->viewX = float(vx);
    g_Camera->viewY = float(vy);
    SetGlobal("XView_0", vx);
    SetGlobal("YView_0", vy);
    SetGlobal("XView_0_bounds", vx - 100);
    SetGlobal("YView_0_bounds", vy - 100);
    SetGlobal("WView_0_bounds", vx + 480 + 100);
    SetGlobal("HView_0_bounds", vy + 270 + 100);
}

void BuildWorld()
{
    GameWorld_StartModules();
    Run_CurrentRoom = &g_Room;
    static const std::vector<uint8_t> bytes = GameWorld_WriteFile();
    if (!GameWorld_Load(bytes)) {
        std::fputs("the world did not load\n", stderr);
        std::exit(1);
    }
    GameWorld_SetRoomGlobals();
    g_Room.width = 4000;
    g_Room.height = 2000;
    g_Room.viewsEnabled = true;
    g_Room.views[0].visible = true;
    g_Camera = g_CameraTable.CreateCamera();
    g_Camera->viewWidth = 480;
    g_Camera->viewHeight = 270;
    g_Room.views[0].camera = g_Camera->id;
    SetGlobal("WView_0", 480);
    SetGlobal("HView_0", 270);
    SetGlobal("roomT", 100);
    auto* sprite = new CSprite;
    sprite->width = sprite->height = kSize;
    sprite->bboxLeft = sprite->bboxTop = 0;
    sprite->bboxRight = sprite->bboxBottom = kSize - 1;
    sprite->frameCount = 1;
    const int32_t spriteIndex = Sprite_Register(sprite);
    for (int n = 0; n < kInstances; ++n)
        g_Row.push_back(GameStandIns_CreateInRoom(gworld::Mover, (n % 100) * 40, (n / 100) * 40, -1, spriteIndex));
    g_Controller = GameStandIns_CreateInRoom(obj_ObjPoolBase, 0, 0, -1);
    Object_CreateEventLists();
}

int AsleepInRoom()
{
    int n = 0;
    for (CGameInstance* i : g_Row)
        n += (i->flags & INSTANCE_DEACTIVATED) ? 1 : 0;
    return n;
}

void EngineStep()
{
    const double* view = kViews[g_Turn++ & 3];
    PlaceView(view[0], view[1]);
    SetGlobal("roomT", Global("roomT") + 1);
    DynValue result = DynValue_Real(0);
    game::qxs_Script_op_step(g_Controller, g_Controller, &result, 0, nullptr);
    HandleOther();
}

void BM_EngineDeactivation(benchmark::State& state)
{
    for (auto _ : state)
        EngineStep();
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// The same rules on plain data: the wake-up rectangle, the outside-view test on the box and the
// root's timer.
struct Plain {
    double x, y;
    double limit;
    int timeout;
    bool asleep;
};

struct PlainWorld {
    std::vector<Plain> row;
    int turn = 0;
    double roomT = 100;
};

[[gnu::noinline]] void PlainStep(PlainWorld& w)
{
    const double* view = kViews[w.turn++ & 3];
    const double vx = view[0], vy = view[1];
    w.roomT += 1;
    const double b = 96;
    const double left = vx - b, top = vy - b, right = vx + 480 + b, bottom = vy + 270 + b;
    for (Plain& p : w.row)
        if (p.asleep && p.x + kSize - 1 >= left && p.x <= right && p.y + kSize - 1 >= top && p.y <= bottom) {
            p.asleep = false;
        }
    for (Plain& p : w.row) {
        if (p.asleep)
            continue;
        const bool outside = p.x + kSize - 1 < vx || p.x > vx + 480 || p.y + kSize - 1 < vy || p.y > vy + 270;
        if (!outside || !(p.limit <= 96 && w.roomT > 5))
            continue;
        if (vx - 100 <= p.x && p.x <= vx + 580 && vy - 100 <= p.y && p.y <= vy + 370) {
            p.timeout = 3;
        } else if (p.timeout > 0) {
            p.timeout -= 1;
        } else {
            p.timeout = 3;
            p.asleep = true;
        }
    }
}

PlainWorld MakePlain()
{
    PlainWorld w;
    for (int n = 0; n < kInstances; ++n)
        w.row.push_back(Plain{double((n % 100) * 40), double((n / 100) * 40), kSize, 3, false});
    return w;
}

void BM_PlainDeactivation(benchmark::State& state)
{
    PlainWorld w = MakePlain();
    for (auto _ : state) {
        PlainStep(w);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_EngineDeactivation);
BENCHMARK(BM_PlainDeactivation);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Console_SetCaptureHook([](const char*) {});
    g_ErrorHeadless = true;
    BuildWorld();
    // Both paths keep the same count of sleepers, step for step.
    PlainWorld check = MakePlain();
    for (int n = 0; n < 12; ++n) {
        EngineStep();
        PlainStep(check);
        int plainAsleep = 0;
        for (const Plain& p : check.row)
            plainAsleep += p.asleep ? 1 : 0;
        if (plainAsleep != AsleepInRoom()) {
            std::fprintf(stderr, "step %d: %d asleep in the room, %d in the plain model\n", n, AsleepInRoom(), plainAsleep);
            return 1;
        }
    }
    std::printf("asleep after twelve steps: %d of %d\n", AsleepInRoom(), kInstances);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("off-view deactivation, 5,000 root children / plain struct", "BM_EngineDeactivation",
                        "BM_PlainDeactivation");
    benchmark::Shutdown();
    return 0;
}
