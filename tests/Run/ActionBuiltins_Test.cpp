// The action built-ins: their registrar, the relative mode, motion, creation and destruction,
// timing, counters with their events, tests and the particle slots.
#include "tests/Run/Collision_World.h"

#include "engine/Function/Function_Action.h"
#include "engine/Particle/Particle_Main.h"

#include <cstring>

namespace {

class ActionBuiltinsTest : public CollisionWorld {
protected:
    void SetUp() override
    {
        CollisionWorld::SetUp();
        Code_Function_Clear();
        Builtins_RegisterAction();
        Action_RelativeFlag = 0;
        Error_SetLast("");
        iworld::g_NoLives = iworld::g_NoHealth = 0;
    }
    void TearDown() override
    {
        Action_RelativeFlag = 0;
        Code_Function_Clear();
        ParticleSystem_FreeAll();
        ParticleType_FreeAll();
        Action_ResetParticles();
        CollisionWorld::TearDown();
    }
    static std::string LastError() { return Error_GetLast(); }
    static bool Reported(const std::string& message)
    {
        return LastError().find("\n\n\n" + message + "\n") != std::string::npos;
    }
    static double Real(const char* name, CGameInstance* self, std::initializer_list<Value> args = {})
    {
        return Call(name, self, args).real();
    }
};

TEST_F(ActionBuiltinsTest, TheRegistrarGives136NamesInItsOrder)
{
    ASSERT_EQ(Code_Function_Count(), 136);
    EXPECT_STREQ(Code_Function_Entry(0)->name, "action_path_old");
    EXPECT_STREQ(Code_Function_Entry(10)->name, "action_move");
    EXPECT_STREQ(Code_Function_Entry(60)->name, "action_message");
    EXPECT_STREQ(Code_Function_Entry(135)->name, "action_effect");
    int32_t colour = -1, color = -1;
    ASSERT_TRUE(Code_Function_Find("action_parttype_colour", &colour));
    ASSERT_TRUE(Code_Function_Find("action_parttype_color", &color));
    EXPECT_EQ(Code_Function_Entry(colour)->function, Code_Function_Entry(color)->function);
    for (int32_t i = 0; i < Code_Function_Count(); ++i)
        EXPECT_NE(Code_Function_Entry(i)->function, nullptr) << Code_Function_Entry(i)->name;
    int32_t index = -1;
    ASSERT_TRUE(Code_Function_Find("action_highscore_show", &index));
    EXPECT_EQ(Code_Function_Entry(index)->argCount, 11);
}

TEST_F(ActionBuiltinsTest, MoveTakesNineDirectionsAndStopsOnTheCentre)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    hero->SetDirection(90);
    hero->SetSpeed(3);
    Call("action_move", hero, {"000000000", 5});
    EXPECT_EQ(hero->speed, 3) << "no direction chosen: nothing changes";
    Call("action_move", hero, {"000010000", 5});
    EXPECT_EQ(hero->speed, 0);
    EXPECT_EQ(hero->direction, 0);
    for (const Value& bad : {Value("0001"), Value(5), Value("")}) {
        Error_SetLast("");
        Call("action_move", hero, {bad, 5});
        EXPECT_TRUE(Reported("Wrong argument to action_move().")) << LastError();
    }
    // Two corners: each is drawn, always at the full speed.
    bool seen225 = false, seen45 = false;
    for (int i = 0; i < 200; ++i) {
        Call("action_move", hero, {"100000001", 4});
        EXPECT_FLOAT_EQ(hero->speed, 4);
        seen225 = seen225 || hero->direction == 225;
        seen45 = seen45 || hero->direction == 45;
        ASSERT_TRUE(hero->direction == 225 || hero->direction == 45) << hero->direction;
    }
    EXPECT_TRUE(seen225 && seen45);
}

