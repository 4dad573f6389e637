// The global built-in variables whose behaviour is more than a write and a read: the arguments of
// the running call, room requests and speed, the events of lives and health, the room's instance
// ids, the culling mark of views, the font page size, directories and the clock.
#include "tests/Instance/Instance_World.h"

#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Platform/Platform_Timing.h"

#include <cmath>
#include <string>

namespace {

class BuiltInGlobalTest : public InstanceWorld {
protected:
    void TearDown() override
    {
        for (DynValue& v : arguments)
            v.Destroy();
        Script_CurrentArguments = nullptr;
        Script_CurrentArgumentCount = 0;
        Variable_WorkingDirectory(nullptr);
        InstanceWorld::TearDown();
    }

    // A running call of three arguments: 1, "two" and the array [7, 8].
    void ThreeArguments()
    {
        arguments[0] = DynValue_Real(1);
        arguments[1] = DynValue_Undefined();
        Value_SetString(arguments[1], "two");
        arguments[2] = DynValue_Undefined();
        DynValue::SetIndexed(arguments[2], DynValue_Real(7), 0);
        DynValue::SetIndexed(arguments[2], DynValue_Real(8), 1);
        Script_CurrentArguments = arguments;
        Script_CurrentArgumentCount = 3;
    }

    // The last shown error names the text; an aborting one is cleared for the next step.
    static bool Reported(const char* text)
    {
        bool found = std::string(Error_GetLast()).find(text) != std::string::npos;
        Error_ClearAbort();
        Run_RoomRequest = ROOM_REQUEST_NONE;
        return found;
    }

    DynValue arguments[3] = {DynValue_Undefined(), DynValue_Undefined(), DynValue_Undefined()};
};

TEST_F(BuiltInGlobalTest, ArgumentsOfTheRunningCall)
{
    ThreeArguments();
    CGameInstance* self = Make(-100);
    EXPECT_EQ(GetReal(self, "argument_count"), 3.0);
    EXPECT_EQ(Get(self, "argument3").Kind(), KIND_UNDEFINED);
    EXPECT_EQ(GetReal(self, "argument2", 1), 8.0);

    DynValue two = Get(self, "argument", 1);
    ASSERT_EQ(two.Kind(), KIND_STRING);
    EXPECT_EQ(two.str, arguments[1].str);
    EXPECT_EQ(two.str->refCount, 2);
    two.Destroy();

    // argument[3] is past the call's arguments: a fatal report and an undefined value.
    EXPECT_EQ(Get(self, "argument", 3).Kind(), KIND_UNDEFINED);
    EXPECT_TRUE(Error_AbortUnderWay());
    EXPECT_TRUE(Reported("illegal access of argument, argument is not provided to script"));
    EXPECT_EQ(Get(self, "argument", ARRAY_NO_INDEX).Kind(), KIND_UNDEFINED);
    EXPECT_TRUE(Reported("illegal access of argument, argument is not provided to script"));

    // Writes take the whole value; an index of 16 or more means argument 0.
    EXPECT_EQ(SetReal(self, "argument", 5, 1), 1);
    EXPECT_EQ(arguments[1].Kind(), KIND_REAL);
    EXPECT_EQ(arguments[1].real, 5.0);
    EXPECT_EQ(SetReal(self, "argument", 6, 20), 1);
    EXPECT_EQ(arguments[0].real, 6.0);
    EXPECT_EQ(SetReal(self, "argument2", 9, 0), 1);
    EXPECT_EQ(GetReal(self, "argument2", 0), 9.0);

    // The caller's frame holds three arguments: writes past them are refused.
    EXPECT_EQ(SetReal(self, "argument", 1, 3), 0);
    EXPECT_TRUE(Reported("illegal access of argument, argument is not provided to script"));
    EXPECT_EQ(SetReal(self, "argument4", 1), 0);
    EXPECT_TRUE(Reported("illegal access of argument, argument is not provided to script"));
    Script_CurrentArgumentCount = 0;
    EXPECT_EQ(SetReal(self, "argument", 1, 20), 0);
    EXPECT_TRUE(Reported("illegal access of argument"));
}

TEST_F(BuiltInGlobalTest, RoomRequests)
{
    CGameInstance* self = Make(-100);
    for (int32_t i = 0; i < 5; ++i)
        Room_Add();
    Run_PendingTransitionKind = 3;
    EXPECT_EQ(SetReal(self, "room", 2.5), 1);
    EXPECT_EQ(Run_RoomRequest, 2);
    EXPECT_EQ(Run_PendingTransitionKind, 0);
    EXPECT_EQ(SetReal(self, "room", 7), 1);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_ABORT);
    EXPECT_TRUE(Reported("Unexisting room number: 7"));

    Run_CurrentRoomIndex = 4;
    EXPECT_EQ(GetReal(self, "room"), 4.0);
    const int32_t order[] = {3, 0, 4};
    Room_SetOrder(order, 3);
    EXPECT_EQ(GetReal(self, "room_first"), 3.0);
    EXPECT_EQ(GetReal(self, "room_last"), 4.0);

    s_Console.clear();
    EXPECT_EQ(SetReal(self, "transition_kind", 2), 1);
    EXPECT_EQ(s_Console, "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
                         "SV_TransitionKind() .\n");
    Room_FreeAll();
}

