// The platform's file layer: names resolved into the save area or the bundle.
#pragma once

#include <cstdint>

// Whether the name, resolved into the save area (respectively the bundle), is a readable file.
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);

// The whole file of the save area (respectively the bundle) in a new block the caller frees with
// MEM_FREE, its size in *length; null when it is missing, refused by the resolver or unreadable.
// The bundle reader reports a file it cannot open on the debug console.
void* LoadSave_ReadSaveFile(const char* name, uint32_t* length);
void* LoadSave_ReadBundleFile(const char* name, uint32_t* length);
