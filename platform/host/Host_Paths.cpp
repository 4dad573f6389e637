// The two file areas of the Linux host and the one path resolver.
#include "platform/host/Host_Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The game's folder name under the user's data folder.
constexpr const char* kGameFolder = "orrery";
// Without "-game", the game files lie in this folder beside the executable.
constexpr const char* kBundleFolder = "assets";

std::mutex g_PathsMutex;
bool g_PathsReady = false;
std::string g_GameFile;
std::string g_ExecutablePath;
std::string g_BundleDirectory;
std::string g_SaveDirectory;

// Folds "." and ".." in an absolute path lexically; the result has no trailing "/" (except "/").
std::string NormalizeAbsolute(const std::string& path)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t end = path.find('/', i);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(i, end - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string WithSlash(const std::string& directory)
{
    if (directory.empty() || directory.back() == '/')
        return directory;
    return directory + "/";
}

std::string ParentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer))
        return {};
    return buffer;
}

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string MakeAbsolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return NormalizeAbsolute(path);
    return NormalizeAbsolute(CurrentDirectory() + "/" + path);
}

std::string HomeDirectory()
{
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// Whole-component prefix test: "/a/b" lies inside "/a/" and "/a", "/a/bc" does not lie inside "/a/b".
bool IsInside(const std::string& path, const std::string& rootWithSlash)
{
    if (rootWithSlash.empty())
        return false;
    std::string root = rootWithSlash.size() > 1 ? rootWithSlash.substr(0, rootWithSlash.size() - 1) : "";
    if (path == root || (root.empty() && path == "/"))
        return true;
    return path.compare(0, root.size() + 1, root + "/") == 0;
}

void ComputeLocked(const char* gameFile)
{
    g_GameFile = gameFile ? gameFile : "";
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    g_ExecutablePath = length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();

    std::string bundle;
    if (gameFile && *gameFile) {
        std::string game = RealPath(gameFile);
        if (game.empty())
            game = MakeAbsolute(gameFile);
        bundle = ParentOf(game);
    } else {
        std::string beside = g_ExecutablePath.empty() ? CurrentDirectory() : ParentOf(g_ExecutablePath);
        bundle = beside + "/" + kBundleFolder;
        std::string real = RealPath(bundle);
        if (!real.empty())
            bundle = real;
    }
    g_BundleDirectory = WithSlash(NormalizeAbsolute(bundle));

    // The base directory rules: an unset, empty or relative XDG_DATA_HOME is ignored.
    std::string data;
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        data = xdg;
    } else {
        std::string home = HomeDirectory();
        if (!home.empty())
            data = home + "/.local/share";
    }
    g_SaveDirectory = data.empty() ? std::string() : WithSlash(NormalizeAbsolute(data + "/" + kGameFolder));
    g_PathsReady = true;
}

void EnsureLocked()
{
    if (!g_PathsReady)
        ComputeLocked(nullptr);
}

// In the save area, the deepest existing folder on the way to the file must really lie inside
// the save area: a symbolic link there must not carry a write elsewhere.
bool ParentStaysInside(const std::string& path, const std::string& rootWithSlash)
{
    std::string root = rootWithSlash.substr(0, rootWithSlash.size() - 1);
    std::string realRoot = RealPath(root);
    if (realRoot.empty())
        return true; // no save area yet, so nothing inside it can be a link
    std::string folder = ParentOf(path);
    struct stat info;
    while (folder.size() > root.size() && lstat(folder.c_str(), &info) != 0)
        folder = ParentOf(folder);
    if (folder.size() < root.size())
        return true;
    std::string realFolder = RealPath(folder);
    return !realFolder.empty() && IsInside(realFolder, WithSlash(realRoot));
}

} // namespace

void Host_InitPaths(const char* gameFile)
{
    std::lock_guard<std::mutex> lock(g_PathsMutex);
    ComputeLocked(gameFile);
}

std::string Host_GetExecutablePath()
{
    std::lock_guard<std::mutex> lock(g_PathsMutex);
    EnsureLocked();
    return g_ExecutablePath;
}

std::string Host_GetBundleDirectory()
{
    std::lock_guard<std::mutex> lock(g_PathsMutex);
    EnsureLocked();
    return g_BundleDirectory;
}

std::string Host_GetSaveDirectory()
{
    std::lock_guard<std::mutex> lock(g_PathsMutex);
    EnsureLocked();
    return g_SaveDirectory;
}

void Host_SetAreaDirectories(const std::string& bundleDirectory, const std::string& saveDirectory)
{
    std::lock_guard<std::mutex> lock(g_PathsMutex);
    if (bundleDirectory.empty() && saveDirectory.empty()) {
        std::string gameFile = g_GameFile;
        ComputeLocked(gameFile.c_str());
        return;
    }
    EnsureLocked();
    g_BundleDirectory = bundleDirectory.empty() ? std::string() : WithSlash(MakeAbsolute(bundleDirectory));
    g_SaveDirectory = saveDirectory.empty() ? std::string() : WithSlash(MakeAbsolute(saveDirectory));
}

bool Host_ResolvePath(std::string_view name, HostArea area, std::string& out)
{
    out.clear();
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    std::string root = area == HostArea::Save ? Host_GetSaveDirectory() : Host_GetBundleDirectory();
    if (root.empty())
        return false;

    std::string text(name);
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }

    std::string path;
    if (text[0] == '/') {
        path = NormalizeAbsolute(text);
    } else {
        // Fold the relative part on its own, so ".." cannot climb out of the root and back in.
        std::string relative = NormalizeAbsolute("/" + text);
        int level = 0;
        size_t i = 0;
        while (i < text.size()) {
            size_t end = text.find('/', i);
            if (end == std::string::npos)
                end = text.size();
            std::string_view part(text.data() + i, end - i);
            if (part == "..") {
                if (--level < 0)
                    return false;
            } else if (!part.empty() && part != ".") {
                ++level;
            }
            i = end + 1;
        }
        path = relative == "/" ? root.substr(0, root.size() - 1) : root + relative.substr(1);
        if (path.empty())
            path = "/";
    }
    if (!IsInside(path, root))
        return false;
    if (area == HostArea::Save && !ParentStaysInside(path, root))
        return false;
    out = path;
    return true;
}

bool Host_IsReadableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

bool Host_ResolveReadPath(std::string_view name, std::string& out)
{
    for (HostArea area : {HostArea::Save, HostArea::Bundle}) {
        std::string path;
        if (Host_ResolvePath(name, area, path) && Host_IsReadableFile(path)) {
            out = path;
            return true;
        }
    }
    out.clear();
    return false;
}
