// Whole files, folders and file names in the save area and the bundle, program parameters, the
// environment, and the zip and CSV built-ins.
#include "engine/Function/Function_FileSystem.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_System.h"
#include "engine/Run/Run_Unzip.h"
#include "engine/Runner/Runner_Arguments.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Csv.h"
#include "engine/Support/Support_FilePath.h"
#include "engine/Support/Support_Helpers.h"
#include "platform/host/Host_Compose.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The active file search.
struct FileSearch {
    int32_t index = 0;
    std::vector<std::string> names;
    bool active = false;
};
FileSearch g_Search;

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string SavePath(const char* name)
{
    char path[LOADSAVE_PATH_SIZE];
    return LoadSave_SavePath(path, sizeof path, name) == 0 ? std::string(path) : std::string();
}

std::string BundlePath(const char* name)
{
    char path[LOADSAVE_PATH_SIZE];
    return LoadSave_BundlePath(path, sizeof path, name) == 0 ? std::string(path) : std::string();
}

// The full path a name is read from: the save area when the file is there, else the bundle when
// it is there; empty when neither has it.
std::string ExistingPath(const char* name)
{
    if (LoadSave_SaveFileExists(name))
        return SavePath(name);
    if (LoadSave_BundleFileExists(name))
        return BundlePath(name);
    return {};
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void SetText(DynValue* result, const std::string& text)
{
    Value_SetString(*result, text.c_str());
}

void SetOwnedText(DynValue* result, char* text)
{
    Value_SetString(*result, text ? text : "");
    MEM_FREE(text);
}

// Adds the names of one folder that match the last component of a resolved mask, sorted and in
// composed form (folders may hold decomposed names), unless they are listed already.
void AddMatches(const std::string& fullMask)
{
    size_t slash = fullMask.rfind('/');
    if (fullMask.empty() || slash == std::string::npos || slash + 1 == fullMask.size())
        return;
    std::string folder = fullMask.substr(0, slash + 1);
    std::string pattern = fullMask.substr(slash + 1);
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    std::vector<std::string> found;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0)
            found.push_back(name);
    }
    closedir(directory);
    std::sort(found.begin(), found.end());
    for (std::string& name : found) {
        name = Host_ComposeUtf8(name);
        if (std::find(g_Search.names.begin(), g_Search.names.end(), name) == g_Search.names.end())
            g_Search.names.push_back(name);
    }
}

// The folder part of a path: the text before its last separator (empty when there is none or
// it is the first character). For a bare name, the folder of the file it names in the save area
// or the bundle; empty when there is no such file.
std::string FolderPart(const char* path)
{
    const char* last = nullptr;
    for (const char* p = path; *p; ++p) {
        if (IsSeparator(*p))
            last = p;
    }
    if (last && last != path)
        return std::string(path, size_t(last - path));
    if (last)
        return {};
    std::string full = ExistingPath(path);
    size_t slash = full.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : full.substr(0, slash);
}

// Starting programs is the platform's answer; this one starts nothing and never runs a shell.
void ReportExecute(DynValue* result, const char* program, bool started)
{
    if (!started)
        DebugOutput("Cannot execute %s\n", program);
    Result_SetReal(result, started ? 0.0 : -1.0);
}

} // namespace

int32_t File_ReadLines(const char* name)
{
    uint32_t length = 0;
    char* text = static_cast<char*>(LoadSave_ReadSaveOrBundleFile(name, &length));
    if (!text)
        return -1;
    int32_t height = Csv_CountLines(text, length);
    std::vector<char*> lines(size_t(std::max(height, 1)));
    int32_t cut = Csv_CutLines(text, length, lines.data(), height);
    int32_t width = cut > 0 ? Csv_CountColumns(lines[0]) : 1;
    int32_t grid = DsGrid_Create(width, height);
    Csv_FillGrid(lines.data(), cut, grid);
    MEM_FREE(text);
    return grid;
}

