// The runner's message display for engine warnings.
#pragma once

// Prints the text on the debug console as "Orrery: <text>".
void Runner_ShowMessage(const char* text);
