// The debug output built-ins: messages to the debug console, the overlay's frame-rate display,
// the runtime switches and resource counts of debug_event, and the compiled code's call stack.
#include "engine/Function/Function_Debug.h"

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_String.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sound/Sound_Emitter.h"
#include "engine/Support/Support_Console.h"

#include <cstdio>
#include <cstring>
#include <string>

bool g_VMIgnoreBadRefs = false;
bool g_MultithreadedGC = false;
bool g_VMTrace = false;
bool g_OutputDebug = false;
bool g_BreakOnError = false;

namespace {

// The console formats each output into 1,024 bytes: a longer message goes out in pieces of
// 1,023 bytes, and only the last one ends the line.
constexpr size_t kPiece = 1023;

void OutputLong(const char* text)
{
    size_t length = std::strlen(text);
    if (length <= kPiece + 1) {
        DebugOutput("%s\n", text);
        return;
    }
    char piece[kPiece + 1];
    while (length > kPiece) {
        std::memcpy(piece, text, kPiece);
        piece[kPiece] = '\0';
        DebugOutput("%s", piece);
        text += kPiece;
        length -= kPiece;
    }
    DebugOutput("%s\n", text);
}

struct DebugCommand {
    const char* word;
    size_t compared;  // only this many leading characters are compared
    void (*act)();
};

const DebugCommand kDebugCommands[] = {
    {"DumpMemory", 6, [] { MemoryManager_PrintUsage(); }},
    {"CheckGLError", 12, [] {}},
    {"VMTraceOn", 9, [] { g_VMTrace = true; }},
    {"VMTraceOff", 10, [] { g_VMTrace = false; }},
    {"VMBadRefsIgnore", 15, [] { g_VMIgnoreBadRefs = true; }},
    {"VMBadRefsCrash", 14, [] { g_VMIgnoreBadRefs = false; }},
    {"MultithreadGCOn", 15, [] { g_MultithreadedGC = true; }},
    {"MultithreadGCOff", 15, [] { g_MultithreadedGC = false; }},
    {"OutputDebugOn", 13, [] { g_OutputDebug = true; }},
    {"OutputDebugOff", 14, [] { g_OutputDebug = false; }},
    {"BreakOnError", 12, [] { g_BreakOnError = true; }},
    {"ResourceCounts", 14, [] { Debug_PrintResourceCounts(); }},
};

// A resource kind's live count, asked of the module that owns it. A kind whose module has no
// table in this engine yet has a null counter and counts 0.
struct ResourceCount {
    const char* format;
    int32_t (*count)();
};

int32_t CountInstances()
{
    return Run_CurrentRoom ? Run_CurrentRoom->activeCount : 0;
}

const ResourceCount kResourceCounts[] = {
    {"DS Lists: %d\n", DsList_CountDefined},
    {"DS Maps: %d\n", DsMap_CountDefined},
    {"DS Queues: %d\n", DsQueue_CountDefined},
    {"DS Grids: %d\n", DsGrid_CountDefined},
    {"DS Priority: %d\n", DsPriority_CountDefined},
    {"DS Stacks: %d\n", DsStack_CountDefined},
    {"MP Grids: %d\n", nullptr},          // motion planning grids
    {"Instances: %d\n", CountInstances},
    {"Sprites: %d\n", nullptr},           // sprite table
    {"Surfaces: %d\n", nullptr},          // surface table
    {"Paths: %d\n", nullptr},             // path table
    {"Buffers: %d\n", Buffer_CountInUse},
    {"Fonts: %d\n", nullptr},             // font table
    {"Rooms: %d\n", nullptr},             // room table
    {"Timelines: %d\n", nullptr},         // time-line table
    {"Audio Emitters: %d\n", Audio_CountEmitters},
    {"Particle Systems: %d\n", ParticleSystem_Count},
    {"Particle Types: %d\n", ParticleType_Count},
    {"Particle Emitters: %d\n", ParticleEmitter_Count},
};

} // namespace

void Debug_ShowMessage(const DynValue& value)
{
    if (value.Kind() == KIND_STRING) {
        const char* text = value.str && value.str->text ? value.str->text : "";
        OutputLong(text);
        Debug_QueueMessage(1, "%s", text);
        return;
    }
    char* text = String_FromValue(value);
    OutputLong(text);
    Debug_QueueMessage(1, "%s", text);
    MEM_FREE(text);
}

BUILTIN(F_ShowDebugMessage)
{
    Debug_ShowMessage(args[0]);
}

void Debug_PrintResourceCounts()
{
    DebugOutput("Resource Counts\n");
    for (const ResourceCount& entry : kResourceCounts)
        DebugOutput(entry.format, entry.count ? entry.count() : 0);
}

BUILTIN(F_ShowDebugOverlay)
{
    if (QVGB(args, 0))
        g_DebugDisplayFlags |= kOverlayFps;
    else
        g_DebugDisplayFlags &= ~kOverlayFps;
}

BUILTIN(F_DebugEvent)
{
    const char* text = QVGS(args, 0);
    EventLog_Printf("%s", text);
    for (const DebugCommand& command : kDebugCommands) {
        if (std::strncmp(text, command.word, command.compared) == 0) {
            command.act();
            break;
        }
    }
    Debug_QueueMessage(1, "%s", text);
}

// One text per frame of the compiled code's call stack, newest first, "name:line" with the line
// counted from 1 (just the name while no line is known), and a closing real 0.
BUILTIN(F_DebugGetCallstack)
{
    const int32_t count = Code_CallStackDepth();
    result->Destroy();
    *result = DynValue_Real(0.0);
    // The last element first: the row grows once, every element the real 0.
    DynValue::SetIndexed(*result, DynValue_Real(0.0), count);
    int32_t i = 0;
    for (const ScriptFrame* frame = *Code_ScriptFrameHead; frame && i < count; frame = frame->previous, ++i) {
        char line[24];
        const char* name = frame->name ? frame->name : "";
        std::string text = name;
        if (frame->line >= 0) {
            std::snprintf(line, sizeof line, ":%lld", static_cast<long long>(frame->line) + 1);
            text += line;
        }
        DynValue element = DynValue_Undefined();
        Value_MakeString(element, text.c_str());
        element.flags = 0;
        DynValue::SetIndexed(*result, element, i);
        element.Destroy();
    }
}
