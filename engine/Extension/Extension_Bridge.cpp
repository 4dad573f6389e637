// Extension objects and the call bridge: methods found in the compiled-in class registry, their
// arguments and results converted by the declared type codes.
#include "engine/Extension/Extension_Bridge.h"

#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Call.h"
#include "engine/Extension/Extension_Classes.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Extension/Extension_Package.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Support/Support_Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct ExtensionInstance {
    const ExtensionClassInfo* cls;
    std::unique_ptr<ExtensionObject> object;
};

std::unique_ptr<std::vector<ExtensionInstance>> g_Extensions;

bool IsTextType(char type)
{
    return type == '@' || type == '*';
}

// The first own method of the class that takes argc arguments, begins with the function's name
// and whose types fit the kinds of the arguments.
const ExtensionMethodInfo* FindMethod(const ExtensionClassInfo* cls, const char* name, int32_t argc,
                                      const int32_t* kinds)
{
    const size_t length = std::strlen(name);
    for (int32_t m = 0; m < cls->methodCount; ++m) {
        const ExtensionMethodInfo& method = cls->methods[m];
        if (ExtensionMethod_ArgumentCount(method.selector) != argc || std::strncmp(method.selector, name, length) != 0)
            continue;
        bool fits = std::strlen(method.argTypes) >= size_t(argc);
        for (int32_t i = 0; fits && i < argc; ++i)
            fits = IsTextType(method.argTypes[i]) == (kinds[i] == 1);
        if (fits)
            return &method;
    }
    return nullptr;
}

// The number as the declared integer or float type would hold it.
bool ConvertNumber(char type, double x, double* out)
{
    switch (type) {
    case 'd': *out = x; return true;
    case 'f': *out = double(float(x)); return true;
    case 'i': *out = double(int32_t(int64_t(x))); return true;
    case 'I': *out = double(uint32_t(int64_t(x))); return true;
    case 'l': *out = double(int64_t(x)); return true;
    case 'L': *out = double(uint64_t(int64_t(x))); return true;
    case 's': *out = double(int16_t(int64_t(x))); return true;
    case 'S': *out = double(uint16_t(int64_t(x))); return true;
    case 'c': *out = double(int8_t(int64_t(x))); return true;
    case 'C': *out = double(uint8_t(int64_t(x))); return true;
    default: return false;
    }
}

void PlatformCall(int32_t index, int32_t argc, DynValue* args, DynValue* result)
{
    CExtensionFunction* function =
        g_ExtensionFunctions && index >= 0 && index <= g_ExtensionHighestId ? g_ExtensionFunctions[index] : nullptr;
    const CExtensionPackage* package = function ? function->GetPackage() : nullptr;
    if (!function || !package)
        return;
    if (argc > kExtensionBridgeMaxArguments)
        argc = kExtensionBridgeMaxArguments;
    std::string texts[kExtensionBridgeMaxArguments];
    const char* textArgs[kExtensionBridgeMaxArguments] = {};
    double numbers[kExtensionBridgeMaxArguments] = {};
    int32_t kinds[kExtensionBridgeMaxArguments] = {};
    for (int32_t i = 0; i < argc; ++i) {
        if (args[i].Kind() == KIND_STRING) {
            texts[i] = args[i].str && args[i].str->text ? args[i].str->text : "";
            textArgs[i] = texts[i].c_str();
            kinds[i] = 1;
        } else {
            numbers[i] = DynValue_ToReal(args[i]);
        }
    }
    double number = 0;
    std::string text;
    bool hasText = false;
    iPad_RunnerAppDelegate::CallExtension(package->GetClassName(), function->GetExternalName(), index, argc, textArgs,
                                          numbers, kinds, &number, &text, &hasText);
    if (hasText) {
        Value_SetString(*result, text.c_str());
    } else {
        result->Destroy();
        *result = DynValue_Real(number);
    }
}

} // namespace

bool Platform_GetConfigValue(const char* key, std::string* value)
{
    CIniFile info("info.ini");
    const char* text = info.ReadString("Info", key, nullptr);
    if (text && *text) {
        *value = text;
        return true;
    }
    const CIniFile* options = g_RunnerStart.optionsFile;
    const char* option = options ? options->ReadString("iOS", key, nullptr) : nullptr;
    if (!option)
        return false;
    std::string v = option;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    *value = v;
    return true;
}

