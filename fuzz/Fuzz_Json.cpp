// json_decode: any text into a new map, which is then destroyed with everything nested in it.
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Json.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    const std::string text = Fuzz_Text(data, size);
    try {
        const int32_t map = Json_DecodeToMap(text.c_str(), -1);
        if (map >= 0)
            DsMap_DestroyNested(map);
    } catch (const FuzzFatal&) {
    }
    Ds_Free();
    return 0;
}
