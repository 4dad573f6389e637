// The bundle and save directories as the engine sees them, and the path-splitting helpers behind
// the filename_* built-ins and directory_create.
#pragma once

// Each text ends with "/" and is kept for the life of the process (recomputed after a new prefix).
const char* FilePath_GetExecutablePath();
// Null when the save prefix is too long.
const char* FilePath_GetBundleDirectory();
const char* FilePath_GetSaveDirectory();
// The save folder handed over when one game starts another (null clears it). Both directories
// become its folder the next time they are asked for.
void FilePath_SetSavePrefix(const char* prefix);

// New texts (MEM_FREE them).
char* FilePath_GetDirectory(const char* path);
char* FilePath_GetFileName(const char* path);
char* FilePath_GetExtension(const char* path);
char* FilePath_GetDrive(const char* path);

// Creates the folder and its missing parents (0775). One trailing separator is removed from `path`.
bool FilePath_CreateDirectory(char* path);
