// The application shell: opens the view, drives frames, and shuts down.
#pragma once

#include "platform/Platform_CommandLine.h"

// Runs the program; returns the process exit status.
int Shell_Run(const CommandLine& commandLine);
