// UTF-8 text: decoding and encoding one character, counting, comparing and searching.
#include "engine/Support/Support_UTF8.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <cstring>

namespace {

// A growing memory-manager text for the builders below.
struct TextBuilder {
    char* text = nullptr;
    size_t used = 0;
    size_t capacity = 0;

    void Reserve(size_t more)
    {
        if (used + more + 1 <= capacity)
            return;
        size_t wanted = capacity + capacity / 2;
        if (wanted < used + more + 1)
            wanted = used + more + 1;
        text = static_cast<char*>(MEM_REALLOC(text, wanted));
        capacity = wanted;
    }
    void AppendBytes(const char* bytes, size_t n)
    {
        Reserve(n);
        std::memcpy(text + used, bytes, n);
        used += n;
        text[used] = '\0';
    }
    // Up to count characters from source, each decoded and written again.
    const char* AppendChars(const char* source, int32_t count)
    {
        while (count-- > 0 && *source) {
            uint32_t code = UTF8_Decode(&source);
            Reserve(4);
            char* writer = text + used;
            UTF8_Encode(&writer, int32_t(code));
            used = size_t(writer - text);
            text[used] = '\0';
        }
        return source;
    }
    void AppendRest(const char* source) { AppendChars(source, INT32_MAX); }
    // The finished text (an empty one when nothing was appended).
    char* Take()
    {
        if (!text)
            AppendBytes("", 0);
        char* done = text;
        text = nullptr;
        return done;
    }
};

// Character index of the first occurrence of substring (of length characters) in text, or -1.
int32_t FindIndex(const char* text, const char* substring, int32_t length)
{
    int32_t index = 0;
    for (const char* p = text; *p; p = UTF8_Next(p), ++index)
        if (UTF8_CompareN(p, substring, length) == 0)
            return index;
    return -1;
}

} // namespace

int32_t UTF8_CharLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    if (lead & 0x20)
        return 3;
    return 2;
}

uint32_t UTF8_Decode(const char** cursor)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*cursor);
    uint8_t lead = *p;
    int32_t length = UTF8_CharLength(lead);
    if (length == 1) {
        if (lead)
            ++p;  // the zero byte is never stepped over
        *cursor = reinterpret_cast<const char*>(p);
        return lead;
    }
    static const uint8_t kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
    uint32_t code = lead & kLeadMask[length];
    ++p;
    // A character cut short by the zero byte keeps the bits it has, unshifted, so it never
    // encodes to more bytes than it took.
    for (int32_t k = 1; k < length && *p; ++k, ++p)
        code = (code << 6) | (*p & 0x3Fu);
    *cursor = reinterpret_cast<const char*>(p);
    return code;
}

int32_t UTF8_EncodedLength(int32_t code)
{
    if (code < 0x80)
        return 1;
    if (code < 0x800)
        return 2;
    if (code < 0x10000)
        return 3;
    return 4;
}

void UTF8_Encode(char** writer, int32_t code)
{
    uint8_t* w = reinterpret_cast<uint8_t*>(*writer);
    uint32_t c = uint32_t(code);
    switch (UTF8_EncodedLength(code)) {
    case 1:
        *w++ = uint8_t(c & 0x7F);
        break;
    case 2:
        *w++ = uint8_t(0xC0 | ((c >> 6) & 0x1F));
        *w++ = uint8_t(0x80 | (c & 0x3F));
        break;
    case 3:
        *w++ = uint8_t(0xE0 | ((c >> 12) & 0x0F));
        *w++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
        *w++ = uint8_t(0x80 | (c & 0x3F));
        break;
    default:
        *w++ = uint8_t(0xF0 | ((c >> 18) & 0x07));
        *w++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
        *w++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
        *w++ = uint8_t(0x80 | (c & 0x3F));
        break;
    }
    *writer = reinterpret_cast<char*>(w);
}

const char* UTF8_Next(const char* text)
{
    if (!*text)
        return text;
    int32_t length = UTF8_CharLength(uint8_t(*text));
    ++text;
    for (int32_t k = 1; k < length && *text; ++k)
        ++text;
    return text;
}

const char* UTF8_Skip(const char* text, int32_t n)
{
    while (n-- > 0 && *text)
        text = UTF8_Next(text);
    return text;
}

int32_t UTF8_Length(const char* text)
{
    int32_t count = 0;
    for (const char* p = text; *p; p = UTF8_Next(p))
        ++count;
    return count;
}

int32_t UTF8_CompareN(const char* a, const char* b, int32_t n)
{
    for (int32_t matched = 0; matched < n; ++matched) {
        uint32_t ca = UTF8_Decode(&a);
        uint32_t cb = UTF8_Decode(&b);
        if (ca != cb || ca == 0)
            return int32_t(ca - cb);
    }
    return 0;
}

const char* UTF8_Find(const char* text, const char* substring)
{
    int32_t length = UTF8_Length(substring);
    for (const char* p = text; *p; p = UTF8_Next(p))
        if (UTF8_CompareN(p, substring, length) == 0)
            return p;
    return nullptr;
}

const char* UTF8_FindLastOf(const char* text, uint32_t a, uint32_t b)
{
    const char* p = text + std::strlen(text);
    for (;;) {
        const char* cursor = p;
        uint32_t code = UTF8_Decode(&cursor);
        if (code == a || code == b)
            return p;
        if (p == text)
            return nullptr;
        --p;
        while (p > text && (uint8_t(*p) & 0xC0) == 0x80)
            --p;
    }
}

void UTF8_DeleteRange(char* text, int32_t position, int32_t count)
{
    if (count < 1 || position < 1)
        return;
    int32_t length = UTF8_Length(text);
    if (position > length)
        return;
    int32_t k = count < length - position + 1 ? count : length - position + 1;
    char* start = const_cast<char*>(UTF8_Skip(text, position - 1));
    const char* rest = UTF8_Skip(start, k);
    // Re-encoding never lengthens a character, so writing behind the reader is safe.
    char* writer = start;
    while (*rest) {
        uint32_t code = UTF8_Decode(&rest);
        UTF8_Encode(&writer, int32_t(code));
    }
    *writer = '\0';
}

void UTF8_Substring(char** result, const char* text, int32_t first, int32_t count)
{
    const char* from = UTF8_Skip(text, first < 0 ? 0 : first);
    const char* to = from;
    for (int32_t n = 0; n < count && *to; ++n)
        to = UTF8_Next(to);
    TextBuilder out;
    out.AppendBytes(from, size_t(to - from));
    MEM_FREE(*result);
    *result = out.Take();
}

void UTF8_Replace(char** result, const char* text, const char* substring, const char* replacement, bool all)
{
    TextBuilder out;
    int32_t subLength = UTF8_Length(substring);
    size_t replacementBytes = std::strlen(replacement);
    // Rest and scan always hold the same text here, so one cursor serves both.
    const char* rest = text;
    while (*rest) {
        int32_t i = subLength == 0 ? -1 : FindIndex(rest, substring, subLength);
        if (i < 0) {
            out.AppendRest(rest);
            break;
        }
        rest = out.AppendChars(rest, i);
        out.AppendBytes(replacement, replacementBytes);
        rest = UTF8_Skip(rest, subLength);
        if (!all) {
            out.AppendRest(rest);
            break;
        }
    }
    MEM_FREE(*result);
    *result = out.Take();
}
