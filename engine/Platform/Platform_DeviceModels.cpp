// The supported-device table, searched in order (no identifier occurs twice).
#include "engine/Platform/Platform_DeviceModels.h"

#include <cstring>

namespace {

const DeviceModelEntry kDeviceModelTable[] = {
    {"iPhone1,1", 163, 0}, {"iPhone1,2", 163, 0}, {"iPhone2,1", 163, 0}, {"iPod1,1", 163, 0},
    {"iPod2,1", 163, 0}, {"iPod3,1", 163, 0},
    {"iPhone3,1", 326, 1}, {"iPhone3,2", 326, 1}, {"iPhone3,3", 326, 1}, {"iPhone4,1", 326, 1},
    {"iPod4,1", 326, 1}, {"iPod5,1", 326, 1}, {"iPod7,1", 326, 1},
    {"iPhone5,1", 326, 4}, {"iPhone5,2", 326, 4}, {"iPhone5,3", 326, 4}, {"iPhone5,4", 326, 4},
    {"iPhone6,1", 326, 4}, {"iPhone6,2", 326, 4},
    {"iPhone7,2", 401, 5},
    {"iPhone7,1", 401, 6},
    {"iPhone8,1", 326, 7},
    {"iPhone8,2", 401, 8},
    {"iPhone8,4", 326, 13},
    {"iPhone9,1", 326, 9}, {"iPhone9,3", 326, 9},
    {"iPhone9,2", 401, 10}, {"iPhone9,4", 401, 10},
    {"iPhone10,1", 326, 11}, {"iPhone10,4", 326, 11},
    {"iPhone10,2", 401, 12}, {"iPhone10,5", 401, 12},
    {"iPhone10,3", 458, 14}, {"iPhone10,6", 458, 14},
    {"iPhone11,2", 458, 15},
    {"iPhone11,6", 458, 17},
    {"iPhone11,8", 326, 16},
    {"iPad1,1", 132, 2}, {"iPad2,1", 132, 2}, {"iPad2,2", 132, 2}, {"iPad2,3", 132, 2}, {"iPad2,4", 132, 2},
    {"iPad2,5", 163, 2}, {"iPad2,6", 163, 2}, {"iPad2,7", 163, 2}, {"AppleTV2,1", 163, 2},
    {"AppleTV3,1", 163, 2}, {"AppleTV3,2", 163, 2}, {"AppleTV5,3", 163, 2},
    {"iPad3,1", 264, 3}, {"iPad3,2", 264, 3}, {"iPad3,3", 264, 3}, {"iPad3,4", 264, 3}, {"iPad3,5", 264, 3},
    {"iPad3,6", 264, 3}, {"iPad4,1", 264, 3}, {"iPad4,2", 264, 3}, {"iPad4,3", 264, 3}, {"iPad5,3", 264, 3},
    {"iPad5,4", 264, 3}, {"iPad6,3", 264, 3}, {"iPad6,4", 264, 3}, {"iPad6,7", 264, 3}, {"iPad6,8", 264, 3},
    {"iPad6,11", 264, 3}, {"iPad6,12", 264, 3}, {"iPad7,1", 264, 3}, {"iPad7,2", 264, 3}, {"iPad7,3", 264, 3},
    {"iPad7,4", 264, 3}, {"iPad7,5", 264, 3}, {"iPad7,6", 264, 3}, {"iPad8,1", 264, 3}, {"iPad8,2", 264, 3},
    {"iPad8,3", 264, 3}, {"iPad8,4", 264, 3}, {"iPad8,5", 264, 3}, {"iPad8,6", 264, 3}, {"iPad8,7", 264, 3},
    {"iPad8,8", 264, 3}, {"AppleTV6,2", 264, 3},
    {"iPad4,4", 326, 3}, {"iPad4,5", 326, 3}, {"iPad4,6", 326, 3}, {"iPad4,7", 326, 3}, {"iPad4,8", 326, 3},
    {"iPad4,9", 326, 3}, {"iPad5,1", 326, 3}, {"iPad5,2", 326, 3},
    {"i386", 163, 18}, {"x86_64", 163, 18},
};

} // namespace

const DeviceModelEntry* Platform_FindDeviceModel(const char* model)
{
    for (const DeviceModelEntry& entry : kDeviceModelTable)
        if (model && std::strcmp(entry.model, model) == 0)
            return &entry;
    return nullptr;
}

const char* Platform_HardwareModel()
{
    return "x86_64";
}
