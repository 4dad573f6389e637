// The program's command line: the desktop host's own options and the engine's.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool help = false;              // "--help": print the options and stop
    bool headless = false;          // "-headless": no display, no error boxes
    bool noErrors = false;          // "-noerrors": no error box
    long frames = -1;               // "--frames N": stop after N frames (-1 = run until quit)
    bool paced = true;              // "--unpaced" clears it: frames back to back (benchmarks)
    std::string screenshot;         // "--screenshot FILE.png": write the last frame
    std::string gameFile;           // "-game FILE": a data file in place of the embedded one
    std::vector<std::string> engineOptions;  // the engine's options with their values, in order
    std::vector<std::string> rest;  // words that are no option (program parameters), in order
};

// Parses argv. Options take one or two leading dashes. False (with `error` set) on a malformed or
// unknown option.
bool CommandLine_Parse(int argc, const char* const* argv, CommandLine& out, std::string& error);

// The text --help prints.
const char* CommandLine_Usage();

// The engine's command line: its options, then the program parameters, each token quoted when it
// holds a blank.
std::string CommandLine_EngineText(const CommandLine& commandLine);
