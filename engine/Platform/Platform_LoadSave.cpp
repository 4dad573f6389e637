// The platform's file layer: names resolved into the save area or the bundle.
#include "engine/Platform/Platform_LoadSave.h"

#include "engine/Support/Support_FilePath.h"
#include "platform/host/Host_Paths.h"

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

} // namespace

bool LoadSave_SaveFileExists(const char* name)
{
    return FileExistsIn(name, HostArea::Save);
}

bool LoadSave_BundleFileExists(const char* name)
{
    return FileExistsIn(name, HostArea::Bundle);
}
