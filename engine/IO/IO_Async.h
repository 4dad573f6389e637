// The asynchronous event queue: results of work that ends outside the step (HTTP replies,
// dialogs, buffer saves and loads, audio, gamepads) wait here until the step's pass delivers them
// to the game as other events 60 to 75, with a ds_map in async_load.
#pragma once

#include "engine/Buffer/Buffer_Table.h"

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Called once the entry is complete: stores the event's map into *mapIndex (it becomes async_load)
// and answers the other-event number; 59 or less delivers nothing.
typedef int32_t (*AsyncCompletion)(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapIndex);
// Called after the completion (or when the entry is dropped); frees the user data.
typedef void (*AsyncCleanup)(HTTP_REQ_CONTEXT* entry);
// Called for every active entry on every pass.
typedef void (*AsyncStep)(HTTP_REQ_CONTEXT* entry);

enum AsyncState : int32_t {
    ASYNC_WAITING = 1,
    ASYNC_RECEIVING = 3,
    ASYNC_COMPLETE = 7,
};

// One queue entry. Subclasses add fields and their own destructors; the queue treats them as this.
struct HTTP_REQ_CONTEXT {
    // Enters the queue: at its tail with `append` (when it is not empty), else at its head.
    // A data block of dataSize bytes (all 0xFF) is made when dataSize is positive.
    HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, AsyncCompletion completion, AsyncCleanup cleanup,
                     void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    bool active = true;
    int32_t state = ASYNC_WAITING;
    AsyncCompletion completion = nullptr;
    AsyncCleanup cleanup = nullptr;
    AsyncStep step = nullptr;
    void* userData = nullptr;
    char* url = nullptr;
    int32_t id = 0;                 // from one process-wide counter
    int32_t status = 200;           // HTTP or dialog status
    int32_t headerMap = -1;         // ds_map of response headers, -1 when none
    uint32_t kindMark = 0;          // dialogs set 1
    uint8_t* data = nullptr;        // received bytes
    int32_t capacity = 0;
    int32_t received = 0;
    int32_t total = -1;             // announced content length

private:
    uint64_t m_headerMapSerial = 0;
};

// The value of the built-in variable async_load: the map of the event being delivered, else -1.
extern int32_t g_AsyncLoad;

// The queue's lock ("HttpMutex"), taken before DsMutex wherever both are held.
void Async_Lock();
void Async_Unlock();

// Posts a map as other event n, delivered after the entries already queued; the queue then owns
// the map. The buffer form also releases the buffer once the event has run.
void Async_PostMapEvent(int32_t mapIndex, int32_t event);
void Async_PostMapBufferEvent(int32_t mapIndex, int32_t bufferIndex, int32_t event);
// Fills the entry's header map from a block of "Name: value" lines (a repeated name keeps its
// first value).
void LoadSave_ParseResponseHeaders(HTTP_REQ_CONTEXT* entry, const char* headers);

// The per-step pass: runs the per-step callbacks, delivers complete entries and progress events.
void Async_Pass();
// Performs other event n (60 to 75, not 65 or 68) through the installed performer.
void Async_DispatchEvent(int32_t event);
// Performs other event n at once, outside the queue (networking's event 68 runs inside its poll).
void Async_PerformEvent(int32_t event);
// The event module's performer of asynchronous events: other event n on every instance that has
// it (none until one is installed).
typedef void (*AsyncEventPerformer)(int32_t event);
void Async_SetEventPerformer(AsyncEventPerformer performer);

// The id the next entry will take (read, not taken).
int32_t Async_NextRequestId();
// The queued entry with that id, or null; the caller holds the queue's lock.
HTTP_REQ_CONTEXT* Async_FindEntry(int32_t id);
// Entries in the queue (for reports and tests).
int32_t Async_CountQueued();
// Module start and end. Async_Free drops every queued entry without delivering it (its clean-up
// still runs), so nothing of a finished game reaches the next one; it must run before maps and
// buffers are destroyed at game end.
void Async_Init();
void Async_Free();
