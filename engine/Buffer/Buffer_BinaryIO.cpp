// The binary buffer's ways in and out: whole files, base64 text and zlib streams.
#include "engine/Buffer/Buffer_Binary.h"

#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Base64.h"
#include "engine/Support/Support_Console.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

void IBuffer::UsedRange(int32_t offset, int32_t count, int64_t* from, int64_t* length) const
{
    int64_t used = usedSize;
    *from = 0;
    *length = 0;
    if (used <= 0 || !data)
        return;
    *from = std::clamp<int64_t>(offset, 0, used - 1);
    int64_t n = count < 0 ? used : count;
    *length = std::min(n, used - *from);
}

// ---- files

bool IBuffer::Save(const char* fileName, int32_t offset, int32_t count)
{
    int64_t from, length;
    UsedRange(offset, count, &from, &length);
    return LoadSave_WriteSaveFile(fileName, length > 0 ? data + from : nullptr, int32_t(length)) != 0;
}

bool IBuffer::Load(const char* fileName, int32_t sourceOffset, int32_t count, int32_t destinationOffset)
{
    if (!fileName || strncmp(fileName, "http://", 7) == 0 || strncmp(fileName, "https://", 8) == 0)
        return false;
    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(fileName, &length);
    if (!bytes)
        return false;
    CopyBytesIn(bytes, int32_t(length), sourceOffset, count, destinationOffset, kind == buffer_grow || size == 0,
                kind == buffer_wrap, false);
    MEM_FREE(bytes);
    return true;
}

// ---- base64

void IBuffer::Base64Encode(DynValue& out, int32_t offset, int32_t count)
{
    int64_t from, length;
    UsedRange(offset, count, &from, &length);
    char* text = static_cast<char*>(MEM_ALLOC_UNCLEARED(size_t(4 * length / 3 + 4)));
    Base64_Encode(data + from, length, text);
    Value_SetString(out, text);
    MEM_FREE(text);
}

bool IBuffer::Base64Decode(const char* text, int32_t destinationOffset, int32_t count)
{
    if (!text)
        return false;
    size_t capacity = 3 * strlen(text) / 4 + 4;
    uint8_t* bytes = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(capacity));
    int64_t n = Base64_Decode(text, int64_t(capacity), bytes, false);
    if (n <= 0 || n > INT32_MAX) {
        MEM_FREE(bytes);
        return false;
    }
    CopyBytesIn(bytes, int32_t(n), 0, count, destinationOffset, kind == buffer_grow || size == 0,
                kind == buffer_wrap, false);
    MEM_FREE(bytes);
    return true;
}

// ---- zlib

uint8_t* IBuffer::Compress(int32_t offset, int32_t count, int32_t* outSize)
{
    *outSize = 0;
    int64_t from, length;
    UsedRange(offset, count, &from, &length);
    if (length < 1)
        return nullptr;
    uLongf capacity = compressBound(uLong(length));
    uint8_t* block = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(capacity));
    if (compress(block, &capacity, data + from, uLong(length)) != Z_OK || capacity > uLongf(INT32_MAX)) {
        MEM_FREE(block);
        return nullptr;
    }
    *outSize = int32_t(capacity);
    return block;
}

uint8_t* IBuffer::Decompress(int32_t* outSize)
{
    *outSize = 0;
    if (!data || usedSize < 1)
        return nullptr;
    return Buffer_Inflate(data, usedSize, BUFFER_MAX_INFLATED, outSize);
}

uint8_t* Buffer_Inflate(const uint8_t* bytes, int64_t n, int64_t limit, int32_t* outSize)
{
    *outSize = 0;
    if (!bytes || n < 1 || n > INT32_MAX)
        return nullptr;
    limit = std::min<int64_t>(limit, INT32_MAX);
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = uInt(n);
    int result = inflateInit(&stream);
    if (result != Z_OK) {
        DebugOutput("inflateInit failed with error:%d\n", result);
        return nullptr;
    }
    int64_t step = std::max<int64_t>(2 * n, 8192);
    int64_t capacity = std::min(step, limit);
    uint8_t* block = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(capacity)));
    for (;;) {
        uLong inBefore = stream.total_in;
        uLong outBefore = stream.total_out;
        stream.next_out = block + outBefore;
        stream.avail_out = uInt(capacity - int64_t(outBefore));
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            break;
        bool failed = result != Z_OK && result != Z_BUF_ERROR;
        bool progress = stream.total_in != inBefore || stream.total_out != outBefore;
        bool full = int64_t(stream.total_out) == capacity;
        // A stream that cannot go on (its input used up before its end, or past the limit) stops
        // here instead of being asked again for ever.
        if (!failed && full && capacity < limit) {
            capacity = std::min(capacity + step, limit);
            block = static_cast<uint8_t*>(MEM_REALLOC(block, size_t(capacity)));
            continue;
        }
        if (!failed && !full && progress && stream.avail_in > 0)
            continue;
        DebugOutput("inflate failed with error:%d %s\n", failed ? result : Z_BUF_ERROR,
                    stream.msg ? stream.msg : "");
        inflateEnd(&stream);
        MEM_FREE(block);
        return nullptr;
    }
    *outSize = int32_t(stream.total_out);
    inflateEnd(&stream);
    return block;
}