TEST_F(BuiltInGlobalTest, RoomSpeedWithAndWithoutLayers)
{
    CGameInstance* self = Make(-100);
    EXPECT_EQ(SetReal(self, "room_speed", 0.4), 0);
    EXPECT_TRUE(std::string(Error_GetLast()).find("Trying to set the room speed to a value <= 0.") != std::string::npos);
    EXPECT_FALSE(Error_AbortUnderWay());
    EXPECT_EQ(room.speed, 30);
    EXPECT_EQ(SetReal(self, "room_speed", 0.6), 1);
    EXPECT_EQ(room.speed, 1);
    EXPECT_EQ(GetReal(self, "room_speed"), 1.0);

    LayerGameFlag = true;
    EXPECT_EQ(SetReal(self, "room_speed", 0.6), 1);
    EXPECT_EQ(Run_GameFrameTimer.rate, 0.6);
    EXPECT_EQ(GetReal(self, "room_speed"), 0.6);
    EXPECT_EQ(room.speed, 1);
}

TEST_F(BuiltInGlobalTest, LivesAndHealthRunTheirEventsOnce)
{
    Load();
    Object_CreateEventLists();
    CGameInstance* hero = Make(iworld::Hero);
    Make(iworld::Wall);
    struct Step {
        const char* name;
        double value;
        int lives, health;   // event counts after the write
    };
    const Step steps[] = {
        {"lives", 1, 0, 0},   {"lives", 0, 1, 0},    {"lives", -1, 1, 0}, {"lives", 2.5, 1, 0},
        {"lives", 0.4, 2, 0}, {"health", 0.5, 2, 0}, {"health", 0, 2, 1}, {"health", -3, 2, 1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(SetReal(hero, s.name, s.value), 1);
        EXPECT_EQ(iworld::g_NoLives, s.lives) << s.name << " " << s.value;
        EXPECT_EQ(iworld::g_NoHealth, s.health) << s.name << " " << s.value;
    }
    EXPECT_EQ(GetReal(hero, "lives"), 0.0);
    EXPECT_EQ(GetReal(hero, "health"), -3.0);
}

TEST_F(BuiltInGlobalTest, InstanceIdsOfTheRoom)
{
    CGameInstance* a = Make(-100);
    CGameInstance* b = Make(-100);
    const double count = GetReal(a, "instance_count");
    EXPECT_EQ(count, 2.0);
    EXPECT_EQ(GetReal(a, "instance_id", 0), a->id);
    EXPECT_EQ(GetReal(a, "instance_id", 1), b->id);
    EXPECT_EQ(GetReal(a, "instance_id", 2), -4.0);
    EXPECT_EQ(GetReal(a, "instance_id", -1), -4.0);
}

TEST_F(BuiltInGlobalTest, ViewRectanglesMarkTheCullingOutOfDate)
{
    CGameInstance* self = Make(-100);
    const struct {
        const char* name;
        bool marks;
    } cases[] = {{"view_xview", true}, {"view_hport", true}, {"view_angle", true},
                 {"view_hborder", false}, {"view_object", false}, {"view_visible", false}};
    for (const auto& c : cases) {
        Gfx_CullRectDirty = false;
        EXPECT_EQ(SetReal(self, c.name, 3, 2), 1);
        EXPECT_EQ(Gfx_CullRectDirty, c.marks) << c.name;
        EXPECT_EQ(GetReal(self, c.name, 2), c.name == std::string("view_visible") ? 1.0 : 3.0) << c.name;
    }
}

TEST_F(BuiltInGlobalTest, FontPageSizeIsA64BitInteger)
{
    CGameInstance* self = Make(-100);
    DynValue size = Get(self, "font_texture_page_size");
    EXPECT_EQ(size.Kind(), KIND_INT64);
    EXPECT_EQ(size.i64, 1024);
    EXPECT_EQ(SetReal(self, "font_texture_page_size", 512.7), 1);
    EXPECT_EQ(Font_TexturePageSize, 512);
}

TEST_F(BuiltInGlobalTest, WorkingDirectoryEndsWithASeparator)
{
    CGameInstance* self = Make(-100);
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {{"/games/rover/data.win", "/games/rover/"}, {"data.win", "/"}, {"C:\\rover\\data.win", "C:\\rover\\"}};
    for (const auto& c : cases) {
        Variable_WorkingDirectory(c.path);
        DynValue text = Get(self, "working_directory");
        ASSERT_EQ(text.Kind(), KIND_STRING);
        EXPECT_STREQ(text.str->text, c.directory) << c.path;
        text.Destroy();
    }
    DynValue program = Get(self, "program_directory");
    ASSERT_EQ(program.Kind(), KIND_STRING);
    EXPECT_EQ(std::string(program.str->text).back(), '/');
    program.Destroy();
}

TEST_F(BuiltInGlobalTest, CurrentTimeIsMilliseconds)
{
    CGameInstance* self = Make(-100);
    const int64_t before = Timing_Time() / 1000;
    const double now = GetReal(self, "current_time");
    const int64_t after = Timing_Time() / 1000;
    EXPECT_GE(now, double(before));
    EXPECT_LE(now, double(after));
    EXPECT_EQ(now, std::floor(now));
}

TEST_F(BuiltInGlobalTest, CaptionsShareTheirTextAndRefuseOtherValues)
{
    CGameInstance* self = Make(-100);
    DynValue caption = Get(self, "caption_lives");
    ASSERT_EQ(caption.Kind(), KIND_STRING);
    EXPECT_EQ(caption.str, Run_GameState.captionLives);
    EXPECT_EQ(caption.str->refCount, 2);
    caption.Destroy();
    EXPECT_EQ(SetReal(self, "caption_lives", 3), 0);
    EXPECT_EQ(SetReal(self, "error_last", 3), 0);
    EXPECT_EQ(SetReal(self, "keyboard_lastchar", 65), 0);
    EXPECT_STREQ(Run_GameState.captionLives->text, "Lives: ");
}

} // namespace
