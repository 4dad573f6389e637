// String objects and the String methods: positions count UTF-16 code units of the UTF-8 text,
// except split and replace, which work on its bytes.
#include "engine/Javascript/Javascript_String.h"

#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_RegExp.h"
#include "engine/Javascript/Javascript_Unicode.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_UTF8.h"
#include "engine/Variable/Variable_Names.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

CScriptObject* JS_StringPrototype = nullptr;

namespace {

// The standard UTF-8 reading of one character (lead byte decides its length; a zero byte ends).
uint32_t NextCharacter(const char** cursor)
{
    return UTF8_Decode(cursor);
}

void AppendUtf8(std::string& out, uint32_t code)
{
    char bytes[4];
    char* writer = bytes;
    UTF8_Encode(&writer, int32_t(code));
    out.append(bytes, size_t(writer - bytes));
}

bool IsHigh(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Encodes code units with the surrogate rules; a unit of 0 ends the text.
std::string UnitsToText(const uint32_t* units, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t u = units[i];
        if (u == 0)
            break;
        if (IsHigh(u)) {
            if (i + 1 < n && IsLow(units[i + 1])) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                ++i;
            } else if (i + 1 == n) {
                AppendUtf8(out, u);
            }
            continue;  // a high surrogate before anything else is dropped
        }
        AppendUtf8(out, u);
    }
    return out;
}

void SetText(DynValue* result, const std::string& text)
{
    Value_SetString(*result, text.c_str());
}

// The text of this; false (with a TypeError thrown) when it has none.
bool ThisText(CGameInstance* self, std::string* text)
{
    DynValue value = self ? JS_ObjectValue(JS_AsObject(self)) : DynValue_Undefined();
    DynValue out = DynValue_Undefined();
    out.kind = KIND_UNSET;
    const int code = JS_ToString(&out, &value);
    if (code != JS_OK || out.Kind() != KIND_STRING) {
        out.Destroy();
        if (code != JS_PROPAGATING)
            JS_ThrowTypeError("NoMessage");
        return false;
    }
    *text = out.str && out.str->text ? out.str->text : "";
    out.Destroy();
    return true;
}

// The text of an argument (a missing one is undefined); false when it has none.
bool ArgumentText(int32_t argc, const DynValue* args, int32_t n, std::string* text)
{
    const DynValue value = n < argc ? args[n] : DynValue_Undefined();
    DynValue out = DynValue_Undefined();
    out.kind = KIND_UNSET;
    const int code = JS_ToString(&out, &value);
    const bool ok = code == JS_OK && out.Kind() == KIND_STRING;
    if (ok)
        *text = out.str && out.str->text ? out.str->text : "";
    out.Destroy();
    return ok;
}

// ToInteger of an argument: NaN gives 0, zeros and infinities stay, the rest is truncated.
double IntegerArgument(int32_t argc, const DynValue* args, int32_t n)
{
    const DynValue value = n < argc ? args[n] : DynValue_Undefined();
    DynValue out = DynValue_Real(0);
    JS_ToNumber(&out, &value, false);
    const double x = out.Kind() == KIND_INT64 ? double(out.i64) : out.real;
    if (std::isnan(x))
        return 0;
    return std::isinf(x) ? x : std::trunc(x);
}

bool IsUndefinedArgument(int32_t argc, const DynValue* args, int32_t n)
{
    return n >= argc || args[n].Kind() == KIND_UNDEFINED;
}

bool UnitsEqual(const CUtf16String& text, int32_t at, const CUtf16String& search)
{
    return std::memcmp(text.units + at, search.units, size_t(search.count) * sizeof(uint16_t)) == 0;
}

// Trim's white space.
bool IsTrimSpace(uint32_t c)
{
    return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

} // namespace

// ---- UTF-16 views

