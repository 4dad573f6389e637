// The gamepad_ built-ins over the slot table, and their registrar, which also loads the mapping
// database and creates the slots.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Common.h"
#include "engine/IO/IO_Gamepad.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <cstdlib>
#include <cstring>

namespace {

Gamepad* Pad(const DynValue* args)
{
    return Gamepad_Slot(QVGI32(args, 0));
}

void SetText(DynValue* result, const char* text)
{
    Value_SetString(*result, text);
}

// The file from the save area when it is there, else from the bundle; its mappings join the database.
int32_t LoadMappingFile(const char* name)
{
    if (!LoadSave_SaveFileExists(name) && !LoadSave_BundleFileExists(name))
        return 0;
    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(name, &length);
    if (!bytes)
        return 0;
    const int32_t added = GamepadMapping_ParseDatabase(static_cast<const char*>(bytes), length);
    MEM_FREE(bytes);
    return added;
}

BUILTIN(F_GamepadIsSupported)
{
    Result_SetReal(result, 1);
}

BUILTIN(F_GamepadGetDeviceCount)
{
    Result_SetReal(result, Gamepad_Count());
}

BUILTIN(F_GamepadIsConnected)
{
    Gamepad* pad = Pad(args);
    Result_SetReal(result, pad && pad->connected ? 1 : 0);
}

BUILTIN(F_GamepadGetDescription)
{
    Gamepad* pad = Pad(args);
    SetText(result, pad ? pad->description : "");
}

BUILTIN(F_GamepadGetButtonThreshold)
{
    Gamepad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->threshold : 0.0f);
}

BUILTIN(F_GamepadSetButtonThreshold)
{
    Result_SetReal(result, 0);
    Gamepad* pad = Pad(args);
    if (!pad)
        return;
    const float threshold = QVGF(args, 1);
    if (threshold >= 0.0f && threshold <= 1.0f)
        pad->threshold = threshold;
    else
        Error_Show("Button threshold is outside the accepted range", false);
}

BUILTIN(F_GamepadGetAxisDeadzone)
{
    Gamepad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->deadZone : 0.0f);
}

BUILTIN(F_GamepadSetAxisDeadzone)
{
    Result_SetReal(result, 0);
    Gamepad* pad = Pad(args);
    if (!pad)
        return;
    const float deadZone = QVGF(args, 1);
    if (deadZone >= 0.0f && deadZone <= 1.0f)
        pad->deadZone = deadZone;
    else
        Error_Show("Axis dead zone is outside the accepted range", false);
}

BUILTIN(F_GamepadButtonCount)
{
    Gamepad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->ButtonCount() : 0);
}

// The slot and the button code translated for it; null for an invalid slot.
Gamepad* PadButton(const DynValue* args, int32_t* index)
{
    const int32_t slot = QVGI32(args, 0);
    Gamepad* pad = Gamepad_Slot(slot);
    *index = pad ? Gamepad_MapButton(slot, QVGI32(args, 1)) : -1;
    return pad;
}

BUILTIN(F_GamepadButtonCheck)
{
    int32_t index;
    Gamepad* pad = PadButton(args, &index);
    Result_SetReal(result, pad ? pad->ButtonDown(index) : 0);
}

BUILTIN(F_GamepadButtonCheckPressed)
{
    int32_t index;
    Gamepad* pad = PadButton(args, &index);
    Result_SetReal(result, pad ? pad->ButtonPressed(index) : 0);
}

BUILTIN(F_GamepadButtonCheckReleased)
{
    int32_t index;
    Gamepad* pad = PadButton(args, &index);
    Result_SetReal(result, pad ? pad->ButtonReleased(index) : 0);
}

BUILTIN(F_GamepadButtonValue)
{
    int32_t index;
    Gamepad* pad = PadButton(args, &index);
    Result_SetReal(result, pad ? pad->ButtonValue(index) : 0.0f);
}

BUILTIN(F_GamepadAxisCount)
{
    Gamepad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->AxisCount() : 0);
}

BUILTIN(F_GamepadAxisValue)
{
    const int32_t slot = QVGI32(args, 0);
    Gamepad* pad = Gamepad_Slot(slot);
    Result_SetReal(result, pad ? pad->AxisValue(Gamepad_MapAxis(slot, QVGI32(args, 1))) : 0.0f);
}

BUILTIN(F_GamepadHatValue)
{
    Gamepad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->HatValue(QVGI32(args, 1)) : 0);
}

BUILTIN(F_GamepadHatCount)
{
    Gamepad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->HatCount() : 0);
}

BUILTIN(F_GamepadRemoveMapping)
{
    if (Gamepad* pad = Pad(args))
        pad->RemoveMapping();
}

BUILTIN(F_GamepadTestMapping)
{
    if (Gamepad* pad = Pad(args))
        pad->TestMapping(QVGS(args, 1));
}

BUILTIN(F_GamepadGetMapping)
{
    Gamepad* pad = Pad(args);
    if (!pad)
        SetText(result, "device index out of range");
    else if (!pad->Mapping())
        SetText(result, "no mapping");
    else
        SetText(result, pad->Mapping()->ToText().c_str());
}

