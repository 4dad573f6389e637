// The game side of the remote debugger: a debug server that an IDE logs in to, its packets and
// commands, pausing and stepping the game, breakpoints and the message queue. The server is opened
// only on request, on loopback, and a client must present this run's random token in its login.
#pragma once

#include <cstdint>

class IBuffer;

constexpr uint32_t DEBUG_PACKET_MARKER = 0xBE11C0DEu;
constexpr uint32_t DEBUG_PACKET_TAG = 44;
constexpr int32_t DEBUG_PACKET_HEADER = 16;
// Packets from a client larger than this are refused (their length word is checked first).
constexpr int32_t DEBUG_PACKET_MAX = 1 << 20;
constexpr int32_t DEBUG_MESSAGE_MAX = 4096;
constexpr int32_t DEBUG_MESSAGE_TEXT = 512;
constexpr int32_t DEBUG_TOKEN_BYTES = 16;

// What a debug server runs over (the platform's loopback listener, or a test's stand-in). The
// link polls it every frame and while the game is paused; it hands each whole packet of a
// logged-in client to ProcessDebugPacket and sends the reply.
struct DebugServerTransport {
    void (*poll)(void* context);
    void (*close)(void* context);
    void* context;
};

// The command line's request for a debug server ("-debugserver port"; -1: none, 0: a free port).
extern int32_t Debug_RequestedPort;
// Start-up step: opens the debug server when the command line asked for one.
void Debug_Init();
// Opens the debug server over the transport and makes this run's login token (false when no
// random token can be made: the server then stays closed).
bool Debug_OpenServer(const DebugServerTransport& transport);
bool Debug_ServerExists();
// Closes the server (also at the end of the process) and empties the queue.
void Debug_CloseServer();
// The run's login token as 32 lower-case hexadecimal digits ("" while no server exists).
const char* Debug_LoginToken();
// A client's login: the protocol's login words, its length word, 0, then the token's 16 bytes.
// The bytes of a valid login (tests and the IDE side).
void Debug_MakeLogin(uint8_t login[32], const uint8_t token[DEBUG_TOKEN_BYTES]);
// True when the bytes are a login carrying this run's token; compared in constant time.
bool Debug_CheckLogin(const uint8_t* bytes, int32_t length);
constexpr int32_t DEBUG_LOGIN_BYTES = 32;

// Every frame, from the frame driver.
void Debug_Update();
// At a breakpoint: serves the link until the game is resumed; 1 when a step target was set.
int32_t Debug_WaitWhilePaused();
bool Debug_IsConnected();
// Queues a message for the debugger (kept to 511 characters) while a debug server exists.
void Debug_QueueMessage(int32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The engine's own notices (restarts, errors shown, surface and texture events): queued as above,
// and only in layer games whose data leaves the debugger in use.
void Debug_QueueEngineMessage(int32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
int32_t Debug_QueuedMessageCount();
bool Debug_QueueOverflowed();
// After a game restart: puts the breakpoints back when the debugger asked for the restart.
void Debug_EndRestart();
// One packet of a logged-in client. The reply, when there is one, is written into `reply` from
// its start; answers its length (0: nothing to send).
int32_t ProcessDebugPacket(IBuffer* reply, const uint8_t* packet, int32_t length);
// Connection bookkeeping of the transport.
void Debug_SetConnected(bool connected);
void Debug_Disconnected();
bool Debug_QuitRequested();

// The step target of the step command (-1: not stepping).
struct DebugStepState {
    int32_t mode;
    const char* sourceText;
    int32_t line;
    int32_t depth;
    bool breakRequest;
};
extern DebugStepState Debug_StepState;
