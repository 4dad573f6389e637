// The input state behind the keyboard and mouse variables and built-ins, and its per-step update.
#include "engine/IO/IO_Input.h"

#include "engine/IO/IO_Gamepad.h"
#include "engine/IO/IO_Touch.h"
#include "engine/IO/IO_VirtualKeys.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_UTF8.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kDoubleTapInterval = 300000;   // microseconds
constexpr int32_t kDoubleTapWord = int32_t(0x80000002u);

struct MouseDevice {
    int32_t button;
    int32_t lastButton;
    int32_t x;
    int32_t y;
    uint8_t held[3];
    uint8_t pressed[3];
    uint8_t released[3];
    uint8_t wheelUp;
    uint8_t wheelDown;
};

struct KeyEvent {
    KeyEvent* next;
    int32_t direction;
    int32_t key;
    int32_t character;
    int32_t special;
};

// Public state.
uint8_t g_Held[IO_KEY_COUNT];
uint8_t g_Pressed[IO_KEY_COUNT];
uint8_t g_Released[IO_KEY_COUNT];
int32_t g_KeyMap[IO_KEY_COUNT];
int32_t g_Key = 0;
int32_t g_LastKey = 0;
int32_t g_LastChar = 0;
int32_t g_Text[IO_KEYBOARD_STRING_MAX + 1];
int32_t g_TextLength = 0;
// Four bytes a code point at most, and the terminator.
char g_TextUtf8[IO_KEYBOARD_STRING_MAX * 4 + 1];
MouseDevice g_Mouse[IO_MOUSE_DEVICES];
// Working state.
uint8_t g_InternalHeld[IO_KEY_COUNT];
uint8_t g_Processed[IO_KEY_COUNT];
uint8_t g_HostHeld[IO_KEY_COUNT];
int32_t g_InternalLastChar = 0;
int32_t g_InternalText[IO_KEYBOARD_STRING_MAX + 1];
int32_t g_InternalTextLength = 0;
int32_t g_InternalLastKey = 0;
int32_t g_CurrentKey = 0;
int32_t g_PreviousKey = 0;
bool g_FirstKeyProcessing = true;
KeyEvent* g_Queue = nullptr;
KeyEvent* g_FreeEvents = nullptr;

bool g_DoubleTap = true;
int32_t g_PreviousTouchWord[IO_FINGERS];
int32_t g_PreviousButtonWord[IO_FINGERS];
int64_t g_LastPress[IO_FINGERS];
int64_t (*g_Clock)() = nullptr;

// The recording or playback file and the two words a record carries without using them.
FILE* g_RecordFile = nullptr;
bool g_Recording = false;
bool g_PlayingBack = false;
int32_t g_RecordReserved[2] = {0, 0};

// Field offsets of a record.
constexpr int32_t kRecLastChar = 0;
constexpr int32_t kRecText = 4;
constexpr int32_t kRecLastKey = 4104;
constexpr int32_t kRecKey = 4108;
constexpr int32_t kRecHeld = 4112;
constexpr int32_t kRecReleased = 4368;
constexpr int32_t kRecPressed = 4624;
constexpr int32_t kRecLastButton = 4880;
constexpr int32_t kRecButton = 4920;
constexpr int32_t kRecButtonHeld = 4960;
constexpr int32_t kRecButtonReleased = 4990;
constexpr int32_t kRecButtonPressed = 5020;
constexpr int32_t kRecWheelUp = 5050;
constexpr int32_t kRecWheelDown = 5060;
constexpr int32_t kRecReserved = 5070;
constexpr int32_t kRecMouseX = 5078;
constexpr int32_t kRecMouseY = 5082;
static_assert(kRecText + (IO_KEYBOARD_STRING_MAX + 1) * 4 == kRecLastKey);
static_assert(kRecMouseY + 4 == IO_RECORD_SIZE);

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

int64_t Now()
{
    return g_Clock ? g_Clock() : Timing_Time();
}

