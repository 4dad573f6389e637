// ZIP extraction over libzip, confined to the destination folder and bounded in size.
#include "engine/Run/Run_Unzip.h"

#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Support/Support_Console.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Longest "destination/name" path that is written.
constexpr size_t kUnzipPathLimit = 1023;
constexpr size_t kChunkSize = 64 * 1024;

// A name that stays below the destination: relative, no ".." part.
bool IsConfinedName(const char* name)
{
    if (!*name || name[0] == '/' || name[0] == '\\')
        return false;
    const char* part = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return false;
            if (*p == 0)
                return true;
            part = p + 1;
        }
    }
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Streams one entry into its file; false when it could not be read, was over a limit, or could
// not be written. `written` grows by the bytes taken from the entry.
bool ExtractEntry(zip_t* archive, zip_uint64_t index, const std::string& path, int64_t declared,
                  const UnzipLimits& limits, int64_t& written)
{
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry)
        return false;
    LoadSaveWriter* writer = LoadSave_BeginWrite(path.c_str());
    if (!writer) {
        zip_fclose(entry);
        DebugOutput("UNZIP: Failed to write compressed file entry :o\n");
        return false;
    }
    static thread_local char chunk[kChunkSize];
    int64_t taken = 0;
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(entry, chunk, sizeof chunk);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        taken += got;
        // The sizes an archive declares are not trusted: the bytes are counted as they come.
        if (taken > limits.entryBytes || written + taken > limits.totalBytes) {
            DebugOutput("UNZIP: entry %s is larger than allowed\n", path.c_str());
            ok = false;
            break;
        }
        if (!LoadSave_WritePiece(writer, chunk, size_t(got))) {
            DebugOutput("UNZIP: Failed to write compressed file entry :o\n");
            ok = false;
            break;
        }
    }
    zip_fclose(entry);
    if (ok && taken < declared)
        printf("read underflow detected\n");
    if (!ok) {
        LoadSave_Abandon(writer);
        return false;
    }
    written += taken;
    if (!LoadSave_Commit(writer)) {
        DebugOutput("UNZIP: Failed to write compressed file entry :o\n");
        return false;
    }
    return true;
}

} // namespace

int32_t Command_Unzip(const char* archivePath, const char* destination, int32_t slots, int32_t slotSize, char** names,
                      const UnzipLimits& limits)
{
    int error = 0;
    zip_t* archive = archivePath ? zip_open(archivePath, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        DebugOutput("Unable to open %s for decompression\n", archivePath ? archivePath : "");
        return -1;
    }
    zip_int64_t count = zip_get_num_entries(archive, 0);
    int32_t extracted = 0;
    int64_t written = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &info) != 0 || !(info.valid & ZIP_STAT_NAME))
            continue;
        std::string path = std::string(destination) + "/" + info.name;
        if (names && i < slots && slotSize > 0)
            snprintf(names[i], size_t(slotSize), "%s", path.c_str());
        if (!IsConfinedName(info.name) || path.size() > kUnzipPathLimit) {
            DebugOutput("UNZIP: refused entry name %s\n", info.name);
            continue;
        }
        if (IsSymbolicLink(archive, zip_uint64_t(i)))
            continue;
        int64_t declared = (info.valid & ZIP_STAT_SIZE) ? int64_t(info.size) : 0;
        size_t length = strlen(info.name);
        // A folder needs nothing written: its files make it.
        if (info.name[length - 1] == '/' || info.name[length - 1] == '\\') {
            ++extracted;
            continue;
        }
        if (ExtractEntry(archive, zip_uint64_t(i), path, declared, limits, written))
            ++extracted;
    }
    zip_discard(archive);
    return extracted;
}
