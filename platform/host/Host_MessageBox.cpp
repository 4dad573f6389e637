// The error box of the Linux host, on SDL's message boxes.
#include "platform/host/Host_MessageBox.h"

#include "platform/host/Host_Log.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

enum ButtonId { kContinue = 0, kAbort = 1 };

} // namespace

bool Host_ShowErrorBox(const char* text, bool offerChoice)
{
    if (!HasDisplay())
        return !offerChoice;

    SDL_MessageBoxButtonData choice[2] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAbort, "Abort"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kContinue, "Continue"},
    };
    SDL_MessageBoxButtonData single[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAbort, "Abort"},
    };
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.title = "Error";
    box.message = text ? text : "";
    box.numbuttons = offerChoice ? 2 : 1;
    box.buttons = offerChoice ? choice : single;

    int pressed = kAbort;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        Host_Log((std::string("error box not shown: ") + SDL_GetError()).c_str());
        return !offerChoice;
    }
    // Closing the box without a button (-1) counts as continuing when there was a choice.
    return offerChoice ? pressed == kAbort : true;
}

void Host_ShowMessageBox(const char* title, const char* text)
{
    if (!HasDisplay())
        return;
    SDL_MessageBoxButtonData ok = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
                                   "OK"};
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title ? title : "";
    box.message = text ? text : "";
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        Host_Log((std::string("message box not shown: ") + SDL_GetError()).c_str());
}

bool Host_AskChoice(const char* text, const char* cancelText, const char* otherText)
{
    if (!HasDisplay())
        return false;
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, cancelText ? cancelText : ""},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, otherText ? otherText : ""},
    };
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = "";
    box.message = text ? text : "";
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        Host_Log((std::string("message box not shown: ") + SDL_GetError()).c_str());
        return false;
    }
    return pressed == 1;
}