BUILTIN(F_FileExists)
{
    Result_SetReal(result, File_Exists(QVGS(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_FileDelete)
{
    const char* name = QVGS(args, 0);
    bool removed = LoadSave_SaveFileExists(name) && LoadSave_DeleteSaveFile(name);
    Result_SetReal(result, removed ? 1.0 : 0.0);
}

BUILTIN(F_FileRename)
{
    const char* from = QVGS(args, 0);
    const char* to = QVGS(args, 1);
    bool moved = false;
    if (LoadSave_SaveFileExists(from)) {
        std::string fromPath = SavePath(from);
        std::string toPath = SavePath(to);
        moved = !toPath.empty() && rename(fromPath.c_str(), toPath.c_str()) == 0;
    }
    Result_SetReal(result, moved ? 1.0 : 0.0);
}

BUILTIN(F_FileCopy)
{
    const char* source = QVGS(args, 0);
    const char* destination = QVGS(args, 1);
    int32_t copied = LoadSave_CopyToSave(source, destination);
    if (copied == -1)
        DebugOutput("Unable to open source file %s\n", source);
    else if (copied != 0)
        DebugOutput("Unable to open destination file %s\n", destination);
    Result_SetReal(result, copied == 0 ? 0.0 : -1.0);
}

BUILTIN(F_DirectoryExists)
{
    const char* name = QVGS(args, 0);
    bool exists = IsDirectory(SavePath(name)) || IsDirectory(BundlePath(name));
    Result_SetReal(result, exists ? 1.0 : 0.0);
}

BUILTIN(F_DirectoryCreate)
{
    std::string path = SavePath(QVGS(args, 0));
    bool made = !path.empty() && (FilePath_CreateDirectory(path.data()), IsDirectory(path.c_str()));
    Result_SetReal(result, made ? 1.0 : 0.0);
}

BUILTIN(F_DirectoryDestroy)
{
    std::string path = SavePath(QVGS(args, 0));
    Platform_DirectoryDestroy(path.c_str());
}

BUILTIN(F_FileFindFirst)
{
    const char* mask = QVGS(args, 0);
    QVGR(args, 1);
    g_Search = FileSearch{};
    // Wildcards are honoured in the last component only: a folder part is a plain name that the
    // resolver confines to the area.
    const char* lastSeparator = nullptr;
    for (const char* p = mask; *p; ++p) {
        if (IsSeparator(*p))
            lastSeparator = p;
    }
    bool folderHasWildcards = lastSeparator && std::string(mask, lastSeparator).find_first_of("*?[") != std::string::npos;
    if (!folderHasWildcards) {
        AddMatches(SavePath(mask));
        AddMatches(BundlePath(mask));
    }
    if (!g_Search.names.empty()) {
        g_Search.active = true;
        SetText(result, g_Search.names[0]);
        return;
    }
    SetText(result, "");
}

BUILTIN(F_FileFindNext)
{
    if (g_Search.active && g_Search.index + 1 < int32_t(g_Search.names.size())) {
        SetText(result, g_Search.names[size_t(++g_Search.index)]);
        return;
    }
    if (g_Search.active)
        g_Search.index = int32_t(g_Search.names.size());
    SetText(result, "");
}

BUILTIN(F_FileFindClose)
{
    g_Search = FileSearch{};
}

BUILTIN(F_FileAttributes)
{
    Result_SetReal(result, 0.0);
}

BUILTIN(F_FilenameName)
{
    SetOwnedText(result, FilePath_GetFileName(QVGS(args, 0)));
}

BUILTIN(F_FilenamePath)
{
    std::string folder = FolderPart(QVGS(args, 0));
    SetText(result, folder.empty() ? std::string() : folder + "/");
}

BUILTIN(F_FilenameDir)
{
    std::string folder = FolderPart(QVGS(args, 0));
    if (folder.size() > 1 && IsSeparator(folder.back()))
        folder.pop_back();
    SetText(result, folder);
}

BUILTIN(F_FilenameDrive)
{
    SetOwnedText(result, FilePath_GetDrive(QVGS(args, 0)));
}

BUILTIN(F_FilenameExt)
{
    SetOwnedText(result, FilePath_GetExtension(QVGS(args, 0)));
}

BUILTIN(F_FilenameChangeExt)
{
    std::string path = QVGS(args, 0);
    std::string extension = QVGS(args, 1);
    size_t dot = path.rfind('.');
    if (dot != std::string::npos)
        SetText(result, path.substr(0, dot) + extension);
    else if (extension.empty() || extension[0] == '.')
        SetText(result, path + extension);
    else
        SetText(result, path + "." + extension);
}

BUILTIN(F_ExecuteProgram)
{
    const char* program = QVGS(args, 0);
    const char* arguments = QVGS(args, 1);
    ReportExecute(result, program, Platform_ExecuteProgram(program, arguments, QVGB(args, 2)));
}

BUILTIN(F_ExecuteShell)
{
    const char* program = QVGS(args, 0);
    ReportExecute(result, program, Platform_ExecuteShell(program, QVGS(args, 1)));
}

BUILTIN(F_ParameterCount)
{
    Result_SetReal(result, Runner_ArgumentCount());
}

BUILTIN(F_ParameterString)
{
    const char* argument = Runner_Argument(QVGI32(args, 0));
    SetText(result, argument ? argument : "");
}

BUILTIN(F_EnvironmentGetVariable)
{
    SetOwnedText(result, Platform_GetEnv(QVGS(args, 0)));
}

BUILTIN(F_ZipUnzip)
{
    const char* archive = QVGS(args, 0);
    const char* destination = QVGS(args, 1);
    std::string archivePath = ExistingPath(archive);
    if (archivePath.empty())
        archivePath = SavePath(archive);
    std::string destinationPath = SavePath(destination);
    if (archivePath.empty() || destinationPath.empty()) {
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Command_Unzip(archivePath.c_str(), destinationPath.c_str(), 0, 0, nullptr));
}

BUILTIN(F_LoadCsv)
{
    if (args[0].Kind() != KIND_STRING) {
        Error_ShowRuntime("load_csv - parameter should be a filename", false);
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, File_ReadLines(QVGS(args, 0)));
}
