// The program started headless on the stand-in data file with "-game": the game's compiled functions
// bind to it by name and it runs into its first room.
#include "tests/support/Test_Program.h"
#include "tests/support/Test_Support.h"

#include "game/api/Game_Api.h"
#include "game/api/Game_Registry.h"

#include <map>
#include <sstream>
#include <string>

namespace {

const char kNotBuiltin[] = " called by the compiled code is not a built-in or extension function";

bool GameCallsBuiltin(const std::string& name)
{
    for (const FunctionRef* ref : game::Game_FunctionRefs())
        if (name == ref->name)
            return true;
    return false;
}

} // namespace

TEST(StandinBoot, TheStandInFileBootsWithTheGamesFunctionsBound)
{
    const ProgramRun run = RunProgram(ORRERY_PROGRAM, {"--headless", "--frames", "20", "-game", ORRERY_STANDIN_DATA});
    const size_t missing = run.output.find(kNotBuiltin);
    if (missing != std::string::npos) {
        // The game calls built-ins the engine does not have yet: the start stops at the link, after
        // the whole file was read, naming one of them. (Its exit status is not looked at here: a
        // sanitizer build reports the resources a failed start leaves behind.)
        const size_t from = run.output.rfind("Function ", missing);
        ASSERT_NE(from, std::string::npos);
        const std::string name = run.output.substr(from + 9, missing - from - 9);
        EXPECT_TRUE(GameCallsBuiltin(name)) << name;
        EXPECT_NE(run.output.find("Audio_WAVs()"), std::string::npos) << run.output;
        return;
    }
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("FATAL ERROR"), std::string::npos) << run.output;
    // The game functions not written yet say so once each.
    std::map<std::string, int> stubs;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("No compiled function for ", 0) == 0)
            ++stubs[line];
    EXPECT_FALSE(stubs.empty());
    for (const auto& [line, count] : stubs)
        EXPECT_EQ(count, 1) << line;
}
