// The debug call stack of compiled game code.
#include "engine/Code/Code_CallStack.h"

#include "engine/Support/Support_Console.h"

namespace {
ScriptFrame* g_UnlinkedHead = nullptr;
} // namespace

ScriptFrame** Code_ScriptFrameHead = &g_UnlinkedHead;

void Code_SetScriptFrameHead(ScriptFrame** head)
{
    Code_ScriptFrameHead = head ? head : &g_UnlinkedHead;
}

void Code_WriteCallStack(CConsole& out)
{
    for (const ScriptFrame* frame = *Code_ScriptFrameHead; frame; frame = frame->previous) {
        if (frame->line < 0)
            out.Output("called from - %s\n", frame->name);
        else
            out.Output("called from - %s (line %d)\n", frame->name, frame->line);
    }
}

int32_t Code_CallStackDepth()
{
    int32_t depth = 0;
    for (const ScriptFrame* frame = *Code_ScriptFrameHead; frame; frame = frame->previous)
        ++depth;
    return depth;
}
