// The HTTP built-ins: checking and building requests, and the completions that turn a finished
// request into its event map.
#include "engine/Function/Function_Http.h"

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Http.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool HasHttpPrefix(const char* url)
{
    return strncmp(url, "http://", 7) == 0 || strncmp(url, "https://", 8) == 0;
}

int32_t StringCompletion(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapIndex)
{
    const DsMapTriple triples[] = {
        {"id", double(entry->id), nullptr},
        {"url", 0.0, entry->url ? entry->url : ""},
        {"result", 0.0, entry->data ? reinterpret_cast<const char*>(entry->data) : ""},
        {"http_status", double(entry->status), nullptr},
        {"response_headers", double(entry->headerMap), nullptr},
        {"status", entry->data ? 0.0 : -1.0, nullptr},
    };
    *mapIndex = DsMap_CreateWithValues(6, triples);
    return ASYNC_EVENT_HTTP;
}

struct BufferTarget {
    BufferHandle handle;
    bool held;      // a use was taken, to be given back
};

// Writes the body into the target buffer from its position on; "result" is the position after
// it. A request whose buffer is gone (or never existed) delivers status -1.
int32_t BufferCompletion(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapIndex)
{
    BufferTarget* target = static_cast<BufferTarget*>(userData);
    IBuffer* buffer = target && target->held ? Buffer_FromHandle(target->handle) : nullptr;
    const int32_t length = Http_BodyLength(entry);
    double position = -1.0;
    double status = -1.0;
    if (buffer && entry->data) {
        int32_t end = length > 0 ? buffer->CopyBytesIn(entry->data, length, 0, length, buffer->cursor,
                                                       buffer->kind == buffer_grow, buffer->kind == buffer_wrap, false)
                                 : buffer->cursor;
        if (end >= 0) {
            buffer->cursor = end;
            position = end;
            status = 0.0;
        }
    }
    const DsMapTriple triples[] = {
        {"id", double(entry->id), nullptr},
        {"url", 0.0, entry->url ? entry->url : ""},
        {"result", position, nullptr},
        {"http_status", double(entry->status), nullptr},
        {"response_headers", double(entry->headerMap), nullptr},
        {"status", status, nullptr},
        {"contentLength", double(length), nullptr},
        {"sizeDownloaded", double(length), nullptr},
    };
    *mapIndex = DsMap_CreateWithValues(8, triples);
    return ASYNC_EVENT_HTTP;
}

void BufferCleanup(HTTP_REQ_CONTEXT* entry)
{
    BufferTarget* target = static_cast<BufferTarget*>(entry->userData);
    entry->userData = nullptr;
    if (target && target->held)
        Buffer_RemoveUse(target->handle);
    delete target;
}

// Writes the body to the save-area file named by the user data (through a temporary file).
int32_t FileCompletion(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapIndex)
{
    const char* name = static_cast<const char*>(userData);
    bool written = entry->data && LoadSave_WriteSaveFile(name, entry->data, Http_BodyLength(entry)) != 0;
    char path[LOADSAVE_PATH_SIZE];
    LoadSave_SavePath(path, sizeof path, name);
    const DsMapTriple triples[] = {
        {"id", double(entry->id), nullptr},
        {"url", 0.0, entry->url ? entry->url : ""},
        {"result", 0.0, path},
        {"http_status", double(entry->status), nullptr},
        {"response_headers", double(entry->headerMap), nullptr},
        {"status", written ? 0.0 : -1.0, nullptr},
    };
    *mapIndex = DsMap_CreateWithValues(6, triples);
    return ASYNC_EVENT_HTTP;
}

void FreeUserText(HTTP_REQ_CONTEXT* entry)
{
    MEM_FREE(entry->userData);
    entry->userData = nullptr;
}

