// The input state behind the keyboard and mouse variables.
#include "engine/IO/IO_Input.h"

#include "engine/Support/Support_UTF8.h"

namespace {

struct MouseDevice {
    int32_t button;
    int32_t lastButton;
    int32_t x;
    int32_t y;
};

int32_t g_Key = 0;
int32_t g_LastKey = 0;
int32_t g_LastChar = 0;
int32_t g_Text[IO_KEYBOARD_STRING_MAX + 1];
int32_t g_TextLength = 0;
// Four bytes a code point at most, and the terminator.
char g_TextUtf8[IO_KEYBOARD_STRING_MAX * 4 + 1];
MouseDevice g_Mouse[IO_MOUSE_DEVICES];
bool g_KeyHeld[IO_KEY_COUNT];
bool g_KeyPressed[IO_KEY_COUNT];
bool g_KeyReleased[IO_KEY_COUNT];

bool ValidKey(int32_t key)
{
    return key >= 0 && key < IO_KEY_COUNT;
}

bool ValidDevice(int32_t device)
{
    return device >= 0 && device < IO_MOUSE_DEVICES;
}

bool ValidButton(int32_t button)
{
    return button >= 1 && button <= 3;
}

} // namespace

int32_t IO_GetKey()
{
    return g_Key;
}

void IO_SetKey(int32_t key)
{
    if (key >= 0 && key < IO_KEY_COUNT)
        g_Key = key;
}

int32_t IO_GetLastKey()
{
    return g_LastKey;
}

void IO_SetLastKey(int32_t key)
{
    g_LastKey = key;
}

int32_t IO_GetLastChar()
{
    return g_LastChar;
}

void IO_SetLastChar(int32_t character)
{
    g_LastChar = character;
}

const char* IO_GetKeyboardString()
{
    char* writer = g_TextUtf8;
    for (int32_t i = 0; i < g_TextLength; ++i)
        UTF8_Encode(&writer, g_Text[i]);
    *writer = '\0';
    return g_TextUtf8;
}

void IO_SetKeyboardString(const char* text)
{
    g_TextLength = 0;
    if (text) {
        const char* cursor = text;
        while (*cursor && g_TextLength < IO_KEYBOARD_STRING_MAX)
            g_Text[g_TextLength++] = int32_t(UTF8_Decode(&cursor));
    }
    g_Text[g_TextLength] = 0;
}

int32_t IO_MouseButton(int32_t device)
{
    return ValidDevice(device) ? g_Mouse[device].button : 0;
}

void IO_SetMouseButton(int32_t button, int32_t device)
{
    if (ValidDevice(device) && ValidButton(button))
        g_Mouse[device].button = button;
}

int32_t IO_GetMouseLastButton(int32_t device)
{
    return ValidDevice(device) ? g_Mouse[device].lastButton : 0;
}

void IO_SetMouseLastButton(int32_t button, int32_t device)
{
    if (ValidDevice(device) && ValidButton(button))
        g_Mouse[device].lastButton = button;
}

void IO_SetMousePosition(int32_t device, int32_t x, int32_t y)
{
    if (!ValidDevice(device))
        return;
    g_Mouse[device].x = x;
    g_Mouse[device].y = y;
}

IOUnslottedKeys IO_UnslottedKeys = {false, false, false};

bool IO_KeyDown(int32_t key)
{
    return ValidKey(key) && g_KeyHeld[key];
}

bool IO_KeyPressed(int32_t key)
{
    return ValidKey(key) && g_KeyPressed[key];
}

bool IO_KeyReleased(int32_t key)
{
    return ValidKey(key) && g_KeyReleased[key];
}

void IO_KeyClear(int32_t key)
{
    IO_SetKeyState(key, false, false, false);
}

void IO_SetKeyState(int32_t key, bool held, bool pressed, bool released)
{
    if (!ValidKey(key))
        return;
    g_KeyHeld[key] = held;
    g_KeyPressed[key] = pressed;
    g_KeyReleased[key] = released;
}

void IO_Clear()
{
    for (int32_t k = 0; k < IO_KEY_COUNT; ++k)
        IO_SetKeyState(k, false, false, false);
    IO_UnslottedKeys = {false, false, false};
    IO_SetKeyboardString(nullptr);
    g_LastChar = 0;
    g_LastKey = 0;
    g_Key = 0;
    g_Mouse[0].button = 0;
    g_Mouse[0].lastButton = 0;
}

int32_t IO_GetMouseRawX(int32_t device)
{
    return ValidDevice(device) ? g_Mouse[device].x : 0;
}

int32_t IO_GetMouseRawY(int32_t device)
{
    return ValidDevice(device) ? g_Mouse[device].y : 0;
}
