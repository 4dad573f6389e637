// The program entry: reads the command line and hands over to the shell.
#include "platform/Platform_CommandLine.h"
#include "platform/Platform_Shell.h"
#include "platform/host/Host_Log.h"

#include <string>

int main(int argc, char** argv)
{
    CommandLine commandLine;
    std::string error;
    if (!CommandLine_Parse(argc, argv, commandLine, error)) {
        Host_Log(error.c_str());
        return 2;
    }
    return Shell_Run(commandLine);
}
