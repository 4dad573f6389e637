// The system log of the Linux host: one line per call, on standard error.
#pragma once

// Writes one line (a line break is added). Safe from any thread.
void Host_Log(const char* line);
