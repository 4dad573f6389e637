// Ini texts: parsed, then every key read back through the lookup.
#include "engine/Base/Base_IniFile.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    const std::string text = Fuzz_Text(data, size);
    try {
        CIniFile ini;
        ini.LoadFromText(text.c_str());
        for (IniSection* s = ini.GetFirstSection(); s; s = s->next)
            for (IniKey* k = s->keys; k; k = k->next)
                ini.ReadInt(s->name, k->name, 0);
    } catch (const FuzzFatal&) {
    }
    return 0;
}
