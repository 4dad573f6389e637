// The string built-ins: characters and bytes, search, copy, insert, delete, replace, case,
// filters, and values turned into text. Positions count characters from 1 and are clamped;
// only the byte built-ins count bytes.
#include "engine/Function/Function_String.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_UTF8.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <wctype.h>

namespace {

// The result becomes a copy of text; work texts are the caller's to free.
void SetText(DynValue* result, const char* text)
{
    Value_SetString(*result, text);
}

// A copy of text with every character decoded and written again, keeping those the filter
// accepts. Re-encoding never lengthens a character, so the text's own size is enough.
template <typename Keep>
char* FilterText(const char* text, Keep keep)
{
    char* out = static_cast<char*>(MEM_ALLOC(std::strlen(text) + 1));
    char* writer = out;
    for (const char* p = text; *p;) {
        uint32_t code = UTF8_Decode(&p);
        if (keep(code))
            UTF8_Encode(&writer, int32_t(code));
    }
    *writer = '\0';
    return out;
}

bool IsAsciiLetter(uint32_t code)
{
    return ((code & ~0x20u) - 65u) <= 25u;
}

bool IsAsciiDigit(uint32_t code)
{
    return code >= 48 && code <= 57;
}

// The user's environment locale for case mapping, without touching the process locale (which
// stays "C" so that numbers always parse and print the same way). Falls back to "C".
locale_t UserLocale()
{
    locale_t locale = newlocale(LC_ALL_MASK, "", locale_t(0));
    return locale ? locale : newlocale(LC_ALL_MASK, "C", locale_t(0));
}

// Maps the letters of text to lower case (toLower) or upper case, in two passes: the mapped
// characters may encode to a different length.
char* MapCase(const char* text, bool toLower)
{
    locale_t locale = UserLocale();
    auto map = [&](uint32_t code) -> int32_t {
        wint_t c = wint_t(code);
        if (toLower ? iswupper_l(c, locale) : iswlower_l(c, locale))
            return int32_t(toLower ? towlower_l(c, locale) : towupper_l(c, locale));
        return int32_t(code);
    };
    size_t length = 0;
    for (const char* p = text; *p;)
        length += size_t(UTF8_EncodedLength(map(UTF8_Decode(&p))));
    char* out = static_cast<char*>(MEM_ALLOC(length + 1));
    char* writer = out;
    for (const char* p = text; *p;)
        UTF8_Encode(&writer, map(UTF8_Decode(&p)));
    *writer = '\0';
    if (locale)
        freelocale(locale);
    return out;
}

} // namespace

// ---- typed entries and text of values

int32_t String_Ord(const char* text)
{
    if (!text || !*text)
        return 0;
    return int32_t(UTF8_Decode(&text));
}

double String_ByteAt(const char* text, int32_t position)
{
    int32_t length = text ? int32_t(std::strlen(text)) : 0;
    // An empty text has no byte to clamp to: nothing is read.
    if (length == 0)
        return 0.0;
    int32_t i = position - 1 > 0 ? position - 1 : 0;
    if (i > length - 1)
        i = length - 1;
    return double(uint8_t(text[i]));
}

char* String_FromValue(const DynValue& value)
{
    int32_t capacity = 256;
    char* start = static_cast<char*>(MEM_ALLOC(size_t(capacity)));
    char* writer = start;
    DynValue_ToText(&writer, &start, &capacity, value);
    return start;
}

// ---- values to text and characters

BUILTIN(F_String)
{
    char* text = String_FromValue(args[0]);
    SetText(result, text);
    MEM_FREE(text);
}

