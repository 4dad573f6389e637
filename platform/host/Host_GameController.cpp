// SDL game controllers in attach order. Controller events are switched off: the list is kept by
// polling, as the phone's framework is read once per frame.
#include "platform/host/Host_GameController.h"

#include "platform/host/Host_Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Controller {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
    std::string name;
    HostPadState state{};
    HostPadPauseHandler pause = nullptr;
    int32_t playerIndex = -1;
    bool menuWasDown = false;
};

bool g_Started = false;
std::vector<Controller> g_Controllers;

const SDL_GameControllerButton kButtons[HOST_PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

bool Start()
{
    if (g_Started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::string line = std::string("SDL game controller init failed: ") + SDL_GetError();
        Host_Log(line.c_str());
        return false;
    }
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    g_Started = true;
    return true;
}

float Stick(SDL_GameController* handle, SDL_GameControllerAxis axis, bool flip)
{
    float v = std::max(-1.0f, SDL_GameControllerGetAxis(handle, axis) / 32767.0f);
    return flip ? -v : v;
}

void Read(Controller& c)
{
    HostPadState& s = c.state;
    SDL_GameController* h = c.handle;
    const bool sticks = SDL_GameControllerHasAxis(h, SDL_CONTROLLER_AXIS_LEFTX) &&
                        SDL_GameControllerHasAxis(h, SDL_CONTROLLER_AXIS_LEFTY) &&
                        SDL_GameControllerHasAxis(h, SDL_CONTROLLER_AXIS_RIGHTX) &&
                        SDL_GameControllerHasAxis(h, SDL_CONTROLLER_AXIS_RIGHTY);
    if (sticks)
        s.profile = HOST_PAD_EXTENDED;
    else if (SDL_GameControllerHasButton(h, SDL_CONTROLLER_BUTTON_A))
        s.profile = HOST_PAD_STANDARD;
    else
        s.profile = HOST_PAD_UNKNOWN;
    for (int32_t b = 0; b < HOST_PAD_BUTTON_COUNT; ++b) {
        s.has[b] = SDL_GameControllerHasButton(h, kButtons[b]);
        s.button[b] = s.has[b] && SDL_GameControllerGetButton(h, kButtons[b]) ? 1.0f : 0.0f;
    }
    s.axis[HOST_PAD_LEFT_X] = Stick(h, SDL_CONTROLLER_AXIS_LEFTX, false);
    s.axis[HOST_PAD_LEFT_Y] = Stick(h, SDL_CONTROLLER_AXIS_LEFTY, true);
    s.axis[HOST_PAD_RIGHT_X] = Stick(h, SDL_CONTROLLER_AXIS_RIGHTX, false);
    s.axis[HOST_PAD_RIGHT_Y] = Stick(h, SDL_CONTROLLER_AXIS_RIGHTY, true);
    s.axis[HOST_PAD_LEFT_TRIGGER] = std::max(0.0f, SDL_GameControllerGetAxis(h, SDL_CONTROLLER_AXIS_TRIGGERLEFT) / 32767.0f);
    s.axis[HOST_PAD_RIGHT_TRIGGER] =
        std::max(0.0f, SDL_GameControllerGetAxis(h, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.0f);
    s.name = c.name.c_str();
    const bool menuDown = s.button[HOST_PAD_MENU] != 0.0f;
    if (menuDown && !c.menuWasDown && c.pause)
        c.pause(c.playerIndex);
    c.menuWasDown = menuDown;
}

bool Listed(SDL_JoystickID id)
{
    return std::any_of(g_Controllers.begin(), g_Controllers.end(), [id](const Controller& c) { return c.id == id; });
}

} // namespace

int32_t Host_PollControllers()
{
    if (!Start())
        return 0;
    SDL_GameControllerUpdate();
    for (auto it = g_Controllers.begin(); it != g_Controllers.end();) {
        if (SDL_GameControllerGetAttached(it->handle)) {
            ++it;
            continue;
        }
        SDL_GameControllerClose(it->handle);
        it = g_Controllers.erase(it);
    }
    const int devices = SDL_NumJoysticks();
    for (int d = 0; d < devices; ++d) {
        if (!SDL_IsGameController(d) || Listed(SDL_JoystickGetDeviceInstanceID(d)))
            continue;
        SDL_GameController* handle = SDL_GameControllerOpen(d);
        if (!handle)
            continue;
        Controller c;
        c.handle = handle;
        c.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        const char* name = SDL_GameControllerName(handle);
        c.name = name ? name : "";
        g_Controllers.push_back(std::move(c));
    }
    for (Controller& c : g_Controllers)
        Read(c);
    return int32_t(g_Controllers.size());
}

int32_t Host_ControllerCount()
{
    return int32_t(g_Controllers.size());
}

const HostPadState& Host_ControllerState(int32_t i)
{
    return g_Controllers[size_t(i)].state;
}

bool Host_ControllerHasPauseHandler(int32_t i)
{
    return g_Controllers[size_t(i)].pause != nullptr;
}

void Host_ControllerSetPauseHandler(int32_t i, int32_t playerIndex, HostPadPauseHandler handler)
{
    Controller& c = g_Controllers[size_t(i)];
    c.playerIndex = playerIndex;
    c.pause = handler;
    SDL_GameControllerSetPlayerIndex(c.handle, playerIndex);
}

void Host_CloseControllers()
{
    for (Controller& c : g_Controllers)
        SDL_GameControllerClose(c.handle);
    g_Controllers.clear();
    if (g_Started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_Started = false;
}
