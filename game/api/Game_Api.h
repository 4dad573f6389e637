// The facade game code is written against: the whole boundary between the game and the engine.
#pragma once

#include "engine/Code/Code_CallStack.h"

// The head of the debug call stack; the link record hands its address to the engine.
extern ScriptFrame* ScriptFrameHead;

// Every compiled function opens with QXS_FRAME("qxs_Script_<name>") and marks each statement with
// QXS_LINE(), which records the line of the game's own source file.
#define QXS_FRAME(name) ScriptFrameScope qxsFrame(ScriptFrameHead, name)
#define QXS_LINE() qxsFrame.SetLine(__LINE__)
