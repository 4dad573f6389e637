// The two file areas of the Linux host (bundle and save area) and the one resolver that every file
// name given by a script or by game data goes through.
#pragma once

#include <string>
#include <string_view>

// Computes the executable path and the two areas. The bundle is the folder of the game data file
// named by "-game" (when given) or the game-files folder beside the executable; the save area is
// $XDG_DATA_HOME/orrery/ (else ~/.local/share/orrery/). Called at start-up; the getters call it
// with no game file on first use. Calling it again recomputes everything (tests change the
// environment between calls).
void Host_InitPaths(const char* gameFile);

// Each ends with "/". The save directory is empty when no home folder is known.
std::string Host_GetExecutablePath();
std::string Host_GetBundleDirectory();
std::string Host_GetSaveDirectory();
// Replaces both areas (a game started by another game keeps its files in the folder it was given);
// two empty texts return to the areas of the last Host_InitPaths.
void Host_SetAreaDirectories(const std::string& bundleDirectory, const std::string& saveDirectory);

enum class HostArea { Save, Bundle };

// Turns a name into a full path inside the area: a relative name is taken from the area's root;
// an absolute name must already lie inside it. '\' counts as a separator; "." and ".." are folded.
// Refused (false): an empty name, a NUL byte, ".." that climbs above the root, an absolute name
// outside the root, and, in the save area, a path whose existing parent is a symbolic link that
// leads out of the save area. Writes always use HostArea::Save.
bool Host_ResolvePath(std::string_view name, HostArea area, std::string& out);
// Reads: the save area when the file is there, else the bundle. False when refused or in neither.
bool Host_ResolveReadPath(std::string_view name, std::string& out);
// Whether the full path names a regular file that can be opened for reading.
bool Host_IsReadableFile(const std::string& path);
