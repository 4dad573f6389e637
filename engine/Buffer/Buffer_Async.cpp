// Asynchronous buffer save and load: the group state, the requests and their processing.
#include "engine/Buffer/Buffer_Async.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The open group and what has been added to it.
struct GroupState {
    char* name = nullptr;           // null when no group is open
    AsyncFileEntry* saves = nullptr;
    AsyncFileEntry* loads = nullptr;
    // Options kept for platform save dialogs; none of them acts on this platform.
    std::string subtitle;
    std::string slotTitle;
    bool showDialog = false;
    std::vector<std::string> extraLocations;
    int32_t padIndex = 0;
    int32_t slotSize = 0;
    int32_t outOfSpaceMessage = 0;
    int32_t accountIndex = -1;
};

GroupState g_Group;

void FreeEntries(AsyncFileEntry* entry, bool giveBackUses)
{
    while (entry) {
        AsyncFileEntry* next = entry->next;
        if (giveBackUses)
            Buffer_RemoveUse(entry->buffer);
        MEM_FREE(entry->fileName);
        MEM_FREE(entry->data);
        delete entry;
        entry = next;
    }
}

int32_t CountEntries(const AsyncFileEntry* entry)
{
    int32_t n = 0;
    for (; entry; entry = entry->next)
        ++n;
    return n;
}

void CloseGroup()
{
    MEM_FREE(g_Group.name);
    g_Group.name = nullptr;
    g_Group.accountIndex = -1;
}

// A request made from the pending entries of one kind; both pending lists are cleared first.
int32_t MakeRequest(bool save, const char* groupName)
{
    AsyncFileEntry* files = save ? g_Group.saves : g_Group.loads;
    g_Group.saves = nullptr;
    g_Group.loads = nullptr;
    ASYNC_SAVE_LOAD_REQ_CONTEXT* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(files, groupName, save);
    return request->id;
}

// Loads of one group come all from the bundle or all from the save area. False (after the
// fatal error) when they are mixed; the entries are then dropped.
bool BundleCheck()
{
    int32_t files = CountEntries(g_Group.loads);
    if (files < 2)
        return true;
    int32_t inBundle = 0;
    for (AsyncFileEntry* entry = g_Group.loads; entry; entry = entry->next) {
        DebugOutput("LOAD: checking file %s\n", entry->fileName);
        if (LoadSave_BundleFileExists(entry->fileName))
            ++inBundle;
    }
    DebugOutput("LOAD: numFiles %d, numBundleFiles %d\n", files, inBundle);
    if (inBundle == 0 || inBundle == files)
        return true;
    FreeEntries(g_Group.loads, true);
    g_Group.loads = nullptr;
    return false;
}

// Names that climb out of their folder are refused: the request reports the file as failed.
bool NameClimbs(const char* name)
{
    return !name || strstr(name, "..") != nullptr;
}

// Save path of one file of a group, in `path`; false when refused or too long.
bool GroupFilePath(const char* directory, const char* name, char* path)
{
    int written = snprintf(path, LOADSAVE_PATH_SIZE, "%s/%s", directory, name);
    return written > 0 && written < LOADSAVE_PATH_SIZE;
}

void* ReadForLoad(const char* groupName, const char* name, uint32_t* length)
{
    char path[LOADSAVE_PATH_SIZE];
    if (!GroupFilePath(groupName, name, path))
        return nullptr;
    if (LoadSave_SaveFileExists(path))
        return LoadSave_ReadSaveFile(path, length);
    void* bytes = LoadSave_ReadBundleFile(path, length);
    if (bytes)
        return bytes;
    if (LoadSave_SaveFileExists(name))
        return LoadSave_ReadSaveFile(name, length);
    return LoadSave_ReadBundleFile(name, length);
}

