// Process and file functions of the platform that this platform answers with fixed results.
#pragma once

// No program is ever started (and no shell is ever run): both answer false.
bool Platform_ExecuteShell(const char* program, const char* arguments);
bool Platform_ExecuteProgram(const char* program, const char* arguments, bool wait);
// A copy of the platform's temporary-directory text (MEM_FREE it); null, as nothing sets one here.
char* Platform_TempDirectory();
// The file exists in the save area, or else in the bundle.
bool File_Exists(const char* name);
// Directories are never removed here.
void Platform_DirectoryDestroy(const char* path);
// Start-up and shut-down hooks of the data-structure layer; nothing to do on this platform.
void Platform_DsInit();
void Platform_DsShutdown();
