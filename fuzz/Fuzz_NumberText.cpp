// The script runtime's number grammar on any text (both hexadecimal modes), and every real it
// reads written back as text and read again: the round trip must give the same bits.
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_NumberToText.h"
#include "fuzz/Fuzz_Support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    const std::string text = Fuzz_Text(data, size);
    for (bool keepHex : {false, true}) {
        const DynValue number = JS_StringToNumber(text.c_str(), keepHex);
        if (number.Kind() != KIND_REAL || !std::isfinite(number.real))
            continue;
        char written[64];
        if (!JS_NumberToText(written, &number.real, 0, sizeof written))
            std::abort();
        const DynValue back = JS_StringToNumber(written, false);
        if (back.Kind() != KIND_REAL || std::memcmp(&back.real, &number.real, sizeof back.real) != 0)
            std::abort();
    }
    return 0;
}
