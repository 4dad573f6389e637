// The platform's file layer: save-area and bundle paths through the host's one resolver, and
// whole-file reads, writes, tests and deletion.
#include "engine/Platform/Platform_LoadSave.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_FilePath.h"
#include "platform/host/Host_Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string WithForwardSlashes(const char* name)
{
    std::string text(name);
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

// The folder file names of the game are relative to. On this host it is the folder of the data
// file, which is the bundle.
std::string WorkingDirectory()
{
    const char* bundle = FilePath_GetBundleDirectory();
    return bundle ? bundle : "";
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// Bundle files are stored lower-cased with blanks turned into '_'.
std::string BundleForm(std::string text)
{
    for (char& c : text) {
        if (c == ' ')
            c = '_';
        else
            c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

int32_t Store(char* destination, int32_t size, const std::string& path, bool ok)
{
    if (!destination || size <= 0)
        return -1;
    if (!ok || path.size() + 1 > size_t(size)) {
        destination[0] = 0;
        return -1;
    }
    memcpy(destination, path.c_str(), path.size() + 1);
    return 0;
}

// Writes all n bytes, retrying short writes; false on any failure.
bool WriteAll(int fd, const uint8_t* bytes, size_t n)
{
    while (n > 0) {
        ssize_t done = write(fd, bytes, n);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0)
            return false;
        bytes += done;
        n -= size_t(done);
    }
    return true;
}

} // namespace

int32_t LoadSave_SavePath(char* destination, int32_t size, const char* name)
{
    // The directories are computed first: a save prefix decides where both areas are.
    if (!name || !*name || !FilePath_GetSaveDirectory())
        return Store(destination, size, {}, false);
    std::string text = WithForwardSlashes(name);
    std::string working = WorkingDirectory();
    if (IsSeparator(name[0]) && StartsWith(text, working))
        text = text.substr(working.size());
    std::string path;
    bool ok = !text.empty() && Host_ResolvePath(text, HostArea::Save, path);
    return Store(destination, size, path, ok);
}

int32_t LoadSave_CommandLinePath(char* destination, int32_t size, const char* name)
{
    if (name && std::strchr(name, '/'))
        return Store(destination, size, name, true);
    return LoadSave_SavePath(destination, size, name);
}

int32_t LoadSave_BundlePath(char* destination, int32_t size, const char* name)
{
    const char* bundleDirectory = name && *name ? FilePath_GetBundleDirectory() : nullptr;
    if (!bundleDirectory)
        return Store(destination, size, {}, false);
    std::string bundle = bundleDirectory;
    std::string text = WithForwardSlashes(name);
    std::string path;
    bool ok;
    if (text[0] == '/') {
        // Absolute names must lie in the bundle; only the part below it is converted.
        ok = Host_ResolvePath(text, HostArea::Bundle, path);
        if (ok && path.size() > bundle.size())
            path = bundle + BundleForm(path.substr(bundle.size()));
    } else {
        ok = Host_ResolvePath(BundleForm(text), HostArea::Bundle, path);
    }
    return Store(destination, size, path, ok);
}

void* LoadSave_ReadFile(const char* path, uint32_t* outLength)
{
    if (outLength)
        *outLength = 0;
    if (!path)
        return nullptr;
    FILE* file = fopen(path, "rb");
    if (!file) {
        DebugOutput("Unable to open file %s (%s)\n", path, strerror(errno));
        return nullptr;
    }
    setvbuf(file, nullptr, _IOFBF, 32 * 1024);
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    // Blocks are sized in 32 bits, with a zero after the data.
    if (length < 0 || length > INT32_MAX - 1 || fseek(file, 0, SEEK_SET) != 0) {
        DebugOutput("Unable to open file %s (%s)\n", path, strerror(length < 0 ? errno : EFBIG));
        fclose(file);
        return nullptr;
    }
    uint8_t* bytes = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(length) + 1));
    size_t total = 0;
    while (total < size_t(length)) {
        size_t wanted = size_t(length) - total;
        size_t got = fread(bytes + total, 1, wanted, file);
        if (got < wanted)
            printf("read underflow detected\n");
        if (got == 0)
            break;
        total += got;
    }
    fclose(file);
    bytes[total] = 0;
    if (outLength)
        *outLength = uint32_t(total);
    return bytes;
}

