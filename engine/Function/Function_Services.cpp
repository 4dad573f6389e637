// URL, rating and advertising built-ins; cloud saving into a local file of the save area; push
// notifications, which are switched off on this platform.
#include "engine/Function/Function_Services.h"

#include "engine/Code/Code_Error.h"
#include "engine/Extension/Extension_Bridge.h"
#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_Date.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Async.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Platform/Platform_Thread.h"
#include "engine/Script/Script_Main.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "platform/host/Host_Device.h"
#include "platform/host/Host_MessageBox.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

UrlOpener g_UrlOpener = nullptr;

// The cloud store of this host: one record in the save area holding the description and the data.
constexpr const char* kCloudFile = "cloud_store.dat";
constexpr int32_t kCloudEvent = 67;

// ---- URL ----

bool UrlArgument(int32_t argc, const DynValue* args)
{
    if (argc != 1) {
        Error_ShowRuntime("Illegal argument count", false);
        return false;
    }
    if (args[0].Kind() != KIND_STRING) {
        Error_ShowRuntime("Illegal argument type", false);
        return false;
    }
    return true;
}

void OpenUrlText(const char* text)
{
    const char* colon = std::strchr(text, ':');
    if (!colon || colon - text == 1) {
        // A file name: a saved file, else a file of the bundle.
        char path[1024] = "file:/";
        const size_t prefix = std::strlen(path);
        if (LoadSave_SaveFileExists(text))
            LoadSave_SavePath(path + prefix, int32_t(sizeof path - prefix), text);
        else if (LoadSave_BundleFileExists(text))
            LoadSave_BundlePath(path + prefix, int32_t(sizeof path - prefix), text);
        else {
            Error_ShowRuntime("Protocol missing from URL. Should start with http, https, mailto etc or reference a "
                              "saved or included file.",
                              false);
            return;
        }
        if (path[prefix])
            Platform_OpenURL(path);
        return;
    }
    if (strncasecmp(text, "file:/", 6) == 0) {
        Error_ShowRuntime("file URI protocol not support.", false);
        return;
    }
    Platform_OpenURL(text);
}

BUILTIN(F_UrlOpen)
{
    Result_SetReal(result, 0);
    if (UrlArgument(argc, args))
        OpenUrlText(QVGS(args, 0));
}

// The target and options are not read.
BUILTIN(F_UrlOpenFirstArgument)
{
    Result_SetReal(result, 0);
    if (UrlArgument(argc > 1 ? 1 : argc, args))
        OpenUrlText(QVGS(args, 0));
}

BUILTIN(F_UrlGetDomain)
{
    Value_SetString(*result, "localhost");
}

BUILTIN(F_ShopLeaveRating)
{
    Platform_RequestRating(QVGS(args, 0), QVGS(args, 1), QVGS(args, 2), QVGS(args, 3));
}

// ---- Advertising ----

// Display pixels of a GUI position.
void ToDisplay(const DynValue* args, int32_t* x, int32_t* y)
{
    const float guiW = g_Gui.width >= 0.0f ? g_Gui.width : float(Window_GetWidth());
    const float guiH = g_Gui.height >= 0.0f ? g_Gui.height : float(Window_GetHeight());
    *x = guiW > 0.0f ? int32_t(float(Window_GetWidth()) / guiW * QVGF(args, 0)) : 0;
    *y = guiH > 0.0f ? int32_t(float(Window_GetHeight()) / guiH * QVGF(args, 1)) : 0;
}

bool AdSlot(int32_t slot)
{
    if (slot >= 0 && slot <= 4)
        return true;
    Error_ShowRuntime("Illegal advertising slot number", false);
    return false;
}

BUILTIN(F_AdsEnable)
{
    int32_t x, y;
    ToDisplay(args, &x, &y);
    Platform_AdsEnable(x, y, 0);
}

// Quill_DisableAds is registered without arguments: then slot 0 is meant.
BUILTIN(F_AdsDisable)
{
    const int32_t slot = argc > 0 ? QVGI32(args, 0) : 0;
    if (AdSlot(slot))
        Platform_DisableAds(slot);
}

BUILTIN(F_AdsMove)
{
    const int32_t slot = QVGI32(args, 2);
    if (!AdSlot(slot))
        return;
    int32_t x, y;
    ToDisplay(args, &x, &y);
    Platform_AdMove(x, y, slot);
}

BUILTIN(F_AdsEvent)
{
    Platform_AdsEvent(QVGS(args, 0));
}

BUILTIN(F_AdsEventPreload)
{
    Platform_AdsPreload(QVGS(args, 0));
}

