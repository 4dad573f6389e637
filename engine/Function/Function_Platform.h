// The platform's built-ins: what the device is and does, and the services it offers.
#pragma once

#include <cstdint>

// The platform's families in their fixed order: those before the digest built-ins, then those
// after them.
void Builtins_RegisterPlatform();
void Builtins_RegisterPlatformAfterDigests();

// The GUI layer's size family, the device mice and the application surface family.
void Gui_RegisterSizeFunctions();
void Gui_RegisterDeviceMouseFunctions();
void Gui_RegisterAppSurfaceFunctions();

// A device position (window pixels) in GUI coordinates, through the inverse GUI transform.
void Display_DeviceToGui(float x, float y, float* guiX, float* guiY);
// The raw position of a device mouse; 0 for a device the input state does not keep.
int32_t IO_DeviceRawX(int32_t device);
int32_t IO_DeviceRawY(int32_t device);
