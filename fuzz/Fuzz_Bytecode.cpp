// Bytecode blocks: the load-time check, then pre-decoding of every block it accepts, whose offset
// map must name an instruction at every jump target the check let through.
#include "engine/Code/Code_VM.h"
#include "fuzz/Fuzz_Support.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    // Small tables, so that references both inside and outside them come up.
    const VMCodeLimits limits{8, 2, 16, 16, 4, 4, 2, 1};
    std::vector<uint8_t> words(data, data + (size & ~size_t(3)));
    const int32_t length = int32_t(words.size());
    char why[160];
    if (!VM_VerifyCode(words.data(), length, limits, why, int32_t(sizeof why)))
        return 0;
    VMBuffer buffer;
    buffer.words = words.data();
    buffer.size = length;
    buffer.PrepareDispatch();
    for (int32_t pos = 0; pos < length;) {
        uint32_t word;
        std::memcpy(&word, words.data() + pos, 4);
        if (!buffer.handlers[buffer.offsetMap[pos / 4]])
            std::abort();
        pos += 4 + VM_WordOperandBytes(word);
    }
    buffer.words = nullptr;
    return 0;
}
