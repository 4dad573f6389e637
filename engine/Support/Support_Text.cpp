// Text to number and boolean, the error-report text buffer and small text helpers.
#include "engine/Support/Support_Text.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

bool String_ParseReal(const char* text, double* out)
{
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != text;
}

bool String_ParseInt32(const char* text, int32_t* out)
{
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    *out = static_cast<int32_t>(static_cast<uint32_t>(value));  // cut to 32 bits
    return end != text;
}

bool String_ParseInt64(const char* text, int64_t* out)
{
    char* end = nullptr;
    *out = std::strtoll(text, &end, 10);
    return end != text;
}

bool String_ParseBool(const char* text, bool* out)
{
    double value;
    if (String_ParseReal(text, &value)) {
        *out = value > 0.5;
        return true;
    }
    if (strcasecmp(text, "true") == 0) {
        *out = true;
        return true;
    }
    if (strcasecmp(text, "false") == 0) {
        *out = false;
        return true;
    }
    return false;
}

double String_ToReal(const char* text, bool raise, bool* failed)
{
    *failed = false;
    double value;
    if (!String_ParseReal(text, &value)) {
        *failed = true;
        if (raise)
            Error_Fatal("unable to convert string \"%s\" to float", text);
    }
    return value;
}

bool String_ToBool(const char* text, bool raise, bool* failed)
{
    *failed = false;
    bool value;
    if (!String_ParseBool(text, &value)) {
        *failed = true;
        if (raise)
            Error_Fatal("unable to convert string \"%s\" to bool", text);
        return false;
    }
    return value;
}

int64_t String_ToInt64(const char* text, bool raise, bool* failed)
{
    *failed = false;
    int64_t value;
    if (!String_ParseInt64(text, &value)) {
        *failed = true;
        if (raise)
            Error_Fatal("unable to convert string \"%s\" to int64", text);
    }
    return value;
}

// ---------------------------------------------------------------- TextOutputBuffer

namespace {
constexpr uint32_t kTextOutputInitialCapacity = 102400;
char g_TextOutputScratch[16384];
} // namespace

void TextOutputBuffer::Init()
{
    capacity = kTextOutputInitialCapacity;
    text = static_cast<char*>(MEM_ALLOC(capacity));
    text[0] = '\0';
}

TextOutputBuffer::~TextOutputBuffer()
{
    MEM_FREE(text);
}

void TextOutputBuffer::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int formatted = std::vsnprintf(g_TextOutputScratch, sizeof g_TextOutputScratch, format, args);
    va_end(args);
    if (formatted < 0)
        return;
    // vsnprintf answers the untruncated length; only what fits in the scratch buffer is appended.
    size_t added = std::min(static_cast<size_t>(formatted), sizeof g_TextOutputScratch - 1);
    size_t length = std::strlen(text);
    if (length + added + 2 >= capacity) {
        capacity += static_cast<uint32_t>(added + 1024);
        text = static_cast<char*>(MEM_REALLOC(text, capacity));
    }
    std::memcpy(text + length, g_TextOutputScratch, added + 1);
}

// ---------------------------------------------------------------- small helpers

void String_AssignTrimmed(char** target, const char* text)
{
    if (*target)
        MEM_FREE(*target);
    *target = nullptr;
    if (text == nullptr)
        return;

    // Bytes read as signed: controls, the space and everything from 0x80 on are blank.
    auto isContent = [](char c) { return static_cast<signed char>(c) > 32; };
    size_t length = std::strlen(text);
    size_t first = 0;
    while (first < length && !isContent(text[first]))
        first++;
    size_t last = length;
    while (last > first && !isContent(text[last - 1]))
        last--;

    size_t kept = last - first;
    char* copy = static_cast<char*>(MEM_ALLOC(kept + 1));
    std::memcpy(copy, text + first, kept);
    copy[kept] = '\0';
    *target = copy;
}

char* VM_IntToString(int64_t value, char* buffer, int base)
{
    return IntToString(value, buffer, base);
}
