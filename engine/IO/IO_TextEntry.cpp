// The on-screen keyboard's controller: status, height, the system events and the text hand-over.
#include "engine/IO/IO_TextEntry.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Input.h"
#include "platform/host/Host_TextInput.h"

#include <algorithm>

namespace {

constexpr int32_t kSystemEvent = 75;

int32_t g_Status = kKeyboardHidden;
double g_Height = 0.0;
int32_t g_KeyboardType = 0;
int32_t g_ReturnKeyType = 0;
int32_t g_Capitalisation = 0;

// Script codes 1..6 and 1..11 to the platform's keyboard and return-key types.
int32_t PlatformKeyboardType(int32_t type)
{
    static const int32_t kTypes[] = {1, 3, 7, 4, 5, 6};
    return type >= 1 && type <= 6 ? kTypes[type - 1] : 0;
}

int32_t PlatformReturnKey(int32_t key)
{
    static const int32_t kKeys[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10};
    return key >= 1 && key <= 11 ? kKeys[key - 1] : 0;
}

void ReportStatus()
{
    // The host's text input covers nothing of the window.
    g_Height = 0.0;
    const DsMapTriple triples[] = {
        {"event_type", 0.0, "virtual keyboard status"},
        {"screen_height", g_Height, nullptr},
        {"keyboard_status", 0.0, TextEntry_StatusName(g_Status)},
    };
    Async_PostMapEvent(DsMap_CreateWithValues(3, triples), kSystemEvent);
}

} // namespace

void Platform_KeyboardToggle(int32_t show, int32_t keyboardType, int32_t returnKey, int32_t capitalisation,
                             bool predictive, const int32_t* text, int32_t length)
{
    (void)predictive;   // the platform keeps its predictive text on
    if (!(show & 1)) {
        if (g_Status == kKeyboardHidden || g_Status == kKeyboardHiding)
            return;
        Host_StopTextInput();
        TextEntry_SetStatus(kKeyboardHiding);
        TextEntry_SetStatus(kKeyboardHidden);
        return;
    }
    g_KeyboardType = PlatformKeyboardType(keyboardType);
    g_ReturnKeyType = PlatformReturnKey(returnKey);
    g_Capitalisation = capitalisation >= 1 && capitalisation <= 3 ? capitalisation : 0;
    if (text && length > 0)
        IO_SetTypedText(text, length);
    if (g_Status == kKeyboardShowing || g_Status == kKeyboardVisible)
        return;
    Host_StartTextInput();
    TextEntry_SetStatus(kKeyboardShowing);
    TextEntry_SetStatus(kKeyboardVisible);
}

bool Platform_KeyboardStatus()
{
    return g_Status == kKeyboardShowing || g_Status == kKeyboardVisible;
}

int32_t Platform_KeyboardHeight()
{
    return int32_t(g_Height);
}

void TextEntry_SetStatus(int32_t status)
{
    g_Status = status;
    ReportStatus();
}

void TextEntry_TextChanged(const int32_t* codePoints, int32_t length)
{
    IO_SetTypedText(codePoints, length);
}

const char* TextEntry_StatusName(int32_t status)
{
    switch (status) {
    case kKeyboardHiding: return "hiding";
    case kKeyboardHidden: return "hidden";
    case kKeyboardShowing: return "showing";
    case kKeyboardVisible: return "visible";
    default: return "unknown";
    }
}

int32_t TextEntry_KeyboardType()
{
    return g_KeyboardType;
}

int32_t TextEntry_ReturnKeyType()
{
    return g_ReturnKeyType;
}

int32_t TextEntry_Capitalisation()
{
    return g_Capitalisation;
}

double TextEntry_CoveredHeight(double windowY, double windowHeight, double keyboardY, double keyboardHeight,
                               double scale)
{
    const double above = std::max(windowY - keyboardY, 0.0);
    const double below = std::max(keyboardY + keyboardHeight - windowY - windowHeight, 0.0);
    return (keyboardHeight - above - below) * scale;
}

void TextEntry_Reset()
{
    g_Status = kKeyboardHidden;
    g_Height = 0.0;
    g_KeyboardType = g_ReturnKeyType = g_Capitalisation = 0;
}
