// The runner's message display for engine warnings.
#pragma once

// Prints the text on the debug console as "Orrery: <text>", then shows it in a message box and waits
// for "OK" (headless, or without a display, the console line is all).
void Runner_ShowMessage(const char* text);
