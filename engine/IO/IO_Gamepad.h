// The gamepad slots game code reads: slot 0 fed by the arcade-controller reader, slots 1 to 4 by
// the host's game controllers. Each slot keeps the current and the previous value of every button
// and axis, so that presses and releases can be told per frame.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>
#include <string>
#include <vector>

// Button and axis codes seen by scripts; a code below 32768 is a raw index.
constexpr int32_t GP_FACE1 = 32769;
constexpr int32_t GP_SHOULDERRB = 32776;
constexpr int32_t GP_SELECT = 32777;
constexpr int32_t GP_START = 32778;
constexpr int32_t GP_PADR = 32784;
constexpr int32_t GP_AXISLH = 32785;
constexpr int32_t GP_AXISLV = 32786;
constexpr int32_t GP_AXISRV = 32788;

// Flags a translated index may carry.
constexpr int32_t GP_FLAG_HALF = 0x1000;       // half an axis read as a button, or a button as an axis
constexpr int32_t GP_FLAG_NEGATIVE = 0x2000;   // the negative half
constexpr int32_t GP_FLAG_IGNORED = 0x4000;
constexpr int32_t GP_FLAG_NEGATE = 0x8000;     // the axis value negated

constexpr int32_t GAMEPAD_SLOTS = 5;
constexpr int32_t GAMEPAD_BINDINGS = 21;

struct GamepadBinding {
    int32_t kind = 0;        // 0 none, 1 axis, 2 button, 3 hat
    int32_t index = -1;
    int32_t hatMask = -1;
    int32_t modifiers = 0;   // bit 0 '+', bit 1 '-', bit 2 '~' after an axis
};

// A parsed hardware mapping; the database is a list of them, newest first.
struct GamepadMapping {
    GamepadMapping* next = nullptr;
    std::string identifier;
    std::string name;
    int32_t platform = 0;
    bool inDatabase = false;
    GamepadBinding bindings[GAMEPAD_BINDINGS];

    std::string ToText() const;
};

// A new mapping (delete it), or null when the text has fewer than two commas.
GamepadMapping* GamepadMapping_Parse(const char* text);
// Adds every parsable line that is not a comment to the database; answers how many were added.
int32_t GamepadMapping_ParseDatabase(const char* bytes, size_t length);
const GamepadMapping* GamepadMapping_Database();
void GamepadMapping_FreeDatabase();

class Gamepad {
public:
    Gamepad(int32_t buttons, int32_t axes);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    void Clear();
    // Reallocates an array pair only when its count changes; kept values stay.
    void Resize(int32_t buttons, int32_t axes);
    // A change posts "gamepad discovered" or "gamepad lost"; a disconnected slot is cleared.
    void SetConnected(bool connected);
    void SetDescription(const char* text);
    // The current values become the previous ones; null arrays leave the current ones.
    void Update(const float* buttons, const float* axes);

    int32_t ButtonCount() const { return connected ? m_buttonCount : 0; }
    int32_t AxisCount() const { return connected ? m_axisCount : 0; }
    int32_t HatCount() const { return 0; }
    // Queries take a translated index; a negative one answers 0.
    int32_t ButtonDown(int32_t f) const;
    int32_t ButtonPressed(int32_t f) const;
    int32_t ButtonReleased(int32_t f) const;
    float ButtonValue(int32_t f) const;
    float AxisValue(int32_t f) const;
    int32_t HatValue(int32_t hat) const { return 0; }

    void SetVibration(float left, float right);
    void SetColour(int32_t colour) {}
    // Options are never filled on this platform: setting one fails.
    bool SetOption(const char* name, const DynValue& value);
    const DynValue* FindOption(const char* name) const;

    void TestMapping(const char* text);
    void RemoveMapping();
    const GamepadMapping* Mapping() const { return m_mapping; }

    bool connected = false;
    float threshold = 0.5f;
    float deadZone = 0.0f;
    float vibrationLeft = 0.0f;
    float vibrationRight = 0.0f;
    char description[512] = {};

private:
    float Value(int32_t f, const std::vector<float>& buttons, const std::vector<float>& axes) const;

    int32_t m_buttonCount = 0;
    int32_t m_axisCount = 0;
    std::vector<float> m_buttons, m_previousButtons;
    std::vector<float> m_axes, m_previousAxes;
    GamepadMapping* m_mapping = nullptr;
    struct Option {
        std::string name;
        DynValue value;
        bool set;
    };
    std::vector<Option> m_options;
};

// The slot table: five slots from built-in registration to input shut-down.
void Gamepad_InitAll();
void Gamepad_ShutdownAll();
void Gamepad_SetCount(int32_t count);
int32_t Gamepad_Count();
// Null outside the table.
Gamepad* Gamepad_Slot(int32_t slot);
// Once per frame from the input update: slot 0 from the arcade reader, then the controllers.
void Gamepad_Update();
// The arcade reader's button-down (pressed 1) and button-up (0) of a state bit.
void Gamepad_ArcadeButton(int32_t bit, int32_t pressed);
// After a game restart: "gamepad discovered" again for every connected slot.
void Gamepad_PostDiscovered();
// Script codes to translated indices; -1 when the slot has no such control.
int32_t Gamepad_MapButton(int32_t slot, int32_t code);
int32_t Gamepad_MapAxis(int32_t slot, int32_t code);

// Controller discovery: the host's controllers into slots 1 to 4.
void Gamepad_PollControllers();
void Gamepad_OnPause(int32_t playerIndex);
int32_t Gamepad_MapControllerButton(int32_t slot, int32_t code);
int32_t Gamepad_MapControllerAxis(int32_t slot, int32_t code);
// Forgets the recorded profiles and pause pulses (slot table start).
void Gamepad_ResetDiscovery();

// Registers the gamepad_ built-ins, loads the mapping database and creates the slots.
void Gamepad_RegisterBuiltins();
