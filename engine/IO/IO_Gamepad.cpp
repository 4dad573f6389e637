// The gamepad slot table, the slot object with its threshold and dead-zone arithmetic, and the
// translation of script codes into slot indices.
#include "engine/IO/IO_Gamepad.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/IO/IO_Async.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

Gamepad** g_Slots = nullptr;
int32_t g_SlotCount = 0;

// Slot 0's state as the arcade reader left it; copied into the slot once per frame.
float g_ArcadeButtons[8];
float g_ArcadeAxes[2];

void PostConnection(int32_t slot, bool discovered)
{
    const DsMapTriple values[] = {{"event_type", 0.0, discovered ? "gamepad discovered" : "gamepad lost"},
                                  {"pad_index", double(slot), nullptr}};
    Async_PostMapEvent(DsMap_CreateWithValues(2, values), 75);
}

int32_t SlotOf(const Gamepad* pad)
{
    for (int32_t i = 0; i < g_SlotCount; ++i)
        if (g_Slots[i] == pad)
            return i;
    return -1;
}

void DeleteUnlessListed(GamepadMapping*& mapping)
{
    if (mapping && !mapping->inDatabase)
        delete mapping;
    mapping = nullptr;
}

} // namespace

// ---- The slot ----

Gamepad::Gamepad(int32_t buttons, int32_t axes)
{
    Resize(buttons, axes);
}

Gamepad::~Gamepad()
{
    DeleteUnlessListed(m_mapping);
    for (Option& option : m_options)
        option.value.Destroy();
}

void Gamepad::Clear()
{
    std::fill(m_buttons.begin(), m_buttons.end(), 0.0f);
    std::fill(m_previousButtons.begin(), m_previousButtons.end(), 0.0f);
    std::fill(m_axes.begin(), m_axes.end(), 0.0f);
    std::fill(m_previousAxes.begin(), m_previousAxes.end(), 0.0f);
}

void Gamepad::Resize(int32_t buttons, int32_t axes)
{
    if (buttons != m_buttonCount) {
        m_buttons.resize(size_t(buttons), 0.0f);
        m_previousButtons.resize(size_t(buttons), 0.0f);
        m_buttonCount = buttons;
    }
    if (axes != m_axisCount) {
        m_axes.resize(size_t(axes), 0.0f);
        m_previousAxes.resize(size_t(axes), 0.0f);
        m_axisCount = axes;
    }
}

void Gamepad::SetConnected(bool on)
{
    if (on != connected) {
        connected = on;
        PostConnection(SlotOf(this), on);
    }
    if (!connected)
        Clear();
}

void Gamepad::SetDescription(const char* text)
{
    if (!text || std::strncmp(text, description, sizeof description) == 0)
        return;
    std::strncpy(description, text, sizeof description - 1);
    description[sizeof description - 1] = '\0';
}

void Gamepad::Update(const float* buttons, const float* axes)
{
    m_previousButtons = m_buttons;
    if (m_axisCount > 0)
        m_previousAxes = m_axes;
    if (buttons)
        std::copy(buttons, buttons + m_buttonCount, m_buttons.begin());
    if (axes && m_axisCount > 0)
        std::copy(axes, axes + m_axisCount, m_axes.begin());
}

float Gamepad::Value(int32_t f, const std::vector<float>& buttons, const std::vector<float>& axes) const
{
    if (f < 0)
        return 0.0f;
    if (f & GP_FLAG_HALF) {
        int32_t index = f & ~(GP_FLAG_HALF | GP_FLAG_IGNORED);
        if (index & GP_FLAG_NEGATIVE) {
            index &= ~GP_FLAG_NEGATIVE;
            if (index >= m_axisCount)
                return 0.0f;
            return axes[size_t(index)] >= -deadZone ? 0.0f : std::fabs(axes[size_t(index)]);
        }
        if (index >= m_axisCount)
            return 0.0f;
        return axes[size_t(index)] > -deadZone ? axes[size_t(index)] : 0.0f;
    }
    if (f >= m_buttonCount)
        return 0.0f;
    return buttons[size_t(f)];
}

int32_t Gamepad::ButtonDown(int32_t f) const
{
    return f >= 0 && threshold <= Value(f, m_buttons, m_axes) ? 1 : 0;
}

int32_t Gamepad::ButtonPressed(int32_t f) const
{
    if (f < 0)
        return 0;
    return Value(f, m_buttons, m_axes) >= threshold && !(Value(f, m_previousButtons, m_previousAxes) >= threshold);
}

int32_t Gamepad::ButtonReleased(int32_t f) const
{
    if (f < 0)
        return 0;
    return Value(f, m_previousButtons, m_previousAxes) >= threshold && !(Value(f, m_buttons, m_axes) >= threshold);
}

float Gamepad::ButtonValue(int32_t f) const
{
    return Value(f, m_buttons, m_axes);
}

