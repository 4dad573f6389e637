// The runtime error report: where the error happened, the message, the call stack of compiled
// functions; shown in the error box, kept as the last error and written to the debug console.
#include "engine/Code/Code_Error.h"

#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Message.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Text.h"
#include "platform/host/Host_MessageBox.h"

#include <cstdio>
#include <cstring>

bool g_ErrorHeadless = false;
bool g_ErrorBoxEnabled = true;
bool g_ErrorAlwaysAborts = false;
bool g_RuntimeErrorOccurred = false;
ErrorLocation Error_Location = {0, 0, -1, 0, -1, nullptr, false};
ErrorServices Error_Services = {};

namespace {

bool g_AbortUnderWay = false;
SharedString* g_LastError = nullptr;

constexpr char kHashLine[] =
    "############################################################################################";
constexpr char kDashLine[] =
    "--------------------------------------------------------------------------------------------";
static_assert(sizeof kHashLine - 1 == 92 && sizeof kDashLine - 1 == 92, "report rules are 92 wide");

const char* NameOr(const char* (*lookup)(int32_t), int32_t index)
{
    const char* name = lookup ? lookup(index) : nullptr;
    return name ? name : "<undefined>";
}

const char* EventName(int32_t type, int32_t number)
{
    const char* name = Error_Services.eventName ? Error_Services.eventName(type, number) : nullptr;
    return name ? name : "<Unknown Event>";
}

// What the box shows: the presenter's answer, with the text on the runner's message display first.
bool PresentBox(const char* text, bool offerChoice)
{
    Runner_ShowMessage(text);
    if (Error_Services.presentBox)
        return Error_Services.presentBox(text, offerChoice);
    return Host_ShowErrorBox(text, offerChoice);
}

// Appends up to the block's capacity (one byte kept for the terminator).
struct BoundedText {
    char* text;
    size_t used;
    size_t capacity;

    void Append(const char* bytes, size_t n)
    {
        if (used + 1 >= capacity)
            return;
        if (n > capacity - 1 - used)
            n = capacity - 1 - used;
        std::memcpy(text + used, bytes, n);
        used += n;
        text[used] = '\0';
    }
    void Append(const char* bytes) { Append(bytes, std::strlen(bytes)); }
};

} // namespace

void Error_Init()
{
}

void Error_ShowRuntime(const char* message, bool fatal)
{
    if (g_AbortUnderWay)
        return;
    if (!message)
        message = "";
    const char* prefix = fatal ? "FATAL " : "";
    const ErrorLocation& at = Error_Location;
    int32_t actionNumber = at.actionNumber + 1;

    static char header[32 * 1024];
    switch (at.eventType) {
    case ERROR_AT_TIMELINE:
        std::snprintf(header, sizeof header, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s",
                      prefix, actionNumber, at.eventNumber, NameOr(Error_Services.timeLineName, at.objectIndex),
                      message);
        break;
    case ERROR_AT_SHADER:
        std::snprintf(header, sizeof header, "%s%s\n\n\n%s\n",
                      at.fragmentShader ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                        : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                      at.shaderName ? at.shaderName : "", message);
        break;
    case ERROR_AT_ROOM_CREATION:
        std::snprintf(header, sizeof header, "%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", prefix,
                      NameOr(Error_Services.roomName, at.roomIndex), message);
        break;
    default:
        std::snprintf(header, sizeof header, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix,
                      actionNumber, EventName(at.eventType, at.eventNumber),
                      NameOr(Error_Services.objectName, at.objectIndex), message);
        break;
    }

    // The call stack goes straight into the report: a deep one must not be cut at the formatter's size.
    TextOutputBuffer report;
    report.Output("%s\n", kHashLine);
    report.Output("%s\n", header);
    report.Output("%s\n", kHashLine);
    report.Output("%s\n", kDashLine);
    Code_WriteCallStack(report);
    Error_Show(report.text, fatal);
}

void Error_Show(const char* text, bool abort)
{
    if (g_AbortUnderWay)
        return;
    if (!text)
        text = "";
    abort = abort || g_ErrorAlwaysAborts;
    if (!g_ErrorHeadless && g_ErrorBoxEnabled) {
        if (abort)
            Error_ShowBox(text, false);
        else
            abort = Error_ShowBox(text, true);
    }
    if (Error_Services.clearInput)
        Error_Services.clearInput();
    Error_SetLast(text);
    if (!g_ErrorProbe)
        DebugOutput("ERROR!!! :: %s\n", text);
    g_RuntimeErrorOccurred = true;
    if (abort) {
        g_AbortUnderWay = true;
        Run_RoomRequest = ROOM_REQUEST_ABORT;
    }
}

char* Error_LayoutBoxText(const char* text)
{
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    size_t capacity = length * 2 + 256;
    BoundedText out = {static_cast<char*>(MEM_ALLOC(capacity)), 0, capacity};
    BoundedText line = {static_cast<char*>(MEM_ALLOC(capacity)), 0, capacity};

    out.Append("\r\n___________________________________________\r\n");
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.Append(line.text, line.used);
            out.Append("\r\n");
            line.used = 0;
            // A second break right after the first one belongs to it.
            if (text[i + 1] == '\r' || text[i + 1] == '\n')
                ++i;
        } else if (c == '\t') {
            line.Append("       ");
        } else {
            line.Append(&c, 1);
        }
    }
    out.Append(line.text, line.used);
    MEM_FREE(line.text);
    return out.text;
}

bool Error_ShowBox(const char* text, bool offerChoice)
{
    char* laidOut = Error_LayoutBoxText(text);
    bool abort;
    if (Error_Services.debuggerAttached && Error_Services.debuggerAttached()) {
        if (Error_Services.debuggerShow)
            Error_Services.debuggerShow(laidOut);
        abort = false;
    } else {
        abort = PresentBox(laidOut, offerChoice);
    }
    MEM_FREE(laidOut);
    return abort;
}

const char* Error_GetLast()
{
    return g_LastError && g_LastError->text ? g_LastError->text : "";
}

void Error_SetLast(const char* text)
{
    SharedString* replacement = SharedString::Create(text);
    RefLock_Lock();
    SharedString* previous = g_LastError;
    g_LastError = replacement;
    RefLock_Unlock();
    if (previous)
        SharedString::ReleaseCopy(previous);
}

bool Error_AbortUnderWay()
{
    return g_AbortUnderWay;
}

void Error_ClearAbort()
{
    g_AbortUnderWay = false;
}
