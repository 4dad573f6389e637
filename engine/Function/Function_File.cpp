// Text and binary file handles over memory files, the older one-file family over a stream, the
// registrar of the file group and the closing of everything at game stop.
#include "engine/Function/Function_File.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_FileSystem.h"
#include "engine/Function/Function_Http.h"
#include "engine/Function/Function_Ini.h"
#include "engine/Function/Function_Json.h"
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Http.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_System.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_FilePath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Handles are 1 to 31; record 0 of the text table belongs to the older family.
constexpr int32_t kFileSlots = 32;

enum TextState : int32_t { TEXT_CLOSED = 0, TEXT_READ = 1, TEXT_WRITE = 2 };

struct BinaryFileSlot {
    char* path;
    int32_t mode;
    LoadSaveFile* file;
};

struct TextFileSlot {
    char* path;
    LoadSaveFile* file;
};

BinaryFileSlot g_BinaryFiles[kFileSlots];
bool g_BinaryOpen[kFileSlots];
TextFileSlot g_TextFiles[kFileSlots];
int32_t g_TextState[kFileSlots];
// The older family's one file.
FILE* g_OldFile = nullptr;

constexpr const char* kMaximumExceeded = "Cannot open another file (maximum exceeded).";
// The older family reads at most this many bytes per call.
constexpr size_t kOldLineLimit = 1024;

void ShowError(const char* text)
{
    Error_ShowRuntime(text, false);
}

int32_t FreeBinarySlot()
{
    for (int32_t i = 1; i < kFileSlots; ++i) {
        if (!g_BinaryOpen[i])
            return i;
    }
    return -1;
}

int32_t FreeTextSlot()
{
    for (int32_t i = 1; i < kFileSlots; ++i) {
        if (g_TextState[i] == TEXT_CLOSED)
            return i;
    }
    return -1;
}

void StorePath(char*& slot, const char* path)
{
    MEM_FREE(slot);
    slot = String_Duplicate(path);
}

// A file to be written that exists only in the bundle is copied to the save area first: nothing
// is ever written into the bundle.
void CopyBundleOnlyFile(const char* name)
{
    if (!LoadSave_SaveFileExists(name) && LoadSave_BundleFileExists(name))
        LoadSave_CopyToSave(name, name);
}

LoadSaveFile* OpenBinary(int32_t handle)
{
    if (handle < 1 || handle >= kFileSlots || !g_BinaryOpen[handle])
        return nullptr;
    return g_BinaryFiles[handle].file;
}

LoadSaveFile* OpenText(int32_t handle, int32_t state)
{
    if (handle < 1 || handle >= kFileSlots || g_TextState[handle] != state)
        return nullptr;
    return g_TextFiles[handle].file;
}

LoadSaveFile* TextForReading(const DynValue* args)
{
    LoadSaveFile* file = OpenText(QVGI32(args, 0), TEXT_READ);
    if (!file)
        ShowError("File is not opened for reading.");
    return file;
}

LoadSaveFile* TextForWriting(const DynValue* args)
{
    LoadSaveFile* file = OpenText(QVGI32(args, 0), TEXT_WRITE);
    if (!file)
        ShowError("File not opened for writing.");
    return file;
}

void CloseBinary(int32_t handle)
{
    LoadSave_Close(g_BinaryFiles[handle].file);
    g_BinaryFiles[handle].file = nullptr;
    MEM_FREE(g_BinaryFiles[handle].path);
    g_BinaryFiles[handle].path = nullptr;
    g_BinaryOpen[handle] = false;
}

void CloseText(int32_t handle)
{
    LoadSave_Close(g_TextFiles[handle].file);
    g_TextFiles[handle].file = nullptr;
    MEM_FREE(g_TextFiles[handle].path);
    g_TextFiles[handle].path = nullptr;
    g_TextState[handle] = TEXT_CLOSED;
}

// Opens a text handle; -1 (after the report) when the table is full or the file cannot be had.
int32_t OpenTextHandle(const char* name, const char* mode, int32_t state)
{
    int32_t handle = FreeTextSlot();
    if (handle < 0) {
        ShowError(kMaximumExceeded);
        return -1;
    }
    LoadSaveFile* file = LoadSave_Open(name, mode);
    if (!file) {
        DebugOutput("ERROR!!! :: Failed to open file: %s\n", name);
        return -1;
    }
    StorePath(g_TextFiles[handle].path, name);
    g_TextFiles[handle].file = file;
    g_TextState[handle] = state;
    return handle;
}

