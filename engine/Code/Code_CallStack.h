// The debug call stack of compiled game code: one ScriptFrame per running compiled function.
#pragma once

#include <cstdint>

class CConsole;

// Lives on the machine stack of the compiled function it names.
struct ScriptFrame {
    ScriptFrame* previous;
    const char* name;   // the function's own name, "qxs_Script_<script>" and the like
    int32_t line;       // source line of the statement being run; 0 at entry
};

// The head of the chain lives with the compiled game code; the link record hands the engine its
// address and the engine only reads the chain. Before linking it points at an empty head.
extern ScriptFrame** Code_ScriptFrameHead;
void Code_SetScriptFrameHead(ScriptFrame** head);

// Pushes a frame for its scope and pops it on every way out, an exception passing through included.
class ScriptFrameScope {
public:
    ScriptFrameScope(ScriptFrame*& head, const char* name) : m_head(head)
    {
        m_frame.previous = head;
        m_frame.name = name;
        m_frame.line = 0;
        head = &m_frame;
    }
    ~ScriptFrameScope() { m_head = m_frame.previous; }
    ScriptFrameScope(const ScriptFrameScope&) = delete;
    ScriptFrameScope& operator=(const ScriptFrameScope&) = delete;

    void SetLine(int32_t line) { m_frame.line = line; }

private:
    ScriptFrame*& m_head;
    ScriptFrame m_frame;
};

// Writes one "called from" line per frame, innermost first.
void Code_WriteCallStack(CConsole& out);
// Number of frames in the chain.
int32_t Code_CallStackDepth();
