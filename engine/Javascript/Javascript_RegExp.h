// Regular expressions of the object runtime: RegExp objects over PCRE2, exec, test and toString,
// and the String methods that take a regular expression. Positions are bytes of the UTF-8 text.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>
#include <string>

class CGameInstance;
class CScriptObject;

// RegExp.prototype once the runtime has started (null before).
extern CScriptObject* JS_RegExpPrototype;

// Whether a value is an object value of class "RegExp".
bool JS_IsRegExpObject(const DynValue& value);

// Native bodies (result, this, other, argc, args).
void JS_RegExpConstruct(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_RegExpCall(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_RegExpExec(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_RegExpTest(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_RegExpToString(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringMatch(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_StringSearch(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);

// String.prototype.replace with a RegExp search value: result becomes the new text.
void JS_RegExpReplace(DynValue* result, CScriptObject* regexp, const std::string& subject, const DynValue& replaceValue);
// String.prototype.split with a RegExp separator: appends the pieces to the Array (limit above 0).
void JS_RegExpSplit(CScriptObject* array, CScriptObject* regexp, const std::string& subject, double limit);

// Frees a RegExp object's compiled pattern (the object collector's disposal calls it).
void JS_RegExpFreeCode(void* code, void* extra);
