// JSON.parse of the object runtime on any text; what it gives is written with JSON.stringify, and
// that text must parse again without an error.
#include "engine/Javascript/Javascript_Json.h"
#include "fuzz/Fuzz_ScriptWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_StartScriptWorld();
    DynValue text = DynValue_Undefined(), parsed = DynValue_Undefined(), written = DynValue_Undefined();
    Value_MakeString(text, Fuzz_Text(data, size).c_str());
    bool parsedOnce = false;
    try {
        JS_JsonParse(&parsed, nullptr, nullptr, 1, &text);
        parsedOnce = true;
        JS_JsonStringify(&written, nullptr, nullptr, 1, &parsed);
        DynValue again = DynValue_Undefined();
        JS_JsonParse(&again, nullptr, nullptr, 1, &written);
        again.Destroy();
    } catch (const FuzzFatal&) {
        // A text that is not JSON is refused; what stringify wrote must always be read back.
        if (parsedOnce)
            std::abort();
    }
    text.Destroy();
    parsed.Destroy();
    written.Destroy();
    Fuzz_DisposeInputObjects();
    return 0;
}