void iPad_RunnerAppDelegate::SetupExtensions()
{
    std::string count;
    const int32_t n = Platform_GetConfigValue("QVNumExtensionClasses", &count) ? std::atoi(count.c_str()) : 0;
    DebugOutput("Expecting %d extensions\n", n);
    if (n >= 1) {
        g_Extensions = std::make_unique<std::vector<ExtensionInstance>>();
        g_Extensions->reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            char key[512];
            std::snprintf(key, sizeof key, "QVExtensionClass%d", i);
            std::string name;
            if (!Platform_GetConfigValue(key, &name) || name.empty())
                continue;
            const ExtensionClassInfo* cls = ExtensionClass_Find(name.c_str());
            if (cls && cls->create) {
                DebugOutput("Attempting to create extension class %s\n", name.c_str());
                g_Extensions->push_back({cls, std::unique_ptr<ExtensionObject>(cls->create())});
            } else {
                DebugOutput("Unable to create extension class %s\n", name.c_str());
            }
        }
    }
    if (!g_Extensions)
        return;
    DebugOutput("Created %d classes \n", int32_t(g_Extensions->size()));
    for (size_t i = 0; i < g_Extensions->size(); ++i) {
        ExtensionInstance& e = (*g_Extensions)[i];
        ExtensionSlot none[1], result;
        if (const ExtensionMethodInfo* launch = ExtensionClass_RespondsTo(e.cls, "onLaunch:")) {
            DebugOutput("Calling onLaunch for extension %d\n", int32_t(i));
            launch->invoke(e.object.get(), none, &result);
        }
        if (const ExtensionMethodInfo* init = ExtensionClass_RespondsTo(e.cls, "Init")) {
            DebugOutput("Calling Init for extension %d \n", int32_t(i));
            init->invoke(e.object.get(), none, &result);
        }
    }
    DebugOutput("End SetupExtensions \n");
}

void iPad_RunnerAppDelegate::CallExtension(const char* className, const char* functionName, int32_t index,
                                           int32_t argc, const char* const* texts, const double* numbers,
                                           const int32_t* kinds, double* numberResult, std::string* textResult,
                                           bool* hasText)
{
    (void)index;
    *hasText = false;
    if (!g_Extensions) {
        DebugOutput("Attempting to call extension function without any extensions\n");
        return;
    }
    const char* cname = className ? className : "";
    const char* fname = functionName ? functionName : "";
    const ExtensionClassInfo* cls = ExtensionClass_Find(cname);
    ExtensionInstance* target = nullptr;
    for (ExtensionInstance& e : *g_Extensions)
        if (cls && ExtensionClass_IsKindOf(e.cls, cls)) {
            target = &e;
            break;
        }
    if (!target) {
        DebugOutput("Unable to find extension class for %s\n", cname);
        return;
    }
    argc = argc < 0 ? 0 : (argc > kExtensionBridgeMaxArguments ? kExtensionBridgeMaxArguments : argc);
    const ExtensionMethodInfo* method = FindMethod(cls, fname, argc, kinds);
    if (!method) {
        DebugOutput("Unable to find extension method %s on class %s\n", fname, cname);
        return;
    }
    ExtensionSlot slots[kExtensionBridgeMaxArguments];
    for (int32_t i = 0; i < argc; ++i) {
        const char type = method->argTypes[i];
        if (IsTextType(type))
            slots[i].text = texts[i] ? texts[i] : "";
        else if (!ConvertNumber(type, numbers[i], &slots[i].number))
            DebugOutput("Unknown argument type %c\n", type);
    }
    ExtensionSlot result;
    method->invoke(target->object.get(), slots, &result);
    const std::string returns = method->returnType ? method->returnType : "";
    if (returns == "*" || returns == "@") {
        *textResult = result.text;
        *hasText = true;
    } else if (returns.size() == 1 && ConvertNumber(returns[0], result.number, numberResult)) {
    } else if (returns != "v") {
        DebugOutput("Extension function returning unknown type %s\n", returns.c_str());
    }
}

int32_t iPad_RunnerAppDelegate::Broadcast(const char* selector, const ExtensionSlot* args)
{
    if (!g_Extensions)
        return 0;
    int32_t answered = 0;
    ExtensionSlot none[1];
    for (ExtensionInstance& e : *g_Extensions) {
        if (const ExtensionMethodInfo* method = ExtensionClass_RespondsTo(e.cls, selector)) {
            ExtensionSlot result;
            method->invoke(e.object.get(), args ? args : none, &result);
            ++answered;
        }
    }
    return answered;
}

void iPad_RunnerAppDelegate::FreeExtensions()
{
    g_Extensions.reset();
}

int32_t iPad_RunnerAppDelegate::ExtensionCount()
{
    return g_Extensions ? int32_t(g_Extensions->size()) : -1;
}

void ExtensionBridge_Install()
{
    Extension_SetCallHandlers(PlatformCall, External_Call);
}

void Platform_AdsEvent(const char* text)
{
    ExtensionSlot argument[1];
    argument[0].text = text ? text : "";
    iPad_RunnerAppDelegate::Broadcast("event:", argument);
}

void Platform_AdsPreload(const char*) {}
void Platform_DisableAds(int32_t) {}
void Platform_AdMove(int32_t, int32_t, int32_t) {}
void Platform_AdsSetup(const char*) {}
void Platform_AdsEnable(int32_t, int32_t, int32_t) {}

int32_t Platform_AdDisplayWidth()
{
    return 0;
}

int32_t Platform_AdDisplayHeight()
{
    return 0;
}
