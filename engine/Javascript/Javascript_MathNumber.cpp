// Math functions, Boolean and Number bodies, and error objects with their constructors.
#include "engine/Javascript/Javascript_MathNumber.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Random.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

CScriptObject* JS_ErrorPrototypes[7] = {};

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

void SetText(DynValue* result, const char* text)
{
    Value_SetString(*result, text);
}

// Argument n as a number; false after throwing TypeError "NoMessage" when it has none.
bool NumberArgument(const DynValue* args, int32_t n, double* x)
{
    DynValue out = DynValue_Real(0);
    if (JS_ToNumber(&out, &args[n], false) != JS_OK) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    *x = out.Kind() == KIND_INT64 ? double(out.i64) : out.real;
    return true;
}

template <typename F>
void Unary(DynValue* result, int32_t argc, DynValue* args, F f)
{
    double x;
    if (argc < 1) {
        JS_SetReal(result, JS_NaN());
        return;
    }
    if (NumberArgument(args, 0, &x))
        JS_SetReal(result, f(x));
}

// "[[PrimitiveValue]]" of this, or null.
DynValue* Primitive(CGameInstance* self)
{
    CScriptObject* object = JS_AsObject(self);
    return object ? object->FindProperty("[[PrimitiveValue]]") : nullptr;
}

// The number of this for toFixed, toExponential and toPrecision; false after a TypeError.
bool ThisNumber(CGameInstance* self, double* x)
{
    DynValue* p = Primitive(self);
    if (!p || p->Kind() == KIND_UNSET) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    *x = p->Kind() == KIND_INT64 ? double(p->i64) : (p->Kind() == KIND_INT32 ? p->i32 : p->real);
    return true;
}

std::string NumberText(double x)
{
    DynValue value = DynValue_Real(x), out = DynValue_Undefined();
    out.kind = KIND_UNSET;
    JS_ToString(&out, &value);
    std::string text = out.Kind() == KIND_STRING && out.str && out.str->text ? out.str->text : "";
    out.Destroy();
    return text;
}

std::string Format(const char* format, int digits, double x)
{
    char text[512];
    std::snprintf(text, sizeof text, format, digits, x);
    return text;
}

// A digit count argument (0 without one, NaN 0, else truncated), or def for none or undefined.
bool DigitsArgument(int32_t argc, DynValue* args, double def, double* digits)
{
    if (argc < 1 || (def != 0 && args[0].Kind() == KIND_UNDEFINED)) {
        *digits = def;
        return true;
    }
    double d;
    if (!NumberArgument(args, 0, &d))
        return false;
    *digits = std::isnan(d) ? 0 : std::trunc(d);
    return true;
}

// The engine's call stack as text.
class TextConsole : public CConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char line[1024];
        va_list list;
        va_start(list, format);
        std::vsnprintf(line, sizeof line, format, list);
        va_end(list);
        text += line;
    }
    std::string text;
};

bool IsOddInteger(double y)
{
    return std::trunc(y) == y && std::fmod(std::fabs(y), 2.0) == 1.0;
}

} // namespace

// ---- Math

void JS_Math_abs(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::fabs(x); }); }
void JS_Math_acos(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::acos(x); }); }
void JS_Math_asin(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::asin(x); }); }
void JS_Math_atan(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::atan(x); }); }
void JS_Math_ceil(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::ceil(x); }); }
void JS_Math_cos(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::cos(x); }); }
void JS_Math_exp(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::exp(x); }); }
void JS_Math_floor(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::floor(x); }); }
void JS_Math_log(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::log(x); }); }
void JS_Math_sin(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::sin(x); }); }
void JS_Math_sqrt(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::sqrt(x); }); }
void JS_Math_tan(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a) { Unary(r, n, a, [](double x) { return std::tan(x); }); }

