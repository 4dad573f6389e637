// Process and file functions of the platform that this platform answers with fixed results.
#include "engine/Platform/Platform_System.h"

#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cstring>

namespace {

// Nothing on this platform sets a temporary directory.
const char* g_TempDirectoryText = nullptr;

} // namespace

bool Platform_ExecuteShell(const char* program, const char* arguments)
{
    return false;
}

bool Platform_ExecuteProgram(const char* program, const char* arguments, bool wait)
{
    return false;
}

char* Platform_TempDirectory()
{
    if (!g_TempDirectoryText)
        return nullptr;
    size_t length = std::strlen(g_TempDirectoryText);
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    if (copy)
        std::memcpy(copy, g_TempDirectoryText, length);
    return copy;
}

bool File_Exists(const char* name)
{
    return LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name);
}

void Platform_DirectoryDestroy(const char* path)
{
}

void Platform_DsInit()
{
}

void Platform_DsShutdown()
{
}
