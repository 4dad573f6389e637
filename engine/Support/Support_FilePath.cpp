// The bundle and save directories as the engine sees them, and the path-splitting helpers.
#include "engine/Support/Support_FilePath.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "platform/host/Host_Paths.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

constexpr size_t kPathTextSize = 2048;
// Longest save prefix that still leaves room for a file name in a path text.
constexpr size_t kMaxSavePrefix = 2038;

char g_ExecutablePath[kPathTextSize];
char g_BundleDirectory[kPathTextSize];
char g_SaveDirectory[kPathTextSize];
bool g_DirectoriesReady = false;
bool g_HasSavePrefix = false;
std::string g_SavePrefix;

bool CopyPathText(char* destination, const std::string& text)
{
    if (text.size() >= kPathTextSize)
        return false;
    std::memcpy(destination, text.c_str(), text.size() + 1);
    return true;
}

bool ComputeDirectories()
{
    if (g_DirectoriesReady)
        return true;
    std::string bundle;
    std::string save;
    if (g_HasSavePrefix) {
        if (g_SavePrefix.size() > kMaxSavePrefix) {
            DebugOutput("Path error attempting to set save pre pend.");
            return false;
        }
        size_t slash = g_SavePrefix.find_last_of('/');
        bundle = save = slash == std::string::npos ? std::string() : g_SavePrefix.substr(0, slash + 1);
        // The resolver confines file access to the same folder.
        Host_SetAreaDirectories(bundle, save);
    } else {
        bundle = Host_GetBundleDirectory();
        save = Host_GetSaveDirectory();
    }
    if (!CopyPathText(g_BundleDirectory, bundle) || !CopyPathText(g_SaveDirectory, save))
        return false;
    g_DirectoriesReady = true;
    return true;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Separators and dots are ASCII, which never occurs inside a multi-byte UTF-8 sequence, so a byte
// scan finds the same positions as a scan by code point.
const char* LastSeparator(const char* path)
{
    const char* found = nullptr;
    for (const char* p = path; *p; ++p) {
        if (IsSeparator(*p))
            found = p;
    }
    return found;
}

char* NewText(const char* text, size_t length)
{
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    if (copy && length > 0)
        std::memcpy(copy, text, length);
    return copy;
}

bool IsDirectory(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

} // namespace

const char* FilePath_GetExecutablePath()
{
    if (!g_ExecutablePath[0])
        CopyPathText(g_ExecutablePath, Host_GetExecutablePath());
    return g_ExecutablePath;
}

const char* FilePath_GetBundleDirectory()
{
    return ComputeDirectories() ? g_BundleDirectory : nullptr;
}

const char* FilePath_GetSaveDirectory()
{
    return ComputeDirectories() ? g_SaveDirectory : nullptr;
}

void FilePath_SetSavePrefix(const char* prefix)
{
    bool had = g_HasSavePrefix;
    g_HasSavePrefix = prefix != nullptr;
    g_SavePrefix = prefix ? prefix : "";
    g_DirectoriesReady = false;
    if (had && !g_HasSavePrefix)
        Host_SetAreaDirectories({}, {});
}

char* FilePath_GetDirectory(const char* path)
{
    if (!path)
        return NewText("", 0);
    const char* separator = LastSeparator(path);
    if (!separator || separator == path)
        return NewText("", 0);
    return NewText(path, static_cast<size_t>(separator - path));
}

char* FilePath_GetFileName(const char* path)
{
    if (!path)
        return NewText("", 0);
    const char* separator = LastSeparator(path);
    const char* name = separator ? separator + 1 : path;
    return NewText(name, std::strlen(name));
}

char* FilePath_GetExtension(const char* path)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return NewText("", 0);
    return NewText(dot, std::strlen(dot));
}

char* FilePath_GetDrive(const char* path)
{
    return path ? NewText(path, std::strlen(path)) : NewText("", 0);
}

bool FilePath_CreateDirectory(char* path)
{
    if (!path || !*path)
        return false;
    size_t length = std::strlen(path);
    if (IsSeparator(path[length - 1]))
        path[--length] = '\0';
    if (length < 3 || IsDirectory(path))
        return true;

    const char* separator = LastSeparator(path);
    std::string parent = separator && separator != path ? std::string(path, static_cast<size_t>(separator - path)) : std::string();
    if (parent == path)
        return true;
    bool parentMade = FilePath_CreateDirectory(parent.data());
    if (Exists(path))
        return parentMade;
    return mkdir(path, 0775) == 0;
}
