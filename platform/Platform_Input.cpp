// The GL view's input on the Linux host.
#include "platform/Platform_Input.h"

#include "engine/Extension/Extension_Bridge.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Sound/Sound_Audio.h"
#include "platform/Platform_Dialogs.h"
#include "platform/host/Host_Log.h"

#include <SDL2/SDL_keycode.h>

namespace {

// The mouse's touch: one identity for as long as the button is held.
constexpr intptr_t kMouseTouch = 1;
// The printable key last pressed: its character arrives as a text event right after it.
int32_t g_PendingTextKey = 0;

} // namespace

int32_t Input_KeyCode(int32_t sdlKey)
{
    if (sdlKey >= 'a' && sdlKey <= 'z')
        return sdlKey - 'a' + 'A';
    if ((sdlKey >= '0' && sdlKey <= '9') || sdlKey == ' ')
        return sdlKey;
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F10)
        return 112 + (sdlKey - SDLK_F1);
    switch (sdlKey) {
    case SDLK_F11: return 128;
    case SDLK_F12: return 129;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_PAUSE: return 19;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_HOME: return 36;
    case SDLK_END: return 35;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    default: return 0;
    }
}

void Platform_AudioInterruptionBegin(int suspend)
{
    Host_Log("Session interrupted > --- Begin Interruption ---");
    Audio_InterruptionBegin();
    (void)suspend;
    Host_Log("AudioPauseAll");
}

void Platform_AudioInterruptionEnd()
{
    Host_Log("Session interrupted > --- End Interruption ---");
    Host_Log("AudioResumeAll");
    Audio_InterruptionEnd();
}

void Input_HandleEvent(const HostInputEvent& e, void*)
{
    // An open entry panel has the keyboard to itself.
    if (Dialogs_HandleInput(e))
        return;
    switch (e.kind) {
    case HostInputEvent::MouseDown:
        if (e.button == 1)
            Touch_Began(kMouseTouch, e.x, e.y);
        break;
    case HostInputEvent::MouseMove:
        if (e.button == 1)
            Touch_Moved(kMouseTouch, e.x, e.y);
        break;
    case HostInputEvent::MouseUp:
        if (e.button == 1)
            Touch_Ended(kMouseTouch);
        break;
    case HostInputEvent::Wheel:
        if (e.y != 0)
            IO_SetWheel(0, e.y > 0);
        break;
    case HostInputEvent::KeyDown: {
        const int32_t key = Input_KeyCode(e.key);
        if (key == 0 || e.repeat)
            break;
        IO_SetKeyHeldByHost(key, true);
        if (e.key >= 32 && e.key < 127)
            g_PendingTextKey = key;   // the text event brings its character
        else
            IO_QueueKeyEvent(0, key, key < 32 ? key : 0, 0);   // backspace, enter, tab and escape type

        break;
    }
    case HostInputEvent::KeyUp:
        IO_SetKeyHeldByHost(Input_KeyCode(e.key), false);
        break;
    case HostInputEvent::Text:
        IO_QueueKeyEvent(0, g_PendingTextKey, int32_t(e.codePoint), 0);
        g_PendingTextKey = 0;
        break;
    case HostInputEvent::FocusLost:
        // The application resigning active: the game sees os_is_paused for one step.
        Platform_RequestPauseEvent();
        iPad_RunnerAppDelegate::Broadcast("onPause");
        Platform_AudioInterruptionBegin(1);
        break;
    case HostInputEvent::FocusGained:
        iPad_RunnerAppDelegate::Broadcast("onResume");
        Platform_AudioInterruptionEnd();
        break;
    }
}
