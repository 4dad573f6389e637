// The device identifier: what binds device-bound saves to this installation.
#pragma once

// Stores a new engine-memory text (MEM_FREE it) in *text: 40 hexadecimal digits derived for this
// application from a random id made once per installation and kept in the save area. It never
// comes from the hardware and is never logged.
void Platform_GetDeviceInfo(char** text);