int32_t SaveLoadCompletion(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapIndex)
{
    ASYNC_SAVE_LOAD_REQ_CONTEXT* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(entry);
    if (!request->save && !request->usesReturned) {
        request->usesReturned = true;
        for (AsyncFileEntry* file = request->files; file; file = file->next) {
            switch (Buffer_RemoveUse(file->buffer)) {
            case BUFFER_USE_BAD_INDEX:
                DebugOutput("Attempting to dec buffer ref count on buffer with invalid index %d\n", file->buffer.index);
                break;
            case BUFFER_USE_NO_BUFFER:
                DebugOutput("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n",
                            file->buffer.index);
                break;
            case BUFFER_USE_BELOW_ZERO:
                DebugOutput("Decrementing buffer ref count to less than zero\n");
                break;
            case BUFFER_USE_DONE:
                break;
            }
        }
    }
    const DsMapTriple triples[] = {
        {"id", double(request->id), nullptr},
        {"status", double(request->resultStatus), nullptr},
        {"error", double(request->error), nullptr},
    };
    *mapIndex = DsMap_CreateWithValues(3, triples);
    return ASYNC_EVENT_SAVE_LOAD;
}

AsyncFileEntry* NewEntry(const char* fileName)
{
    AsyncFileEntry* entry = new AsyncFileEntry{};
    entry->buffer = {-1, 0};
    entry->fileName = String_Duplicate(fileName ? fileName : "");
    return entry;
}

} // namespace

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncFileEntry* files_, const char* groupName_, bool save_)
    : HTTP_REQ_CONTEXT(nullptr, 0, SaveLoadCompletion, nullptr, nullptr, false),
      files(files_),
      groupName(String_Duplicate(groupName_)),
      save(save_)
{
    step = Process;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT()
{
    // A request dropped before its event still gives its buffers back.
    FreeEntries(files, !save && !usesReturned);
    MEM_FREE(groupName);
}

void ASYNC_SAVE_LOAD_REQ_CONTEXT::Process(HTTP_REQ_CONTEXT* entry)
{
    ASYNC_SAVE_LOAD_REQ_CONTEXT* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(entry);
    if (request->state == ASYNC_COMPLETE)
        return;
    bool groupClimbs = NameClimbs(request->groupName);
    if (request->save) {
        char directory[LOADSAVE_PATH_SIZE];
        bool haveDirectory = !groupClimbs && LoadSave_SavePath(directory, sizeof directory, request->groupName) == 0;
        for (AsyncFileEntry* file = request->files; file; file = file->next) {
            char path[LOADSAVE_PATH_SIZE];
            bool ok = haveDirectory && !file->refused && !NameClimbs(file->fileName) &&
                      GroupFilePath(directory, file->fileName, path) &&
                      LoadSave_WriteSaveFile(path, file->data, file->size) != 0;
            if (!ok)
                request->resultStatus = 0;
        }
    } else {
        for (AsyncFileEntry* file = request->files; file; file = file->next) {
            uint32_t length = 0;
            void* bytes = nullptr;
            if (!groupClimbs && !NameClimbs(file->fileName))
                bytes = ReadForLoad(request->groupName, file->fileName, &length);
            if (!bytes) {
                request->resultStatus = 0;
                continue;
            }
            // A buffer released meanwhile, or a newer one in its slot, is left alone.
            if (IBuffer* buffer = Buffer_FromHandle(file->buffer))
                buffer->CopyBytesIn(bytes, int32_t(length), 0, file->size, file->offset, true, false, false);
            MEM_FREE(bytes);
        }
    }
    request->state = ASYNC_COMPLETE;
}

void buffer_save_async(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    *result = DynValue_Real(-1.0);
    if (g_Group.loads) {
        Error_Fatal("mixing async save and loads in the same group");
        return;
    }
    int32_t index = QVGI32(args, 0);
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        Error_Fatal("Illegal Buffer Index %d", index);
        return;
    }
    const char* name = QVGS(args, 1);
    int32_t offset = QVGI32(args, 2);
    int32_t size = QVGI32(args, 3);

    AsyncFileEntry* entry = NewEntry(name);
    entry->offset = offset;
    // The bytes are taken now, cut to the buffer; a range that starts outside it fails the file.
    if (offset < 0 || offset > buffer->size) {
        entry->refused = true;
    } else {
        int64_t available = int64_t(buffer->size) - offset;
        int64_t n = size < 0 ? available : std::min<int64_t>(size, available);
        entry->size = int32_t(n);
        entry->data = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(n) + 1));
        if (n > 0)
            memcpy(entry->data, buffer->data + offset, size_t(n));
    }
    entry->next = g_Group.saves;
    g_Group.saves = entry;
    if (g_Group.name)
        return;
    *result = DynValue_Real(MakeRequest(true, "default"));
}

