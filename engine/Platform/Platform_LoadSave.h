// The platform's file layer: names resolved into the save area or the bundle.
#pragma once

// Whether the name, resolved into the save area (respectively the bundle), is a readable file.
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);
