// The miscellaneous built-ins: the game speed, native libraries (not available here), extension
// options, window and clipboard stubs, and the registrar of the miscellaneous group.
#include "engine/Function/Function_Misc.h"

#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Date.h"
#include "engine/Function/Function_Debug.h"
#include "engine/Function/Function_Event.h"
#include "engine/Function/Function_Gif.h"
#include "engine/Function/Function_Variable.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_Start.h"

namespace {

// No native library can be loaded on this platform: every definition fails.
void FailDefinition(DynValue* result)
{
    Error_ShowRuntime("Error defining an external function.", false);
    Result_SetReal(result, -1.0);
}

// The speed's type: frames per second, or microseconds per frame.
constexpr int32_t kSpeedFps = 0;
constexpr int32_t kSpeedMicroseconds = 1;

} // namespace

// The pace of games with room layers; 0 leaves frames unpaced.
BUILTIN(F_GameSetSpeed)
{
    const double speed = QVGR(args, 0);
    const int32_t type = QVGI32(args, 1);
    if (!(speed >= 0.0)) {
        Error_Show("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (speed == 0.0)
        Run_GameFrameTimer.Reset(0.0);
    else if (type == kSpeedMicroseconds)
        Run_GameFrameTimer.Reset(1000000.0 / speed);
    else if (type == kSpeedFps)
        Run_GameFrameTimer.Reset(speed);
}

BUILTIN(F_GameGetSpeed)
{
    const double rate = Run_GameFrameTimer.rate;
    double speed = 0.0;
    if (rate > 0.0)
        speed = QVGI32(args, 0) == kSpeedFps ? rate : 1000000.0 / rate;
    Result_SetReal(result, speed);
}

BUILTIN(F_ExternalDefine)
{
    Result_SetReal(result, -1.0);
    // Library, name, call type, result type, argument count, then one type per argument.
    int32_t declared = argc > 4 ? QVGI32(args, 4) : -1;
    if (argc <= 4 || int64_t(declared) + 5 != argc) {
        Error_ShowRuntime("Wrong number of arguments to external_define()", false);
        return;
    }
    if (declared > 16) {
        Error_ShowRuntime("DLL functions can have at most 16 arguments", false);
        return;
    }
    if (declared > 4) {
        for (int32_t n = 0; n < declared; ++n) {
            if (QVGI32(args, 5 + n) != 0) {
                Error_ShowRuntime("DLL functions with more than 4 arguments cannot have string arguments", false);
                return;
            }
        }
    }
    FailDefinition(result);
}

BUILTIN(F_ExternalDefineFixed)
{
    FailDefinition(result);
}

// No function is ever defined, so a call finds nothing to run.
BUILTIN(F_ExternalCall)
{
    bool negative = argc > 0 && QVGI32(args, 0) < 0;
    Result_SetReal(result, negative ? -1.0 : 0.0);
}

BUILTIN(F_ExternalCallFixed)
{
    Result_SetReal(result, 0.0);
}

BUILTIN(F_ExternalFree) {}

// An option of an extension from the options file: sections are extensions, keys options.
BUILTIN(F_ExtensionGetString)
{
    if (argc != 2) {
        Error_ShowRuntime("extension_get_string() - should be passed two parameters", false);
        return;
    }
    const char* extension = QVGS(args, 0);
    const char* option = QVGS(args, 1);
    const CIniFile* options = g_RunnerStart.optionsFile;
    if (!options || !options->FindSection(extension)) {
        Error_ShowRuntime("extension_get_string() - Extension not found, extension name not listed with options", false);
        return;
    }
    const IniKey* key = options->FindKey(extension, option);
    if (key && !key->value) {
        Error_ShowRuntime("extension_get_string() - Option name not found, option name not listed with options", false);
        return;
    }
    Value_SetString(*result, key ? key->value : "<none>");
}

// Window and clipboard built-ins that have nothing to act on here: the result stays undefined.
BUILTIN(F_Nothing) {}

void Builtins_RegisterMisc()
{
    Code_Function_Add("event_inherited", F_EventInherited, 0);
    Code_Function_Add("event_perform", F_EventPerform, 2);
    Code_Function_Add("event_user", F_EventUser, 1);
    Code_Function_Add("event_perform_object", F_EventPerformObject, 3);
    if (!g_DataFile.externalCallsOff) {
        Code_Function_Add("external_define", F_ExternalDefine, -1);
        Code_Function_Add("external_call", F_ExternalCall, -1);
        Code_Function_Add("external_free", F_ExternalFree, 1);
        static const char* const kFixed[9][2] = {
            {"external_define0", "external_call0"}, {"external_define1", "external_call1"},
            {"external_define2", "external_call2"}, {"external_define3", "external_call3"},
            {"external_define4", "external_call4"}, {"external_define5", "external_call5"},
            {"external_define6", "external_call6"}, {"external_define7", "external_call7"},
            {"external_define8", "external_call8"},
        };
        for (int32_t n = 0; n <= 8; ++n) {
            // Library, name, the argument types (variants 1 to 4 only), result type.
            int32_t defineCount = n <= 4 ? n + 3 : 3;
            Code_Function_Add(kFixed[n][0], F_ExternalDefineFixed, defineCount);
            Code_Function_Add(kFixed[n][1], F_ExternalCallFixed, n + 1);
        }
    }
    Code_Function_Add("window_handle", F_Nothing, 0);
    Code_Function_Add("window_device", F_Nothing, 0);
    Code_Function_Add("show_debug_message", F_ShowDebugMessage, 1);
    Code_Function_Add("show_debug_overlay", F_ShowDebugOverlay, 1);
    Code_Function_Add("debug_event", F_DebugEvent, 1);
    Code_Function_Add("debug_get_callstack", F_DebugGetCallstack, 0);
    Code_Function_Add("set_program_priority", F_Nothing, 1);
    Code_Function_Add("set_application_title", F_Nothing, 1);
    if (g_DataFile.layerGame) {
        Code_Function_Add("gif_add_surface", F_GifAddSurface, 3);
        Code_Function_Add("gif_save", F_GifSave, 2);
        Code_Function_Add("gif_save_buffer", F_GifSaveBuffer, 1);
        Code_Function_Add("gif_open", F_GifOpen, -1);
    }
    Code_Function_Add("alarm_set", F_AlarmSet, 2);
    Code_Function_Add("alarm_get", F_AlarmGet, 1);
    Code_Function_Add("variable_global_exists", F_VariableGlobalExists, 1);
    Code_Function_Add("variable_global_get", F_VariableGlobalGet, 1);
    Code_Function_Add("variable_global_set", F_VariableGlobalSet, 2);
    Code_Function_Add("variable_instance_exists", F_VariableInstanceExists, 2);
    Code_Function_Add("variable_instance_get", F_VariableInstanceGet, 2);
    Code_Function_Add("variable_instance_set", F_VariableInstanceSet, 3);
    Code_Function_Add("variable_instance_get_names", F_VariableInstanceGetNames, 1);
    Code_Function_Add("variable_instance_names_count", F_VariableInstanceNamesCount, 1);
    Code_Function_Add("clipboard_has_text", F_Nothing, 0);
    Code_Function_Add("clipboard_set_text", F_Nothing, 1);
    Code_Function_Add("clipboard_get_text", F_Nothing, 0);
    for (const DateBuiltin& entry : kDateBuiltins)
        Code_Function_Add(entry.name, entry.function, entry.argCount);
    Code_Function_Add("game_set_speed", F_GameSetSpeed, 2);
    Code_Function_Add("game_get_speed", F_GameGetSpeed, 2);
    Code_Function_Add("extension_get_string", F_ExtensionGetString, 2);
}
