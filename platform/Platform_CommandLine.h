// The program's command line.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;          // "-headless": no display, no error boxes
    bool noErrors = false;          // "-noerrors": no error box
    long frames = -1;               // "--frames N": stop after N frames (-1 = run until quit)
    std::string screenshot;         // "--screenshot FILE.png": write the last frame
    std::string gameFile;           // "-game FILE": a data file in place of the embedded one
    std::vector<std::string> rest;  // everything not recognised, in order, for the engine
};

// Parses argv. Options take one or two leading dashes. False (with `error` set) on a malformed option.
bool CommandLine_Parse(int argc, const char* const* argv, CommandLine& out, std::string& error);