CUtf16String::CUtf16String(const char* text)
{
    const char* p = text ? text : "";
    int32_t n = 0;
    for (const char* q = p; *q;)
        n += NextCharacter(&q) > 0xFFFF ? 2 : 1;
    count = n;
    units = static_cast<uint16_t*>(MEM_ALLOC(size_t(n > 0 ? n : 1) * sizeof(uint16_t)));
    int32_t i = 0;
    while (*p) {
        const uint32_t c = NextCharacter(&p);
        if (c > 0xFFFF) {
            units[i++] = uint16_t(((c - 0x10000) >> 10) | 0xD800);
            units[i++] = uint16_t((c & 0x3FF) | 0xDC00);
        } else {
            units[i++] = uint16_t(c);
        }
    }
}

CUtf16String::~CUtf16String()
{
    if (characters) {
        for (int32_t i = 0; i < count; ++i)
            if (characters[i])
                SharedString::Release(characters[i]);
        MEM_FREE(characters);
    }
    MEM_FREE(units);
}

SharedString* CUtf16String::Character(int32_t i)
{
    if (!characters)
        characters = static_cast<SharedString**>(MEM_ALLOC(size_t(count) * sizeof(SharedString*)));
    if (!characters[i]) {
        const uint32_t unit = units[i];
        characters[i] = SharedString::Create(UnitsToText(&unit, 1).c_str());
    }
    return characters[i];
}

uint16_t JS_Utf16CodeUnitAt(const char* text, int64_t k)
{
    if (!text || k < 0)
        return 0;
    int64_t at = 0;
    for (const char* p = text; *p;) {
        const uint32_t c = NextCharacter(&p);
        if (c > 0xFFFF) {
            if (at == k)
                return uint16_t(((c - 0x10000) >> 10) | 0xD800);
            if (at + 1 == k)
                return uint16_t((c & 0x3FF) | 0xDC00);
            at += 2;
        } else {
            if (at == k)
                return uint16_t(c);
            ++at;
        }
    }
    return 0;
}

std::string JS_Utf16ToText(const uint16_t* units, int32_t first, int32_t count)
{
    std::vector<uint32_t> wide(units + first, units + first + count);
    return UnitsToText(wide.data(), wide.size());
}

// ---- String objects