BUILTIN(F_AdsDisplayWidth)
{
    Result_SetReal(result, 0);
    if (!AdSlot(QVGI32(args, 0)) || Window_GetWidth() <= 0)
        return;
    const float gui = g_Gui.width >= 0.0f ? g_Gui.width : float(Window_GetWidth());
    Result_SetReal(result, double(int32_t(gui / float(Window_GetWidth()) * float(Platform_AdDisplayWidth()))));
}

BUILTIN(F_AdsDisplayHeight)
{
    Result_SetReal(result, 0);
    if (!AdSlot(QVGI32(args, 0)) || Window_GetHeight() <= 0)
        return;
    const float gui = g_Gui.height >= 0.0f ? g_Gui.height : float(Window_GetHeight());
    Result_SetReal(result, double(int32_t(gui / float(Window_GetHeight()) * float(Platform_AdDisplayHeight()))));
}

BUILTIN(F_Zero)
{
    Result_SetReal(result, 0);
}

BUILTIN(F_Nothing) {}

BUILTIN(F_AdsSetup)
{
    Platform_AdsSetup(QVGS(args, 0));
}

// ---- Cloud ----

struct CloudEvent : HTTP_REQ_CONTEXT {
    CloudEvent(int32_t status, std::string description, std::string text)
        : HTTP_REQ_CONTEXT("", 0, Build, nullptr, nullptr, true), status(status), description(std::move(description)),
          text(std::move(text))
    {
    }
    static int32_t Build(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapIndex)
    {
        auto* e = static_cast<CloudEvent*>(entry);
        const DsMapTriple values[] = {{"id", double(e->id), nullptr},
                                      {"status", double(e->status), nullptr},
                                      {"description", 0, e->status >= 0 ? e->description.c_str() : nullptr},
                                      {e->status >= 0 ? "resultString" : "errorString", 0, e->text.c_str()}};
        *mapIndex = DsMap_CreateWithValues(4, values);
        return kCloudEvent;
    }
    int32_t status;
    std::string description;
    std::string text;
};

// The store completes at once: the event follows in the next asynchronous pass.
void CloudComplete(int32_t status, const std::string& description, const std::string& text)
{
    Async_Lock();
    auto* entry = new CloudEvent(status, description, text);
    entry->state = ASYNC_COMPLETE;
    Async_Unlock();
}

void CloudStore(const std::string& description, const std::string& data)
{
    const std::string record = description + std::string(1, '\0') + data;
    const bool stored = LoadSave_WriteSaveFile(kCloudFile, record.data(), int32_t(record.size())) == 1;
    CloudComplete(stored ? 0 : -1, description, stored ? "" : "Failed to write the cloud store");
}

bool CloudArguments(int32_t argc, const DynValue* args)
{
    if (argc != 2) {
        Error_ShowRuntime("Illegal argument count", false);
        return false;
    }
    if (args[0].Kind() != KIND_STRING && args[1].Kind() != KIND_STRING) {
        Error_ShowRuntime("Illegal argument type", false);
        return false;
    }
    return true;
}

BUILTIN(F_CloudFileSave)
{
    Result_SetReal(result, 0);
    if (!CloudArguments(argc, args))
        return;
    const char* name = QVGS(args, 0);
    if (!LoadSave_SaveFileExists(name) && !LoadSave_BundleFileExists(name)) {
        g_DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", name);
        return;
    }
    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveOrBundleFile(name, &length);
    if (!bytes) {
        g_DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", name);
        return;
    }
    const int32_t id = Async_NextRequestId();
    CloudStore(QVGS(args, 1), std::string(static_cast<const char*>(bytes), length));
    MEM_FREE(bytes);
    Result_SetReal(result, id);
}

BUILTIN(F_CloudStringSave)
{
    Result_SetReal(result, 0);
    if (!CloudArguments(argc, args))
        return;
    const int32_t id = Async_NextRequestId();
    CloudStore(QVGS(args, 1), QVGS(args, 0));
    Result_SetReal(result, id);
}

// Answers what the store holds: status 0 with the description and the data, or 1 when it is empty.
BUILTIN(F_CloudSynchronise)
{
    const int32_t id = Async_NextRequestId();
    uint32_t length = 0;
    void* bytes = LoadSave_SaveFileExists(kCloudFile) ? LoadSave_ReadSaveFile(kCloudFile, &length) : nullptr;
    if (!bytes) {
        CloudComplete(1, "", "");
    } else {
        const std::string record(static_cast<const char*>(bytes), length);
        MEM_FREE(bytes);
        const size_t zero = record.find('\0');
        CloudComplete(0, record.substr(0, zero), zero == std::string::npos ? "" : record.substr(zero + 1));
    }
    Result_SetReal(result, id);
}

