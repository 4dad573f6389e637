// Host facts from the environment, statvfs, sysconf and getifaddrs; the screen saver through SDL.
#include "platform/host/Host_Device.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <initializer_list>
#include <ifaddrs.h>
#include <net/if.h>
#include <string>
#include <strings.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const char* FirstSet(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "";
}

} // namespace

const char* Host_PreferredLanguage()
{
    // LANGUAGE is a ':'-separated list of preferences; its first entry comes first.
    static std::string first;
    const char* list = std::getenv("LANGUAGE");
    if (list && *list) {
        first = list;
        first = first.substr(0, first.find(':'));
        return first.c_str();
    }
    return FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
}

const char* Host_CurrentLocale()
{
    return FirstSet({"LC_ALL", "LC_CTYPE", "LANG"});
}

const char* Host_SystemLocale()
{
    return FirstSet({"LANG"});
}

bool Host_DiskSpace(const char* path, uint64_t* freeBytes, uint64_t* totalBytes)
{
    struct statvfs s;
    if (!path || statvfs(path, &s) != 0)
        return false;
    *freeBytes = uint64_t(s.f_bavail) * s.f_frsize;
    *totalBytes = uint64_t(s.f_blocks) * s.f_frsize;
    return true;
}

uint64_t Host_MemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

int32_t Host_ProcessorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int32_t(n) : 1;
}

bool Host_IsNetworkAvailable()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

void Host_SetScreenSaverAllowed(bool allowed)
{
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool Host_OpenURL(const char* url)
{
    if (!url || (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0))
        return false;
    return SDL_OpenURL(url) == 0;
}
