// The readers of ds_*_read: the first byte picks the structure and the format, the rest is the text.
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Fuzz_Start();
    const std::string text = Fuzz_Text(data + 1, size - 1);
    const bool legacy = data[0] & 0x80;
    try {
        switch (data[0] % 6) {
        case 0: CDsStack().Read(text.c_str(), legacy); break;
        case 1: CDsQueue().Read(text.c_str(), legacy); break;
        case 2: CDsList().Read(text.c_str(), legacy); break;
        case 3: CDsMap().Read(text.c_str()); break;
        case 4: CDsPriority().Read(text.c_str(), legacy); break;
        default: CDsGrid(0, 0).Read(text.c_str(), legacy); break;
        }
    } catch (const FuzzFatal&) {
    }
    return 0;
}