void JS_NewStringObject(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string text;
    if (argc > 0) {
        DynValue s = DynValue_Undefined();
        s.kind = KIND_UNSET;
        const int code = JS_ToString(&s, &args[0]);
        if (code == JS_PROPAGATING) {
            s.Destroy();
            return;
        }
        if (code != JS_OK || s.Kind() != KIND_STRING) {
            s.Destroy();
            JS_ThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
        text = s.str && s.str->text ? s.str->text : "";
        s.Destroy();
    }
    CScriptObject* object = JS_NewOrdinaryObject("String", JS_StringPrototype);
    object->getHook = reinterpret_cast<ScriptObjectHook>(&JS_StringGetOwnProperty);
    object->AddPropertyString("[[PrimitiveValue]]", text.c_str(), 0);
    auto* units = new CUtf16String(text.c_str());
    // Attribute 8 is the owning flag: the view goes with the property.
    object->AddPropertyPointer("[[PrimitiveValue_UTF16]]", units, FLAG_OWNS_POINTER);
    char name[16];
    for (int32_t i = 0; i < units->count; ++i) {
        std::snprintf(name, sizeof name, "%d", i);
        object->AddPropertyValue(name, DynValue_Undefined(), PROP_ALL);
    }
    object->AddPropertyReal("length", units->count, 0);
    result->Destroy();
    *result = JS_ObjectValue(object);
}

void JS_StringGetOwnProperty(CScriptObject* object, DynValue* out, const char* name)
{
    DynValue own;
    JS_ObjectGetOwnProperty(object, &own, name);
    if (own.Kind() != KIND_UNSET && own.Kind() != KIND_UNDEFINED) {
        *out = own;
        return;
    }
    *out = DynValue_Undefined();
    out->kind = KIND_UNSET;
    // Only the canonical text of a whole number names an index: "01" and "1.0" do not.
    DynValue number = JS_StringToNumber(name, false);
    double c = number.Kind() == KIND_INT64 ? double(number.i64) : number.real;
    c = std::isnan(c) ? 0 : std::fabs(std::trunc(c));
    DynValue canonical = DynValue_Undefined();
    canonical.kind = KIND_UNSET;
    const DynValue cValue = DynValue_Real(c);
    JS_ToString(&canonical, &cValue);
    const bool same = canonical.Kind() == KIND_STRING && canonical.str && std::strcmp(canonical.str->text, name) == 0;
    canonical.Destroy();
    if (!same)
        return;
    DynValue* held = object->FindProperty("[[PrimitiveValue_UTF16]]");
    const auto* units = held && held->Kind() == KIND_PTR ? static_cast<const CUtf16String*>(held->ptr) : nullptr;
    if (!units || c >= units->count) {
        *out = DynValue_Undefined();
        return;
    }
    // A view holding no reference, as get-own results are: the text stays with the UTF-16 view.
    out->str = const_cast<CUtf16String*>(units)->Character(int32_t(c));
    out->kind = KIND_STRING;
    out->flags = PROP_ENUMERABLE;
}

// ---- String, String.fromCharCode and String.prototype

void JS_StringFromCharCode(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    std::vector<uint32_t> units;
    for (int32_t i = 0; i < argc; ++i) {
        DynValue n = DynValue_Real(0);
        JS_ToNumber(&n, &args[i], false);
        const double x = n.Kind() == KIND_INT64 ? double(n.i64) : n.real;
        if (x == 0 || JS_IsNonFinite(x)) {
            units.push_back(0);
            continue;
        }
        double m = std::fmod(std::trunc(x), 65536.0);
        if (m < 0)
            m += 65536.0;
        units.push_back(uint32_t(m));
    }
    SetText(result, UnitsToText(units.data(), units.size()));
}

void JS_StringCall(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc == 0 || args[0].Kind() == KIND_UNSET) {
        SetText(result, "");
        return;
    }
    std::string text;
    if (!ArgumentText(argc, args, 0, &text)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    SetText(result, text);
}

void JS_StringToString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object || !object->className || std::strcmp(object->className, "String") != 0) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    DynValue* primitive = object->FindProperty("[[PrimitiveValue]]");
    SetText(result, primitive && primitive->Kind() == KIND_STRING && primitive->str && primitive->str->text
                        ? primitive->str->text
                        : "");
}

void JS_StringCharAt(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    // Taken as an unsigned 32-bit index: negative positions land past the end.
    const double i = IntegerArgument(argc, args, 0);
    const int64_t index = JS_IsNonFinite(i) || i < 0 ? -1 : int64_t(i);
    const uint32_t unit = JS_Utf16CodeUnitAt(s.c_str(), index);
    SetText(result, UnitsToText(&unit, 1));
}

void JS_StringCharCodeAt(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    const double i = IntegerArgument(argc, args, 0);
    const int64_t index = JS_IsNonFinite(i) || i < 0 ? -1 : int64_t(i);
    result->Destroy();
    *result = DynValue_Real(JS_Utf16CodeUnitAt(s.c_str(), index));
}

void JS_StringConcat(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    for (int32_t i = 0; i < argc; ++i) {
        std::string piece;
        if (ArgumentText(argc, args, i, &piece))
            s += piece;
    }
    SetText(result, s);
}

