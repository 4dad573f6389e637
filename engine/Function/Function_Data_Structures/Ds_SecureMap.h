// Device-bound map saves: the map's JSON text in base64 behind an 80-character header derived
// from this installation's device identifier. It keeps a save from loading on another device;
// it is not encryption and hides nothing.
#pragma once

#include <cstdint>

class IBuffer;

// The format's settings: which character of the identifier picks the insertion position, and
// the two values mixed into the character found there. Files written with other settings read
// as another device's.
struct DsDeviceHeaderSettings {
    uint32_t position;
    uint8_t evenMix;
    uint8_t oddMix;
};
extern DsDeviceHeaderSettings g_DsDeviceHeaderSettings;

constexpr int32_t kDsDeviceHeaderLength = 80;

// This device's 80 lower-case hexadecimal characters in a new zero-terminated 81-byte block.
char* DsSecureHeader_Build();
// The same for a given identifier (an empty one, or one with bytes outside ASCII, is allowed).
char* DsSecureHeader_BuildFor(const char* identifier);
// Whether the first 80 characters of header are this device's.
bool DsSecureHeader_Matches(const char* header);

// The stored form of a map (a handle naming no map stores an empty map) in a new block of
// *length bytes, not terminated.
char* DsSecure_Encode(int32_t mapHandle, int64_t* length);
// A new map from stored data, or -1 for another device's header, a cut or damaged payload, or
// a payload that is not a JSON object.
int32_t DsSecure_Decode(const char* data, int64_t length);

// Writes the stored form to a file in the save area (the file layer replaces the old file only
// once the new one is complete); false when it could not be written completely.
bool DsSecure_SaveFile(int32_t mapHandle, const char* name);
int32_t DsSecure_LoadFile(const char* name);
// Writes the stored form as text at the buffer's cursor: 0, or -2 when a buffer that cannot grow
// has no room (nothing written).
int32_t DsSecure_SaveBuffer(int32_t mapHandle, IBuffer* buffer);
// Reads the stored form from the buffer's cursor to its end.
int32_t DsSecure_LoadBuffer(IBuffer* buffer);

// The four device-bound save built-ins (the map family registers them last).
void Ds_RegisterSecureMapBuiltins();