// ---- Push ----

// A notification result handed over by the platform side: type 0 register, 1 remote, 2 local;
// a non-zero status is a success.
struct PushEvent {
    int32_t status;
    int32_t type;
    std::string text;
};

// The queue exists only while push notifications are enabled (a start option; off on this host).
struct PushState {
    CMutex mutex{"push"};
    std::vector<PushEvent> queue;
    bool enabled = false;
    bool setUp = false;
};
PushState& Push()
{
    static PushState state;
    return state;
}

constexpr int32_t kPushEvent = 71;
const char* const kPushTypeNames[] = {"register", "remote", "local"};

BUILTIN(F_PushLocalNotification)
{
    if (!Push().enabled) {
        g_DebugConsole.Output("Push notifications have not been enabled\n");
        Result_SetReal(result, 0);
        return;
    }
    DynValue now = DynValue_Undefined();
    F_DateCurrentDatetime(&now, self, other, 0, nullptr);
    const double seconds = (QVGR(args, 0) - now.real) * 86400.0;
    // A date centuries ahead saturates instead of overflowing the cast.
    const int32_t delay = Real_ToInt32(seconds > 0 ? seconds : 0);
    g_DebugConsole.Output("Scheduled local notification in %d seconds\n", delay);
    g_DebugConsole.Output("Post Local Notification in %d seconds: %s\n", delay, QVGS(args, 2));
    // The application delegate of this host schedules nothing.
    Result_SetReal(result, 1);
}

BUILTIN(F_PushGetLocalNotification)
{
    // The map is cleared all the same; the delegate holds no notification.
    const int32_t map = QVGI32(args, 0);
    if (map >= 0) {
        DynValue handle = DynValue_Real(map), ignored = DynValue_Undefined();
        ds_map_clear(&ignored, self, other, 1, &handle);
    }
    Result_SetReal(result, -1);
}

BUILTIN(F_PushSetBadge)
{
    Result_SetReal(result, -1);
}

// ---- The platform callback queue ----

// Script calls handed to the main thread: runs of (script index, argument count n, n values) in a
// ds_queue that the platform side creates (none on this host).
struct CallbackQueue {
    CMutex mutex{"platform callbacks"};
    int32_t queue = -1;
};
CallbackQueue& Callbacks()
{
    static CallbackQueue state;
    return state;
}

} // namespace

void Push_SetEnabled(bool enabled)
{
    PushState& push = Push();
    CMutexLock lock(push.mutex);
    push.enabled = enabled;
    if (!enabled) {
        push.queue.clear();
        push.setUp = false;
    }
}

void Push_QueueEvent(int32_t type, int32_t status, const char* text)
{
    PushState& push = Push();
    CMutexLock lock(push.mutex);
    if (push.setUp)
        push.queue.push_back(PushEvent{status, type, text ? text : ""});
}

void Push_DispatchEvents()
{
    PushState& push = Push();
    std::vector<PushEvent> entries;
    {
        CMutexLock lock(push.mutex);
        if (push.queue.empty())
            return;
        g_DebugConsole.Output("dispatching push events...\n");
        entries.swap(push.queue);
    }
    DsMutexGuard dsLock;
    for (const PushEvent& entry : entries) {
        const bool known = entry.type >= 0 && entry.type < 3;
        const char* textKey = entry.status == 0 ? "error" : entry.type == 0 ? "reg_id" : "data";
        const DsMapTriple triples[] = {
            {"type", 0.0, known ? kPushTypeNames[entry.type] : ""},
            {"status", double(entry.status), nullptr},
            {textKey, 0.0, entry.text.c_str()},
        };
        const int32_t map = DsMap_CreateWithValues(3, triples);
        const int32_t saved = g_AsyncLoad;
        g_AsyncLoad = map;
        Async_DispatchEvent(kPushEvent);
        g_AsyncLoad = saved;
        DsMap_Destroy(map);
    }
}

void Platform_SetCallbackQueue(int32_t queue)
{
    CallbackQueue& callbacks = Callbacks();
    CMutexLock lock(callbacks.mutex);
    callbacks.queue = queue;
}

