// Saving the current screen as a PNG file (the snapshot action).
#pragma once

// The application surface's area of the back buffer, written under the name in the save area; an
// empty name is a runtime error and nothing is written.
void Command_ScreenSave(const char* fileName);
