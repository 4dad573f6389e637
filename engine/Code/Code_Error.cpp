// Fatal errors of game code, engine helpers and running bytecode.
#include "engine/Code/Code_Error.h"

#include "engine/Code/Code_VM.h"
#include "engine/Run/Run_RoomRequest.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bool g_ErrorProbe = false;
bool g_ErrorOccurred = false;
bool ChainedGameFlag = false;

namespace {

ErrorSink g_Sink = nullptr;

// Ends the game after a fatal report: the sink decides when one is installed.
void EndAfterFatal(const char* text, int exitStatus)
{
    if (g_Sink) {
        g_Sink(text, exitStatus);
        return;
    }
    if (ChainedGameFlag) {
        // A game started from another game ends (its game-end code runs, the frame then stops it)
        // and the process goes on.
        Game_End(0, nullptr);
        return;
    }
    std::exit(exitStatus);
}

// The running bytecode stops: the loop leaves every call of the run and finishes it.
void EndRun(VMExecFrame* frame)
{
    if (!frame)
        return;
    frame->pc = frame->codeSize;
    frame->aborted = true;
}

} // namespace

void Error_SetSink(ErrorSink sink)
{
    g_Sink = sink;
}

ErrorSink Error_GetSink()
{
    return g_Sink;
}

void Error_Fatal(const char* format, ...)
{
    if (g_ErrorProbe) {
        g_ErrorOccurred = true;
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    Error_ShowRuntime(text, true);
    EndAfterFatal(text, 1);
}

void VM_Error(VMExecFrame* frame, const char* format, ...)
{
    g_ErrorOccurred = true;
    if (g_ErrorProbe) {
        EndRun(frame);
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    Error_ShowRuntime(text, true);
    // When the game goes on (a sink took the error, or a chained game ends), the run is over.
    EndRun(frame);
    EndAfterFatal(text, -1);
}
