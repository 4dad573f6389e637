// String objects and the String methods that count UTF-16 code units over UTF-8 texts.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>
#include <string>

class CGameInstance;
class CScriptObject;

// The UTF-16 form of a UTF-8 text (characters above U+FFFF as surrogate pairs). Owned by the
// String object whose "[[PrimitiveValue_UTF16]]" points to it, and deleted with that property.
class CUtf16String : public CPointerTarget {
public:
    explicit CUtf16String(const char* text);
    ~CUtf16String() override;
    CUtf16String(const CUtf16String&) = delete;
    CUtf16String& operator=(const CUtf16String&) = delete;

    // The one-unit text at index i, made on first use and kept with the view (index reads hand
    // out views of it).
    SharedString* Character(int32_t i);

    uint16_t* units = nullptr;
    int32_t count = 0;
    SharedString** characters = nullptr;
};

// String.prototype once the runtime has started (null before).
extern CScriptObject* JS_StringPrototype;

// The code unit at unit index k of a UTF-8 text; 0 at or past its end.
uint16_t JS_Utf16CodeUnitAt(const char* text, int64_t k);
// Units first .. first + count - 1 as UTF-8 (a high surrogate with its low one gives their
// character; a high one before anything else is dropped; lone ones are encoded on their own).
std::string JS_Utf16ToText(const uint16_t* units, int32_t first, int32_t count);

// Native bodies (result, this, other, argc, args).
void JS_NewStringObject(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringFromCharCode(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringCall(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringToString(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringCharAt(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringCharCodeAt(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringConcat(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringIndexOf(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringLastIndexOf(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringLocaleCompare(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringSlice(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringSubstring(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringToLowerCase(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringToUpperCase(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringTrim(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringSplit(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringReplace(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);

// Get-own callback of String objects: their own properties, then the unit indices as texts.
void JS_StringGetOwnProperty(CScriptObject* object, DynValue* out, const char* name);
