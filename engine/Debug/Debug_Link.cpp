// The debug server's state, its commands, the login token, the message queue and pausing.
#include "engine/Debug/Debug_Link.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_VM.h"
#include "engine/Debug/Debug_Packet.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Debug/Debug_Server.h"
#include "engine/Networking/Networking_Framing.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "platform/host/Host_Socket.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

DebugStepState Debug_StepState = {-1, nullptr, -1, 0, false};

namespace {

constexpr int32_t kFrameSamples = 128;
constexpr int32_t kBreakpointsPerPacket = 255;
constexpr int32_t kConditionMax = 65536;

struct DebugMessage {
    int32_t kind;
    char* text;
};

struct DebugLinkState {
    bool open = false;
    DebugServerTransport transport{};
    bool connected = false;
    bool paused = false;
    bool quitRequested = false;
    bool restartPending = false;
    uint8_t token[DEBUG_TOKEN_BYTES] = {};
    char tokenText[DEBUG_TOKEN_BYTES * 2 + 1] = {};
    DebugMessage* messages = nullptr;
    int32_t messageCount = 0;
    int32_t messageCapacity = 0;
    bool overflow = false;
    float samples[kFrameSamples] = {};
    int32_t sampleCount = 0;
    int64_t frameSum = 0;
    int32_t frameCount = 0;
    int64_t lastUpdate = 0;
};
DebugLinkState g_Link;

void ClearMessages()
{
    for (int32_t i = 0; i < g_Link.messageCount; ++i)
        MEM_FREE(g_Link.messages[i].text);
    MEM_FREE(g_Link.messages);
    g_Link.messages = nullptr;
    g_Link.messageCount = g_Link.messageCapacity = 0;
    g_Link.overflow = false;
}

void BreakAtFrame(VMExecFrame*)
{
    if (g_Link.open && g_Link.connected)
        Debug_WaitWhilePaused();
}

// The step command: where the game stands now, and how it should stop next.
void SetStepTarget(int32_t mode)
{
    DebugStepState& s = Debug_StepState;
    s.mode = mode;
    s.line = -1;
    s.sourceText = nullptr;
    s.depth = 0;
    if (const VMExecFrame* frame = VM_CurrentFrame) {
        s.sourceText = frame->sourceText;
        s.line = DebugInfo_GetLineNumber(DebugInfo_FindLine(frame->lineTable, frame->currentOffset),
                                         frame->sourceText, nullptr);
        for (const VMExecFrame* f = frame; f; f = f->older)
            s.depth += f->callDepth + 1;
    }
    Debug_SetPaused(false);
    g_Link.paused = false;
}

// Breakpoint changes: a count, then per breakpoint a code position's handle and a set flag (in the
// extended mode also a condition, read and bounded; conditions are not evaluated, so a conditional
// breakpoint always stops). Positions that are not an instruction of loaded bytecode are dropped.
void UpdateBreakpoints(DebugReader& r)
{
    const bool extended = LayerGameFlag;
    const int32_t count = r.Count(kBreakpointsPerPacket, extended ? 16 : 12);
    for (int32_t i = 0; i < count && r.ok; ++i) {
        const uint64_t handle = r.U64();
        const uint32_t set = r.U32();
        if (extended) {
            const int32_t length = r.S32();
            if (length < 0 || length > kConditionMax || !r.Take(length))
                break;
        }
        int32_t offset = 0;
        CCode* code = Debug_CodeFromHandle(handle, &offset);
        if (!r.ok)
            break;
        if (!code) {
            DebugOutput("Debug_UpdateBreakpoints: no code at %llx\n", static_cast<unsigned long long>(handle));
            continue;
        }
        auto* address = reinterpret_cast<uint32_t*>(code->bytecode->words + offset);
        if (set)
            VM_AddBreakpoint(address, 0, nullptr);
        else
            VM_RemoveBreakpoint(address);
    }
    if (!r.ok)
        DebugOutput("Debug_UpdateBreakpoints: malformed packet\n");
}

} // namespace

void DebugWriter::Begin(uint32_t command)
{
    b->Seek(buffer_seek_start, 0);
    U32(DEBUG_PACKET_MARKER);
    U32(0);
    U32(command);
}

int32_t DebugWriter::Finish()
{
    const int32_t length = Tell();
    Patch(4, uint32_t(length));
    return length;
}

int32_t Debug_RequestedPort = -1;

void Debug_Init()
{
    // Only on request; a server opened for an earlier game of this run stays with its token.
    if (Debug_RequestedPort >= 0 && !g_Link.open)
        Debug_StartServer(Debug_RequestedPort);
}

