// The platform's file layer: names resolved into the save area or the bundle.
#include "engine/Platform/Platform_LoadSave.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_FilePath.h"
#include "platform/host/Host_Paths.h"

#include <cstdio>
#include <string>

namespace {

bool FileExistsIn(const char* name, HostArea area)
{
    // The directories are computed first: a save prefix decides where both areas are.
    if (!name || !FilePath_GetBundleDirectory())
        return false;
    std::string path;
    return Host_ResolvePath(name, area, path) && Host_IsReadableFile(path);
}

// Reads a whole file into a new block; null when it cannot be opened or read, or is too large.
void* ReadWhole(const std::string& path, uint32_t* length)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    void* data = nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size >= 0 && uint64_t(size) < UINT32_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
        data = MEM_ALLOC_UNCLEARED(size_t(size) + 1);
        if (data && std::fread(data, 1, size_t(size), file) != size_t(size)) {
            MEM_FREE(data);
            data = nullptr;
        }
    }
    std::fclose(file);
    if (data)
        *length = uint32_t(size);
    return data;
}

void* ReadFrom(const char* name, HostArea area, uint32_t* length)
{
    *length = 0;
    if (!name || !FilePath_GetBundleDirectory())
        return nullptr;
    std::string path;
    if (!Host_ResolvePath(name, area, path) || !Host_IsReadableFile(path)) {
        if (area == HostArea::Bundle)
            DebugOutput("Unable to open file %s (%s)\n", name, path.c_str());
        return nullptr;
    }
    return ReadWhole(path, length);
}

} // namespace

bool LoadSave_SaveFileExists(const char* name)
{
    return FileExistsIn(name, HostArea::Save);
}

bool LoadSave_BundleFileExists(const char* name)
{
    return FileExistsIn(name, HostArea::Bundle);
}

void* LoadSave_ReadSaveFile(const char* name, uint32_t* length)
{
    return ReadFrom(name, HostArea::Save, length);
}

void* LoadSave_ReadBundleFile(const char* name, uint32_t* length)
{
    return ReadFrom(name, HostArea::Bundle, length);
}
