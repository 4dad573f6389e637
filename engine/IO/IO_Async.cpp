// The asynchronous event queue: its entries, the posting of event maps, the per-step pass and the
// dispatch by event number.
#include "engine/IO/IO_Async.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Thread.h"

#include <cstring>
#include <string>

int32_t g_AsyncLoad = -1;

namespace {

HTTP_REQ_CONTEXT* g_Head = nullptr;
int32_t g_NextId = 0;
AsyncEventPerformer g_Performer = nullptr;

CMutex& HttpMutex()
{
    // Never destroyed: a process may end (a fatal error in an event) while it is held.
    static CMutex* mutex = new CMutex("HttpMutex");
    return *mutex;
}

class HttpLock {
public:
    HttpLock() { HttpMutex().Lock(); }
    ~HttpLock() { HttpMutex().Unlock(); }
    HttpLock(const HttpLock&) = delete;
    HttpLock& operator=(const HttpLock&) = delete;
};

// Destroys the map only while its slot still holds the map it was given for: a script may have
// destroyed it meanwhile, and its index (even its address) may now belong to a newer map.
void DestroyMapIfSame(int32_t handle, uint64_t serial)
{
    DsMutexGuard lock;
    if (handle >= 0 && serial != 0 && DsMap_GetSerial(handle) == serial)
        DsMap_DestroyNested(handle);
}

void Unlink(HTTP_REQ_CONTEXT* entry)
{
    if (g_Head == entry) {
        g_Head = entry->next;
    } else {
        for (HTTP_REQ_CONTEXT* p = g_Head; p; p = p->next) {
            if (p->next == entry) {
                p->next = entry->next;
                break;
            }
        }
    }
    entry->next = nullptr;
}

// What a posted map event carries.
struct AsyncEventData {
    int32_t map;
    int32_t event;
    BufferHandle buffer;    // index -1 for none
    uint64_t mapSerial;
};

int32_t PostedCompletion(HTTP_REQ_CONTEXT*, void* userData, int32_t* mapIndex)
{
    AsyncEventData* posted = static_cast<AsyncEventData*>(userData);
    *mapIndex = posted->map;
    return posted->event;
}

void PostedCleanup(HTTP_REQ_CONTEXT* entry)
{
    AsyncEventData* posted = static_cast<AsyncEventData*>(entry->userData);
    entry->userData = nullptr;
    if (!posted)
        return;
    DestroyMapIfSame(posted->map, posted->mapSerial);
    if (posted->buffer.index >= 0 && Buffer_FromHandle(posted->buffer))
        Buffer_Release(posted->buffer.index);
    delete posted;
}

void Post(int32_t mapIndex, BufferHandle buffer, int32_t event)
{
    AsyncEventData* posted = new AsyncEventData{mapIndex, event, buffer, DsMap_GetSerial(mapIndex)};
    HttpLock lock;
    HTTP_REQ_CONTEXT* entry = new HTTP_REQ_CONTEXT(nullptr, 0, PostedCompletion, PostedCleanup, posted, true);
    entry->state = ASYNC_COMPLETE;
}

// Delivers one complete entry, already unlinked, and deletes it.
void Deliver(HTTP_REQ_CONTEXT* entry)
{
    g_AsyncLoad = -1;
    int32_t event = 0;
    if (entry->completion)
        event = entry->completion(entry, entry->userData, &g_AsyncLoad);
    // The pass owns the map the completion gave it, whatever the handlers do with async_load.
    const int32_t map = g_AsyncLoad;
    const uint64_t serial = DsMap_GetSerial(map);
    if (event > 59)
        Async_DispatchEvent(event);
    DestroyMapIfSame(map, serial);
    g_AsyncLoad = -1;
    if (entry->cleanup)
        entry->cleanup(entry);
    delete entry;
}

void DeliverProgress(HTTP_REQ_CONTEXT* entry)
{
    const DsMapTriple triples[] = {
        {"id", double(entry->id), nullptr},
        {"status", 1.0, nullptr},
        {"url", 0.0, entry->url ? entry->url : ""},
        {"contentLength", double(entry->total), nullptr},
        {"sizeDownloaded", double(entry->received), nullptr},
    };
    const int32_t map = DsMap_CreateWithValues(5, triples);
    const uint64_t serial = DsMap_GetSerial(map);
    g_AsyncLoad = map;
    Async_DispatchEvent(62);
    DestroyMapIfSame(map, serial);
    g_AsyncLoad = -1;
}

} // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url_, int32_t dataSize, AsyncCompletion completion_,
                                   AsyncCleanup cleanup_, void* userData_, bool append)
{
    HttpLock httpLock;
    DsMutexGuard dsLock;
    if (dataSize > 0) {
        data = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(dataSize)));
        memset(data, 0xFF, size_t(dataSize));
        capacity = dataSize;
    }
    url = String_Duplicate(url_);
    completion = completion_;
    cleanup = cleanup_;
    userData = userData_;
    id = g_NextId++;
    headerMap = DsMap_NewEmpty();
    m_headerMapSerial = DsMap_GetSerial(headerMap);
    if (append && g_Head) {
        HTTP_REQ_CONTEXT* tail = g_Head;
        while (tail->next)
            tail = tail->next;
        tail->next = this;
    } else {
        next = g_Head;
        g_Head = this;
    }
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    HttpLock lock;
    MEM_FREE(data);
    MEM_FREE(url);
    if (headerMap != -1)
        DestroyMapIfSame(headerMap, m_headerMapSerial);
}

