// The global functions of the object runtime.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;

void JS_Global_isNaN(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_Global_isFinite(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_Global_parseInt(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_Global_parseFloat(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
// Throws ReferenceError "unimplemented function".
void JS_Unimplemented(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
