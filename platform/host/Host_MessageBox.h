// The error box of the Linux host, standing in for the phone's alert view.
#pragma once

// Shows the text. With a choice the user picks Continue or Abort; the answer is whether to abort.
// Without a display nothing is shown and the answer is to abort only when no choice was offered.
bool Host_ShowErrorBox(const char* text, bool offerChoice);

// Shows the text in a box with one "OK" button and waits for it. Without a display nothing is shown.
void Host_ShowMessageBox(const char* title, const char* text);

// Shows the text with a cancel button and one other; true when the other was chosen. Without a
// display nothing is shown and the answer is the cancel.
bool Host_AskChoice(const char* text, const char* cancelText, const char* otherText);