void* LoadSave_ReadSaveFile(const char* name, uint32_t* outLength)
{
    char path[LOADSAVE_PATH_SIZE];
    LoadSave_SavePath(path, sizeof path, name);
    return LoadSave_ReadFile(path, outLength);
}

void* LoadSave_ReadBundleFile(const char* name, uint32_t* outLength)
{
    char path[LOADSAVE_PATH_SIZE];
    LoadSave_BundlePath(path, sizeof path, name);
    return LoadSave_ReadFile(path, outLength);
}

void* LoadSave_ReadSaveOrBundleFile(const char* name, uint32_t* outLength)
{
    if (LoadSave_SaveFileExists(name))
        return LoadSave_ReadSaveFile(name, outLength);
    if (LoadSave_BundleFileExists(name))
        return LoadSave_ReadBundleFile(name, outLength);
    return nullptr;
}

bool LoadSave_SaveFileExists(const char* name)
{
    char path[LOADSAVE_PATH_SIZE];
    return LoadSave_SavePath(path, sizeof path, name) == 0 && Host_IsReadableFile(path);
}

bool LoadSave_BundleFileExists(const char* name)
{
    char path[LOADSAVE_PATH_SIZE];
    return LoadSave_BundlePath(path, sizeof path, name) == 0 && Host_IsReadableFile(path);
}

void LoadSave_CreateSaveFolders(const char* name)
{
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_SavePath(path, sizeof path, name) != 0)
        return;
    std::string folder(path, strrchr(path, '/') - path);
    if (!folder.empty())
        FilePath_CreateDirectory(folder.data());
}

struct LoadSaveWriter {
    std::string path;
    std::string temporary;
    int fd;
    bool ok;
};

LoadSaveWriter* LoadSave_BeginWrite(const char* name)
{
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_SavePath(path, sizeof path, name) != 0)
        return nullptr;
    LoadSave_CreateSaveFolders(name);

    // Written beside the target and renamed over it: the old file stays whole until then.
    std::string temporary = std::string(path) + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return nullptr;
    return new LoadSaveWriter{path, temporary, fd, fchmod(fd, 0644) == 0};
}

bool LoadSave_WritePiece(LoadSaveWriter* writer, const void* bytes, size_t length)
{
    writer->ok = writer->ok && WriteAll(writer->fd, static_cast<const uint8_t*>(bytes), length);
    return writer->ok;
}

bool LoadSave_Commit(LoadSaveWriter* writer)
{
    bool ok = writer->ok && fsync(writer->fd) == 0;
    ok = close(writer->fd) == 0 && ok;
    ok = ok && rename(writer->temporary.c_str(), writer->path.c_str()) == 0;
    if (!ok)
        unlink(writer->temporary.c_str());
    delete writer;
    return ok;
}

void LoadSave_Abandon(LoadSaveWriter* writer)
{
    if (!writer)
        return;
    close(writer->fd);
    unlink(writer->temporary.c_str());
    delete writer;
}

int32_t LoadSave_WriteSaveFile(const char* name, const void* bytes, int32_t length)
{
    if (length < 0 || (length > 0 && !bytes))
        return 0;
    LoadSaveWriter* writer = LoadSave_BeginWrite(name);
    if (!writer)
        return 0;
    LoadSave_WritePiece(writer, bytes, size_t(length));
    return LoadSave_Commit(writer) ? 1 : 0;
}

bool LoadSave_DeleteSaveFile(const char* name)
{
    char path[LOADSAVE_PATH_SIZE];
    return LoadSave_SavePath(path, sizeof path, name) == 0 && unlink(path) == 0;
}

int32_t LoadSave_CopyToSave(const char* source, const char* destination)
{
    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(source, &length);
    if (!bytes)
        return -1;
    int32_t written = length <= uint32_t(INT32_MAX) ? LoadSave_WriteSaveFile(destination, bytes, int32_t(length)) : 0;
    MEM_FREE(bytes);
    return written ? 0 : -2;
}

CIniFile* LoadSave_IniFilter(CIniFile* ini)
{
    return ini;
}
