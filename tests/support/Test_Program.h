// Running the program itself, as a user does, from a test.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;
    std::string output;   // standard output and error together
};

// Runs the program with the arguments (no shell), its output gathered in a file.
ProgramRun RunProgram(const std::string& program, std::vector<std::string> args);
