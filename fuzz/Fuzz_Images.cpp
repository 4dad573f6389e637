// The image decoders: every input goes to the PNG, JPEG and GIF readers in turn.
#include "engine/Graphics_API/Graphics_API_GIF.h"
#include "engine/Graphics_API/Graphics_API_JPEG.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    int width = 0, height = 0;
    try {
        PNG_GetInfo(data, size, &width, &height);
        if (uint8_t* pixels = PNG_Decode(data, size, &width, &height, false))
            PNG_FreeDecoded(pixels);
        if (uint8_t* pixels = JPEG_Decode(data, size, &width, &height))
            MEM_FREE(pixels);
        if (uint8_t* pixels = GIF_Decode(data, size, &width, &height))
            MEM_FREE(pixels);
    } catch (const FuzzFatal&) {
    }
    return 0;
}
