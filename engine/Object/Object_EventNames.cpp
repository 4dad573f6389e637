// The names of events, keys, mouse events and other events, as error reports show them.
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Type.h"

#include <cstdio>

namespace {

char g_EventName[512];
char g_KeyName[64];

const char* const kAsyncNames[16] = {"Image Loaded", "Sound Loaded", "HTTP",      "Dialog",          "<unknown>",
                                     "<unknown>",    "<unknown>",    "Cloud",     "Networking",      "Steam",
                                     "Social",       "Push",         "Save-Load", "Audio Recording", "Audio Playback",
                                     "System Event"};

} // namespace

const char* Event_GetKeyName(int32_t key)
{
    switch (key) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
    }
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90))
        std::snprintf(g_KeyName, sizeof g_KeyName, "%c-key", char(key));
    else if (key >= 96 && key <= 105)
        std::snprintf(g_KeyName, sizeof g_KeyName, "Keypad-%d", key - 96);
    else if (key >= 112 && key <= 123)
        std::snprintf(g_KeyName, sizeof g_KeyName, "F%d", key - 111);
    else
        return "<unknown>";
    return g_KeyName;
}

const char* Event_GetMouseName(int32_t number)
{
    static const char* const kNames[62] = {
        "Left Button",       "Right Button",      "Middle Button",       "No Button",           "Left Pressed",
        "Right Pressed",     "Middle Pressed",    "Left Released",       "Right Released",      "Middle Released",
        "Mouse Enter",       "Mouse Leave",       nullptr,               nullptr,               nullptr,
        nullptr,             "Joystick 1 Left",   "Joystick 1 Right",    "Joystick 1 Up",       "Joystick 1 Down",
        nullptr,             "Joystick 1 Button 1", "Joystick 1 Button 2", "Joystick 1 Button 3", "Joystick 1 Button 4",
        "Joystick 1 Button 5", "Joystick 1 Button 6", "Joystick 1 Button 7", "Joystick 1 Button 8", nullptr,
        nullptr,             "Joystick 2 Left",   "Joystick 2 Right",    "Joystick 2 Up",       "Joystick 2 Down",
        nullptr,             "Joystick 2 Button 1", "Joystick 2 Button 2", "Joystick 2 Button 3", "Joystick 2 Button 4",
        "Joystick 2 Button 5", "Joystick 2 Button 6", "Joystick 2 Button 7", "Joystick 2 Button 8", nullptr,
        nullptr,             nullptr,             nullptr,               nullptr,               nullptr,
        "Glob Left Button",  "Glob Right Button", "Glob Middle Button",  "Glob Left Pressed",   "Glob Right Pressed",
        "Glob Middle Pressed", "Glob Left Released", "Glob Right Released", "Glob Middle Released", nullptr,
        "Mouse Wheel Up",    "Mouse Wheel Down",
    };
    if (number < 0 || number > 61 || !kNames[number])
        return "<unknown>";
    return kNames[number];
}

const char* Event_GetOtherName(int32_t number)
{
    static const char* const kNames[10] = {"Outside Room", "Intersect Boundary", "Game Start", "Game End",
                                           "Room Start",   "Room End",           "No More Lives", "Animation End",
                                           "End Of Path",  "No More Health"};
    static char text[32];
    if (number >= 0 && number <= 9)
        return kNames[number];
    if (number >= 10 && number <= 25) {
        std::snprintf(text, sizeof text, "User Defined %d", number - 10);
        return text;
    }
    if (number == 30)
        return "Close Button";
    if (number >= 40 && number <= 47) {
        std::snprintf(text, sizeof text, "Outside View %d", number - 40);
        return text;
    }
    if (number >= 50 && number <= 57) {
        std::snprintf(text, sizeof text, "Boundary View %d", number - 50);
        return text;
    }
    if (number == 58)
        return "Animation Update";
    return "<unknown>";
}

const char* Event_GetName(int32_t type, int32_t number)
{
    char* out = g_EventName;
    const size_t size = sizeof g_EventName;
    switch (type) {
    case EVENT_CREATE: return "Create Event";
    case EVENT_DESTROY: return "Destroy Event";
    case EVENT_ALARM: std::snprintf(out, size, "Alarm Event for alarm %d", number); return out;
    case EVENT_STEP: std::snprintf(out, size, " Step Event%d", number); return out;
    case EVENT_COLLISION: std::snprintf(out, size, " Step Event%s", Object_GetName(number)); return out;
    case EVENT_KEYBOARD: std::snprintf(out, size, "Keyboard Event for %s Key", Event_GetKeyName(number)); return out;
    case EVENT_KEYPRESS: std::snprintf(out, size, "Key Press Event for %s Key", Event_GetKeyName(number)); return out;
    case EVENT_KEYRELEASE:
        std::snprintf(out, size, "Key Release Event for %s Key", Event_GetKeyName(number));
        return out;
    case EVENT_MOUSE: std::snprintf(out, size, "Mouse Event for %s", Event_GetMouseName(number)); return out;
    case EVENT_OTHER:
        if (number < 60) {
            std::snprintf(out, size, "Other Event: %s", Event_GetOtherName(number));
        } else {
            int32_t n = number - 60;
            std::snprintf(out, size, "Async Event: %s", n <= 15 ? kAsyncNames[n] : "<unknown>");
        }
        return out;
    case EVENT_DRAW: return "Draw Event";
    case EVENT_PRECREATE: return "PreCreate Event";
    default: return "<Unknown Event>";
    }
}