TEST_F(ActionBuiltinsTest, RelativeModeAddsToValuesAndPositions)
{
    CGameInstance* hero = Put(iworld::Hero, 10, 20);
    hero->SetHSpeed(3);
    Call("action_set_relative", hero, {1});
    Call("action_set_hspeed", hero, {2});
    EXPECT_EQ(hero->hspeed, 5);
    Call("action_move_to", hero, {5, -5});
    EXPECT_EQ(hero->x, 15);
    EXPECT_EQ(hero->y, 15);

    // Alarms: a relative value adds to a running alarm only; alarms outside 0..11 are ignored.
    const struct {
        int32_t before, steps, after;
    } alarms[] = {{-1, 5, 5}, {10, 5, 15}, {0, 5, 5}};
    for (const auto& a : alarms) {
        hero->SetAlarm(0, a.before);
        Call("action_set_alarm", hero, {a.steps, 0});
        EXPECT_EQ(hero->GetAlarm(0), a.after) << a.before;
    }
    Call("action_set_alarm", hero, {5, 12});

    // A relative timeline value on a state made just now counts from -1.
    ASSERT_EQ(hero->pathRecord, nullptr);
    Call("action_set_timeline_speed", hero, {2});
    EXPECT_EQ(hero->pathRecord->timeline_speed, 1);
    Call("action_set_timeline_speed", hero, {2});
    EXPECT_EQ(hero->pathRecord->timeline_speed, 3);
    Call("action_set_relative", hero, {0});
    Call("action_set_timeline_position", hero, {7});
    EXPECT_EQ(hero->pathRecord->timeline_position, 7);
    Call("action_timeline_set", hero, {2, 1, 0, 1});
    EXPECT_TRUE(hero->flags & INSTANCE_TIMELINE_RUNNING);
    EXPECT_TRUE(hero->flags & INSTANCE_TIMELINE_LOOPS);
    Call("action_timeline_stop", hero, {});
    EXPECT_FALSE(hero->flags & INSTANCE_TIMELINE_RUNNING);
    EXPECT_EQ(hero->pathRecord->timeline_position, 0);
}

TEST_F(ActionBuiltinsTest, CreatingAndDestroying)
{
    CGameInstance* hero = Put(iworld::Hero, 10, 20);
    Call("action_create_object", hero, {999, 0, 0});
    EXPECT_TRUE(Reported("Creating instance for non-existing object: 999")) << LastError();
    Error_SetLast("");
    Call("action_create_object_random", hero, {900, 901, -1, 999, 0, 0});
    EXPECT_EQ(LastError(), "");

    Call("action_set_relative", hero, {1});
    Call("action_create_object_motion", hero, {iworld::Wall, 5, 5, 3, 90});
    Call("action_set_relative", hero, {0});
    CGameInstance* made = nullptr;
    for (CGameInstance* i = room.firstActive; i; i = i->next)
        if (i->object_index == iworld::Wall)
            made = i;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 15);
    EXPECT_EQ(made->y, 25);
    EXPECT_FLOAT_EQ(made->speed, 3);
    EXPECT_EQ(made->direction, 90);
    EXPECT_TRUE(made->flags & INSTANCE_CREATED);

    const int32_t destroyed = Run_DestroyedCount;
    Call("action_kill_object", made, {});
    Call("action_kill_object", made, {});
    EXPECT_EQ(Run_DestroyedCount, destroyed + 1);
}

TEST_F(ActionBuiltinsTest, MoveRandomStaysWhenBlockedAndKeepsTheLowBoundOfARoomAsWideAsItsBox)
{
    // A box of 16 pixels (0..15) leaves no room to draw in a room 15 pixels wide and high.
    room.width = room.height = 15;
    CGameInstance* hero = Put(iworld::Hero, 5, 5);
    Call("action_move_random", hero, {0, 0});
    EXPECT_EQ(hero->x, 0);
    EXPECT_EQ(hero->y, 0);

    room.width = 320;
    room.height = 240;
    for (int32_t y = 0; y < 240; y += 16)
        for (int32_t x = 0; x < 320; x += 16)
            Put(iworld::Wall, float(x), float(y));
    hero->SetPosition(7, 9);
    Call("action_move_random", hero, {0, 0});
    EXPECT_EQ(hero->x, 7);
    EXPECT_EQ(hero->y, 9);
}

