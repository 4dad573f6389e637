// Ini texts: parsed, every key read back through the lookup, then rendered and the rendering parsed
// again (an ini opened from text has no file, so nothing is written).
#include "engine/Base/Base_IniFile.h"
#include "fuzz/Fuzz_Support.h"

namespace {

void ReadEveryKey(const CIniFile& ini)
{
    for (IniSection* s = ini.GetFirstSection(); s; s = s->next)
        for (IniKey* k = s->keys; k; k = k->next)
            ini.ReadInt(s->name, k->name, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Start();
    const std::string text = Fuzz_Text(data, size);
    try {
        CIniFile ini;
        ini.LoadFromText(text.c_str());
        ReadEveryKey(ini);
        ini.WriteString("fuzz", "key", text.c_str());
        char* rendered = ini.Flush();
        CIniFile again;
        again.LoadFromText(rendered);
        ReadEveryKey(again);
        MEM_FREE(rendered);
    } catch (const FuzzFatal&) {
    }
    return 0;
}
