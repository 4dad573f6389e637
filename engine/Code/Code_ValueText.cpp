// The text form of a value: what printing, concatenation and string arguments see.
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Value.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Convert.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Raised by every conversion; an array printed at or after the outermost call's stamp has been
// printed in this conversion already, which is how self-containing arrays end.
uint32_t g_TextStamp;
uint32_t g_TextDepth;
uint32_t g_TextStartStamp;

// Keeps the depth right also when a fatal error unwinds (the test sink throws).
struct DepthGuard {
    DepthGuard()
    {
        ++g_TextStamp;
        if (g_TextDepth++ == 0)
            g_TextStartStamp = g_TextStamp;
    }
    ~DepthGuard() { --g_TextDepth; }
};

// Appends n bytes and a terminator, growing the caller's block to twice its capacity or to what
// is needed, whichever is larger.
void Append(char** writePosition, char** start, int32_t* capacity, const char* text, size_t n)
{
    size_t used = *start ? size_t(*writePosition - *start) : 0;
    size_t needed = used + n + 1;
    if (!*start || needed > size_t(*capacity)) {
        size_t grown = size_t(*capacity > 0 ? *capacity : 0) * 2;
        if (grown < needed)
            grown = needed;
        *start = static_cast<char*>(MEM_REALLOC(*start, grown));
        *capacity = int32_t(grown);
        *writePosition = *start + used;
    }
    memcpy(*writePosition, text, n);
    *writePosition += n;
    **writePosition = 0;
}

void AppendText(char** writePosition, char** start, int32_t* capacity, const char* text)
{
    Append(writePosition, start, capacity, text, strlen(text));
}

void AppendReal(char** writePosition, char** start, int32_t* capacity, double x)
{
    char text[352];  // "%.2f" of the largest double is 309 digits and the decimals
    if (x == std::trunc(x))
        snprintf(text, sizeof text, "%lld", static_cast<long long>(Real_ToInt64(x)));
    else
        snprintf(text, sizeof text, "%.2f", x);
    AppendText(writePosition, start, capacity, text);
}

// Objects printed in the running conversion (an object reached again prints nothing).
std::vector<const CScriptObject*> g_TextObjects;

// A live object prints what its "toString" method gives when that is a text.
void AppendObjectText(char** writePosition, char** start, int32_t* capacity, CScriptObject* object)
{
    if (g_TextDepth == 1)
        g_TextObjects.clear();
    for (const CScriptObject* seen : g_TextObjects)
        if (seen == object)
            return;
    g_TextObjects.push_back(object);
    DynValue method;
    JS_GetProperty(object, &method, "toString");
    if (!JS_IsCallable(method))
        return;
    DynValue result = DynValue_Undefined();
    JS_Call(object, &result, &method, 0, nullptr);
    if (result.Kind() == KIND_STRING && result.str && result.str->text)
        AppendText(writePosition, start, capacity, result.str->text);
    result.Destroy();
}

} // namespace

void DynValue_ToText(char** writePosition, char** start, int32_t* capacity, const DynValue& value)
{
    DepthGuard depth;
    char text[64];
    switch (value.Kind()) {
    case KIND_REAL:
        AppendReal(writePosition, start, capacity, value.real);
        break;
    case KIND_STRING:
        if (value.str && value.str->text)
            AppendText(writePosition, start, capacity, value.str->text);
        break;
    case KIND_ARRAY: {
        SharedArray* array = value.arr;
        if (!array || array->visitStamp >= g_TextStartStamp) {
            AppendText(writePosition, start, capacity, "{ undefined }");
            break;
        }
        array->visitStamp = g_TextStamp;
        AppendText(writePosition, start, capacity, "{ ");
        for (int32_t i = 0; i < array->rowCount; ++i) {
            AppendText(writePosition, start, capacity, "{ ");
            for (int32_t j = 0; j < array->rows[i].length; ++j) {
                if (j > 0)
                    AppendText(writePosition, start, capacity, ",");
                DynValue_ToText(writePosition, start, capacity, array->rows[i].elements[j]);
            }
            AppendText(writePosition, start, capacity, " }, ");
        }
        AppendText(writePosition, start, capacity, " }");
        break;
    }
    case KIND_PTR:
        snprintf(text, sizeof text, "%p", value.ptr);
        AppendText(writePosition, start, capacity, text);
        break;
    case KIND_UNDEFINED:
        AppendText(writePosition, start, capacity, "undefined");
        break;
    case KIND_OBJECT:
        if (!value.obj)
            AppendText(writePosition, start, capacity, "null");
        else
            AppendObjectText(writePosition, start, capacity, value.obj);
        break;
    case KIND_INT32:
        snprintf(text, sizeof text, "%d", value.i32);
        AppendText(writePosition, start, capacity, text);
        break;
    case KIND_INT64:
        snprintf(text, sizeof text, "%lld", static_cast<long long>(value.i64));
        AppendText(writePosition, start, capacity, text);
        break;
    case KIND_BOOL:
        AppendText(writePosition, start, capacity, value.real != 0.0 ? "1" : "0");
        break;
    case KIND_UNSET:
        Error_Fatal("STRING argument is unset");
        break;
    default:  // vec3, vec4, vec44, accessor, null, iterator
        break;
    }
}
