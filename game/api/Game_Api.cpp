// The facade game code is written against.
#include "game/api/Game_Api.h"

ScriptFrame* ScriptFrameHead = nullptr;
