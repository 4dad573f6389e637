// The supported-device table: model identifiers as the system reports them, with their screen
// density and device class.
#pragma once

#include <cstdint>

struct DeviceModelEntry {
    const char* model;
    int32_t dpi;
    int32_t deviceType;
};

// The row of that model identifier, or null.
const DeviceModelEntry* Platform_FindDeviceModel(const char* model);
// The model identifier this host reports ("hw.machine"): the simulator's row.
const char* Platform_HardwareModel();
