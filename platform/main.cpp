// The program entry: reads the command line and hands over to the shell.
#include "platform/Platform_CommandLine.h"
#include "platform/Platform_Shell.h"
#include "platform/host/Host_Log.h"
#include "game/api/Game_Link.h"

#include <string>

int main(int argc, char** argv)
{
    CommandLine commandLine;
    std::string error;
    if (!CommandLine_Parse(argc, argv, commandLine, error)) {
        Host_Log(error.c_str());
        return 2;
    }
    // A named data file runs with the game's compiled functions bound to it by name; the built-in
    // demonstration file has none of the game's code entries and runs without them.
    if (!commandLine.gameFile.empty())
        Game_InstallLink();
    return Shell_Run(commandLine);
}
