// CStream: a growable little-endian memory stream with a read/write position.
#include "engine/Support/Support_Stream.h"

#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kInflateChunk = 16384;

// zlib allocates through the memory manager like everything else in the engine.
void* InflateAlloc(void*, uInt items, uInt size)
{
    size_t bytes = 0;
    if (__builtin_mul_overflow(static_cast<size_t>(items), static_cast<size_t>(size), &bytes))
        return Z_NULL;
    return MemoryManager_Alloc(bytes, __FILE__, __LINE__, false);
}

void InflateFree(void*, void* pointer)
{
    MEM_FREE(pointer);
}

// Inflates the rest of `source` onto the end of `result`. 0 at the end of the zlib stream, else
// zlib's error code (-3 for input that runs out or asks for a dictionary, -1 when growing fails).
int Inflate(CStream* source, CStream* result)
{
    z_stream zs{};
    zs.zalloc = InflateAlloc;
    zs.zfree = InflateFree;
    int rc = inflateInit_(&zs, "1.2.3", static_cast<int>(sizeof(z_stream)));
    if (rc != Z_OK)
        return rc;

    uint8_t out[kInflateChunk];
    for (;;) {
        int64_t available = source->GetSize() - source->GetPosition();
        if (available <= 0) {
            inflateEnd(&zs);
            return Z_DATA_ERROR;
        }
        int64_t chunk = std::min<int64_t>(available, kInflateChunk);
        zs.next_in = source->GetMemory() + source->GetPosition();
        zs.avail_in = static_cast<uInt>(chunk);
        source->SetPosition(source->GetPosition() + chunk);
        do {
            zs.next_out = out;
            zs.avail_out = kInflateChunk;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT)
                rc = Z_DATA_ERROR;
            if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                inflateEnd(&zs);
                return rc;
            }
            int64_t produced = kInflateChunk - static_cast<int64_t>(zs.avail_out);
            if (produced > 0 && result->WriteBuffer(out, produced) != produced) {
                inflateEnd(&zs);
                return -1;
            }
        } while (zs.avail_out == 0);
        if (rc == Z_STREAM_END)
            break;
    }
    inflateEnd(&zs);
    return Z_OK;
}

} // namespace

CStream::CStream(int64_t initialSize)
{
    if (initialSize > 0) {
        m_data = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(initialSize)));
        if (m_data)
            m_size = initialSize;
    }
}

CStream::~CStream()
{
    if (!m_external)
        MEM_FREE(m_data);
}

void CStream::SetPosition(int64_t position)
{
    // A negative position would put reads and writes in front of the block.
    m_position = position < 0 ? 0 : position;
}

void CStream::Attach(void* memory, int64_t size)
{
    if (!m_external && m_data != memory)
        MEM_FREE(m_data);
    m_data = static_cast<uint8_t*>(memory);
    m_size = memory && size > 0 ? size : 0;
    m_position = 0;
    m_failed = false;
}

bool CStream::Reserve(int64_t needed)
{
    if (Remaining() >= needed && m_position <= m_size)
        return true;
    if (m_external || needed > INT64_MAX - m_position)
        return false;
    int64_t newSize = std::max(m_size > INT64_MAX / 2 ? INT64_MAX : 2 * m_size, m_position + needed);
    // Growth zero-fills, so a write past the end never exposes stale bytes in between.
    void* block = m_data;
    MemoryManager_ReallocInPlace(&block, static_cast<size_t>(newSize), __FILE__, __LINE__);
    if (!block)
        return false;
    m_data = static_cast<uint8_t*>(block);
    m_size = newSize;
    return true;
}

void CStream::MarkFailed()
{
    m_failed = true;
    if (m_position < m_size)
        m_position = m_size;
}

bool CStream::CheckCount(int64_t count, int64_t bytesPerItem)
{
    if (bytesPerItem < 1)
        bytesPerItem = 1;
    if (count < 0 || count > Remaining() / bytesPerItem) {
        MarkFailed();
        return false;
    }
    return true;
}

