// Calls of extension functions through the fixed table of class-method handlers.
#include "engine/Extension/Extension_Call.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Extension/Extension_Package.h"
#include "engine/Support/Support_Console.h"

#include <cstring>

namespace {

const ExtensionMethodEntry* g_Methods = nullptr;
int32_t g_MethodCount = 0;

bool Same(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

ExtensionMethod FindMethod(const char* className, const char* methodName)
{
    for (int32_t i = 0; i < g_MethodCount; ++i) {
        if (Same(g_Methods[i].className, className) && Same(g_Methods[i].methodName, methodName))
            return g_Methods[i].method;
    }
    return nullptr;
}

} // namespace

void Extension_SetMethodTable(const ExtensionMethodEntry* table, int32_t count)
{
    g_Methods = table;
    g_MethodCount = table && count > 0 ? count : 0;
    Extension_SetCallHandlers(Extension_CallFunction, External_Call);
}

void Extension_CallFunction(int32_t n, int32_t argc, DynValue* args, DynValue* result)
{
    CExtensionFunction* function =
        g_ExtensionFunctions && n >= 0 && n <= g_ExtensionHighestId ? g_ExtensionFunctions[n] : nullptr;
    if (!function) {
        DebugOutput("Attempting to call extension function with invalid index %d with max %d\n", n,
                    g_ExtensionHighestId);
        return;
    }
    if (argc > kExtensionMaxArguments) {
        DebugOutput("Extension function %s called with %d arguments: at most %d are passed\n", function->GetName(),
                    argc, kExtensionMaxArguments);
        return;
    }

    double reals[kExtensionArgumentSlots] = {};
    void* pointers[kExtensionArgumentSlots] = {};
    for (int32_t i = 0; i < argc; ++i) {
        const DynValue& arg = args[i];
        switch (arg.Kind()) {
        case KIND_REAL: reals[i] = arg.real; break;
        case KIND_INT32: reals[i] = double(arg.i32); break;
        case KIND_INT64: reals[i] = double(arg.i64); break;
        case KIND_STRING:
            pointers[i] = const_cast<char*>(arg.str && arg.str->text ? arg.str->text : "");
            break;
        case KIND_PTR: pointers[i] = arg.ptr; break;
        default: break;
        }
    }

    const CExtensionPackage* package = function->GetPackage();
    const char* className = package ? package->GetClassName() : nullptr;
    ExtensionMethod method = FindMethod(className, function->GetExternalName());
    if (!method) {
        Error_Fatal("Extension function %s: class %s has no method %s", function->GetName() ? function->GetName() : "",
                    className ? className : "", function->GetExternalName() ? function->GetExternalName() : "");
        return;
    }
    double realResult = 0;
    const char* textResult = nullptr;
    method(n, argc, pointers, reals, function->GetArgTypes(), &realResult, &textResult);
    if (textResult) {
        Value_SetString(*result, textResult);
    } else {
        result->Destroy();
        *result = DynValue_Real(realResult);
    }
}

void External_Call(int32_t id, int32_t argc, DynValue* args, DynValue* result)
{
    (void)id;
    (void)argc;
    (void)args;
    // external_define never defines anything here, so no id names a definition.
    result->Destroy();
    *result = DynValue_Real(0);
}

int32_t External_Define(const char* name)
{
    (void)name;
    return -1;
}

void External_Free(int32_t id)
{
    (void)id;
}
