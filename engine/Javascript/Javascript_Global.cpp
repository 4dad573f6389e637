// isNaN, isFinite, parseInt, parseFloat and the stand-in body of functions the runtime lacks.
#include "engine/Javascript/Javascript_Global.h"

#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_NumberFromText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

void SetBool(DynValue* result, bool b)
{
    result->Destroy();
    *result = DynValue_Bool(b);
}

// The number of an argument (a missing one is undefined); false when the conversion failed.
bool ArgumentNumber(int32_t argc, const DynValue* args, int32_t n, double* x)
{
    const DynValue value = n < argc ? args[n] : DynValue_Undefined();
    DynValue out = DynValue_Real(0);
    if (JS_ToNumber(&out, &value, false) != JS_OK)
        return false;
    *x = out.Kind() == KIND_INT64 ? double(out.i64) : out.real;
    return true;
}

// The text of the first argument; false after throwing the TypeError with the message.
bool FirstText(int32_t argc, const DynValue* args, const char* message, std::string* text)
{
    DynValue out = DynValue_Undefined();
    out.kind = KIND_UNSET;
    const int code = JS_ToString(&out, &args[0]);
    const bool ok = code == JS_OK && out.Kind() == KIND_STRING;
    if (ok)
        *text = out.str && out.str->text ? out.str->text : "";
    out.Destroy();
    if (!ok && code == JS_FAILED)
        JS_ThrowTypeError(message);
    (void)argc;
    return ok;
}

// Blanks parseInt and parseFloat skip: TAB, LF, FF, CR and space (not VT).
const char* SkipBlanks(const char* p)
{
    while (*p == '\t' || *p == '\n' || *p == '\f' || *p == '\r' || *p == ' ')
        ++p;
    return p;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

} // namespace

void JS_Global_isNaN(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double x;
    SetBool(result, ArgumentNumber(argc, args, 0, &x) && std::isnan(x));
}

void JS_Global_isFinite(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double x = 0;
    if (!ArgumentNumber(argc, args, 0, &x))
        x = 0;
    SetBool(result, !JS_IsNonFinite(x));
}

void JS_Global_parseInt(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (argc == 0) {
        JS_SetReal(result, JS_NaN());
        return;
    }
    if (!FirstText(argc, args, "parseInt expects a string as the first argument", &s))
        return;
    const char* p = SkipBlanks(s.c_str());
    double sign = 1;
    if (*p == '-' || *p == '+') {
        sign = *p == '-' ? -1 : 1;
        ++p;
    }
    int radix = 0;
    double r;
    if (ArgumentNumber(argc, args, 1, &r) && !JS_IsNonFinite(r) && r != 0) {
        const DynValue value = DynValue_Real(r);
        DynValue converted = DynValue_Real(0);
        JS_ToInt32(&converted, &value);
        radix = int(converted.real);
        if (radix < 2 || radix > 36) {
            JS_SetReal(result, JS_NaN());
            return;
        }
    }
    if ((radix == 0 || radix == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        radix = 16;
    }
    if (radix == 0)
        radix = 10;
    if (DigitValue(*p) >= radix) {
        JS_SetReal(result, JS_NaN());
        return;
    }
    double value = 0;
    for (int d; *p && (d = DigitValue(*p)) < radix; ++p)
        value = value * radix + d;
    JS_SetReal(result, sign * value);
}

void JS_Global_parseFloat(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (argc == 0) {
        JS_SetReal(result, JS_NaN());
        return;
    }
    if (!FirstText(argc, args, "parseFloat expects a string as the first argument", &s))
        return;
    const char* p = SkipBlanks(s.c_str());
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    errno = 0;
    const double x = c ? strtod_l(p, &end, c) : strtod(p, &end);
    // Nothing read, or a magnitude beyond the doubles (not a written infinity), is no number.
    const bool overflowed = errno == ERANGE && std::isinf(x);
    JS_SetReal(result, end == p || overflowed ? JS_NaN() : x);
}

void JS_Unimplemented(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    JS_ThrowReferenceError("unimplemented function");
}