void buffer_load_async(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    *result = DynValue_Real(-1.0);
    if (g_Group.saves) {
        Error_Fatal("mixing async save and loads in the same group");
        return;
    }
    int32_t index = QVGI32(args, 0);
    if (!Buffer_Get(index)) {
        Error_Fatal("Illegal Buffer Index %d", index);
        return;
    }
    const char* name = QVGS(args, 1);
    int32_t offset = QVGI32(args, 2);
    int32_t size = QVGI32(args, 3);

    AsyncFileEntry* entry = NewEntry(name);
    entry->buffer = Buffer_GetHandle(index);
    entry->offset = offset;
    entry->size = size;
    // The buffer cannot be deleted until the request has run.
    Buffer_AddUse(entry->buffer);
    entry->next = g_Group.loads;
    g_Group.loads = entry;
    if (g_Group.name)
        return;
    *result = DynValue_Real(MakeRequest(false, "default"));
}

void buffer_async_group_begin(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    if (g_Group.name) {
        Error_Fatal("only one buffer group at a time");
        return;
    }
    const char* name = QVGS(args, 0);
    if (strpbrk(name, " \t\r\n\\/")) {
        Error_Fatal("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_Group.name = String_Duplicate(name);
}

void buffer_async_group_option(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    *result = DynValue_Real(0.0);
    const char* option = QVGS(args, 0);
    std::string name = option;
    if (name == "subtitle" || name == "slottitle") {
        (name == "subtitle" ? g_Group.subtitle : g_Group.slotTitle) = QVGS(args, 1);
        *result = DynValue_Real(1.0);
    } else if (name == "showdialog") {
        g_Group.showDialog = QVGB(args, 1);
        *result = DynValue_Real(1.0);
    } else if (name == "temprloc") {
        g_Group.extraLocations.push_back(QVGS(args, 1));
    } else if (name == "savepadindex") {
        g_Group.padIndex = QVGI32(args, 1);
    } else if (name == "saveslotsize") {
        g_Group.slotSize = QVGI32(args, 1);
    } else if (name == "vita_outofspace_msg") {
        g_Group.outOfSpaceMessage = QVGI32(args, 1);
    } else if (name == "accountindex") {
        g_Group.accountIndex = QVGI32(args, 1);
    } else {
        DebugOutput("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    }
}

void buffer_async_group_end(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(-1.0);
    if (!g_Group.name) {
        Error_Fatal("no matching buffer_group_begin");
        return;
    }
    // The group closes whatever happens below; errors come last.
    std::string name = g_Group.name;
    CloseGroup();
    if (g_Group.loads) {
        if (!BundleCheck()) {
            Error_Fatal("Do not mix buffer loads from bundle and savedata in one group.");
            return;
        }
        *result = DynValue_Real(MakeRequest(false, name.c_str()));
    } else if (g_Group.saves) {
        *result = DynValue_Real(MakeRequest(true, name.c_str()));
    } else {
        Error_Fatal("no content in group to save");
    }
}

void Buffer_AsyncReset()
{
    CloseGroup();
    FreeEntries(g_Group.saves, false);
    FreeEntries(g_Group.loads, true);
    g_Group = GroupState{};
}