void JS_StringIndexOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s, search;
    if (!ThisText(self, &s))
        return;
    ArgumentText(argc, args, 0, &search);
    const CUtf16String text(s.c_str()), needle(search.c_str());
    double start = argc >= 2 ? IntegerArgument(argc, args, 1) : 0;
    if (start < 0)
        start = 0;
    const int32_t k = start < text.count ? int32_t(start) : text.count;
    double found = -1;
    if (needle.count == 0) {
        found = k;
    } else {
        for (int32_t p = k; p + needle.count <= text.count; ++p) {
            if (UnitsEqual(text, p, needle)) {
                found = p;
                break;
            }
        }
    }
    result->Destroy();
    *result = DynValue_Real(found);
}

void JS_StringLastIndexOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s, search;
    if (!ThisText(self, &s))
        return;
    ArgumentText(argc, args, 0, &search);
    const CUtf16String text(s.c_str()), needle(search.c_str());
    const double start = argc >= 2 ? IntegerArgument(argc, args, 1) : text.count;
    const double limit = text.count - needle.count;
    const double k = start < limit ? start : limit;
    double found = -1;
    if (k >= 0) {
        for (int32_t p = int32_t(k); p >= 0; --p) {
            if (UnitsEqual(text, p, needle)) {
                found = p;
                break;
            }
        }
    }
    result->Destroy();
    *result = DynValue_Real(found);
}

void JS_StringLocaleCompare(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s, that;
    if (!ThisText(self, &s))
        return;
    ArgumentText(argc, args, 0, &that);
    result->Destroy();
    *result = DynValue_Real(std::strcmp(s.c_str(), that.c_str()));
}

void JS_StringSlice(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    const CUtf16String text(s.c_str());
    const double len = text.count;
    auto position = [&](double x) { return x < 0 ? (len + x > 0 ? len + x : 0) : (x < len ? x : len); };
    const double from = position(IntegerArgument(argc, args, 0));
    const double to = IsUndefinedArgument(argc, args, 1) ? len : position(IntegerArgument(argc, args, 1));
    const double count = to - from > 0 ? to - from : 0;
    SetText(result, JS_Utf16ToText(text.units, int32_t(from), int32_t(count)));
}

void JS_StringSubstring(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    const CUtf16String text(s.c_str());
    const double len = text.count;
    auto clamp = [&](double x) { return x < 0 ? 0 : (x > len ? len : x); };
    const double a = clamp(IntegerArgument(argc, args, 0));
    const double b = IsUndefinedArgument(argc, args, 1) ? len : clamp(IntegerArgument(argc, args, 1));
    const double from = a < b ? a : b;
    SetText(result, JS_Utf16ToText(text.units, int32_t(from), int32_t(std::fabs(b - a))));
}

namespace {

void MapText(DynValue* result, CGameInstance* self, uint32_t (*map)(uint32_t))
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    std::string out;
    for (const char* p = s.c_str(); *p;) {
        const uint32_t c = NextCharacter(&p);
        AppendUtf8(out, c <= 0x10FFFF ? map(c) : c);
    }
    SetText(result, out);
}

} // namespace

void JS_StringToLowerCase(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    MapText(result, self, JS_ToLowerCase);
}

void JS_StringToUpperCase(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    MapText(result, self, JS_ToUpperCase);
}

void JS_StringTrim(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    const char* p = s.c_str();
    const char* start = p;
    while (*p) {
        const char* next = p;
        if (!IsTrimSpace(NextCharacter(&next)))
            break;
        p = next;
    }
    start = p;
    const char* end = p;
    while (*p) {
        const uint32_t c = NextCharacter(&p);
        if (!IsTrimSpace(c))
            end = p;
    }
    SetText(result, std::string(start, size_t(end - start)));
}