BUILTIN(F_StringFormat)
{
    if (args[0].kind == KIND_STRING) {
        SetText(result, args[0].str && args[0].str->text ? args[0].str->text : "");
        return;
    }
    double number = QVGR(args, 0);
    int32_t total = QVGI32(args, 1);
    int32_t decimals = QVGI32(args, 2);
    int64_t t = total > 0 ? total : 0;
    int64_t d = decimals > 0 ? decimals : 0;
    int64_t width = t + d + (decimals > 0 ? 1 : 0);
    // The text is cut at 255 characters; wider fields and longer fractions than these bounds
    // change nothing within the first 255 characters (a double's exact expansion ends well
    // before 1100 decimals) but would make the C library build huge texts.
    if (width > 4096)
        width = 4096;
    if (d > 1100)
        d = 1100;
    char format[32];
    std::snprintf(format, sizeof format, "%%%d.%df", int(width), int(d));
    char text[256];
    std::snprintf(text, sizeof text, format, number);
    SetText(result, text);
}

BUILTIN(F_Chr)
{
    char text[5] = {};
    char* writer = text;
    UTF8_Encode(&writer, QVGI32(args, 0));
    SetText(result, text);  // a zero byte ends the text: chr(0) is ""
}

BUILTIN(F_AnsiChar)
{
    char text[2] = {char(QVGI32(args, 0) & 0xFF), 0};
    SetText(result, text);
}

BUILTIN(F_Ord)
{
    Result_SetReal(result, double(String_Ord(QVGS(args, 0))));
}

// ---- length, positions and bytes

BUILTIN(F_StringLength)
{
    Result_SetReal(result, double(UTF8_Length(QVGS(args, 0))));
}

BUILTIN(F_StringByteLength)
{
    Result_SetReal(result, double(std::strlen(QVGS(args, 0))));
}

BUILTIN(F_StringPos)
{
    const char* substring = QVGS(args, 0);
    const char* text = QVGS(args, 1);
    double position = 0.0;
    if (*substring && *text) {
        int32_t length = UTF8_Length(substring);
        int32_t index = 1;
        for (const char* p = text; *p; p = UTF8_Next(p), ++index) {
            if (UTF8_CompareN(p, substring, length) == 0) {
                position = index;
                break;
            }
        }
    }
    Result_SetReal(result, position);
}

BUILTIN(F_StringCopy)
{
    const char* text = QVGS(args, 0);
    int32_t position = QVGI32(args, 1);
    int32_t count = QVGI32(args, 2);
    char* copy = nullptr;
    if (count >= 1)
        UTF8_Substring(&copy, text, (position > 1 ? position : 1) - 1, count);
    SetText(result, copy ? copy : "");
    MEM_FREE(copy);
}

BUILTIN(F_StringCharAt)
{
    const char* text = QVGS(args, 0);
    int32_t position = QVGI32(args, 1);
    int32_t i = position - 1 > 0 ? position - 1 : 0;
    const char* at = UTF8_Skip(text, i);
    char character[5] = {};
    if (*at) {
        char* writer = character;
        UTF8_Encode(&writer, int32_t(UTF8_Decode(&at)));
    }
    SetText(result, character);
}

BUILTIN(F_StringOrdAt)
{
    const char* text = QVGS(args, 0);
    int32_t position = QVGI32(args, 1);
    int32_t i = position - 1 > 0 ? position - 1 : 0;
    const char* at = UTF8_Skip(text, i);
    Result_SetReal(result, *at ? double(UTF8_Decode(&at)) : -1.0);
}

BUILTIN(F_StringByteAt)
{
    const char* text = QVGS(args, 0);
    Result_SetReal(result, String_ByteAt(text, QVGI32(args, 1)));
}

BUILTIN(F_StringSetByteAt)
{
    char* copy = String_Duplicate(QVGS(args, 0));
    int32_t position = QVGI32(args, 1);
    int32_t byte = QVGI32(args, 2);
    int32_t length = int32_t(std::strlen(copy));
    if (position < 1 || position > length)
        Error_ShowRuntime("string_set_byte_at : index beyond end of string", false);
    else
        copy[position - 1] = char(byte & 0xFF);
    SetText(result, copy);
    MEM_FREE(copy);
}

// ---- editing

