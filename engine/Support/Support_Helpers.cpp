// Small helpers: environment variables, the '#'-as-newline text rule, powers of two, byte order.
#include "engine/Support/Support_Helpers.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <cstdlib>
#include <cstring>

bool LayerGameFlag = false;

namespace {

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

char* Platform_GetEnv(const char* name)
{
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value)
        return nullptr;
    size_t length = std::strlen(value);
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    if (copy)
        std::memcpy(copy, value, length);
    return copy;
}

int String_HashNewlines(char* text)
{
    if (!text)
        return 0;
    int count = 0;
    if (LayerGameFlag) {
        for (const char* p = text; *p; ++p)
            count += IsContinuationByte(*p) ? 0 : 1;
        return count;
    }
    char* out = text;
    for (const char* in = text; *in; ++in) {
        char c = *in;
        if (c == '#') {
            if (out > text && out[-1] == '\\') {
                out[-1] = '#';
                continue;
            }
            c = '\n';
        }
        *out++ = c;
        count += IsContinuationByte(c) ? 0 : 1;
    }
    *out = '\0';
    return count;
}

uint32_t NextPowerOfTwo(uint32_t n)
{
    if (n == 0 || n > 0x80000000u)
        return 0;
    uint32_t power = 1;
    while (power < n)
        power <<= 1;
    return power;
}

bool Platform_IsBigEndian()
{
    return false;
}
