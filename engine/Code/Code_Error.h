// Fatal errors of game code, engine helpers and running bytecode, and the runtime error report.
#pragma once

#include <cstdint>
#include <string>

// While set, errors are probed rather than reported.
extern bool g_ErrorProbe;
// Set when an error is raised while probing, and by every bytecode error.
extern bool g_ErrorOccurred;
// Set while running a game that another game started: a fatal error ends the game, not the process.
extern bool ChainedGameFlag;

[[gnu::format(printf, 1, 2)]] void Error_Fatal(const char* format, ...);

struct VMExecFrame;
[[gnu::format(printf, 2, 3)]] void VM_Error(VMExecFrame* frame, const char* format, ...);

// Where a fatal error ends up in place of ending the process. Tests install one that records the
// text and may throw; with none installed the process exits as the engine would.
typedef void (*ErrorSink)(const char* text, int exitStatus);
void Error_SetSink(ErrorSink sink);
ErrorSink Error_GetSink();

// ---- the runtime error report

// Display settings: "-headless" shows no error display at all, "-noerrors" no error box; the data
// file's option makes every error abort.
extern bool g_ErrorHeadless;
extern bool g_ErrorBoxEnabled;
extern bool g_ErrorAlwaysAborts;
// Set by every shown error; scripts read and clear it (error_occurred). Distinct from the probe's flag.
extern bool g_RuntimeErrorOccurred;

// Event types of the report's location besides the ordinary events.
constexpr int32_t ERROR_AT_TIMELINE = 100000;
constexpr int32_t ERROR_AT_SHADER = -1;
constexpr int32_t ERROR_AT_ROOM_CREATION = -2;

// Where game code runs, kept current by event dispatch, time lines, room code and shader compilation.
struct ErrorLocation {
    int32_t eventType;
    int32_t eventNumber;     // the step of a time-line moment
    int32_t objectIndex;     // the time line's index for a moment
    int32_t actionNumber;
    int32_t roomIndex;
    const char* shaderName;
    bool fragmentShader;     // which stage of the shader failed
};
extern ErrorLocation Error_Location;

// What the report takes from modules that stand above this one. Each installs its own; a null
// entry gives "<undefined>" or does nothing.
struct ErrorServices {
    const char* (*eventName)(int32_t type, int32_t number);
    const char* (*objectName)(int32_t index);
    const char* (*roomName)(int32_t index);
    const char* (*timeLineName)(int32_t index);
    void (*clearInput)();
    bool (*debuggerAttached)();
    // Hands the text to the debugger and returns when the debugger resumes the game.
    void (*debuggerShow)(const char* text);
    // Shows the error box; answers whether to abort. Null: the host's box.
    bool (*presentBox)(const char* text, bool offerChoice);
};
extern ErrorServices Error_Services;

// Start hook of the error module.
void Error_Init();
// Builds the report (location, message, call stack) and shows it.
void Error_ShowRuntime(const char* message, bool fatal);
// Shows an error text; an aborting one (or one the user aborts) requests the end of the game.
void Error_Show(const char* text, bool abort);
// Lays the text out for the box and shows it; answers whether to abort.
bool Error_ShowBox(const char* text, bool offerChoice);
// The box layout of a text: a new block (MEM_FREE it).
char* Error_LayoutBoxText(const char* text);

// The text of the most recent shown error ("" before any), as error_last reads and writes it.
const char* Error_GetLast();
void Error_SetLast(const char* text);
// Whether an abort is under way; the game-restart path clears it.
bool Error_AbortUnderWay();
void Error_ClearAbort();