// Nearest integer, halves to even; NaN, infinities and values beyond 64-bit integers stay as they are.
void JS_Math_round(DynValue* r, CGameInstance*, CGameInstance*, int32_t n, DynValue* a)
{
    Unary(r, n, a, [](double x) { return std::isfinite(x) && std::fabs(x) < 9.2e18 ? double(std::lrint(x)) : x; });
}

void JS_Math_atan2(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double y, x;
    if (argc < 2) {
        JS_SetReal(result, JS_NaN());
        return;
    }
    if (NumberArgument(args, 0, &y) && NumberArgument(args, 1, &x))
        JS_SetReal(result, std::atan2(y, x));
}

void JS_Math_max(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double best = -kInfinity;
    for (int32_t i = 0; i < argc; ++i) {
        double x;
        if (!NumberArgument(args, i, &x))
            return;
        if (x > best || std::isnan(x))
            best = x;
    }
    JS_SetReal(result, best);
}

void JS_Math_min(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double best = kInfinity;
    for (int32_t i = 0; i < argc; ++i) {
        double x;
        if (!NumberArgument(args, i, &x))
            return;
        if (x < best || std::isnan(x))
            best = x;
    }
    JS_SetReal(result, best);
}

void JS_Math_pow(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double x, y;
    if (argc < 2) {
        JS_SetReal(result, JS_NaN());
        return;
    }
    if (!NumberArgument(args, 0, &x) || !NumberArgument(args, 1, &y))
        return;
    double r;
    if (std::isnan(y))
        r = JS_NaN();
    else if (y == 0)
        r = 1;
    else if (std::isnan(x))
        r = JS_NaN();
    else if (std::isinf(y)) {
        const double m = std::fabs(x);
        if (m > 1)
            r = y > 0 ? kInfinity : 0;
        else if (m == 1)
            r = JS_NaN();
        else
            r = y > 0 ? 0 : kInfinity;
    } else if (x == kInfinity)
        r = y > 0 ? kInfinity : 0;
    else if (x == -kInfinity)
        r = y > 0 ? (IsOddInteger(y) ? -kInfinity : kInfinity) : (IsOddInteger(y) ? -0.0 : 0.0);
    else if (x == 0 && !std::signbit(x))
        r = y > 0 ? 0 : kInfinity;
    else if (x == 0)
        r = y < 0 ? (IsOddInteger(y) ? -kInfinity : kInfinity) : (IsOddInteger(y) ? -0.0 : 0.0);
    else if (x < 0 && std::trunc(y) != y)
        r = JS_NaN();
    else
        r = std::pow(x, y);
    JS_SetReal(result, r);
}

void JS_Math_random(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    JS_SetReal(result, Random_Real(1.0));
}

// ---- Boolean

void JS_BooleanCall(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const bool b = argc > 0 && JS_ToBoolean(&args[0]);
    result->Destroy();
    *result = DynValue_Bool(b);
}

void JS_BooleanToString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    if (!JS_ClassIs(JS_AsObject(self), "Boolean")) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    DynValue* p = Primitive(self);
    SetText(result, !p || p->Kind() == KIND_UNSET ? "unknown-bool" : (p->real != 0 ? "true" : "false"));
}

void JS_BooleanValueOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    if (!JS_ClassIs(JS_AsObject(self), "Boolean")) {
        JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    DynValue* p = Primitive(self);
    if (p && p->Kind() != KIND_UNSET) {
        result->Destroy();
        *result = DynValue_Bool(p->real != 0);
    }
}

// ---- Number

void JS_NumberCall(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc < 1) {
        JS_SetReal(result, 0);
        return;
    }
    DynValue out = DynValue_Real(0);
    if (JS_ToNumber(&out, &args[0], false) != JS_OK) {
        JS_ThrowTypeError("Could not convert to a number");
        return;
    }
    JS_SetReal(result, out.Kind() == KIND_INT64 ? double(out.i64) : out.real);
}

