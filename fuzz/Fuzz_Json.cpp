// json_decode: any text into a new map (the object's keys, or "default" holding the list or the
// text), encoded back with json_encode and destroyed with everything nested in it; then the same
// text through the secure map load's decoder.
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Json.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    const std::string text = Fuzz_Text(data, size);
    try {
        const int32_t map = Json_DecodeText(text.c_str());
        char* encoded = nullptr;
        Json_EncodeMap(map, &encoded);
        MEM_FREE(encoded);
        if (map >= 0)
            DsMap_DestroyNested(map);
        // The secure map load's path: objects only.
        const int32_t loaded = Json_DecodeToMap(text.c_str(), -1);
        if (loaded >= 0)
            DsMap_DestroyNested(loaded);
    } catch (const FuzzFatal&) {
    }
    Ds_Free();
    return 0;
}
