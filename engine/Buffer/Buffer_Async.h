// Asynchronous buffer save and load: requests queued by the built-ins, carried out by the next
// asynchronous-event pass and answered with a "Save-Load" event (other event 72).
#pragma once

#include "engine/Buffer/Buffer_Table.h"
#include "engine/IO/IO_Async.h"

#include <cstdint>

class CGameInstance;

// One file of a request; the newest entry comes first.
struct AsyncFileEntry {
    AsyncFileEntry* next;
    BufferHandle buffer;    // loads: where the bytes go
    char* fileName;
    uint8_t* data;          // saves: the bytes taken when the save was asked for
    int32_t size;           // saves: bytes taken; loads: bytes of the file to take (negative: all)
    int32_t offset;         // saves: where they were taken from; loads: where they go
    bool refused;           // the range asked for lay outside the buffer: the entry fails
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncFileEntry* files, const char* groupName, bool save);
    ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

    // The per-step callback: writes or reads every file, then marks the request complete.
    static void Process(HTTP_REQ_CONTEXT* entry);

    AsyncFileEntry* files;
    char* groupName;
    bool save;
    int32_t resultStatus = 1;   // 0 as soon as any file fails
    int32_t error = 0;
    bool usesReturned = false;  // loads: the buffers' use counts have been given back
};

// Other-event number of the "Save-Load" event.
constexpr int32_t ASYNC_EVENT_SAVE_LOAD = 72;

void buffer_save_async(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void buffer_load_async(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void buffer_async_group_begin(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                              DynValue* args);
void buffer_async_group_end(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                            DynValue* args);
void buffer_async_group_option(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                               DynValue* args);

// Closes any open group and drops its pending entries (their buffers' use counts given back).
void Buffer_AsyncReset();
