// The mouse pass: device 0's buttons as instance and global events in their order (held events
// after the pressed ones in a layer game, before them otherwise), the pointer entering and leaving
// instances, the wheel, and touches on other devices raising nothing.
#include "tests/Run/Touch_World.h"

using namespace touchworld;
using Entries_t = std::vector<std::string>;

namespace {

class MouseTest : public TouchWorld {
protected:
    // The mouse entries of one instance in one step.
    static Entries_t Mouse(const std::vector<Logged>& log, int32_t id)
    {
        Entries_t out;
        const std::string suffix = " " + std::to_string(id);
        for (const Logged& e : log)
            if (e.entry.rfind("6.", 0) == 0 && e.entry.ends_with(suffix))
                out.push_back(e.entry.substr(0, e.entry.size() - suffix.size()));
        return out;
    }
};

} // namespace

TEST_F(MouseTest, AClickInALayerGameRaisesPressedBeforeHeld)
{
    Boot(true);
    // Pointer away from every instance first: no button, and nothing enters.
    Down(1, 500, 50);
    Up(1);
    StepAt(0);
    StepAt(10000);
    EXPECT_EQ(Mouse(StepAt(20000), kB), Entries_t{}) << "not under the pointer, no global event";
    Down(1, 304, 304);
    EXPECT_EQ(Mouse(StepAt(30000), kB), (Entries_t{"6.4", "6.12", "6.53", "6.0", "6.50", "6.10"}));
    EXPECT_EQ(Mouse(StepAt(40000), kB), (Entries_t{"6.0", "6.50"}));
    Up(1);
    EXPECT_EQ(Mouse(StepAt(50000), kB), (Entries_t{"6.3", "6.7", "6.13", "6.56"}));
    // A global event reaches instances that are not under the pointer.
    Down(1, 304, 304);
    EXPECT_EQ(Mouse(StepAt(60000), kA), (Entries_t{"6.12", "6.53", "6.50"}));
}

TEST_F(MouseTest, WithoutLayersHeldComesFirst)
{
    Boot(false);
    Down(1, 304, 304);
    EXPECT_EQ(Mouse(StepAt(0), kB), (Entries_t{"6.0", "6.50", "6.4", "6.12", "6.53", "6.10"}));
}

TEST_F(MouseTest, PointerEntersAndLeavesAndOverlapsKeepTheirState)
{
    Boot(true);
    Down(1, 104, 104);   // A only
    auto log = StepAt(0);
    EXPECT_EQ(Mouse(log, kA), (Entries_t{"6.4", "6.12", "6.53", "6.0", "6.50", "6.10"}));
    EXPECT_EQ(Mouse(log, kC), (Entries_t{"6.12", "6.53", "6.50"}));
    Move(1, 110, 110);   // over A and C: C enters, A stays over and gets nothing more
    log = StepAt(10000);
    EXPECT_EQ(Mouse(log, kA), (Entries_t{"6.0", "6.50"}));
    EXPECT_EQ(Mouse(log, kC), (Entries_t{"6.0", "6.50", "6.10"}));
    Move(1, 120, 120);   // C only
    log = StepAt(20000);
    EXPECT_EQ(Mouse(log, kA), (Entries_t{"6.50", "6.11"}));
    // A deactivated instance gets nothing and keeps its state.
    Instance_Find(kC)->flags |= INSTANCE_DEACTIVATED;
    Move(1, 400, 400);
    log = StepAt(30000);
    EXPECT_TRUE(Mouse(log, kC).empty());
    Instance_Find(kC)->flags &= ~INSTANCE_DEACTIVATED;
    log = StepAt(40000);
    EXPECT_EQ(Mouse(log, kC), (Entries_t{"6.50", "6.11"}));
}

TEST_F(MouseTest, TheWheelAndOtherFingers)
{
    Boot(true);
    // The host sets the wheel's marks between refreshes; the update clears them.
    TestFakeClock::now = 0;
    Touch_CollectFrameEvents();
    IO_Update();
    IO_SetWheel(0, false);
    HandleMouse();
    Entries_t wheel;
    for (const Logged& e : g_Log)
        if (e.entry.rfind("6.6", 0) == 0)
            wheel.push_back(e.entry);
    g_Log.clear();
    EXPECT_EQ(wheel, (Entries_t{"6.61 100001", "6.61 100002", "6.61 100003"}));
    // A second finger on B while the first rests elsewhere: no button event for B.
    Down(1, 500, 50);
    Down(2, 304, 304);
    EXPECT_EQ(Mouse(StepAt(10000), kB), (Entries_t{"6.12", "6.53", "6.50"}));
}