void SetText(DynValue* result, const std::string& text)
{
    Value_SetString(*result, text.c_str());
}

// ---- the older family

void CloseOldFile()
{
    if (g_OldFile)
        fclose(g_OldFile);
    g_OldFile = nullptr;
    MEM_FREE(g_TextFiles[0].path);
    g_TextFiles[0].path = nullptr;
    g_TextState[0] = TEXT_CLOSED;
}

// Opens a full path for the older family; nothing is open when it fails.
void OpenOldFile(const char* name, const char* path, const char* mode, int32_t state)
{
    g_OldFile = fopen(path, mode);
    if (!g_OldFile)
        return;
    StorePath(g_TextFiles[0].path, name);
    g_TextState[0] = state;
}

// The older family's names go through the same areas as every other file: reads from the save
// area, then the bundle; writes to the save area only.
void OpenOldForWriting(const char* name, const char* mode)
{
    CloseOldFile();
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_SavePath(path, sizeof path, name) != 0)
        return;
    CopyBundleOnlyFile(name);
    OpenOldFile(name, path, mode, TEXT_WRITE);
}

FILE* OldFile(int32_t state, const char* message)
{
    if (g_TextState[0] != state || !g_OldFile) {
        ShowError(message);
        return nullptr;
    }
    return g_OldFile;
}

} // namespace

// ---- binary files

BUILTIN(F_FileBinOpen)
{
    Result_SetReal(result, -1.0);
    const char* name = QVGS(args, 0);
    const int32_t mode = QVGI32(args, 1);
    int32_t handle = FreeBinarySlot();
    if (handle < 0) {
        ShowError(kMaximumExceeded);
        return;
    }
    if (mode != 0) {
        LoadSave_CreateSaveFolders(name);
        if (mode != 1)
            CopyBundleOnlyFile(name);
    }
    LoadSaveFile* file = LoadSave_Open(name, mode == 0 ? "rb" : mode == 1 ? "wb" : "rw");
    if (!file) {
        DebugOutput("Error opening binary file %s\n", name);
        return;
    }
    StorePath(g_BinaryFiles[handle].path, name);
    g_BinaryFiles[handle].mode = mode;
    g_BinaryFiles[handle].file = file;
    g_BinaryOpen[handle] = true;
    Result_SetReal(result, handle);
}

BUILTIN(F_FileBinRewrite)
{
    const int32_t handle = QVGI32(args, 0);
    if (!OpenBinary(handle)) {
        ShowError("Trying to rewrite unopened file.");
        return;
    }
    BinaryFileSlot& slot = g_BinaryFiles[handle];
    LoadSave_Close(slot.file);
    slot.file = LoadSave_Open(slot.path, "wb+");
    if (!slot.file) {
        // The name was writable when opened; should the area have gone since, the handle ends.
        CloseBinary(handle);
        return;
    }
    LoadSave_Seek(slot.file, 0, 0);
    slot.mode = 1;
}

BUILTIN(F_FileBinClose)
{
    const int32_t handle = QVGI32(args, 0);
    if (!OpenBinary(handle)) {
        ShowError("Trying to close unopened file.");
        return;
    }
    CloseBinary(handle);
}

namespace {

LoadSaveFile* BinaryOrReport(const DynValue* args)
{
    LoadSaveFile* file = OpenBinary(QVGI32(args, 0));
    if (!file)
        ShowError("File is not opened.");
    return file;
}

} // namespace

BUILTIN(F_FileBinPosition)
{
    if (LoadSaveFile* file = BinaryOrReport(args))
        Result_SetReal(result, LoadSave_Tell(file));
}

BUILTIN(F_FileBinSize)
{
    LoadSaveFile* file = BinaryOrReport(args);
    if (!file)
        return;
    const int32_t position = LoadSave_Tell(file);
    const int32_t size = LoadSave_Seek(file, 0, 2);
    LoadSave_Seek(file, position, 0);
    Result_SetReal(result, size);
}

BUILTIN(F_FileBinSeek)
{
    LoadSaveFile* file = BinaryOrReport(args);
    if (file)
        LoadSave_Seek(file, std::max(0, QVGI32(args, 1)), 0);
}

BUILTIN(F_FileBinReadByte)
{
    LoadSaveFile* file = BinaryOrReport(args);
    if (!file)
        return;
    Result_SetReal(result, 0.0);
    const int32_t mode = g_BinaryFiles[QVGI32(args, 0)].mode;
    if ((mode != 0 && mode != 2) || LoadSave_Eof(file)) {
        ShowError("Error reading byte.");
        return;
    }
    Result_SetReal(result, LoadSave_GetChar(file));
}

