// Calls from compiled code by number: built-in functions by registry index, scripts by script
// index, extension functions by id.
#pragma once

#include <cstdint>

struct DynValue;
class CGameInstance;

// The arguments stay the caller's; each entry returns result.
// A built-in answers into a fresh value, assigned to result after the call: an argument that is the
// result itself is still intact while the built-in reads it.
DynValue* VM_CallBuiltin(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc, int32_t index,
                         DynValue** args);
// result becomes real 0 first (its old contents are not released: pass a fresh value).
DynValue* VM_CallScript(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc,
                        int32_t scriptIndex, DynValue** args);
// id is 500000 + the extension function's index. The caller presets result (undefined).
DynValue* VM_CallExtension(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc, int32_t id,
                           DynValue** args);
