// The harness of the game tests: a headless engine with a data file written for the test, holding
// the game's objects at their indices (and a few test objects), every registered game function
// bound through the game's own link, and a room to create instances in, step and read back. The
// test objects are in Game_WorldFile.h.
#pragma once

#include "tests/support/Test_GameWorld.h"
#include "tests/Game/Game_WorldFile.h"

#include "game/api/Game_Api.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class CGameInstance;

class GameWorld : public GameWorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sprite of w x h pixels, its box the whole frame, origin (0, 0); answers its index.
    static int32_t Sprite(int32_t w, int32_t h);
    // A new instance at (x, y) with the sprite (or its object's), after its pre-create and create events.
    CGameInstance* Create(int32_t object, double x, double y, int32_t sprite = -1);
    // Runs n steps: the step events of every instance, then the destroyed ones go.
    void Step(int32_t n = 1);

    // Variables by name, as the game's code names them.
    static game::Value Get(CScriptObject* object, const char* name);
    static double Real(CScriptObject* object, const char* name) { return Get(object, name).real(); }
    static void Set(CScriptObject* object, const char* name, const game::Value& value);
    static game::Value Global(const char* name);
    static void SetGlobal(const char* name, const game::Value& value);

    // Calls a registered game function with self and other = instance.
    static game::Value Call(const char* name, CGameInstance* self, const std::vector<game::Value>& args = {});
    static game::Value Script(const char* script, CGameInstance* self, const std::vector<game::Value>& args = {})
    {
        return Call(("qxs_Script_" + std::string(script)).c_str(), self, args);
    }
    // Gives a script of the data file that no game function of ours implements yet a test body, so
    // that a test can see the calls made to it. A script the game does implement keeps its own.
    static void StandInScript(const char* script, CompiledFunction function);
    // Gives a script a test body for this test even when the game implements it (callers that
    // reach it through the code table see the test body; the game's own returns at tear-down).
    void ReplaceScript(const char* script, CompiledFunction function);
    // The fatal error text a call raises, "" when none.
    template <typename F>
    static std::string ErrorOf(F&& call)
    {
        return Test_FatalText(call);
    }

    // The controller's own events (its create, steps, room and asynchronous events) run only in a
    // world whose fixture sets this before SetUp; elsewhere an instance of SCREEN is a bare root child
    // that a test fills in by hand.
    bool controllerEvents = false;
    void BareController();
    static DynValue* PassOn(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc, DynValue** args);

private:
    std::vector<std::pair<CodeTableEntry*, CompiledFunction>> replaced;
};