bool Debug_OpenServer(const DebugServerTransport& transport)
{
    Debug_CloseServer();
    if (!Host_RandomBytes(g_Link.token, sizeof g_Link.token)) {
        DebugOutput("Debug server not opened: no random token\n");
        return false;
    }
    for (int32_t i = 0; i < DEBUG_TOKEN_BYTES; ++i)
        std::snprintf(g_Link.tokenText + 2 * i, 3, "%02x", g_Link.token[i]);
    g_Link.open = true;
    g_Link.transport = transport;
    g_Link.lastUpdate = Timing_Time();
    VM_DebuggerLinked = true;
    VM_BreakpointPause = BreakAtFrame;
    return true;
}

bool Debug_ServerExists()
{
    return g_Link.open;
}

void Debug_CloseServer()
{
    if (g_Link.open && g_Link.transport.close)
        g_Link.transport.close(g_Link.transport.context);
    if (g_Link.open) {
        VM_RemoveBreakpoints();
        VM_ClearBreakpoints();
        VM_DebuggerLinked = false;
        VM_BreakpointPause = nullptr;
        if (g_Link.paused)
            Debug_SetPaused(false);
    }
    ClearMessages();
    g_Link = DebugLinkState{};
    Debug_StepState = DebugStepState{-1, nullptr, -1, 0, false};
}

const char* Debug_LoginToken()
{
    return g_Link.open ? g_Link.tokenText : "";
}

void Debug_MakeLogin(uint8_t login[DEBUG_LOGIN_BYTES], const uint8_t token[DEBUG_TOKEN_BYTES])
{
    // The protocol's login words, then the run's token.
    const uint32_t words[4] = {NET_LOGIN_A, NET_LOGIN_B, uint32_t(DEBUG_LOGIN_BYTES), 0};
    std::memcpy(login, words, 16);
    std::memcpy(login + 16, token, DEBUG_TOKEN_BYTES);
}

bool Debug_CheckLogin(const uint8_t* bytes, int32_t length)
{
    if (!g_Link.open || !bytes || length < DEBUG_LOGIN_BYTES)
        return false;
    uint8_t expected[DEBUG_LOGIN_BYTES];
    Debug_MakeLogin(expected, g_Link.token);
    uint8_t difference = 0;
    // The fourth word is not part of the check, as in every login.
    for (int32_t i = 0; i < DEBUG_LOGIN_BYTES; ++i)
        if (i < 12 || i >= 16)
            difference |= uint8_t(bytes[i] ^ expected[i]);
    return difference == 0;
}

void Debug_Update()
{
    if (!g_Link.open)
        return;
    ProfileScope profile(PROFILE_TickDebugger);
    const int64_t now = Timing_Time();
    VM_RemoveBreakpoints();
    if (g_Link.transport.poll)
        g_Link.transport.poll(g_Link.transport.context);
    VM_InstallBreakpoints();
    if (!g_Link.open)
        return;
    if (!g_Link.paused) {
        const int64_t frame = now - g_Link.lastUpdate;
        if (LayerGameFlag) {
            if (g_Link.sampleCount < kFrameSamples)
                g_Link.samples[g_Link.sampleCount++] = float(frame);
        } else {
            g_Link.frameSum += frame;
            ++g_Link.frameCount;
        }
    }
    g_Link.lastUpdate = now;
    if (!g_Link.connected && g_Link.quitRequested) {
        g_DebugConsole.Output("Killing debug server\n");
        Debug_CloseServer();
    }
}

int32_t Debug_WaitWhilePaused()
{
    if (!g_Link.open)
        return 0;
    g_Link.paused = true;
    Debug_SetPaused(true);
    while (g_Link.open && g_Link.paused && g_Link.connected && Run_FrameState.gameRunning) {
        if (g_Link.transport.poll)
            g_Link.transport.poll(g_Link.transport.context);
        if (Debug_StepState.mode >= 0)
            return 1;
        Timing_Sleep(1000);
    }
    return 0;
}

bool Debug_IsConnected()
{
    return g_Link.open && g_Link.connected;
}

void Debug_QueueMessage(int32_t kind, const char* format, ...)
{
    // Nothing is kept for a debugger that cannot connect.
    if (!g_Link.open)
        return;
    if (g_Link.messageCount >= DEBUG_MESSAGE_MAX) {
        g_Link.overflow = true;
        return;
    }
    if (g_Link.messageCount == g_Link.messageCapacity) {
        g_Link.messageCapacity = g_Link.messageCapacity ? g_Link.messageCapacity * 2 : 16;
        g_Link.messages = static_cast<DebugMessage*>(
            MEM_REALLOC(g_Link.messages, sizeof(DebugMessage) * size_t(g_Link.messageCapacity)));
    }
    char text[DEBUG_MESSAGE_TEXT];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_Link.messages[g_Link.messageCount++] = DebugMessage{kind, String_Duplicate(text)};
}

