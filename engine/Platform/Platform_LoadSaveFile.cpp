// In-memory file objects: a file read whole into a growable buffer, worked on there and written
// back whole when closed.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <string>

namespace {

// The whole file from the save area, else from the bundle; null when neither has it.
uint8_t* ReadEither(const char* name, uint32_t* length)
{
    if (LoadSave_SaveFileExists(name))
        return static_cast<uint8_t*>(LoadSave_ReadSaveFile(name, length));
    if (LoadSave_BundleFileExists(name))
        return static_cast<uint8_t*>(LoadSave_ReadBundleFile(name, length));
    return nullptr;
}

} // namespace

LoadSaveFile* LoadSave_Open(const char* name, const char* mode)
{
    if (!name || !mode)
        return nullptr;
    bool reads = strchr(mode, 'r') || strchr(mode, 'a');
    bool writes = strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+');
    bool text = strchr(mode, 't') != nullptr;

    IBuffer* buffer = nullptr;
    if (reads) {
        uint32_t length = 0;
        uint8_t* bytes = ReadEither(name, &length);
        if (bytes) {
            // Reads are limited to 32-bit sizes, which the buffer holds.
            buffer = new IBuffer(int32_t(length), buffer_grow, 1);
            buffer->CopyBytesIn(bytes, int32_t(length), 0, int32_t(length), 0, false, false, false);
            MEM_FREE(bytes);
            if (text && length > 2 && memcmp(buffer->data, "\xEF\xBB\xBF", 3) == 0)
                buffer->cursor = 3;
        }
    }
    if (!buffer && !writes)
        return nullptr;
    // A name the save area refuses cannot be written back: it cannot be opened for writing.
    char path[LOADSAVE_PATH_SIZE];
    if (writes && LoadSave_SavePath(path, sizeof path, name) != 0) {
        delete buffer;
        return nullptr;
    }

    LoadSaveFile* file = new LoadSaveFile{};
    file->text = text;
    if (writes) {
        if (!buffer)
            buffer = new IBuffer(0, buffer_grow, 1);
        else if (strchr(mode, 'a'))
            buffer->cursor = buffer->size;
        buffer->usedSize = std::min(std::max(buffer->cursor, buffer->usedSize), buffer->size);
        file->path = String_Duplicate(name);
        file->writeBack = true;
    }
    file->buffer = buffer;
    return file;
}

bool LoadSave_Close(LoadSaveFile* file)
{
    if (!file)
        return false;
    bool ok = true;
    if (file->writeBack && file->path)
        ok = file->buffer->Save(file->path, 0, -1);
    MEM_FREE(file->path);
    delete file->buffer;
    delete file;
    return ok;
}

int32_t LoadSave_Tell(LoadSaveFile* file)
{
    return file ? file->buffer->cursor : 0;
}

int32_t LoadSave_Seek(LoadSaveFile* file, int32_t offset, int32_t origin)
{
    if (!file)
        return 0;
    if (origin < 0 || origin > 2)
        return file->buffer->cursor;
    return file->buffer->Seek(origin, offset);
}

bool LoadSave_Eof(LoadSaveFile* file)
{
    return !file || file->buffer->cursor >= file->buffer->size;
}

bool LoadSave_Eoln(LoadSaveFile* file)
{
    if (LoadSave_Eof(file))
        return true;
    uint8_t c = file->buffer->data[file->buffer->cursor];
    return c == 13 || c == 10;
}

int32_t LoadSave_GetChar(LoadSaveFile* file)
{
    if (!file)
        return -1;
    IBuffer* buffer = file->buffer;
    if (buffer->cursor < 0 || buffer->cursor >= buffer->size) {
        if (buffer->cursor < INT32_MAX)
            ++buffer->cursor;
        return -1;
    }
    // Unsigned: a byte 0xFF is data, not the end of the file.
    return buffer->data[buffer->cursor++];
}

int32_t LoadSave_ReadReal(LoadSaveFile* file, double* out)
{
    *out = 0.0;
    if (!file)
        return 0;
    IBuffer* buffer = file->buffer;
    int64_t start = std::max(0, buffer->cursor);
    int64_t p = start;
    const uint8_t* bytes = buffer->data;
    while (p < buffer->size && isspace(bytes[p]))
        ++p;
    // The block has no terminator of its own: strtod reads a bounded copy of the next word.
    int64_t end = p;
    while (end < buffer->size && bytes[end] && !isspace(bytes[end]))
        ++end;
    if (end == p)
        return 0;
    std::string word(reinterpret_cast<const char*>(bytes + p), size_t(end - p));
    char* stop = nullptr;
    double value = strtod(word.c_str(), &stop);
    if (stop == word.c_str())
        return 0;
    *out = value;
    int64_t consumed = (p - start) + (stop - word.c_str());
    buffer->cursor = int32_t(start + consumed);
    return int32_t(consumed);
}

int32_t LoadSave_Read(void* memory, int32_t itemSize, int32_t count, LoadSaveFile* file)
{
    return file ? file->buffer->ReadBytes(memory, count, itemSize) : 0;
}

int32_t LoadSave_Write(const void* memory, int32_t itemSize, int32_t count, LoadSaveFile* file)
{
    return file ? file->buffer->WriteBytes(memory, itemSize, count) : 0;
}

int32_t LoadSave_WriteString(LoadSaveFile* file, const char* text)
{
    if (!file || !text)
        return 0;
    std::string converted;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' && (p == text || p[-1] != '\r'))
            converted += '\r';
        converted += *p;
    }
    return file->buffer->WriteBytes(converted.data(), 1, int32_t(std::min<size_t>(converted.size(), INT32_MAX)));
}

LoadSaveFile* LoadSave_OpenFromMemory(const void* bytes, int32_t length, bool text)
{
    length = std::max(length, 0);
    IBuffer* buffer = new IBuffer(length, buffer_grow, 1);
    if (length > 0)
        buffer->CopyBytesIn(bytes, length, 0, length, 0, false, false, false);
    return new LoadSaveFile{buffer, text, nullptr, false};
}
