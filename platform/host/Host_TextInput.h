// Text input of the Linux host, standing in for the phone's on-screen keyboard: while it is on,
// the window delivers typed characters as text events. It covers no part of the window.
#pragma once

void Host_StartTextInput();
void Host_StopTextInput();