void Debug_QueueEngineMessage(int32_t kind, const char* format, ...)
{
    if (!g_Link.open || !LayerGameFlag || g_DataFile.debuggerOff)
        return;
    char text[DEBUG_MESSAGE_TEXT];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Debug_QueueMessage(kind, "%s", text);
}

int32_t Debug_QueuedMessageCount()
{
    return g_Link.messageCount;
}

bool Debug_QueueOverflowed()
{
    return g_Link.overflow;
}

void Debug_WriteMessages(DebugWriter& w)
{
    w.U16(uint16_t(g_Link.messageCount));
    for (int32_t i = 0; i < g_Link.messageCount; ++i) {
        w.U16(uint16_t(g_Link.messages[i].kind));
        w.String(g_Link.messages[i].text);
    }
    ClearMessages();
}

void Debug_WriteFrameTimes(DebugWriter& w)
{
    if (LayerGameFlag) {
        w.U32(uint32_t(g_Link.sampleCount));
        for (int32_t i = 0; i < g_Link.sampleCount; ++i)
            w.F32(g_Link.samples[i]);
        w.S32(Run_FrameState.speedUsed);
        g_Link.sampleCount = 0;
    } else {
        w.S32(g_Link.frameCount > 0 ? int32_t(g_Link.frameSum / g_Link.frameCount) : 0);
        g_Link.frameSum = 0;
        g_Link.frameCount = 0;
    }
}

void Debug_EndRestart()
{
    if (g_Link.open && g_Link.restartPending) {
        g_Link.restartPending = false;
        VM_InstallBreakpoints();
    }
}

bool Debug_QuitRequested()
{
    return g_Link.quitRequested;
}

void Debug_SetConnected(bool connected)
{
    g_Link.connected = connected;
    if (connected) {
        g_DebugConsole.Output("Debugger connected\n");
    } else {
        g_DebugConsole.Output("Debugger disconnected\n");
        g_Profiler.SetEnabled(false);
    }
}

void Debug_Disconnected()
{
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
    if (g_Link.paused || Run_FrameState.pausedByDebugger)
        Debug_SetPaused(false);
    g_Link.paused = false;
    Debug_StepState = DebugStepState{-1, nullptr, -1, 0, false};
    Debug_SetConnected(false);
}

int32_t ProcessDebugPacket(IBuffer* reply, const uint8_t* packet, int32_t length)
{
    DebugReader header(packet, length, 0);
    const uint32_t marker = header.U32();
    const uint32_t tag = header.U32();
    const uint32_t total = header.U32();
    const uint32_t command = header.U32();
    if (!header.ok || marker != DEBUG_PACKET_MARKER || tag != DEBUG_PACKET_TAG || total != uint32_t(length)) {
        DebugOutput("ProcessDebugPacket: malformed packet\n");
        return 0;
    }
    DebugReader data(packet, length, DEBUG_PACKET_HEADER);
    DebugWriter w{reply};
    switch (command) {
    case 2:
        return Debug_SendGameStructure(reply);
    case 3:
        g_Link.paused = true;
        Debug_StepState.breakRequest = true;
        Debug_SetPaused(true);
        return 0;
    case 4:
        g_Link.paused = false;
        Debug_StepState.breakRequest = false;
        Debug_SetPaused(false);
        return 0;
    case 6: {
        const int32_t mode = data.S32();
        if (data.ok)
            SetStepTarget(mode);
        return 0;
    }
    case 9:
        VM_RemoveBreakpoints();
        UpdateBreakpoints(data);
        VM_InstallBreakpoints();
        return 0;
    case 14:
        g_Link.restartPending = true;
        VM_RemoveBreakpoints();
        Command_GameRestart();
        if (g_Link.paused || Run_FrameState.pausedByDebugger) {
            g_Link.paused = false;
            Debug_SetPaused(false);
        }
        return 0;
    case 15:
        w.Begin(15);
        w.U32(0xFFFFFFFFu);
        return w.Finish();
    case 20:
        g_DebugConsole.Output("Got Debugger quit command\n");
        g_Link.quitRequested = true;
        return 0;
    case 21:
        return Debug_SendQVDebug(reply);
    case 1:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
        return Debug_AnswerRequest(reply, command, data);
    default:
        g_DebugConsole.Output("ProcessDebugPacket called with unknown command %d\n", int(command));
        return 0;
    }
}