// The header map's entries as a list of name and value texts, in the map's order. False when a
// name is not a token or a value holds a line end. A "Content-Length" entry shortens the body.
bool ReadHeaders(int32_t mapHandle, HttpHeaders& headers, int32_t& bodyLength)
{
    DsMutexGuard lock;
    const CDsMap* map = DsMap_GetMap(mapHandle);
    if (!map)
        return true;
    bool valid = true;
    map->ForEach([&](const DsMapEntry& entry) {
        std::string texts[2];
        for (int i = 0; i < 2; ++i) {
            const DynValue& value = i == 0 ? entry.key : entry.value;
            char* start = nullptr;
            char* end = nullptr;
            int32_t capacity = 0;
            DynValue_ToText(&end, &start, &capacity, value);
            texts[i] = start ? std::string(start, size_t(end - start)) : std::string();
            MEM_FREE(start);
        }
        if (!Http_IsToken(texts[0].c_str()) || !Http_IsHeaderValue(texts[1].c_str()) ||
            texts[1].find('\0') != std::string::npos) {
            valid = false;
            return;
        }
        if (texts[0] == "Content-Length") {
            const int32_t declared = std::max(0, atoi(texts[1].c_str()));
            if (bodyLength == -1 || bodyLength > declared)
                bodyLength = declared;
        }
        headers.emplace_back(texts[0], texts[1]);
    });
    return valid;
}

} // namespace

BUILTIN(F_HttpGet)
{
    const char* url = QVGS(args, 0);
    if (!HasHttpPrefix(url)) {
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, LoadSave_HttpGet(url, 0, StringCompletion, nullptr, nullptr));
}

BUILTIN(F_HttpGetFile)
{
    const char* url = QVGS(args, 0);
    const char* name = QVGS(args, 1);
    char path[LOADSAVE_PATH_SIZE];
    if (!HasHttpPrefix(url) || LoadSave_SavePath(path, sizeof path, name) != 0) {
        Result_SetReal(result, -1.0);
        return;
    }
    LoadSave_CreateSaveFolders(name);
    Result_SetReal(result, LoadSave_HttpGet(url, 0, FileCompletion, FreeUserText, String_Duplicate(name)));
}

BUILTIN(F_HttpPostString)
{
    const char* url = QVGS(args, 0);
    const char* body = QVGS(args, 1);
    if (!HasHttpPrefix(url)) {
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, LoadSave_HttpPost(url, body, StringCompletion, nullptr, nullptr));
}

BUILTIN(F_HttpRequest)
{
    Result_SetReal(result, -1.0);
    const char* url = QVGS(args, 0);
    const char* method = QVGS(args, 1);
    const DynValue& bodyArgument = args[3];
    const bool stringBody = bodyArgument.Kind() == KIND_STRING;
    const char* text = stringBody ? QVGS(args, 3) : nullptr;
    int32_t bufferIndex = stringBody ? -1 : QVGI32(args, 3);
    IBuffer* buffer = stringBody ? nullptr : Buffer_Get(bufferIndex);
    int32_t bodyLength = stringBody ? int32_t(strnlen(text, INT32_MAX)) : buffer && buffer->usedSize > 0 ? buffer->usedSize : -1;

    HttpHeaders headers;
    const DynValue& headerArgument = args[2];
    const int32_t headerMap = headerArgument.Kind() == KIND_UNDEFINED ? -1 : QVGI32(args, 2);
    if (!ReadHeaders(headerMap, headers, bodyLength) || !HasHttpPrefix(url) || !Http_IsToken(method))
        return;

    if (stringBody) {
        Result_SetReal(result, LoadSave_HttpRequest(url, method, headers, reinterpret_cast<const uint8_t*>(text),
                                                    StringCompletion, nullptr, nullptr, int32_t(strlen(text))));
        return;
    }
    if (buffer && buffer->usedSize > 0) {
        const int32_t length = std::min(std::max(bodyLength, 0), buffer->usedSize);
        Result_SetReal(result, LoadSave_HttpRequest(url, method, headers, buffer->data, StringCompletion, nullptr,
                                                    nullptr, length));
        return;
    }
    // An empty buffer receives the response; the request holds it until the event has run.
    BufferTarget* target = new BufferTarget{Buffer_GetHandle(bufferIndex), false};
    target->held = buffer && Buffer_AddUse(target->handle);
    Result_SetReal(result, LoadSave_HttpRequest(url, method, headers, nullptr, BufferCompletion, BufferCleanup, target, 0));
}

BUILTIN(F_HttpGetRequestCrossOrigin)
{
    Value_SetString(*result, "");
}

BUILTIN(F_HttpSetRequestCrossOrigin) {}
