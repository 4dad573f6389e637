// The room and game built-ins over the headless world (order A, B, C).
#include "tests/Run/Run_World.h"

#include "engine/Function/Function_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "tests/support/Test_Builtins.h"

using namespace runworld;

namespace {

class RoomBuiltinsTest : public RunWorld {
protected:
    void SetUp() override
    {
        RunWorld::SetUp();
        Boot();
        Builtins_RegisterRoomAndGame();
    }
    void TearDown() override
    {
        Code_Function_Clear();
        RunWorld::TearDown();
    }
    static double Real(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size()).real();
    }
};

TEST_F(RoomBuiltinsTest, NeighboursOfARoomInTheOrder)
{
    EXPECT_EQ(Real("room_next", {A}), B);
    EXPECT_EQ(Real("room_next", {C}), -1) << "the last room";
    EXPECT_EQ(Real("room_previous", {A}), -1) << "the first room";
    EXPECT_EQ(Real("room_previous", {C}), B);
    EXPECT_EQ(Real("room_next", {99}), -1) << "an undefined room";
    EXPECT_EQ(Real("transition_define", {1, "x"}), -1);
    EXPECT_EQ(Real("transition_exists", {1}), -1);
    const int64_t before = TestFakeClock::now;
    Real("sleep", {0});
    Real("sleep", {5});
    EXPECT_EQ(TestFakeClock::now - before, 5000);
}

TEST_F(RoomBuiltinsTest, RequestsAndTheirRefusals)
{
    Real("room_goto_next");
    EXPECT_EQ(Run_RoomRequest, B);
    Real("room_goto", {C});
    EXPECT_EQ(Run_RoomRequest, C) << "the last request wins";
    Real("room_restart");
    EXPECT_EQ(Run_RoomRequest, A);
    Real("room_goto_previous");
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_ABORT);
    EXPECT_NE(std::string(Error_GetLast()).find("Moving to previous room before the first room."), std::string::npos);
    Run_RoomRequest = ROOM_REQUEST_NONE;
    Error_ClearAbort();
    Real("game_restart");
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_RESTART);
    Run_RoomRequest = ROOM_REQUEST_NONE;
    Real("game_end", {3});
    EXPECT_EQ(Run_ExitCode, 3) << "stored even when the game goes on";
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_NONE) << "a game not started from another goes on";
    Run_ExitCode = 0;
}

} // namespace
