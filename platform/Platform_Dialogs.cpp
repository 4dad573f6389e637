// The shell's dialogs: host message boxes for messages and questions, an in-game panel for text
// and login entry.
#include "platform/Platform_Dialogs.h"

#include "engine/Debug/Debug_Overlay.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Dialog.h"
#include "engine/Support/Support_UTF8.h"
#include "platform/host/Host_MessageBox.h"
#include "platform/host/Host_TextInput.h"

#include <SDL2/SDL_keycode.h>

#include <cstring>
#include <string>

namespace {

struct PendingBox {
    bool waiting = false;
    uint32_t kind = 0;
    std::string title;
    std::string text;
};

struct Panel {
    bool open = false;
    uint32_t kind = 0;
    std::string title;
    std::string fields[2];
    int active = 0;
};

PendingBox g_Box;
Panel g_Panel;
std::string g_Shown[2];

void Wipe(std::string& text)
{
    std::memset(text.data(), 0, text.size());
    text.clear();
}

void ClosePanel()
{
    for (std::string& field : g_Panel.fields)
        Wipe(field);
    g_Panel = Panel{};
}

void Show(int32_t, uint32_t kind, const char* first, const char* second, const char* third)
{
    switch (kind) {
    case kDialogMessage:
    case kDialogQuestion:
        g_Box = PendingBox{true, kind, first ? first : "", second ? second : ""};
        break;
    case kDialogGetString:
        // The panel's title line is the prompt; the caption is not shown.
        ClosePanel();
        Host_StartTextInput();
        g_Panel.open = true;
        g_Panel.kind = kind;
        g_Panel.title = second ? second : "";
        g_Panel.fields[0] = third ? third : "";
        break;
    case kDialogLogin:
        ClosePanel();
        Host_StartTextInput();
        g_Panel.open = true;
        g_Panel.kind = kind;
        g_Panel.fields[0] = first ? first : "";
        g_Panel.fields[1] = second ? second : "";
        break;
    default: break;
    }
}

const DialogPresenter kPresenter = {Show};

void RemoveLastCharacter(std::string& text)
{
    size_t n = text.size();
    while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80)
        --n;
    text.resize(n > 0 ? n - 1 : 0);
}

void Confirm()
{
    if (g_Panel.kind == kDialogLogin)
        InputQuery_AnswerLogin(g_Panel.fields[0].c_str(), g_Panel.fields[1].c_str());
    else
        InputQuery_AnswerText(g_Panel.fields[0].c_str());
    ClosePanel();
}

} // namespace

void Dialogs_Install()
{
    InputQuery_SetPresenter(&kPresenter);
}

void Dialogs_ShowPendingBox()
{
    if (!g_Box.waiting)
        return;
    const PendingBox box = g_Box;
    g_Box = PendingBox{};
    if (box.kind == kDialogQuestion) {
        InputQuery_AnswerQuestion(Host_AskChoice(box.text.c_str(), "No", "Yes"));
    } else {
        Host_ShowMessageBox(box.title.c_str(), box.text.c_str());
        InputQuery_AnswerMessage(0);
    }
}

bool Dialogs_HandleInput(const HostInputEvent& e)
{
    if (!g_Panel.open)
        return false;
    switch (e.kind) {
    case HostInputEvent::Text: {
        char bytes[8] = {};
        char* writer = bytes;
        UTF8_Encode(&writer, e.codePoint);
        g_Panel.fields[g_Panel.active].append(bytes, size_t(writer - bytes));
        return true;
    }
    case HostInputEvent::KeyDown:
        if (e.key == SDLK_BACKSPACE)
            RemoveLastCharacter(g_Panel.fields[g_Panel.active]);
        else if (e.key == SDLK_TAB && g_Panel.kind == kDialogLogin)
            g_Panel.active ^= 1;
        else if (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER)
            Confirm();
        else if (e.key == SDLK_ESCAPE && g_Panel.kind == kDialogLogin) {
            InputQuery_CancelLogin();
            ClosePanel();
        }
        return true;
    case HostInputEvent::KeyUp: return true;
    default: return false;
    }
}

bool Dialogs_PanelOpen()
{
    return g_Panel.open;
}

const char* Dialogs_PanelField(int field)
{
    if (field < 0 || field > 1)
        return "";
    std::string& shown = g_Shown[field];
    Wipe(shown);
    const std::string& text = g_Panel.fields[field];
    if (g_Panel.kind == kDialogLogin && field == 1)
        shown.assign(UTF8_Length(text.c_str()), '*');
    else
        shown = text;
    return shown.c_str();
}

void Dialogs_DrawPanel()
{
    if (!g_Panel.open)
        return;
    const float w = float(Window_GetWidth()), h = float(Window_GetHeight());
    const float line = g_DebugLineHeight > 0 ? g_DebugLineHeight : 16.0f;
    const float top = h / 2 - line * 4;
    Gfx_BeginScreenOverlay();
    Debug_FillRect(0xE0202020u, w / 6, top, w * 2 / 3, line * 8);
    Batch_Flush();
    const bool login = g_Panel.kind == kDialogLogin;
    Debug_PrintCentred(0xFFFFFFFFu, top + line, w, "%s", login ? "" : g_Panel.title.c_str());
    const int fields = login ? 2 : 1;
    for (int f = 0; f < fields; ++f) {
        const char* label = login ? (f == 0 ? "User name: " : "Password: ") : "";
        Debug_Print(f == g_Panel.active ? 0xFFFFFFFFu : 0xFFA0A0A0u, w / 6 + line, top + line * (3 + 1.5f * f),
                    "%s%s%s", label, Dialogs_PanelField(f), f == g_Panel.active ? "_" : "");
    }
    Debug_PrintCentred(0xFFA0A0A0u, top + line * 6.5f, w, "%s",
                       login ? "Enter: OK   Tab: next field   Escape: Cancel" : "Enter: OK");
    Gfx_EndScreenOverlay();
}
