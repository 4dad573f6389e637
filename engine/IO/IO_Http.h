// HTTP requests of the game: entries of the asynchronous event queue, carried out by the libcurl
// transport, each on a thread of its own, and filled in when they finish.
#pragma once

#include "engine/IO/IO_Async.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Bytes of the block a request entry starts with (all 0xFF until the response replaces it).
constexpr int32_t kHttpEntryBlock = 131072;

// Bounds of every transfer.
struct HttpLimits {
    int32_t redirects;
    int64_t connectMilliseconds;
    int64_t totalMilliseconds;
    int64_t responseBytes;      // a longer response body fails the transfer
};
constexpr HttpLimits kHttpLimits = {10, 15000, 120000, int64_t(64) << 20};
// Replaces the bounds for the transfers started afterwards (tests shorten them).
void LoadSave_HttpSetLimits(const HttpLimits& limits);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Whether the text is an HTTP token (a method or a header name).
bool Http_IsToken(const char* text);
// Whether the text can be a header value: no CR, LF or NUL.
bool Http_IsHeaderValue(const char* text);

// Each queues an entry (at the head of the queue, with the url as given) and starts its transfer;
// the answer is the entry's id. Only "http" and "https" are fetched, also on redirects, and a
// transfer that began on "https" is never redirected to "http". Headers named Content-Length are
// not sent: the length is always that of the body.
int32_t LoadSave_HttpGet(const char* url, int32_t unused, AsyncCompletion completion, AsyncCleanup cleanup,
                         void* userData);
int32_t LoadSave_HttpPost(const char* url, const char* body, AsyncCompletion completion, AsyncCleanup cleanup,
                          void* userData);
// A negative body length means the body's text length; a null body sends none.
int32_t LoadSave_HttpRequest(const char* url, const char* method, const HttpHeaders& headers, const uint8_t* body,
                             AsyncCompletion completion, AsyncCleanup cleanup, void* userData, int32_t bodyLength);

// What the transport reports for an entry, on the main thread from the queue pass (an id no
// longer queued changes nothing): bytes received since the last report with the announced
// length, and the end of the transfer. A finished transfer
// with no body (it failed) leaves the entry without data.
void LoadSave_HttpProgress(int32_t id, int64_t total, int64_t bytes);
void LoadSave_HttpFinished(const uint8_t* bytes, int64_t length, int32_t status, const char* headers, int32_t id,
                           const char* finalUrl);

// Bytes of the response body a finished entry holds, without the zero the transport adds after
// them; 0 when no body arrived.
int32_t Http_BodyLength(const HTTP_REQ_CONTEXT* entry);
// The map of the "Image Loaded" event of a downloaded sprite or background: the URL, the slot the
// image fills, the HTTP status and the status (-1 when no bytes arrived, else 0).
int32_t Http_ImageLoadedMap(const char* filename, int32_t id, int32_t httpStatus, int32_t status);

// Stops every running transfer and waits for its thread (game stop, tests).
void LoadSave_HttpStopAll();
// Transfers whose threads are still running.
int32_t LoadSave_HttpRunning();
