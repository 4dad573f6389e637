// The data-file loader: both passes over any bytes, then the release of whatever was kept.
#include "engine/Runner/Runner_Form.h"
#include "fuzz/Fuzz_Support.h"

namespace {

int NextTexture(const uint8_t*, uint32_t, uint32_t, uint32_t)
{
    static int id = 0;
    return ++id;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    DataFile_SetTextureCreator(NextTexture);
    try {
        if (Code_Load(data, uint32_t(size)))
            LoadGameData();
    } catch (const FuzzFatal&) {
    }
    DataFile_Release();
    return 0;
}