void JS_NumberToString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    if (!JS_ClassIs(JS_AsObject(self), "Number")) {
        JS_ThrowTypeError("Cannot use Number.prototype.toString on an object which is not of type Number.");
        return;
    }
    double x;
    if (!ThisNumber(self, &x))
        return;
    double radix = 10;
    if (argc == 1 && args[0].Kind() != KIND_UNDEFINED) {
        if (!NumberArgument(args, 0, &radix))
            return;
        radix = std::isnan(radix) ? 0 : std::trunc(radix);
    }
    if (radix == 10) {
        SetText(result, NumberText(x).c_str());
        return;
    }
    if (radix < 2 || radix > 36) {
        JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    if (std::isnan(x) || std::isinf(x)) {
        SetText(result, NumberText(x).c_str());
        return;
    }
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const int r = int(radix);
    std::string integer;
    double whole = std::floor(std::fabs(x));
    double fraction = std::fabs(x) - whole;
    if (whole == 0)
        integer = "0";
    // At most 1100 integer digits (radix 2 of the largest double needs 1024).
    while (whole > 0 && integer.size() < 1100) {
        integer.insert(integer.begin(), kDigits[int(std::fmod(whole, r))]);
        whole = std::floor(whole * (1.0 / r));
    }
    std::string text = (x < 0 ? "-" : "") + integer;
    if (fraction > 0) {
        text += '.';
        // A fraction that does not end in this radix stops after the digits a double can carry.
        for (int n = 0; fraction > 0 && n < 52; ++n) {
            fraction *= r;
            const double digit = std::floor(fraction);
            text += kDigits[int(digit)];
            fraction -= digit;
        }
    }
    SetText(result, text.c_str());
}

void JS_NumberToLocaleString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    double x;
    if (!JS_ClassIs(JS_AsObject(self), "Number")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    if (ThisNumber(self, &x))
        SetText(result, NumberText(x).c_str());
}

void JS_NumberValueOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    double x;
    if (!JS_ClassIs(JS_AsObject(self), "Number")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    if (ThisNumber(self, &x))
        JS_SetReal(result, x);
}

void JS_NumberToFixed(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    double f, x;
    if (!DigitsArgument(argc, args, 0, &f))
        return;
    if (f < 0 || f > 20) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    if (!ThisNumber(self, &x))
        return;
    if (std::isnan(x))
        SetText(result, "NaN");
    else if (std::fabs(x) >= 1e21)
        SetText(result, NumberText(x).c_str());
    else
        SetText(result, Format("%.*f", int(f), x).c_str());
}