int32_t Async_NextRequestId()
{
    HttpLock lock;
    return g_NextId;
}

void Async_Lock()
{
    HttpMutex().Lock();
}

void Async_Unlock()
{
    HttpMutex().Unlock();
}

void Async_PostMapEvent(int32_t mapIndex, int32_t event)
{
    Post(mapIndex, {-1, 0}, event);
}

void Async_PostMapBufferEvent(int32_t mapIndex, int32_t bufferIndex, int32_t event)
{
    Post(mapIndex, Buffer_GetHandle(bufferIndex), event);
}

void LoadSave_ParseResponseHeaders(HTTP_REQ_CONTEXT* entry, const char* headers)
{
    if (!entry || !headers)
        return;
    const char* line = headers;
    while (*line) {
        const char* end = line;
        while (*end && *end != '\r' && *end != '\n')
            ++end;
        std::string text(line, size_t(end - line));
        size_t colon = text.find(": ");
        if (colon != std::string::npos && colon > 0)
            DsMap_AddStringUnchecked(entry->headerMap, text.substr(0, colon).c_str(), text.c_str() + colon + 2);
        line = end;
        while (*line == '\r' || *line == '\n')
            ++line;
    }
}

void Async_Pass()
{
    HttpLock httpLock;
    DsMutexGuard dsLock;
    HTTP_REQ_CONTEXT* entry = g_Head;
    while (entry) {
        if (!entry->active) {
            entry = entry->next;
            continue;
        }
        if (entry->step)
            entry->step(entry);
        if (entry->state == ASYNC_COMPLETE) {
            Unlink(entry);
            Deliver(entry);
            // Handlers may have queued or completed entries: start again from the head.
            entry = g_Head;
            continue;
        }
        if (entry->state == ASYNC_RECEIVING && entry->completion)
            DeliverProgress(entry);
        entry = entry->next;
    }
}

void Async_DispatchEvent(int32_t event)
{
    // Asynchronous events are 60 to 75, except 65 and 68 (networking is performed directly).
    if (event < 60 || event > 75 || !((0xFEDF >> (event - 60)) & 1))
        return;
    if (g_Performer)
        g_Performer(event);
}

void Async_PerformEvent(int32_t event)
{
    if (g_Performer)
        g_Performer(event);
}

void Async_SetEventPerformer(AsyncEventPerformer performer)
{
    g_Performer = performer;
}

HTTP_REQ_CONTEXT* Async_FindEntry(int32_t id)
{
    for (HTTP_REQ_CONTEXT* p = g_Head; p; p = p->next) {
        if (p->id == id)
            return p;
    }
    return nullptr;
}

int32_t Async_CountQueued()
{
    HttpLock lock;
    int32_t count = 0;
    for (HTTP_REQ_CONTEXT* p = g_Head; p; p = p->next)
        ++count;
    return count;
}

void Async_Init()
{
    Async_Free();
}

void Async_Free()
{
    HttpLock httpLock;
    DsMutexGuard dsLock;
    while (HTTP_REQ_CONTEXT* entry = g_Head) {
        g_Head = entry->next;
        entry->next = nullptr;
        if (entry->cleanup)
            entry->cleanup(entry);
        delete entry;
    }
    g_AsyncLoad = -1;
}
