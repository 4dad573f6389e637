// The display refresh that drives the engine.
#include "engine/Platform/Platform_Refresh.h"

double Platform_DisplayRate = 60.0;
bool Platform_PresentPending = true;
bool Platform_TimerModeRequest = false;
int32_t Platform_SwapInterval = 1;

void Platform_ResetRefresh()
{
    Platform_DisplayRate = 60.0;
    Platform_PresentPending = true;
    Platform_TimerModeRequest = false;
    Platform_SwapInterval = 1;
}
