// The shell's dialogs on the Linux host: message boxes and questions as the host's message boxes,
// shown between refreshes; text entry and logins as a small panel drawn over the game, which takes
// the keyboard while it is open.
#pragma once

#include "platform/host/Host_Window.h"

// Puts the shell's dialogs behind the engine's dialog service.
void Dialogs_Install();
// Shows the message box or question waiting to be shown, if any, and hands in its answer. The
// host's box waits for the user; without a display the message counts as acknowledged and the
// question as answered no.
void Dialogs_ShowPendingBox();
// While the panel is open it takes the keyboard: true when it used the event.
bool Dialogs_HandleInput(const HostInputEvent& event);
// Draws the open panel over the finished frame.
void Dialogs_DrawPanel();
// Whether the panel is open, and its field texts as drawn (a password as asterisks).
bool Dialogs_PanelOpen();
const char* Dialogs_PanelField(int field);
