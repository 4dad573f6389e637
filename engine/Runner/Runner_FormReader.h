// The checked reader of the data file image: every field, offset, count and string read through it is
// bounds-checked against its chunk, and reads are byte copies, so no field needs any alignment.
#pragma once

#include <cstdint>
#include <cstring>

// The window of the image that one chunk's body occupies, plus where STRG lies (string fields of any
// chunk must point into it). Positions are absolute offsets from the "FORM" byte.
//
// The first failed check rejects the file through Error_Fatal with a text that names the chunk; from
// then on Ok() is false and every read answers 0 (or null), so loops bounded by checked counts end
// quickly when the fatal error returns to its caller instead of ending the game.
class CChunkReader {
public:
    CChunkReader(const uint8_t* image, uint32_t start, uint32_t length, uint32_t tag, uint32_t stringsStart,
                 uint32_t stringsEnd);

    bool Ok() const { return m_ok; }
    uint32_t Start() const { return m_start; }
    uint32_t End() const { return m_end; }
    uint32_t Length() const { return m_end - m_start; }
    const char* Tag() const { return m_tag; }
    const uint8_t* Image() const { return m_image; }

    // Whether `size` bytes at `pos` lie inside the chunk (no report).
    bool Holds(uint64_t pos, uint64_t size) const { return pos >= m_start && pos <= m_end && size <= m_end - pos; }

    // The fixed-size reads are inline: the loader makes millions of them.
    uint8_t U8(uint64_t pos) { return Check(pos, 1) ? m_image[pos] : 0; }
    uint16_t U16(uint64_t pos) { return Read<uint16_t>(pos); }
    int16_t I16(uint64_t pos) { return int16_t(U16(pos)); }
    uint32_t U32(uint64_t pos) { return Read<uint32_t>(pos); }
    int32_t I32(uint64_t pos) { return int32_t(U32(pos)); }
    uint64_t U64(uint64_t pos);
    float F32(uint64_t pos) { return Read<float>(pos); }
    // `size` bytes at `pos`, checked; null after a failure.
    const uint8_t* Bytes(uint64_t pos, uint64_t size);

    // The offset stored at `pos`: 0 (none) or a position inside this chunk.
    uint32_t Offset(uint64_t pos);
    // The count stored at `pos` of elements of `elementSize` bytes that follow it; they must fit.
    uint32_t Count(uint64_t pos, uint32_t elementSize);
    // Entry i of the list (count, then offsets) at `list`: 0 for a hole, else inside the chunk.
    uint32_t ListOffset(uint64_t list, uint32_t i) { return Offset(list + 4 + uint64_t(i) * 4); }
    // Whether `count` elements of `elementSize` bytes fit at `pos`; refuses the file when not.
    bool CheckCount(uint32_t count, uint64_t pos, uint64_t elementSize);
    // The string field at `pos`: null for 0, else the characters, which must be a whole string in STRG.
    const char* String(uint64_t pos);
    // The same check for a string offset already read.
    const char* StringAt(uint32_t offset);

    // Where TPAG's body lies (0, 0 without one): region fields of every chunk must name an entry in it.
    void SetRegions(uint32_t start, uint32_t end)
    {
        m_regionsStart = start;
        m_regionsEnd = end;
    }
    // The region field at `pos`: null for 0, else a whole 22-byte entry inside TPAG.
    const uint8_t* Region(uint64_t pos);
    // Charges `items` records built from nested lists against the chunk: lists that share entries
    // would otherwise multiply a small chunk into huge arrays. A chunk's items may not outnumber its
    // words, which no file without shared entries can exceed.
    bool Spend(uint64_t items);

    // Rejects the file with "Data file corrupt: chunk <tag>: <text>". Always answers false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    const uint8_t* m_image;
    uint32_t m_start;
    uint32_t m_end;
    uint32_t m_stringsStart;
    uint32_t m_stringsEnd;
    uint32_t m_regionsStart = 0;
    uint32_t m_regionsEnd = 0;
    uint64_t m_budget;
    bool m_ok;
    char m_tag[5];

    bool Check(uint64_t pos, uint64_t size)
    {
        if (m_ok && Holds(pos, size)) [[likely]]
            return true;
        return CheckFailed(pos);
    }
    bool CheckFailed(uint64_t pos);

    template <typename T> T Read(uint64_t pos)
    {
        T v{};
        if (Check(pos, sizeof(T)))
            std::memcpy(&v, m_image + pos, sizeof(T));
        return v;
    }
};

// The tag as printable text (bytes outside 32..126 become '?'); `out` holds 5 bytes.
void Form_TagText(uint32_t tag, char out[5]);
// Little-endian 32-bit word at an unaligned address.
uint32_t Form_LoadU32(const uint8_t* p);