void JS_NumberToExponential(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    double f, x;
    if (!DigitsArgument(argc, args, 5, &f))
        return;
    if (f < 0 || f > 20) {
        JS_ThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    if (!ThisNumber(self, &x))
        return;
    SetText(result, std::isnan(x) ? "NaN" : Format("%.*e", int(f), x).c_str());
}

void JS_NumberToPrecision(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    double x;
    if (!ThisNumber(self, &x))
        return;
    if (argc < 1 || args[0].Kind() == KIND_UNDEFINED) {
        SetText(result, NumberText(x).c_str());
        return;
    }
    double p;
    if (!NumberArgument(args, 0, &p))
        return;
    if (std::isnan(p) || std::trunc(p) < 1 || std::trunc(p) > 20) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    const int digits = int(std::trunc(p));
    if (std::isnan(x)) {
        SetText(result, "NaN");
        return;
    }
    std::string text = Format("%.*g", digits, x);
    if (digits > int(text.size()) && text.find('.') == std::string::npos)
        text = Format("%.*f", digits - int(text.size()), x);
    SetText(result, text.c_str());
}

// ---- errors

void JS_NewErrorObject(const char* name, CScriptObject* prototype, DynValue* result, int32_t argc, DynValue* args)
{
    const char* message = argc > 0 ? QVGS(args, 0) : "";
    CScriptObject* error = JS_NewOrdinaryObject("Error", prototype);
    GC_PushOwner(error);
    error->AddPropertyString("message", message, 0);
    error->AddPropertyString("name", name, 0);
    TextConsole stack;
    Code_WriteCallStack(stack);
    error->AddPropertyString("callstack", stack.text.c_str(), 0);
    CScriptObject* holder = JS_NewOrdinaryObject("Object", JS_ObjectPrototype);
    holder->AddPropertyObject("constructor", error, PROP_CONFIGURABLE | PROP_WRITABLE);
    DynValue* slot = error->GetSlot(JS_SLOT_PROTOTYPE);
    slot->obj = holder;
    slot->flags = PROP_CONFIGURABLE | PROP_WRITABLE;
    slot->kind = KIND_OBJECT;
    GC_RecordReference(error, holder);
    GC_PopOwner();
    result->Destroy();
    result->obj = error;
    result->flags = 0;
    result->kind = KIND_OBJECT;
}

CScriptFunctionObject* JS_MakeErrorConstructor(const char* name, BuiltinFunction body, CScriptObject** prototypeOut,
                                               CScriptObject* parent)
{
    CScriptObject* prototype = JS_NewOrdinaryObject("[[Error]]", parent);
    prototype->AddPropertyString("name", name, PROP_CONFIGURABLE | PROP_WRITABLE);
    prototype->AddPropertyString("message", "", PROP_CONFIGURABLE | PROP_WRITABLE);
    DynValue toString = DynValue_Undefined();
    toString.obj = JS_NewBuiltinFunction(JS_ErrorToString, 0);
    toString.kind = KIND_OBJECT;
    prototype->AddPropertyValue("toString", toString, PROP_CONFIGURABLE | PROP_WRITABLE);
    CScriptFunctionObject* constructor = JS_NewBuiltinFunction(body, 0);
    constructor->constructHook = body;
    DynValue* slot = constructor->GetSlot(JS_SLOT_PROTOTYPE);
    slot->obj = prototype;
    slot->flags = PROP_CONFIGURABLE | PROP_WRITABLE;
    slot->kind = KIND_OBJECT;
    GC_RecordReference(constructor, prototype);
    prototype->AddPropertyObject("constructor", constructor, 0);
    *prototypeOut = prototype;
    return constructor;
}

void JS_ErrorToString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    if (!JS_ClassIs(object, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    std::string texts[2];
    const char* names[2] = {"name", "message"};
    for (int i = 0; i < 2; ++i) {
        DynValue v;
        JS_Get(object, &v, names[i]);
        if (v.Kind() == KIND_UNSET)
            v = DynValue_Undefined();
        DynValue text = DynValue_Undefined();
        text.kind = KIND_UNSET;
        JS_ToString(&text, &v);
        if (text.Kind() == KIND_STRING && text.str && text.str->text)
            texts[i] = text.str->text;
        text.Destroy();
    }
    const std::string& name = texts[0];
    const std::string& message = texts[1];
    const std::string out = !name.empty() && !message.empty() ? name + ": " + message : (!name.empty() ? name : message);
    SetText(result, out.c_str());
}

#define JS_ERROR_BODY(function, kind, index)                                                                   \
    void function(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)              \
    {                                                                                                          \
        JS_NewErrorObject(kind, JS_ErrorPrototypes[index], result, argc, args);                                \
    }
JS_ERROR_BODY(JS_NewError, "Error", 0)
JS_ERROR_BODY(JS_NewEvalError, "EvalError", 1)
JS_ERROR_BODY(JS_NewRangeError, "RangeError", 2)
JS_ERROR_BODY(JS_NewReferenceError, "ReferenceError", 3)
JS_ERROR_BODY(JS_NewSyntaxError, "SyntaxError", 4)
JS_ERROR_BODY(JS_NewTypeError, "TypeError", 5)
JS_ERROR_BODY(JS_NewURIError, "URIError", 6)
#undef JS_ERROR_BODY
