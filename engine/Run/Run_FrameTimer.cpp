// The game frame timer: the process-wide pace of games with room layers.
#include "engine/Run/Run_FrameTimer.h"

CFrameTimer Run_GameFrameTimer;
