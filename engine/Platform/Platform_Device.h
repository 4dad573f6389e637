// The device identifier: what binds device-bound saves to this installation.
#pragma once

// Stores a new engine-memory copy (MEM_FREE it) of the identifier in *text. The identifier is a
// random text made once per installation and kept in the save area; it never comes from the
// hardware and is never logged.
void Platform_GetDeviceInfo(char** text);