int64_t CStream::CopyFrom(CStream* source, int64_t count, bool share)
{
    if (!source || source == this || count < 0)
        return 0;
    if (count == 0) {
        source->m_position = 0;
        int64_t copied = WriteBuffer(source->m_data, source->m_size);
        source->m_position = source->m_size;
        return copied;
    }
    int64_t available = source->Remaining();
    if (count > available)
        count = available;
    const uint8_t* from = source->m_data ? source->m_data + std::min(source->m_position, source->m_size) : nullptr;
    if (share) {
        if (!m_external)
            MEM_FREE(m_data);
        m_external = true;
        m_data = const_cast<uint8_t*>(from);
        m_size = count;
        m_position = count;
        m_failed = false;
        source->m_position += count;
        return count;
    }
    int64_t copied = WriteBuffer(from, count);
    source->m_position += copied;
    return copied;
}

int64_t CStream::WriteBuffer(const void* bytes, int64_t n)
{
    if (!bytes || n < 1 || !Reserve(n))
        return 0;
    std::memcpy(m_data + m_position, bytes, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int64_t CStream::ReadBuffer(void* destination, int64_t n)
{
    if (!destination || n < 1)
        return 0;
    int64_t count = std::min(n, Remaining());
    if (count > 0) {
        std::memcpy(destination, m_data + m_position, static_cast<size_t>(count));
        m_position += count;
    }
    return count;
}

int64_t CStream::Seek(int64_t offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = m_position;
        break;
    case 2:
        base = m_size;
        break;
    default:
        return m_position;
    }
    int64_t position = 0;
    if (__builtin_add_overflow(base, offset, &position))
        position = offset < 0 ? 0 : INT64_MAX;
    SetPosition(position);
    return m_position;
}

void CStream::WriteLittleEndian(uint64_t value, int width)
{
    uint8_t bytes[8];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    WriteBuffer(bytes, width);
}

uint64_t CStream::ReadLittleEndian(int width)
{
    uint8_t bytes[8] = {};
    int64_t got = ReadBuffer(bytes, width);
    uint64_t value = 0;
    for (int64_t i = 0; i < got; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

void CStream::WriteInteger(int32_t value)
{
    WriteLittleEndian(static_cast<uint32_t>(value), 4);
}

void CStream::WriteInt64(int64_t value)
{
    WriteLittleEndian(static_cast<uint64_t>(value), 8);
}

void CStream::WriteReal(double value)
{
    WriteBuffer(&value, 8);
}

int32_t CStream::ReadInteger()
{
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(4)));
}

int64_t CStream::ReadInt64()
{
    return static_cast<int64_t>(ReadLittleEndian(8));
}

double CStream::ReadReal()
{
    uint8_t bytes[8] = {};
    ReadBuffer(bytes, 8);
    double value;
    std::memcpy(&value, bytes, 8);
    return value;
}

void CStream::WriteString(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length > INT32_MAX)
        length = 0;
    WriteInteger(static_cast<int32_t>(length));
    if (length > 0)
        WriteBuffer(text, static_cast<int64_t>(length));
}

char* CStream::ReadString()
{
    if (m_position >= m_size)
        return static_cast<char*>(MEM_ALLOC(1));
    int32_t length = ReadInteger();
    if (length == 0)
        return nullptr;
    // A length beyond the bytes that remain is corrupt input, not a request for that much memory.
    if (!CheckCount(length, 1))
        return static_cast<char*>(MEM_ALLOC(1));
    char* text = static_cast<char*>(MEM_ALLOC(static_cast<size_t>(length) + 1));
    if (text)
        ReadBuffer(text, length);
    return text;
}

