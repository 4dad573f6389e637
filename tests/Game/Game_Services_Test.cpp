// Delayed execution, the safe data-structure registry, the restart after a long absence and the
// counted surface targets.
#include "tests/Game/Game_World.h"

#include "engine/Script/Script_Main.h"
#include "game/scripts/Arrays.h"
#include "game/scripts/SafeDs.h"
#include "game/scripts/Surfaces.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"

#include <string>

namespace game {
namespace {

// The calls of TestRecordArguments: self id and the arguments, one line each.
std::vector<std::string> g_Calls;

QXS_BUILTIN(ds_exists);
QXS_BUILTIN(ds_list_destroy);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_add);

} // namespace

QXS_SCRIPT(TestRecordArguments)
{
    QXS_LINE(); std::string line = std::to_string(self.p->id) + ":";
    QXS_LINE(); for (int32_t i = 0; i < argument_count(); ++i) line += " " + std::to_string(int64_t(arg(i).real()));
    QXS_LINE(); g_Calls.push_back(line);
    return 0;
}

namespace {

class ServicesTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Calls.clear();
        self = Create(gworld::Mover, 0, 0);
    }
    // An ExecuteDelayedObj filled as ExecuteDelayed fills it.
    CGameInstance* Delayed(CGameInstance* caller, const Value& script, double delay, const Value* args = nullptr)
    {
        CGameInstance* d = Create(obj_ExecuteDelayedObj, 0, 0);
        Set(d, "caller", caller->id);
        Set(d, "script", script);
        Set(d, "delay", delay);
        if (args)
            Set(d, "args", *args);
        return d;
    }
    // The step in which the request ran (0: not in ten steps), and its one call.
    int32_t StepsUntilGone(CGameInstance* d)
    {
        const int32_t id = d->id;
        for (int32_t n = 1; n <= 10; ++n) {
            Step();
            if (!Instance_Find(id))
                return n;
        }
        return 0;
    }
    Value Literal(std::initializer_list<double> values)
    {
        Value a;
        int32_t n = 0;
        for (double v : values)
            a.Set(n++, v);
        return a;
    }
    CGameInstance* self = nullptr;
};

