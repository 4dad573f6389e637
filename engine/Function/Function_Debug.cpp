// The debug output built-ins: messages to the debug console and the runtime switches that
// debug_event sets.
#include "engine/Function/Function_Debug.h"

#include "engine/Function/Function_String.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <cstring>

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
};

} // namespace

void Debug_ShowMessage(const DynValue& value)
{
    if (value.Kind() == KIND_STRING) {
        OutputLong(value.str && value.str->text ? value.str->text : "");
        return;
    }
    char* text = String_FromValue(value);
    OutputLong(text);
    MEM_FREE(text);
}

BUILTIN(F_ShowDebugMessage)
{
    Debug_ShowMessage(args[0]);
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
}