void JS_StringSplit(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s;
    if (!ThisText(self, &s))
        return;
    result->Destroy();
    *result = DynValue_Undefined();
    JS_ArrayCreate(result, 0);
    CScriptObject* array = result->obj;
    CScriptObject* store = JS_ElementStore(array);
    auto append = [&](const std::string& piece) {
        DynValue text = DynValue_Undefined();
        Value_MakeString(text, piece.c_str());
        char name[16];
        std::snprintf(name, sizeof name, "%d", store->slotCount);
        JS_PutArrayIndex(array, &text, name);
        text.Destroy();
    };
    double limit = 4294967295.0;
    if (argc >= 2 && args[1].Kind() != KIND_UNDEFINED) {
        DynValue n = DynValue_Real(0);
        const int code = JS_ToNumber(&n, &args[1], false);
        const double x = n.Kind() == KIND_INT64 ? double(n.i64) : n.real;
        if (code != JS_OK || std::isnan(x) || x == 0 || std::isinf(x)) {
            limit = 0;
        } else {
            double m = std::fmod(std::trunc(x), 4294967296.0);
            limit = m < 0 ? m + 4294967296.0 : m;
        }
    }
    if (argc == 0 || args[0].Kind() == KIND_UNDEFINED) {
        append(s);
        return;
    }
    if (JS_IsRegExpObject(args[0])) {
        if (limit != 0)
            JS_RegExpSplit(array, args[0].obj, s, limit);
        return;
    }
    std::string separator;
    if (!ArgumentText(argc, args, 0, &separator)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    if (limit == 0)
        return;
    if (s.empty()) {
        if (!separator.empty())
            append(s);
        return;
    }
    const size_t size = s.size(), r = separator.size();
    size_t p = 0, q = 0;
    while (q != size) {
        const bool match = q + r <= size && std::memcmp(s.data() + q, separator.data(), r) == 0;
        const size_t e = q + r;
        if (!match || e == p) {
            ++q;
            continue;
        }
        append(s.substr(p, q - p));
        if (store->slotCount >= limit)
            return;
        p = q = e;
    }
    append(s.substr(p));
}

void JS_StringReplace(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string s, search;
    if (!ThisText(self, &s))
        return;
    if (argc > 0 && JS_IsRegExpObject(args[0])) {
        JS_RegExpReplace(result, args[0].obj, s, argc >= 2 ? args[1] : DynValue_Undefined());
        return;
    }
    if (!ArgumentText(argc, args, 0, &search)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    // The first occurrence, stepping over whole characters.
    size_t at = std::string::npos;
    if (!s.empty()) {
        for (const char* p = s.c_str(); *p; p = UTF8_Next(p)) {
            if (std::strncmp(p, search.c_str(), search.size()) == 0) {
                at = size_t(p - s.c_str());
                break;
            }
        }
    }
    if (at == std::string::npos) {
        SetText(result, s);
        return;
    }
    const std::string before = s.substr(0, at), after = s.substr(at + search.size());
    const DynValue replaceValue = argc >= 2 ? args[1] : DynValue_Undefined();
    std::string middle;
    if (replaceValue.Kind() == KIND_OBJECT && JS_IsFunctionObject(replaceValue.obj)) {
        DynValue callArgs[3] = {DynValue_Undefined(), DynValue_Real(double(at)), DynValue_Undefined()};
        Value_MakeString(callArgs[0], search.c_str());
        Value_MakeString(callArgs[2], s.c_str());
        DynValue called = DynValue_Undefined();
        const int code = JS_CallFunction(Variable_GlobalObject, &called, replaceValue.obj, 3, callArgs);
        callArgs[0].Destroy();
        callArgs[2].Destroy();
        if (code == JS_PROPAGATING) {
            called.Destroy();
            return;
        }
        ArgumentText(1, &called, 0, &middle);
        called.Destroy();
    } else {
        std::string pattern;
        if (!ArgumentText(argc, args, 1, &pattern)) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '$' || i + 1 == pattern.size()) {
                middle += pattern[i];
                continue;
            }
            const char next = pattern[++i];
            if (next == '$')
                middle += '$';
            else if (next == '&')
                middle += search;
            else if (next == '\'')
                middle += after;
            else if (next == '`')
                middle += before;
            else
                middle += std::string("$") + next;
        }
    }
    SetText(result, before + middle + after);
}
