// Regular expressions: input = pattern, zero byte, flags, zero byte, subject. The pattern is
// compiled as a RegExp and run through exec (to the end of a global walk), test, search, match,
// replace with a template and split with a limit; every position reported must lie in the subject.
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_RegExp.h"
#include "engine/Javascript/Javascript_String.h"
#include "fuzz/Fuzz_ScriptWorld.h"

#include <cstdlib>
#include <cstring>

namespace {

DynValue Text(const std::string& text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text.c_str());
    return v;
}

CGameInstance* AsSelf(CScriptObject* object)
{
    return reinterpret_cast<CGameInstance*>(object);
}

void CheckPosition(double at, size_t size)
{
    if (!(at >= -1 && at <= double(size)))
        std::abort();
}

// Values released however the run ends (a refused pattern unwinds through it).
struct Held {
    DynValue args[3];
    DynValue on[2] = {DynValue_Undefined(), DynValue_Undefined()};
    DynValue result = DynValue_Undefined();
    ~Held()
    {
        for (DynValue* v : {&args[0], &args[1], &args[2], &on[1], &result})
            v->Destroy();
    }
};

void Run(const std::string& pattern, const std::string& flags, const std::string& subject)
{
    Held held{{Text(pattern), Text(flags), Text(subject)}};
    DynValue* args = held.args;
    DynValue* on = held.on;
    DynValue& result = held.result;
    DynValue regexp = DynValue_Undefined();
    JS_RegExpConstruct(&regexp, nullptr, nullptr, 2, args);
    const size_t size = std::strlen(subject.c_str());
    if (regexp.Kind() == KIND_OBJECT) {
        for (int i = 0; i < 64; ++i) {
            JS_RegExpExec(&result, AsSelf(regexp.obj), nullptr, 1, &args[2]);
            if (result.Kind() != KIND_OBJECT)
                break;
            DynValue index, lastIndex;
            JS_Get(result.obj, &index, "index");
            JS_Get(regexp.obj, &lastIndex, "lastIndex");
            CheckPosition(index.real, size);
            CheckPosition(lastIndex.real, size);
        }
        JS_RegExpTest(&result, AsSelf(regexp.obj), nullptr, 1, &args[2]);
        JS_RegExpToString(&result, AsSelf(regexp.obj), nullptr, 0, nullptr);
    }
    // The String methods, on a String object of the subject.
    DynValue self = DynValue_Undefined();
    JS_NewStringObject(&self, nullptr, nullptr, 1, &args[2]);
    on[0] = regexp.Kind() == KIND_OBJECT ? regexp : args[0];
    on[1] = Text("<$1|$&|$`|$'|$12|$$>");
    JS_StringSearch(&result, AsSelf(self.obj), nullptr, 1, on);
    CheckPosition(result.real, size);
    JS_StringMatch(&result, AsSelf(self.obj), nullptr, 1, on);
    if (regexp.Kind() == KIND_OBJECT) {
        JS_StringReplace(&result, AsSelf(self.obj), nullptr, 2, on);
        on[1].Destroy();
        on[1] = DynValue_Real(double(subject.size() % 7));
        JS_StringSplit(&result, AsSelf(self.obj), nullptr, 2, on);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_StartScriptWorld();
    const std::vector<std::string> fields = Fuzz_Fields(data, size, 3);
    try {
        Run(fields[0], fields[1], fields[2]);
    } catch (const FuzzFatal&) {
    }
    Fuzz_DisposeInputObjects();
    return 0;
}
