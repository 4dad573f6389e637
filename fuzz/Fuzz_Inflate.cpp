// base64 texts and zlib streams: the input decoded as base64, and inflated both as it is and as
// what the base64 decoding gave.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Support/Support_Base64.h"
#include "fuzz/Fuzz_Support.h"

#include <vector>

namespace {

void Inflate(const uint8_t* bytes, size_t n)
{
    int32_t size = 0;
    // A small limit keeps every run quick: the limit's own check is what is tried past it.
    if (uint8_t* out = Buffer_Inflate(bytes, int64_t(n), 1 << 20, &size))
        MEM_FREE(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    const std::string text = Fuzz_Text(data, size);
    try {
        std::vector<uint8_t> decoded(Base64_DecodedLength(text.c_str()) + 1);
        const size_t n = Base64_Decode(text.c_str(), decoded.size(), decoded.data(), false);
        Inflate(decoded.data(), n);
        Inflate(data, size);
    } catch (const FuzzFatal&) {
    }
    return 0;
}
