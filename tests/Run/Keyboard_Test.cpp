// The keyboard pass: keyboard, key-press and key-release events from the step's key state, with
// the two pseudo-keys, in key order, and the pass stamp of each dispatch.
#include "tests/Run/Run_World.h"

using namespace runworld;
using Log = std::vector<std::string>;

namespace {

// The key state each step's input update leaves: (key, held, pressed, released).
struct KeyState {
    int32_t key;
    bool held, pressed, released;
};
std::vector<std::vector<KeyState>> g_Script;
IOUnslottedKeys g_Unslotted = {false, false, false};

void ScriptedInput()
{
    IO_Clear();
    if (g_Script.empty())
        return;
    for (const KeyState& k : g_Script.front())
        IO_SetKeyState(k.key, k.held, k.pressed, k.released);
    IO_UnslottedKeys = g_Unslotted;
    g_Script.erase(g_Script.begin());
}

class KeyboardTest : public RunWorld {
protected:
    void SetUp() override
    {
        RunWorld::SetUp();
        g_Script.clear();
        g_Unslotted = {false, false, false};
        Boot();
        Run_Services.inputUpdate = ScriptedInput;
        TakeLog();
    }

    // The keyboard-pass entries of the logger in room A for one step.
    Log Step(std::vector<KeyState> keys)
    {
        g_Script = {std::move(keys)};
        RunFrames(1);
        Log keysOnly;
        for (const std::string& e : Of(TakeLog(), kLogger1)) {
            if (e.rfind("5.", 0) == 0 || e.rfind("9.", 0) == 0 || e.rfind("10.", 0) == 0)
                keysOnly.push_back(e);
        }
        return keysOnly;
    }
};

TEST_F(KeyboardTest, HeldPressedAndReleasedKeysAcrossSteps)
{
    EXPECT_EQ(Step({}), (Log{"5.0", "9.0", "10.0"})) << "no key: vk_nokey of each kind";
    EXPECT_EQ(Step({{65, true, true, false}}), (Log{"5.65", "9.65", "5.1", "9.1", "10.0"}));
    EXPECT_EQ(Step({{65, true, false, false}}), (Log{"5.65", "5.1", "9.0", "10.0"}));
    EXPECT_EQ(Step({{65, false, false, true}}), (Log{"10.65", "5.0", "9.0", "10.1"}));
    // Down and up within one step: keyboard, press and release, in that order.
    EXPECT_EQ(Step({{65, false, true, true}}), (Log{"5.65", "9.65", "10.65", "5.1", "9.1", "10.1"}));
    // Two keys: all events of 40 before those of 65.
    EXPECT_EQ(Step({{65, true, true, false}, {40, true, true, false}}),
              (Log{"5.40", "9.40", "5.65", "9.65", "5.1", "9.1", "10.0"}));
    // Codes 2 to 7 raise nothing and do not count for vk_anykey.
    EXPECT_EQ(Step({{5, true, true, true}}), (Log{"5.0", "9.0", "10.0"}));
}

TEST_F(KeyboardTest, KeysWithoutASlotCountForAnyKey)
{
    g_Unslotted = {true, true, false};
    EXPECT_EQ(Step({}), (Log{"5.1", "9.1", "10.0"}));
    g_Unslotted = {false, false, true};
    EXPECT_EQ(Step({}), (Log{"5.0", "9.0", "10.1"}));
}

TEST_F(KeyboardTest, EachDispatchReadsAFreshStamp)
{
    int32_t made = -1;
    g_OnEvent = [&](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_KEYBOARD && number == 40 && self->id == kLogger1 && made < 0)
            made = Run_CurrentRoom->CreateInstance(Logger, 0, 0)->id;
    };
    g_Script = {{{40, true, false, false}, {65, true, false, false}}};
    RunFrames(1);
    Log log;
    for (const std::string& e : Of(TakeLog(), made)) {
        if (e.rfind("5.", 0) == 0 || e.rfind("9.", 0) == 0 || e.rfind("10.", 0) == 0)
            log.push_back(e);
    }
    EXPECT_EQ(log, (Log{"5.65", "5.1", "9.0", "10.0"}));
}

TEST_F(KeyboardTest, DestroyedAndDeactivatedInstancesGetNoMoreEvents)
{
    g_OnEvent = [](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_KEYBOARD && number == 65 && self->id == kLogger1)
            self->flags |= INSTANCE_DESTROYED;
    };
    Instance_Find(kKeeper)->flags |= INSTANCE_DEACTIVATED;
    g_Script = {{{65, true, true, false}}};
    RunFrames(1);
    Log log = TakeLog();
    Log keys;
    for (const std::string& e : Of(log, kLogger1)) {
        if (e.rfind("5.", 0) == 0 || e.rfind("9.", 0) == 0 || e.rfind("10.", 0) == 0)
            keys.push_back(e);
    }
    EXPECT_EQ(keys, (Log{"5.65"}));
    EXPECT_TRUE(Of(log, kKeeper).empty());
}

} // namespace