void ClearDevice(MouseDevice& m)
{
    const int32_t x = m.x, y = m.y;
    m = MouseDevice{};
    m.x = x;
    m.y = y;
}

void FreeEventList(KeyEvent*& list)
{
    while (list) {
        KeyEvent* next = list->next;
        delete list;
        list = next;
    }
}

// An up event of the current key: the previous key takes over while it is still held.
void CurrentKeyReleased(int32_t key)
{
    if (g_CurrentKey != key)
        return;
    g_CurrentKey = (g_PreviousKey != key && ValidKey(g_PreviousKey) && g_InternalHeld[g_PreviousKey]) ? g_PreviousKey
                                                                                                      : 0;
}

void AppendCharacter(int32_t character)
{
    if (g_InternalTextLength >= IO_KEYBOARD_STRING_MAX - 1) {
        // A full text starts again from its last slot, so the limit and the terminator hold.
        g_InternalText[0] = g_InternalText[IO_KEYBOARD_STRING_MAX - 1];
        g_InternalTextLength = 1;
    }
    g_InternalText[g_InternalTextLength++] = character;
    g_InternalText[g_InternalTextLength] = 0;
}

// The working state starts from the published one, once.
void TakePublishedState()
{
    if (!g_FirstKeyProcessing)
        return;
    g_FirstKeyProcessing = false;
    std::memcpy(g_InternalText, g_Text, sizeof g_Text);
    g_InternalTextLength = g_TextLength;
    g_InternalLastChar = g_LastChar;
    g_InternalLastKey = g_LastKey;
    g_CurrentKey = g_Key;
}

void ProcessKeys()
{
    TakePublishedState();
    std::memset(g_Processed, 0, sizeof g_Processed);
    KeyEvent* events = g_Queue;
    g_Queue = nullptr;
    KeyEvent** requeueTail = &g_Queue;
    while (events) {
        KeyEvent* e = events;
        events = e->next;
        e->next = nullptr;
        const int32_t k = e->key;
        if (!ValidKey(k)) {
            e->next = g_FreeEvents;
            g_FreeEvents = e;
            continue;
        }
        if (g_Processed[k]) {
            // One change of a key per step: the rest waits for the next step, in order.
            *requeueTail = e;
            requeueTail = &e->next;
            DebugOutput("Key already processed this frame, queueing for next frame..\n");
            continue;
        }
        const int32_t lastChar = g_InternalLastChar;
        if (e->direction == 1) {
            CurrentKeyReleased(k);
            g_InternalHeld[k] = 0;
        } else {
            g_InternalHeld[k] = 1;
            if (g_CurrentKey != k) {
                g_PreviousKey = g_CurrentKey;
                g_CurrentKey = k;
            }
            g_InternalLastKey = k;
            if (e->character == 8 || k == 8) {
                if (g_InternalTextLength > 0)
                    g_InternalText[--g_InternalTextLength] = 0;
            } else if (e->character > 31) {
                AppendCharacter(e->character);
            }
            g_InternalLastChar = e->character;
        }
        g_Processed[k] = 1;
        e->next = g_FreeEvents;
        g_FreeEvents = e;
#ifndef NDEBUG
        DebugOutput("[RUNNER] IO KEY PROCESSED. Type: %d. ID: %d. Last char: %d. New char: %d. Last key: %d. "
                    "Current key: %d. Down: %d. Pressed: %d. Released: %d.\nCurrent input: %s.\n",
                    e->direction, k, lastChar, g_InternalLastChar, g_InternalLastKey, g_CurrentKey,
                    int(g_InternalHeld[k]), int(g_Pressed[k]), int(g_Released[k]), IO_GetKeyboardString());
#else
        // What the player types (a password, perhaps) stays out of release logs.
        (void)lastChar;
#endif
    }
    // Keys held on the host's keyboard count as held this step, as virtual keys do.
    for (int32_t k = 0; k < IO_KEY_COUNT; ++k)
        if (g_HostHeld[k])
            g_InternalHeld[k] = 1;
    for (int32_t k = 0; k < IO_KEY_COUNT; ++k) {
        if (g_InternalHeld[k] && !g_Held[k]) {
            g_Pressed[k] = 1;
            DebugOutput("[RUNNER] IO KEY PRESSED. Key: %d.", k);
        } else if (g_Held[k] && !g_InternalHeld[k]) {
            g_Released[k] = 1;
            DebugOutput("[RUNNER] IO KEY RELEASED. Key: %d.", k);
            CurrentKeyReleased(k);
        }
    }
    g_LastChar = g_InternalLastChar;
    std::memcpy(g_Text, g_InternalText, sizeof g_Text);
    g_TextLength = g_InternalTextLength;
    std::memcpy(g_Held, g_InternalHeld, sizeof g_Held);
    g_LastKey = g_InternalLastKey;
    g_Key = g_CurrentKey;
    std::memset(g_InternalHeld, 0, sizeof g_InternalHeld);
}