// The world whose Hero counts its no-more-lives and no-more-health events.
class ActionCountersTest : public InstanceWorld {
protected:
    void SetUp() override
    {
        InstanceWorld::SetUp();
        Load();
        Code_Function_Clear();
        Builtins_RegisterAction();
        Action_RelativeFlag = 0;
    }
    void TearDown() override
    {
        Action_RelativeFlag = 0;
        Code_Function_Clear();
        InstanceWorld::TearDown();
    }
    static double Real(const char* name, CGameInstance* self, std::initializer_list<Value> args)
    {
        return Test_CallBuiltin(name, args.begin(), args.size(), self).real();
    }
};

TEST_F(ActionCountersTest, LivesAndHealthRunTheirEventsOnceWhenTheyRunOut)
{
    CGameInstance* hero = Make(iworld::Hero);
    Run_GameState.lives = 2;
    Real("action_set_relative", hero, {1});
    Real("action_set_life", hero, {-3});
    EXPECT_EQ(Run_GameState.lives, -1);
    EXPECT_EQ(iworld::g_NoLives, 1);
    Real("action_set_life", hero, {-1});
    EXPECT_EQ(iworld::g_NoLives, 1);
    Real("action_set_relative", hero, {0});
    Run_GameState.health = 10;
    Real("action_set_health", hero, {0});
    EXPECT_EQ(iworld::g_NoHealth, 1);
    Real("action_set_score", hero, {42});
    EXPECT_EQ(Real("action_if_score", hero, {42, 0}), 1);
    EXPECT_EQ(Real("action_if_score", hero, {50, 1}), 1);
    EXPECT_EQ(Real("action_if_score", hero, {50, 2}), 0);
}

TEST_F(ActionBuiltinsTest, TestsAnswerTheirTruths)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    Put(iworld::Wall, 40, 0);
    const struct {
        const char* name;
        std::vector<Value> args;
        double expected;
    } cases[] = {
        {"action_if_dice", {0.5}, 1},
        {"action_if_dice", {1}, 1},
        {"action_if_number", {iworld::Wall, 1, 7}, 1},
        {"action_if_number", {iworld::Wall, 2, 1}, 1},
        {"action_if_variable", {1, 1.000000001, 0}, 1},
        {"action_if_variable", {1, 1.001, 0}, 0},
        {"action_if_variable", {1, 2, 3}, 1},
        {"action_if_variable", {1, 2, 4}, 0},
        {"action_if_empty", {30, 0, 0}, 0},
        {"action_if_empty", {100, 0, 1}, 1},
        {"action_if_collision", {30, 0, 0}, 1},
        {"action_if_object", {iworld::Wall, 30, 0}, 1},
        {"action_cd_present", {}, 1},
        {"action_cd_playing", {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Test_CallBuiltin(c.name, c.args.data(), c.args.size(), hero).real(), c.expected) << c.name;
    EXPECT_EQ(Call("action_if", hero, {"text"}).text(), "text");

    Call("action_webpage", hero, {"http://example.invalid/"});
    EXPECT_TRUE(Reported("Failed to open the webpage.")) << LastError();
    Error_SetLast("");
    Call("action_replace_sound", hero, {77, "missing.ogg"});
    EXPECT_TRUE(Reported("Trying to replace non-existing resource.")) << LastError();
}

TEST_F(ActionBuiltinsTest, ParticleActionsMakeTheirSystemAndSlotsOnFirstUse)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    const int32_t systems = ParticleSystem_Count(), types = ParticleType_Count();
    Call("action_parttype_life", hero, {0, 10, 20});
    EXPECT_EQ(ParticleSystem_Count(), systems + 1);
    EXPECT_EQ(ParticleType_Count(), types + 1);
    // Slots outside 0..15 are ignored.
    Call("action_parttype_life", hero, {16, 10, 20});
    Call("action_parttype_life", hero, {-1, 10, 20});
    EXPECT_EQ(ParticleType_Count(), types + 1);

    Call("action_partemit_burst", hero, {3, 0, 5});
    EXPECT_TRUE(Reported("The particle emitter must first be created.")) << LastError();
    Error_SetLast("");
    Call("action_partemit_burst", hero, {99, 0, 5});
    EXPECT_EQ(LastError(), "");

    Call("action_partsyst_destroy", hero, {});
    Call("action_partsyst_clear", hero, {});
    EXPECT_EQ(ParticleSystem_Count(), systems);
}

} // namespace