BUILTIN(F_GamepadGetGuid)
{
    // No slot carries an identifier on this platform.
    SetText(result, Pad(args) ? "none" : "device index out of range");
}

BUILTIN(F_GamepadSetVibration)
{
    Result_SetReal(result, 0);
    if (Gamepad* pad = Pad(args))
        pad->SetVibration(QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_GamepadAddHardwareMappingFromString)
{
    const char* text = QVGS(args, 0);
    GamepadMapping* mapping = GamepadMapping_Parse(text);
    if (!mapping)
        g_DebugConsole.Output("Unable to parse mapping string - %s\n", text);
    delete mapping;
}

BUILTIN(F_GamepadAddHardwareMappingFromFile)
{
    Result_SetReal(result, LoadMappingFile(QVGS(args, 0)));
}

BUILTIN(F_GamepadGetHardwareMappings)
{
    std::string text;
    for (const GamepadMapping* m = GamepadMapping_Database(); m; m = m->next)
        text += m->ToText() + "\n";
    SetText(result, text.c_str());
}

BUILTIN(F_GamepadSetColour)
{
    Result_SetReal(result, 0);
    if (Gamepad* pad = Pad(args)) {
        const int32_t colour = QVGI32(args, 1);
        pad->SetColour(colour);
        g_DebugConsole.Output("setting pad color to 0x%x\n", unsigned(colour & 0xFFFFFF) + 0x1000000u);
    }
}

// The option's name, when the argument is a string.
const char* OptionName(const DynValue* args)
{
    return args[1].Kind() == KIND_STRING ? QVGS(args, 1) : nullptr;
}

BUILTIN(F_GamepadSetOption)
{
    const int32_t slot = QVGI32(args, 0);
    Gamepad* pad = Gamepad_Slot(slot);
    const char* name = OptionName(args);
    const bool set = pad && pad->SetOption(name, args[2]);
    if (!set)
        g_DebugConsole.Output("Failed to set option '%s' for gamepad %d.\n", name ? name : "", slot);
    result->Destroy();
    *result = DynValue_Bool(set);
}

BUILTIN(F_GamepadGetOption)
{
    const int32_t slot = QVGI32(args, 0);
    Gamepad* pad = Gamepad_Slot(slot);
    const char* name = OptionName(args);
    const DynValue* value = pad ? pad->FindOption(name) : nullptr;
    if (value)
        result->Assign(*value);
    else
        g_DebugConsole.Output("Could not get option '%s' for gamepad %d.\n", name ? name : "", slot);
}

} // namespace

void Gamepad_RegisterBuiltins()
{
    Code_Function_AddTable({
        {"gamepad_is_supported", F_GamepadIsSupported, 0},
        {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0},
        {"gamepad_is_connected", F_GamepadIsConnected, 1},
        {"gamepad_get_description", F_GamepadGetDescription, 1},
        {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1},
        {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2},
        {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1},
        {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2},
        {"gamepad_button_count", F_GamepadButtonCount, 1},
        {"gamepad_button_check", F_GamepadButtonCheck, 2},
        {"gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2},
        {"gamepad_button_check_released", F_GamepadButtonCheckReleased, 2},
        {"gamepad_button_value", F_GamepadButtonValue, 2},
        {"gamepad_axis_count", F_GamepadAxisCount, 1},
        {"gamepad_axis_value", F_GamepadAxisValue, 2},
        {"gamepad_hat_value", F_GamepadHatValue, 2},
        {"gamepad_hat_count", F_GamepadHatCount, 1},
        {"gamepad_remove_mapping", F_GamepadRemoveMapping, 1},
        {"gamepad_test_mapping", F_GamepadTestMapping, 2},
        {"gamepad_get_mapping", F_GamepadGetMapping, 1},
        {"gamepad_get_guid", F_GamepadGetGuid, 1},
        {"gamepad_set_vibration", F_GamepadSetVibration, 3},
        {"gamepad_add_hardware_mapping_from_string", F_GamepadAddHardwareMappingFromString, 1},
        {"gamepad_add_hardware_mapping_from_file", F_GamepadAddHardwareMappingFromFile, 1},
        {"gamepad_get_hardware_mappings", F_GamepadGetHardwareMappings, 0},
        {"gamepad_set_color", F_GamepadSetColour, 2},
        {"gamepad_set_colour", F_GamepadSetColour, 2},
        {"gamepad_set_option", F_GamepadSetOption, 3},
        {"gamepad_get_option", F_GamepadGetOption, 2},
    });
    GamepadMapping_FreeDatabase();
    static const char kBuiltinDatabase[] = "# Windows - DINPUT";
    GamepadMapping_ParseDatabase(kBuiltinDatabase, sizeof kBuiltinDatabase - 1);
    LoadMappingFile("gamecontrollerdb.txt");
    // Parsed and dropped, as gamepad_add_hardware_mapping_from_string does.
    if (const char* config = std::getenv("SDL_GAMECONTROLLERCONFIG"))
        delete GamepadMapping_Parse(config);
    Gamepad_InitAll();
}