void ButtonsFromFingers()
{
    for (int32_t d = 0; d < IO_MOUSE_DEVICES; ++d) {
        MouseDevice& m = g_Mouse[d];
        const int32_t w = Touch_DownWord(d);
        // Whole-word masks: GCC 12.2 at -O2 drops presses from a comparison of two bit-test bools.
        const int32_t changed = w ^ g_PreviousButtonWord[d];
        for (int32_t b = 0; b < 3; ++b) {
            const int32_t bit = 1 << b;
            m.held[b] = (w & bit) != 0;
            if (changed & bit)
                ((w & bit) ? m.pressed : m.released)[b] = 1;
        }
        g_PreviousButtonWord[d] = w;
    }
}

void PutWord(uint8_t* at, int32_t value)
{
    const uint32_t v = uint32_t(value);
    for (int32_t i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

int32_t GetWord(const uint8_t* at)
{
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

// Flags are stored as they are written: a byte other than 0 or 1 from a file reads as set.
void GetFlags(uint8_t* out, const uint8_t* at, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = at[i] != 0;
}

void ReadRecord(const uint8_t* r)
{
    g_LastChar = GetWord(r + kRecLastChar);
    for (int32_t i = 0; i <= IO_KEYBOARD_STRING_MAX; ++i)
        g_Text[i] = GetWord(r + kRecText + 4 * i);
    // A text without its terminator ends at the last slot.
    g_Text[IO_KEYBOARD_STRING_MAX] = 0;
    g_TextLength = 0;
    while (g_Text[g_TextLength] != 0)
        ++g_TextLength;
    g_LastKey = GetWord(r + kRecLastKey);
    g_Key = GetWord(r + kRecKey);
    GetFlags(g_Held, r + kRecHeld, IO_KEY_COUNT);
    GetFlags(g_Released, r + kRecReleased, IO_KEY_COUNT);
    GetFlags(g_Pressed, r + kRecPressed, IO_KEY_COUNT);
    for (int32_t d = 0; d < IO_MOUSE_DEVICES; ++d) {
        MouseDevice& m = g_Mouse[d];
        m.lastButton = GetWord(r + kRecLastButton + 4 * d);
        m.button = GetWord(r + kRecButton + 4 * d);
        GetFlags(m.held, r + kRecButtonHeld + 3 * d, 3);
        GetFlags(m.released, r + kRecButtonReleased + 3 * d, 3);
        GetFlags(m.pressed, r + kRecButtonPressed + 3 * d, 3);
        m.wheelUp = r[kRecWheelUp + d] != 0;
        m.wheelDown = r[kRecWheelDown + d] != 0;
    }
    g_RecordReserved[0] = GetWord(r + kRecReserved);
    g_RecordReserved[1] = GetWord(r + kRecReserved + 4);
    g_Mouse[0].x = GetWord(r + kRecMouseX);
    g_Mouse[0].y = GetWord(r + kRecMouseY);
}

// The next record of the playback; a record cut short ends the playback there.
void PlayBackStep()
{
    if (!g_RecordFile)
        return;
    uint8_t record[IO_RECORD_SIZE];
    if (std::fread(record, 1, sizeof record, g_RecordFile) != sizeof record) {
        std::fclose(g_RecordFile);
        g_RecordFile = nullptr;
        return;
    }
    ReadRecord(record);
}

void RecordStep()
{
    if (!g_RecordFile)
        return;
    uint8_t record[IO_RECORD_SIZE];
    IO_WriteRecord(record);
    if (std::fwrite(record, 1, sizeof record, g_RecordFile) != sizeof record || std::fflush(g_RecordFile) != 0) {
        DebugOutput("Input recording stopped: the file cannot be written\n");
        std::fclose(g_RecordFile);
        g_RecordFile = nullptr;
    }
}

void CloseRecordFile()
{
    if (g_RecordFile)
        std::fclose(g_RecordFile);
    g_RecordFile = nullptr;
}

void OpenRecordFile()
{
    CloseRecordFile();
    const IORecordSettings& s = IO_RecordSettings;
    g_PlayingBack = s.playingBack;
    g_Recording = s.recording && !s.playingBack;
    const char* name = g_PlayingBack ? s.playbackFile : g_Recording ? s.recordFile : nullptr;
    if (!name || !*name)
        return;
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_CommandLinePath(path, sizeof path, name) != 0)
        return;
    g_RecordFile = std::fopen(path, g_PlayingBack ? "rb" : "w+b");
    if (g_RecordFile)
        std::setvbuf(g_RecordFile, nullptr, _IONBF, 0);
    else
        DebugOutput("Unable to open input %s file %s\n", g_PlayingBack ? "playback" : "recording", path);
}

} // namespace

IORecordSettings IO_RecordSettings = {false, false, nullptr, nullptr};

void IO_WriteRecord(uint8_t r[IO_RECORD_SIZE])
{
    std::memset(r, 0, IO_RECORD_SIZE);
    PutWord(r + kRecLastChar, g_LastChar);
    for (int32_t i = 0; i <= IO_KEYBOARD_STRING_MAX; ++i)
        PutWord(r + kRecText + 4 * i, g_Text[i]);
    PutWord(r + kRecLastKey, g_LastKey);
    PutWord(r + kRecKey, g_Key);
    std::memcpy(r + kRecHeld, g_Held, IO_KEY_COUNT);
    std::memcpy(r + kRecReleased, g_Released, IO_KEY_COUNT);
    std::memcpy(r + kRecPressed, g_Pressed, IO_KEY_COUNT);
    for (int32_t d = 0; d < IO_MOUSE_DEVICES; ++d) {
        const MouseDevice& m = g_Mouse[d];
        PutWord(r + kRecLastButton + 4 * d, m.lastButton);
        PutWord(r + kRecButton + 4 * d, m.button);
        std::memcpy(r + kRecButtonHeld + 3 * d, m.held, 3);
        std::memcpy(r + kRecButtonReleased + 3 * d, m.released, 3);
        std::memcpy(r + kRecButtonPressed + 3 * d, m.pressed, 3);
        r[kRecWheelUp + d] = m.wheelUp;
        r[kRecWheelDown + d] = m.wheelDown;
    }
    PutWord(r + kRecReserved, g_RecordReserved[0]);
    PutWord(r + kRecReserved + 4, g_RecordReserved[1]);
    PutWord(r + kRecMouseX, g_Mouse[0].x);
    PutWord(r + kRecMouseY, g_Mouse[0].y);
}

int32_t IO_GetKey()
{
    return g_Key;
}

void IO_SetKey(int32_t key)
{
    if (ValidKey(key))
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
    std::memcpy(g_InternalText, g_Text, sizeof g_Text);
    g_InternalTextLength = g_TextLength;
}

const int32_t* IO_GetKeyboardCodePoints(int32_t* length)
{
    *length = g_TextLength;
    return g_Text;
}

void IO_SetTypedText(const int32_t* codePoints, int32_t length)
{
    TakePublishedState();
    length = length < 0 ? 0 : (length > IO_KEYBOARD_STRING_MAX ? IO_KEYBOARD_STRING_MAX : length);
    for (int32_t i = 0; i < length; ++i)
        g_InternalText[i] = codePoints[i];
    g_InternalText[length] = 0;
    g_InternalTextLength = length;
    if (length > 0)
        g_InternalLastChar = g_InternalLastKey = g_CurrentKey = codePoints[length - 1];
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

void IO_SetKeyState(int32_t key, bool held, bool pressed, bool released)
{
    if (!ValidKey(key))
        return;
    g_Held[key] = held ? 1 : 0;
    g_Pressed[key] = pressed ? 1 : 0;
    g_Released[key] = released ? 1 : 0;
}

void IO_Clear()
{
    g_TextLength = 0;
    g_Text[0] = 0;
    g_InternalTextLength = 0;
    g_InternalText[0] = 0;
    IO_UnslottedKeys = {false, false, false};
    g_LastChar = 0;
    g_LastKey = 0;
    g_Key = 0;
    std::memset(g_Held, 0, sizeof g_Held);
    std::memset(g_Pressed, 0, sizeof g_Pressed);
    std::memset(g_Released, 0, sizeof g_Released);
    ClearDevice(g_Mouse[0]);
}

bool IO_KeyDown(int32_t key)
{
    return ValidKey(key) && g_Held[key];
}

bool IO_KeyPressed(int32_t key)
{
    return ValidKey(key) && g_Pressed[key];
}

bool IO_KeyReleased(int32_t key)
{
    return ValidKey(key) && g_Released[key];
}

void IO_KeyClear(int32_t key)
{
    if (!ValidKey(key))
        return;
    g_Held[key] = g_Pressed[key] = g_Released[key] = 0;
}

int32_t IO_GetKeyMap(int32_t key)
{
    return ValidKey(key) ? g_KeyMap[key] : key;
}

void IO_SetKeyMap(int32_t key, int32_t to)
{
    if (ValidKey(key))
        g_KeyMap[key] = to;
}

void IO_ResetKeyMap()
{
    for (int32_t k = 0; k < IO_KEY_COUNT; ++k)
        g_KeyMap[k] = k;
}

bool IO_MouseButtonDown(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && g_Mouse[device].held[button - 1];
}

bool IO_MouseButtonPressed(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && g_Mouse[device].pressed[button - 1];
}

bool IO_MouseButtonReleased(int32_t button, int32_t device)
{
    return ValidDevice(device) && ValidButton(button) && g_Mouse[device].released[button - 1];
}

void IO_MouseButtonClear(int32_t button, int32_t device)
{
    if (!ValidDevice(device) || !ValidButton(button))
        return;
    MouseDevice& m = g_Mouse[device];
    m.held[button - 1] = m.pressed[button - 1] = m.released[button - 1] = 0;
}

bool IO_WheelUp(int32_t device)
{
    return ValidDevice(device) && g_Mouse[device].wheelUp;
}

bool IO_WheelDown(int32_t device)
{
    return ValidDevice(device) && g_Mouse[device].wheelDown;
}

void IO_SetWheel(int32_t device, bool up)
{
    if (!ValidDevice(device))
        return;
    (up ? g_Mouse[device].wheelUp : g_Mouse[device].wheelDown) = 1;
}

void IO_QueueKeyEvent(int32_t direction, int32_t key, int32_t character, int32_t special)
{
    KeyEvent* e = g_FreeEvents;
    if (e)
        g_FreeEvents = e->next;
    else
        e = new KeyEvent{};
    *e = KeyEvent{nullptr, direction, ValidKey(key) ? g_KeyMap[key] : key, character, special};
    KeyEvent** tail = &g_Queue;
    while (*tail)
        tail = &(*tail)->next;
    *tail = e;
}

void IO_HoldKeyForUpdate(int32_t key)
{
    if (ValidKey(key))
        g_InternalHeld[key] = 1;
}

void IO_AddMouseFlags(int32_t device, int32_t button, bool pressed, bool held, bool released)
{
    if (!ValidDevice(device) || !ValidButton(button))
        return;
    MouseDevice& m = g_Mouse[device];
    m.pressed[button - 1] |= pressed ? 1 : 0;
    m.held[button - 1] |= held ? 1 : 0;
    m.released[button - 1] |= released ? 1 : 0;
}

void IO_SetKeyHeldByHost(int32_t key, bool held)
{
    if (ValidKey(key))
        g_HostHeld[key] = held ? 1 : 0;
}

void IO_SetDoubleTap(bool on)
{
    g_DoubleTap = on;
}

void IO_SetClock(int64_t (*clock)())
{
    g_Clock = clock;
}

void IO_Init()
{
    std::memset(g_Held, 0, sizeof g_Held);
    std::memset(g_Pressed, 0, sizeof g_Pressed);
    std::memset(g_Released, 0, sizeof g_Released);
    std::memset(g_InternalHeld, 0, sizeof g_InternalHeld);
    std::memset(g_HostHeld, 0, sizeof g_HostHeld);
    for (MouseDevice& m : g_Mouse)
        m = MouseDevice{};
    g_Key = g_LastKey = g_LastChar = 0;
    g_TextLength = g_InternalTextLength = 0;
    g_Text[0] = g_InternalText[0] = 0;
    g_InternalLastChar = g_InternalLastKey = g_CurrentKey = g_PreviousKey = 0;
    g_FirstKeyProcessing = true;
    std::memset(g_PreviousTouchWord, 0, sizeof g_PreviousTouchWord);
    std::memset(g_PreviousButtonWord, 0, sizeof g_PreviousButtonWord);
    std::memset(g_LastPress, 0, sizeof g_LastPress);
    IO_ResetKeyMap();
    Touch_Reset();
    // The virtual keys keep what the options file gave them before this; IO_Free empties them.
    g_RecordReserved[0] = g_RecordReserved[1] = 0;
    OpenRecordFile();
}

void IO_Update()
{
    std::memset(g_Pressed, 0, sizeof g_Pressed);
    std::memset(g_Released, 0, sizeof g_Released);
    for (MouseDevice& m : g_Mouse) {
        std::memset(m.pressed, 0, sizeof m.pressed);
        std::memset(m.released, 0, sizeof m.released);
        m.wheelUp = m.wheelDown = 0;
    }
    if (g_PlayingBack) {
        PlayBackStep();
        return;
    }
    const int64_t now = Now();
    for (int32_t f = 0; g_DoubleTap && f < IO_FINGERS; ++f) {
        const int32_t previous = g_PreviousTouchWord[f];
        const int32_t word = Touch_DownWord(f);
        g_PreviousTouchWord[f] = word;
        if ((word & 1) && !(previous & 1)) {
            const int64_t since = now - g_LastPress[f];
            if (since >= 0 && since < kDoubleTapInterval) {
                // The press holds the right button until the finger lifts.
                Touch_SetDownWord(f, kDoubleTapWord);
                g_PreviousTouchWord[f] = kDoubleTapWord;
            } else {
                g_LastPress[f] = now;
            }
        }
    }
    IO_ApplyVirtualKeys();
    ProcessKeys();
    ButtonsFromFingers();
    Gamepad_Update();
    if (g_Recording)
        RecordStep();
}

void IO_Free()
{
    CloseRecordFile();
    IO_ResetVirtualKeys();
    FreeEventList(g_Queue);
    FreeEventList(g_FreeEvents);
    Touch_Reset();
    Gamepad_ShutdownAll();
}

int32_t IO_GetMouseRawX(int32_t device)
{
    return ValidDevice(device) ? g_Mouse[device].x : 0;
}

int32_t IO_GetMouseRawY(int32_t device)
{
    return ValidDevice(device) ? g_Mouse[device].y : 0;
}