void CStream::LoadFromFile(const char* fileName, int64_t skip)
{
    if (!m_external)
        MEM_FREE(m_data);
    m_external = false;
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    m_failed = false;

    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(fileName, &length);
    if (!bytes)
        return;
    if (skip < 0)
        skip = 0;
    // A skip beyond the file's end leaves the stream empty rather than sized negative.
    if (int64_t(length) > skip) {
        int64_t wanted = int64_t(length) - skip;
        if (skip == 0) {
            m_data = static_cast<uint8_t*>(bytes);
            bytes = nullptr;
        } else {
            m_data = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(static_cast<size_t>(wanted)));
            std::memcpy(m_data, static_cast<uint8_t*>(bytes) + skip, static_cast<size_t>(wanted));
        }
        m_size = wanted;
    }
    MEM_FREE(bytes);
}

CStream* CStream::ReadCompressedStream()
{
    int32_t n = ReadInteger();
    if (!CheckCount(n, 1))
        return nullptr;
    // A view of the n bytes; a length of 0 gives an empty view, which fails below.
    CStream view(0);
    view.m_external = true;
    view.m_data = n > 0 ? m_data + m_position : nullptr;
    view.m_size = n;
    m_position += n;

    DebugOutput("ZDecompressStream %d\n", n);
    CStream* result = new CStream(0);
    if (Inflate(&view, result) != Z_OK) {
        delete result;
        return nullptr;
    }
    DebugOutput("Done ZDecompressStream\n");
    result->SetPosition(0);
    return result;
}

void CStream::ToHexString(char** outText) const
{
    static const char kDigits[] = "0123456789ABCDEF";
    int64_t count = std::min(m_position, m_size);
    if (count <= 0) {
        *outText = nullptr;
        return;
    }
    char* text = static_cast<char*>(MEM_ALLOC(static_cast<size_t>(count) * 2 + 1));
    if (text) {
        for (int64_t i = 0; i < count; ++i) {
            text[2 * i] = kDigits[m_data[i] >> 4];
            text[2 * i + 1] = kDigits[m_data[i] & 15];
        }
    }
    *outText = text;
}

void CStream::FromHexString(const char* text)
{
    if (!text || !*text)
        return;
    size_t digits = 0;
    while (Hex_DigitValue(text[digits]) >= 0 && Hex_DigitValue(text[digits + 1]) >= 0)
        digits += 2;
    int64_t size = static_cast<int64_t>(digits / 2);
    uint8_t* data = size > 0 ? static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(size))) : nullptr;
    if (size > 0 && !data)
        return;
    for (int64_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(Hex_DigitValue(text[2 * i]) << 4 | Hex_DigitValue(text[2 * i + 1]));
    // Memory that belongs to someone else is never resized: the stream takes a block of its own.
    if (!m_external)
        MEM_FREE(m_data);
    m_external = false;
    m_data = data;
    m_size = size;
    m_position = 0;
    m_failed = false;
}

void CStream::Descramble(int32_t key, int64_t start, int64_t count)
{
    if (!m_data || start < 0 || start >= m_size)
        return;
    if (count <= 0 || count > m_size - start)
        count = m_size - start;

    // The permutation: neighbour swaps walking the table with an odd stride, so every position
    // is reached; the key picks the starting position and the stride.
    uint8_t permutation[256];
    for (int i = 0; i < 256; ++i)
        permutation[i] = static_cast<uint8_t>(i);
    uint32_t seed = static_cast<uint32_t>(key);
    uint32_t position = seed & 0xFF;
    uint32_t stride = ((seed >> 8) & 0x7F) * 2 + 1;
    for (int i = 0; i < 4096; ++i) {
        std::swap(permutation[position], permutation[(position + 1) & 0xFF]);
        position = (position + stride) & 0xFF;
    }
    uint8_t inverse[256];
    for (int i = 0; i < 256; ++i)
        inverse[permutation[i]] = static_cast<uint8_t>(i);
    for (int64_t i = start; i < start + count; ++i)
        m_data[i] = inverse[m_data[i]];
}