BUILTIN(F_StringDelete)
{
    char* copy = String_Duplicate(QVGS(args, 0));
    UTF8_DeleteRange(copy, QVGI32(args, 1), QVGI32(args, 2));
    SetText(result, copy);
    MEM_FREE(copy);
}

BUILTIN(F_StringInsert)
{
    const char* inserted = QVGS(args, 0);
    const char* text = QVGS(args, 1);
    int32_t position = QVGI32(args, 2);
    int32_t count = UTF8_Length(text);
    int32_t k = position < 1 ? 0 : (position - 1 < count ? position - 1 : count);
    size_t insertedBytes = std::strlen(inserted);
    char* out = static_cast<char*>(MEM_ALLOC(insertedBytes + std::strlen(text) + 1));
    char* writer = out;
    const char* p = text;
    for (int32_t n = 0; n < k; ++n)
        UTF8_Encode(&writer, int32_t(UTF8_Decode(&p)));
    std::memcpy(writer, inserted, insertedBytes);
    writer += insertedBytes;
    while (*p)
        UTF8_Encode(&writer, int32_t(UTF8_Decode(&p)));
    *writer = '\0';
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringRepeat)
{
    const char* text = QVGS(args, 0);
    int32_t count = QVGI32(args, 1);
    if (count <= 0) {
        SetText(result, "");
        return;
    }
    size_t length = std::strlen(text);
    char* out = static_cast<char*>(MEM_ALLOC(size_t(count) * length + 1));
    for (int32_t n = 0; n < count; ++n)
        std::memcpy(out + size_t(n) * length, text, length);
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringReplace)
{
    char* out = nullptr;
    UTF8_Replace(&out, QVGS(args, 0), QVGS(args, 1), QVGS(args, 2), false);
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringReplaceAll)
{
    char* out = nullptr;
    UTF8_Replace(&out, QVGS(args, 0), QVGS(args, 1), QVGS(args, 2), true);
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringCount)
{
    const char* substring = QVGS(args, 0);
    const char* text = QVGS(args, 1);
    int32_t count = 0;
    // Each search resumes one character after the start of the last occurrence: overlapping
    // occurrences all count.
    for (const char* p = text; *p;) {
        const char* found = UTF8_Find(p, substring);
        if (!found)
            break;
        ++count;
        p = UTF8_Next(found);
    }
    Result_SetReal(result, double(count));
}

// ---- case and filters

BUILTIN(F_StringLower)
{
    char* out = MapCase(QVGS(args, 0), true);
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringUpper)
{
    char* out = MapCase(QVGS(args, 0), false);
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringLetters)
{
    char* out = FilterText(QVGS(args, 0), IsAsciiLetter);
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringDigits)
{
    char* out = FilterText(QVGS(args, 0), IsAsciiDigit);
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringLettersDigits)
{
    char* out = FilterText(QVGS(args, 0), [](uint32_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
    SetText(result, out);
    MEM_FREE(out);
}

BUILTIN(F_StringHashToNewline)
{
    char* converted = nullptr;
    const char* text;
    if (args[0].Kind() == KIND_STRING) {
        text = args[0].str && args[0].str->text ? args[0].str->text : "";
    } else {
        converted = String_FromValue(args[0]);
        text = converted;
    }
    // Each '#' can become two bytes; no other character grows when written again.
    char* out = static_cast<char*>(MEM_ALLOC(2 * std::strlen(text) + 1));
    char* writer = out;
    bool escaped = false;
    for (const char* p = text; *p;) {
        uint32_t code = UTF8_Decode(&p);
        if (code == '#' && !escaped) {
            *writer++ = '\r';
            *writer++ = '\n';
        } else {
            UTF8_Encode(&writer, int32_t(code));
        }
        escaped = code == '\\';
    }
    *writer = '\0';
    SetText(result, out);
    MEM_FREE(out);
    MEM_FREE(converted);
}
