// What the Linux host tells about itself and does for the device built-ins: locale texts, disk and
// memory sizes, network presence, the screen saver and the system's URL opener.
#pragma once

#include <cstdint>

// The user's first preferred language ("de_DE", "fr"...), the current and the system locale names
// ("en_GB.UTF-8"); empty when the environment names none.
const char* Host_PreferredLanguage();
const char* Host_CurrentLocale();
const char* Host_SystemLocale();
// Free and total bytes of the file system holding the path; false when it cannot be asked.
bool Host_DiskSpace(const char* path, uint64_t* freeBytes, uint64_t* totalBytes);
// Physical memory in bytes, and the number of processors.
uint64_t Host_MemoryBytes();
int32_t Host_ProcessorCount();
// Whether some interface other than loopback is up and running.
bool Host_IsNetworkAvailable();
// Lets the screen blank when idle (true) or keeps it awake (false).
void Host_SetScreenSaverAllowed(bool allowed);
// Hands a web address to the system's opener; anything but an http or https address is refused.
// True when the system took it.
bool Host_OpenURL(const char* url);