TEST_F(ServicesTest, DelayedScriptsRunOnTheCallerAfterTheirWait)
{
    const Value record = Script_FindByName("TestRecordArguments");
    ASSERT_GE(record.real(), 0);
    const std::string me = std::to_string(self->id) + ":";
    // {delay, dt_factor, the step it runs in}
    const double waits[][3] = {{0, 1, 1}, {2.5, 1, 4}, {2.5, 2, 3}, {3, 1, 4}};
    for (const auto& w : waits) {
        SetGlobal("dt_factor", w[1]);
        g_Calls.clear();
        EXPECT_EQ(StepsUntilGone(Delayed(self, record, w[0])), w[2]) << w[0] << " " << w[1];
        EXPECT_EQ(g_Calls, std::vector<std::string>{me}) << w[0];
    }
    SetGlobal("dt_factor", 1);
    // {arguments given, the call made}
    const std::pair<Value, std::string> calls[] = {
        {Literal({-999999}), me},
        {Literal({-999999, 4}), me + " -999999 4"},
        {Literal({7}), me + " 7"},
        {Value(7), me},   // not an array: no arguments
        {Literal({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), me + " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"},
    };
    for (const auto& [args, call] : calls) {
        g_Calls.clear();
        StepsUntilGone(Delayed(self, record, 0, &args));
        EXPECT_EQ(g_Calls, std::vector<std::string>{call}) << call;
    }
    // Sixteen arguments, no script of that index, or a caller gone: nothing runs, the request goes.
    g_Calls.clear();
    const Value sixteen = Literal({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(StepsUntilGone(Delayed(self, record, 0, &sixteen)), 1);
    EXPECT_EQ(StepsUntilGone(Delayed(self, 99999, 0)), 1);
    CGameInstance* gone = Create(gworld::Mover, 0, 0);
    CGameInstance* orphan = Delayed(gone, record, 1);
    gone->flags |= INSTANCE_DESTROYED;
    EXPECT_EQ(StepsUntilGone(orphan), 2);
    EXPECT_TRUE(g_Calls.empty());
    // A sleeping caller is woken and the script runs on it.
    CGameInstance* sleeper = Create(gworld::Mover, 5000, 0);
    sleeper->SetDeactivated(true);
    StepsUntilGone(Delayed(sleeper, record, 0));
    EXPECT_EQ(g_Calls, std::vector<std::string>{std::to_string(sleeper->id) + ":"});
    EXPECT_FALSE(sleeper->flags & INSTANCE_DEACTIVATED);
}

TEST_F(ServicesTest, TheSweepDestroysWhatBelongsToNoOneAndTemporaries)
{
    for (const char* registry : {"allSafeLists", "allSafeMaps", "allSafeQueues", "allSafeStacks"})
        SetGlobal(registry, -999999);
    CGameInstance* owner = Create(gworld::Mover, 0, 0);
    const Value temporary = Script("ds_list_createSafe", self, {1});
    const Value kept = Script("ds_list_createSafe", self);
    const Value dropped = Script("ds_list_createSafe", self);
    const Value orphan = Script("ds_map_createSafe", owner);
    const Value map = Script("ds_map_createSafe", self);
    ASSERT_EQ(Global("allSafeLists").v.arr->rows[0].length, 3);
    EXPECT_EQ(Global("allSafeMaps")[1][1].real(), self->id);
    GameFrame frame("test", self, self, 0, nullptr);
    ds_list_destroy(dropped);   // its owner lives on and destroyed it itself
    owner->flags |= INSTANCE_DESTROYED;
    SafeDs_Sweep();
    EXPECT_FALSE(ds_exists(temporary, 2));
    EXPECT_TRUE(ds_exists(kept, 2));
    EXPECT_FALSE(ds_exists(orphan, 1));
    EXPECT_TRUE(ds_exists(map, 1));
    // The rows left keep their order.
    EXPECT_EQ(Global("allSafeLists").v.arr->rows[0].length, 1);
    EXPECT_TRUE(Global("allSafeLists")[0][0] == kept);
    EXPECT_TRUE(Global("allSafeMaps")[0][0] == map);
    // An emptied registry reads -999999 and starts again at 0.
    self->flags |= INSTANCE_DESTROYED;
    SafeDs_Sweep();
    EXPECT_EQ(Global("allSafeLists").real(), -999999);
    EXPECT_EQ(Global("allSafeMaps").real(), -999999);
    self->flags &= ~INSTANCE_DESTROYED;
    const Value again = Script("ds_stack_createSafe", self);
    EXPECT_TRUE(Global("allSafeStacks")[0][0] == again);
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(ServicesTest, TheRestartStopsTheMusicAndRestartsOnce)
{
    CGameInstance* music = Create(obj_MUSIC, 0, 0);
    GameFrame frame("test", self, self, 0, nullptr);
    const Value songs = ds_map_create();
    for (double song : {7, 3, 9})
        ds_map_add(songs, song, 1);
    Set(music, "activeSongs", songs);
    SetGlobal("MusicGroupStarted", Literal({0, 0, 0, 0}));
    CGameInstance* restart = Create(obj_obj_game_restart, 0, 0);
    CGameInstance* second = Create(obj_obj_game_restart, 0, 0);
    EXPECT_TRUE(second->flags & INSTANCE_DESTROYED);
    int32_t restartedAt = 0;
    for (int32_t n = 1; n <= 6 && !restartedAt; ++n) {
        PerformEvent_Instance(restart, restart, EVENT_STEP, 0);
        if (GameStandIns_Calls().restarts)
            restartedAt = n;
    }
    EXPECT_EQ(restartedAt, 4);
    EXPECT_EQ(GameStandIns_Calls().restarts, 1);
    EXPECT_EQ(GameStandIns_Calls().stoppedSounds.size(), 3u);
    EXPECT_FALSE(ds_exists(songs, 1));
    EXPECT_TRUE(self->flags & INSTANCE_DEACTIVATED);
    EXPECT_FALSE(restart->flags & INSTANCE_DEACTIVATED);
}

TEST_F(ServicesTest, SurfaceTargetsAreCountedAndNeverPoppedPastTheStack)
{
    GameFrame frame("test", self, self, 0, nullptr);
    SetGlobal("surface_set_cnt", 0);
    surface_set_target_dbg(1);
    surface_set_target_dbg(2);
    for (int32_t n = 0; n < 3; ++n)
        surface_reset_target_dbg();
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
    EXPECT_TRUE(GameStandIns_Calls().targets.empty());
    EXPECT_EQ(GameStandIns_Calls().unbalancedResets, 0);
    surface_set_target_dbg(9);   // refused
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
    surface_reset_target_dbg();
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
}

} // namespace
} // namespace game
