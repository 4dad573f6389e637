// The checked reader of the data file image.
#include "engine/Runner/Runner_FormReader.h"

#include "engine/Code/Code_Error.h"
#include "engine/Runner/Runner_FormLayout.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

static_assert(sizeof(float) == 4, "float32 fields are copied byte for byte");

void Form_TagText(uint32_t tag, char out[5])
{
    for (int i = 0; i < 4; i++) {
        char c = char((tag >> (8 * i)) & 0xFF);
        out[i] = (c >= 32 && c <= 126) ? c : '?';
    }
    out[4] = '\0';
}

uint32_t Form_LoadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // the engine runs on little-endian machines only, as the file is
}

CChunkReader::CChunkReader(const uint8_t* image, uint32_t start, uint32_t length, uint32_t tag,
                           uint32_t stringsStart, uint32_t stringsEnd)
    : m_image(image), m_start(start), m_end(start + length), m_stringsStart(stringsStart),
      m_stringsEnd(stringsEnd), m_budget(length / 4), m_ok(true)
{
    Form_TagText(tag, m_tag);
}

bool CChunkReader::Fail(const char* format, ...)
{
    if (!m_ok)
        return false;
    m_ok = false;
    char detail[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    Error_Fatal("Data file corrupt: chunk %s: %s", m_tag, detail);
    return false;
}

bool CChunkReader::CheckFailed(uint64_t pos)
{
    if (!m_ok)
        return false;
    return Fail("field at offset %llu lies outside the chunk", (unsigned long long)pos);
}

uint64_t CChunkReader::U64(uint64_t pos)
{
    // Two words, low first; the low word is zero-extended, never sign-extended into the high half.
    uint64_t v = 0;
    if (Check(pos, 8))
        v = uint64_t(Form_LoadU32(m_image + pos)) | uint64_t(Form_LoadU32(m_image + pos + 4)) << 32;
    return v;
}

const uint8_t* CChunkReader::Bytes(uint64_t pos, uint64_t size)
{
    return Check(pos, size) ? m_image + pos : nullptr;
}

uint32_t CChunkReader::Offset(uint64_t pos)
{
    uint32_t offset = U32(pos);
    if (offset == 0 || !m_ok)
        return 0;
    if (offset < m_start || offset >= m_end) {
        Fail("offset %u lies outside the chunk", offset);
        return 0;
    }
    return offset;
}

bool CChunkReader::CheckCount(uint32_t count, uint64_t pos, uint64_t elementSize)
{
    if (!m_ok)
        return false;
    if (Holds(pos, uint64_t(count) * elementSize))
        return true;
    return Fail("count %u does not fit in the chunk", count);
}

uint32_t CChunkReader::Count(uint64_t pos, uint32_t elementSize)
{
    uint32_t count = U32(pos);
    return CheckCount(count, pos + 4, elementSize) ? count : 0;
}

const char* CChunkReader::String(uint64_t pos)
{
    return StringAt(U32(pos));
}

const char* CChunkReader::StringAt(uint32_t offset)
{
    if (offset == 0 || !m_ok)
        return nullptr;
    // The length word before the characters, the characters and the terminator all lie in STRG.
    uint64_t at = offset;
    if (at < uint64_t(m_stringsStart) + kString_LengthSize || at >= m_stringsEnd) {
        Fail("string at offset %u lies outside STRG", offset);
        return nullptr;
    }
    uint32_t length = Form_LoadU32(m_image + at - kString_LengthSize);
    if (uint64_t(length) >= m_stringsEnd - at) {
        Fail("string at offset %u lies outside STRG", offset);
        return nullptr;
    }
    if (m_image[at + length] != 0) {
        Fail("string at offset %u is not terminated", offset);
        return nullptr;
    }
    return reinterpret_cast<const char*>(m_image + at);
}

const uint8_t* CChunkReader::Region(uint64_t pos)
{
    uint32_t offset = U32(pos);
    if (offset == 0 || !m_ok)
        return nullptr;
    if (offset < m_regionsStart || uint64_t(offset) + kTPAG_EntrySize > m_regionsEnd) {
        Fail("region at offset %u lies outside TPAG", offset);
        return nullptr;
    }
    return m_image + offset;
}

bool CChunkReader::Spend(uint64_t items)
{
    if (!m_ok)
        return false;
    if (items <= m_budget) {
        m_budget -= items;
        return true;
    }
    return Fail("count %llu does not fit in the chunk", (unsigned long long)items);
}