void Platform_ProcessEvents()
{
    CallbackQueue& callbacks = Callbacks();
    CMutexLock lock(callbacks.mutex);
    while (callbacks.queue >= 0 && DsQueue_Size(callbacks.queue) > 0) {
        DynValue head = DynValue_Undefined();
        DsQueue_Dequeue(callbacks.queue, &head);
        const bool isCall = head.Kind() == KIND_REAL && head.real >= 0;
        const int32_t script = isCall ? int32_t(head.real) : -1;
        head.Destroy();
        if (!isCall)
            continue;
        DynValue countValue = DynValue_Undefined();
        DsQueue_Dequeue(callbacks.queue, &countValue);
        int32_t count = int32_t(DynValue_ToReal(countValue));
        countValue.Destroy();
        // A record cut short gives the script only the values that are there.
        const int32_t available = DsQueue_Size(callbacks.queue);
        count = count < 0 ? 0 : count > available ? available : count;
        std::vector<DynValue> values(size_t(count), DynValue_Undefined());
        for (DynValue& value : values)
            DsQueue_Dequeue(callbacks.queue, &value);
        ScriptArguments arguments{count, values.data()};
        DynValue local = DynValue_Undefined();
        // Script_Perform frees the arguments; a runtime error has been shown by whatever raised it.
        Script_Perform(script, nullptr, nullptr, count, &local, &arguments);
        local.Destroy();
    }
}


void Platform_SetUrlOpener(UrlOpener opener)
{
    g_UrlOpener = opener;
}

int32_t Platform_OpenURL(const char* url)
{
    (g_UrlOpener ? g_UrlOpener : Host_OpenURL)(url);
    return 0;
}

void Platform_RequestRating(const char* message, const char* yesText, const char* noText, const char* url)
{
    std::string text = message ? message : "";
    for (char& c : text)
        if (c == '#')
            c = '\n';
    if (Host_AskChoice(text.c_str(), noText, yesText))
        Platform_OpenURL(url);
}

void Services_RegisterCloudFunctions()
{
    Code_Function_AddTable({{"cloud_file_save", F_CloudFileSave, 2},
                            {"cloud_string_save", F_CloudStringSave, 2},
                            {"cloud_synchronise", F_CloudSynchronise, 0}});
}

void Services_RegisterUrlFunctions()
{
    Code_Function_AddTable({{"url_open", F_UrlOpen, 1},
                            {"Quill_OpenURL", F_UrlOpen, 1},
                            {"url_open_ext", F_UrlOpenFirstArgument, 2},
                            {"Quill_OpenURL_ext", F_UrlOpenFirstArgument, 2},
                            {"url_open_full", F_UrlOpenFirstArgument, 3},
                            {"Quill_OpenURL_full", F_UrlOpenFirstArgument, 3},
                            {"url_get_domain", F_UrlGetDomain, 1}});
}

void Services_RegisterAdsAndRatingFunctions()
{
    Code_Function_AddTable({{"shop_leave_rating", F_ShopLeaveRating, 4},
                            {"Quill_LeaveRating", F_ShopLeaveRating, 4},
                            {"Quill_EnableAds", F_AdsEnable, 5},
                            {"ads_enable", F_AdsEnable, 3},
                            {"ads_disable", F_AdsDisable, 1},
                            {"Quill_DisableAds", F_AdsDisable, 0},
                            {"ads_move", F_AdsMove, 3},
                            {"ads_event", F_AdsEvent, 1},
                            {"ads_event_preload", F_AdsEventPreload, 1},
                            {"ads_get_display_width", F_AdsDisplayWidth, 1},
                            {"ads_get_display_height", F_AdsDisplayHeight, 1},
                            {"ads_interstitial_available", F_Zero, 0},
                            {"ads_interstitial_display", F_Zero, 0},
                            {"ads_engagement_available", F_Zero, 1},
                            {"ads_engagement_active", F_Zero, 1},
                            {"ads_engagement_launch", F_Nothing, 1},
                            {"ads_set_reward_callback", F_Nothing, 1},
                            {"ads_setup", F_AdsSetup, 2}});
}

void InitPushFunctions()
{
    g_ReleaseConsole.Output("InitPushFunctions...");
    PushState& push = Push();
    if (push.enabled && !push.setUp) {
        CMutexLock lock(push.mutex);
        push.queue.clear();
        push.setUp = true;
    }
    Code_Function_AddTable({{"push_local_notification", F_PushLocalNotification, 4},
                            {"push_get_first_local_notification", F_PushGetLocalNotification, 1},
                            {"push_get_next_local_notification", F_PushGetLocalNotification, 1},
                            {"push_cancel_local_notification", F_Zero, 1},
                            {"push_get_application_badge_number", F_Zero, 0},
                            {"push_set_application_badge_number", F_PushSetBadge, 1}});
}