float Gamepad::AxisValue(int32_t f) const
{
    if (f < 0)
        return 0.0f;
    if (f & GP_FLAG_HALF) {
        const int32_t index = f & ~GP_FLAG_HALF;
        return index < m_buttonCount ? m_buttons[size_t(index)] : 0.0f;
    }
    const int32_t index = f & ~GP_FLAG_NEGATE;
    if (index >= m_axisCount)
        return 0.0f;
    float a = m_axes[size_t(index)];
    const float d = deadZone;
    if (d > 0.0f) {
        const float sign = a >= 0.0f ? 1.0f : -1.0f;
        if (std::fabs(a) < d)
            a = 0.0f;
        else if (d >= 1.0f)
            a = sign;
        else
            a = (std::fabs(a) - d) / (1.0f - d) * sign;
    }
    return (f & GP_FLAG_NEGATE) ? -a : a;
}

void Gamepad::SetVibration(float left, float right)
{
    vibrationLeft = std::fmin(1.0f, std::fmax(0.0f, left));
    vibrationRight = std::fmin(1.0f, std::fmax(0.0f, right));
}

const DynValue* Gamepad::FindOption(const char* name) const
{
    for (const Option& option : m_options)
        if (name && strcasecmp(option.name.c_str(), name) == 0)
            return &option.value;
    return nullptr;
}

bool Gamepad::SetOption(const char* name, const DynValue& value)
{
    for (Option& option : m_options) {
        if (name && strcasecmp(option.name.c_str(), name) == 0) {
            option.value.Assign(value);
            option.set = true;
            return true;
        }
    }
    return false;
}

void Gamepad::TestMapping(const char* text)
{
    DeleteUnlessListed(m_mapping);
    m_mapping = GamepadMapping_Parse(text);
}

void Gamepad::RemoveMapping()
{
    DeleteUnlessListed(m_mapping);
}

// ---- The slot table ----

void Gamepad_SetCount(int32_t count)
{
    g_DebugConsole.Output("Attempting to set gamepadcount to %d\n", count);
    if (count == g_SlotCount)
        return;
    Gamepad** slots = count > 0 ? new Gamepad*[size_t(count)]() : nullptr;
    for (int32_t i = 0; i < count && i < g_SlotCount; ++i)
        slots[i] = g_Slots[i];
    delete[] g_Slots;
    g_Slots = slots;
    g_SlotCount = count;
}

void Gamepad_ShutdownAll()
{
    for (int32_t i = 0; i < g_SlotCount; ++i) {
        delete g_Slots[i];
        g_Slots[i] = nullptr;
    }
    Gamepad_SetCount(0);
    GamepadMapping_FreeDatabase();
}

void Gamepad_InitAll()
{
    // A second engine start without a shut-down between starts from fresh slots all the same.
    for (int32_t i = 0; i < g_SlotCount; ++i) {
        delete g_Slots[i];
        g_Slots[i] = nullptr;
    }
    Gamepad_SetCount(GAMEPAD_SLOTS);
    g_Slots[0] = new Gamepad(8, 2);
    for (int32_t i = 1; i < GAMEPAD_SLOTS; ++i)
        g_Slots[i] = new Gamepad(26, 4);
    std::memset(g_ArcadeButtons, 0, sizeof g_ArcadeButtons);
    std::memset(g_ArcadeAxes, 0, sizeof g_ArcadeAxes);
    Gamepad_ResetDiscovery();
}

int32_t Gamepad_Count()
{
    return g_SlotCount;
}

Gamepad* Gamepad_Slot(int32_t slot)
{
    return slot >= 0 && slot < g_SlotCount ? g_Slots[slot] : nullptr;
}

void Gamepad_Update()
{
    if (Gamepad* pad = Gamepad_Slot(0))
        pad->Update(g_ArcadeButtons, g_ArcadeAxes);
    Gamepad_PollControllers();
}

void Gamepad_ArcadeButton(int32_t bit, int32_t pressed)
{
    const float step = pressed ? 1.0f : -1.0f;
    switch (bit) {
    case 1: g_ArcadeAxes[1] += step; return;
    case 2: g_ArcadeAxes[0] += step; return;
    case 4: g_ArcadeAxes[1] -= step; return;
    case 8: g_ArcadeAxes[0] -= step; return;
    default: break;
    }
    static const struct {
        int32_t bit, button;
    } kButtons[] = {{16, 2}, {32, 0}, {64, 3}, {128, 1}, {256, 4}, {512, 5}, {1024, 6}, {2048, 7}};
    for (const auto& b : kButtons)
        if (b.bit == bit)
            g_ArcadeButtons[b.button] = pressed ? 1.0f : 0.0f;
}

void Gamepad_PostDiscovered()
{
    for (int32_t i = 0; i < g_SlotCount; ++i)
        if (g_Slots[i] && g_Slots[i]->connected)
            PostConnection(i, true);
}

int32_t Gamepad_MapButton(int32_t slot, int32_t code)
{
    if (code < 32768)
        return code;
    if (slot == 0)
        return code >= GP_FACE1 && code <= GP_SHOULDERRB ? code - GP_FACE1 : -1;
    return Gamepad_MapControllerButton(slot, code);
}

int32_t Gamepad_MapAxis(int32_t slot, int32_t code)
{
    if (code < 32768)
        return code;
    if (slot == 0) {
        if (code == GP_AXISLH)
            return 0;
        return code == GP_AXISLV ? (1 | GP_FLAG_NEGATE) : -1;
    }
    return Gamepad_MapControllerAxis(slot, code);
}