BUILTIN(F_FileBinWriteByte)
{
    LoadSaveFile* file = BinaryOrReport(args);
    if (!file)
        return;
    const int32_t mode = g_BinaryFiles[QVGI32(args, 0)].mode;
    const uint8_t byte = uint8_t(QVGI32(args, 1));
    if (mode == 1 || mode == 2)
        LoadSave_Write(&byte, 1, 1, file);
}

// ---- text files

BUILTIN(F_FileTextOpenFromString)
{
    Result_SetReal(result, -1.0);
    int32_t handle = FreeTextSlot();
    if (handle < 0) {
        ShowError(kMaximumExceeded);
        return;
    }
    if (args[0].Kind() != KIND_STRING) {
        DebugOutput("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const char* text = args[0].str && args[0].str->text ? args[0].str->text : "";
    StorePath(g_TextFiles[handle].path, "FileFromString");
    g_TextFiles[handle].file = LoadSave_OpenFromMemory(text, int32_t(strnlen(text, INT32_MAX)), false);
    g_TextState[handle] = TEXT_READ;
    Result_SetReal(result, handle);
}

BUILTIN(F_FileTextOpenRead)
{
    const char* name = QVGS(args, 0);
    if (FreeTextSlot() >= 0 && !File_Exists(name)) {
        DebugOutput("ERROR!!! :: Failed to open file: %s\n", name);
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, OpenTextHandle(name, "rt", TEXT_READ));
}

BUILTIN(F_FileTextOpenWrite)
{
    const char* name = QVGS(args, 0);
    if (FreeTextSlot() >= 0)
        LoadSave_CreateSaveFolders(name);
    Result_SetReal(result, OpenTextHandle(name, "w", TEXT_WRITE));
}

BUILTIN(F_FileTextOpenAppend)
{
    const char* name = QVGS(args, 0);
    if (FreeTextSlot() >= 0) {
        CopyBundleOnlyFile(name);
        LoadSave_CreateSaveFolders(name);
    }
    Result_SetReal(result, OpenTextHandle(name, "a+", TEXT_WRITE));
}

BUILTIN(F_FileTextClose)
{
    const int32_t handle = QVGI32(args, 0);
    if (handle < 1 || handle >= kFileSlots) {
        ShowError("Trying to close text file that has not been opened.");
        return;
    }
    if (g_TextState[handle] != TEXT_CLOSED)
        CloseText(handle);
}

BUILTIN(F_FileTextEof)
{
    if (LoadSaveFile* file = TextForReading(args))
        Result_SetReal(result, LoadSave_Eof(file) ? 1.0 : 0.0);
}

BUILTIN(F_FileTextEoln)
{
    if (LoadSaveFile* file = TextForReading(args))
        Result_SetReal(result, LoadSave_Eoln(file) ? 1.0 : 0.0);
}

namespace {

// Takes bytes while `take` accepts them; the first byte refused stays unread. Every byte value
// is text: a 0xFF byte is kept.
template <typename Take>
std::string TakeWhile(LoadSaveFile* file, Take take)
{
    std::string text;
    while (!LoadSave_Eof(file)) {
        int32_t c = LoadSave_GetChar(file);
        if (!take(c)) {
            LoadSave_Seek(file, -1, 1);
            break;
        }
        text += char(c);
    }
    return text;
}

bool NotLineEnd(int32_t c)
{
    return c != '\r' && c != '\n';
}

} // namespace

// The text up to the line end, which stays unread.
BUILTIN(F_FileTextReadString)
{
    if (LoadSaveFile* file = TextForReading(args))
        SetText(result, TakeWhile(file, NotLineEnd));
}

BUILTIN(F_FileTextReadReal)
{
    LoadSaveFile* file = TextForReading(args);
    if (!file)
        return;
    // Blanks are passed even when no number follows them.
    TakeWhile(file, [](int32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    double value = 0.0;
    LoadSave_ReadReal(file, &value);
    Result_SetReal(result, value);
}

// The text up to and with the next line feed (a lone CR does not end the line).
BUILTIN(F_FileTextReadln)
{
    LoadSaveFile* file = TextForReading(args);
    if (!file)
        return;
    std::string text = TakeWhile(file, [](int32_t c) { return c != '\n'; });
    if (!LoadSave_Eof(file))
        text += char(LoadSave_GetChar(file));
    SetText(result, text);
}

BUILTIN(F_FileTextWriteString)
{
    if (LoadSaveFile* file = TextForWriting(args))
        LoadSave_WriteString(file, QVGS(args, 1));
}

BUILTIN(F_FileTextWriteReal)
{
    LoadSaveFile* file = TextForWriting(args);
    if (!file)
        return;
    char text[64];
    snprintf(text, sizeof text, "%g ", QVGR(args, 1));
    LoadSave_WriteString(file, text);
}

BUILTIN(F_FileTextWriteln)
{
    if (LoadSaveFile* file = TextForWriting(args))
        LoadSave_WriteString(file, "\n");
}

// ---- the older one-file family

BUILTIN(F_FileOpenRead)
{
    const char* name = QVGS(args, 0);
    CloseOldFile();
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_SaveFileExists(name))
        LoadSave_SavePath(path, sizeof path, name);
    else if (LoadSave_BundleFileExists(name))
        LoadSave_BundlePath(path, sizeof path, name);
    else
        return;
    OpenOldFile(name, path, "rb", TEXT_READ);
}

BUILTIN(F_FileOpenWrite)
{
    OpenOldForWriting(QVGS(args, 0), "w+");
}

BUILTIN(F_FileOpenAppend)
{
    OpenOldForWriting(QVGS(args, 0), "a+");
}

BUILTIN(F_FileClose)
{
    CloseOldFile();
}

BUILTIN(F_FileEof)
{
    if (FILE* file = OldFile(TEXT_READ, "File is not opened for reading."))
        Result_SetReal(result, feof(file) ? 1.0 : 0.0);
}

BUILTIN(F_FileReadString)
{
    FILE* file = OldFile(TEXT_READ, "File not opened for reading.");
    if (!file)
        return;
    std::string text;
    int c;
    while (text.size() < kOldLineLimit && (c = fgetc(file)) != EOF && c != '\r' && c != '\n')
        text += char(c);
    SetText(result, text);
}

BUILTIN(F_FileReadReal)
{
    FILE* file = OldFile(TEXT_READ, "File not opened for reading.");
    if (!file)
        return;
    double value = 0.0;
    if (fscanf(file, "%lf", &value) != 1)
        value = 0.0;
    Result_SetReal(result, value);
}

BUILTIN(F_FileReadln)
{
    FILE* file = OldFile(TEXT_READ, "File not opened for reading.");
    if (!file)
        return;
    std::string text;
    int c;
    while (text.size() < kOldLineLimit && (c = fgetc(file)) != EOF) {
        text += char(c);
        if (c == '\n')
            break;
    }
    SetText(result, text);
}

BUILTIN(F_FileWriteString)
{
    if (FILE* file = OldFile(TEXT_WRITE, "File not opened for writing."))
        fputs(QVGS(args, 0), file);
}

BUILTIN(F_FileWriteReal)
{
    if (FILE* file = OldFile(TEXT_WRITE, "File not opened for writing."))
        fprintf(file, "%10.4f", QVGR(args, 0));
}

BUILTIN(F_FileWriteln)
{
    if (FILE* file = OldFile(TEXT_WRITE, "File not opened for writing."))
        fputc('\n', file);
}

// ---- game stop and registration

void File_CloseAll()
{
    for (int32_t i = 1; i < kFileSlots; ++i) {
        if (g_BinaryOpen[i])
            CloseBinary(i);
        if (g_TextState[i] != TEXT_CLOSED)
            CloseText(i);
    }
    CloseOldFile();
    Ini_CloseAtGameStop();
    // Transfers still running are stopped before the queue is emptied, so none completes into it.
    LoadSave_HttpStopAll();
    Async_Free();
}

void Builtins_RegisterFile()
{
    // A restarted game starts with every handle closed; File_CloseAll has written them back.
    for (int32_t i = 0; i < kFileSlots; ++i) {
        g_BinaryFiles[i] = {};
        g_BinaryOpen[i] = false;
        g_TextFiles[i] = {};
        g_TextState[i] = TEXT_CLOSED;
    }
    g_OldFile = nullptr;

    struct Entry {
        const char* name;
        BuiltinFunction function;
        int32_t argCount;
    };
    static const Entry kEntries[] = {
        {"file_bin_open", F_FileBinOpen, 2},
        {"file_bin_rewrite", F_FileBinRewrite, 1},
        {"file_bin_close", F_FileBinClose, 1},
        {"file_bin_position", F_FileBinPosition, 1},
        {"file_bin_size", F_FileBinSize, 1},
        {"file_bin_seek", F_FileBinSeek, 2},
        {"file_bin_read_byte", F_FileBinReadByte, 1},
        {"file_bin_write_byte", F_FileBinWriteByte, 2},
        {"file_text_open_from_string", F_FileTextOpenFromString, 1},
        {"file_text_open_read", F_FileTextOpenRead, 1},
        {"file_text_open_write", F_FileTextOpenWrite, 1},
        {"file_text_open_append", F_FileTextOpenAppend, 1},
        {"file_text_close", F_FileTextClose, 1},
        {"file_text_read_string", F_FileTextReadString, 1},
        {"file_text_read_real", F_FileTextReadReal, 1},
        {"file_text_readln", F_FileTextReadln, 1},
        {"file_text_eof", F_FileTextEof, 1},
        {"file_text_eoln", F_FileTextEoln, 1},
        {"file_text_write_string", F_FileTextWriteString, 2},
        {"file_text_write_real", F_FileTextWriteReal, 2},
        {"file_text_writeln", F_FileTextWriteln, 1},
        {"file_open_read", F_FileOpenRead, 1},
        {"file_open_write", F_FileOpenWrite, 1},
        {"file_open_append", F_FileOpenAppend, 1},
        {"file_close", F_FileClose, 0},
        {"file_read_string", F_FileReadString, 0},
        {"file_read_real", F_FileReadReal, 0},
        {"file_readln", F_FileReadln, 0},
        {"file_eof", F_FileEof, 0},
        {"file_write_string", F_FileWriteString, 1},
        {"file_write_real", F_FileWriteReal, 1},
        {"file_writeln", F_FileWriteln, 0},
        {"file_exists", F_FileExists, 1},
        {"file_delete", F_FileDelete, 1},
        {"file_rename", F_FileRename, 2},
        {"file_copy", F_FileCopy, 2},
        {"directory_exists", F_DirectoryExists, 1},
        {"directory_create", F_DirectoryCreate, 1},
        {"directory_destroy", F_DirectoryDestroy, 1},
        {"file_find_first", F_FileFindFirst, 2},
        {"file_find_next", F_FileFindNext, 0},
        {"file_find_close", F_FileFindClose, 0},
        {"file_attributes", F_FileAttributes, 2},
        {"filename_name", F_FilenameName, 1},
        {"filename_path", F_FilenamePath, 1},
        {"filename_dir", F_FilenameDir, 1},
        {"filename_drive", F_FilenameDrive, 1},
        {"filename_ext", F_FilenameExt, 1},
        {"filename_change_ext", F_FilenameChangeExt, 2},
        {"execute_program", F_ExecuteProgram, 3},
        {"execute_shell", F_ExecuteShell, 2},
        {"parameter_count", F_ParameterCount, 0},
        {"parameter_string", F_ParameterString, 1},
        {"environment_get_variable", F_EnvironmentGetVariable, 1},
        {"ini_open_from_string", F_IniOpenFromString, 1},
        {"ini_open", F_IniOpen, 1},
        {"ini_close", F_IniClose, 0},
        {"ini_read_string", F_IniReadString, 3},
        {"ini_read_real", F_IniReadReal, 3},
        {"ini_write_string", F_IniWriteString, 3},
        {"ini_write_real", F_IniWriteReal, 3},
        {"ini_key_exists", F_IniKeyExists, 2},
        {"ini_section_exists", F_IniSectionExists, 1},
        {"ini_key_delete", F_IniKeyDelete, 2},
        {"ini_section_delete", F_IniSectionDelete, 1},
        {"http_post_string", F_HttpPostString, 2},
        {"http_get", F_HttpGet, 1},
        {"http_get_file", F_HttpGetFile, 2},
        {"http_request", F_HttpRequest, 4},
        {"http_get_request_crossorigin", F_HttpGetRequestCrossOrigin, 0},
        {"http_set_request_crossorigin", F_HttpSetRequestCrossOrigin, 1},
        {"json_encode", F_JsonEncode, 1},
        {"json_decode", F_JsonDecode, 1},
        {"zip_unzip", F_ZipUnzip, 2},
        {"load_csv", F_LoadCsv, 1},
    };
    static_assert(sizeof kEntries / sizeof kEntries[0] == 75, "the file group has 75 built-ins");
    for (const Entry& entry : kEntries)
        Code_Function_Add(entry.name, entry.function, entry.argCount);
}
