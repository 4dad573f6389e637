// The HTTP transport over libcurl: one thread per transfer, bounded in redirects, time and size,
// with TLS verification always on. A transfer's thread touches nothing of the engine: it leaves
// progress and outcome in its own record, which the queue pass carries into the entry on the
// main thread. So the threads can always be stopped and joined, also at process exit.
#include "engine/IO/IO_Http.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>
#include <thread>
#include <utility>

namespace {

std::once_flag g_CurlReady;
HttpLimits g_Limits = kHttpLimits;

struct Transfer {
    // Set before the thread starts.
    int32_t id;
    std::string url;
    std::string method;
    HttpHeaders headers;
    std::vector<uint8_t> body;
    bool hasBody;
    bool reportsProgress;
    HttpLimits limits;
    // The thread's own until `finished` is set.
    CURL* curl = nullptr;
    std::vector<uint8_t> received;
    std::string responseHeaders;
    bool overLimit = false;
    bool delivered = false;     // a body arrived (possibly empty)
    int32_t status = 0;
    std::string finalUrl;
    std::string error;
    // Shared with the main thread, under g_TransfersMutex.
    int64_t newBytes = 0;       // received since the main thread last looked
    int64_t total = -1;         // announced length
    bool finished = false;
};

// Transfers by entry id, until the main thread has taken the outcome (or the entry is gone), and
// the threads, until joined. Both only under g_TransfersMutex; the queue's lock, when held too, is
// taken first.
std::mutex g_TransfersMutex;
std::map<int32_t, std::shared_ptr<Transfer>> g_Transfers;
struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};
std::vector<Worker> g_Workers;
std::atomic<bool> g_Stopping{false};

class AsyncLock {
public:
    AsyncLock() { Async_Lock(); }
    ~AsyncLock() { Async_Unlock(); }
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;
};

size_t OnBody(char* bytes, size_t size, size_t count, void* context)
{
    Transfer* transfer = static_cast<Transfer*>(context);
    const size_t n = size * count;
    if (int64_t(transfer->received.size() + n) > transfer->limits.responseBytes) {
        transfer->overLimit = true;
        return 0;
    }
    transfer->received.insert(transfer->received.end(), bytes, bytes + n);
    if (transfer->reportsProgress) {
        curl_off_t total = -1;
        curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        std::lock_guard<std::mutex> lock(g_TransfersMutex);
        transfer->newBytes += int64_t(n);
        transfer->total = int64_t(total);
    }
    return n;
}

// Keeps the header lines of the last response only (a redirect's own headers are dropped).
size_t OnHeader(char* bytes, size_t size, size_t count, void* context)
{
    Transfer* transfer = static_cast<Transfer*>(context);
    const size_t n = size * count;
    if (n >= 5 && strncmp(bytes, "HTTP/", 5) == 0)
        transfer->responseHeaders.clear();
    else
        transfer->responseHeaders.append(bytes, n);
    return n;
}

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return g_Stopping.load() ? 1 : 0;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// Runs on the transfer's thread: everything it fills is the transfer's own.
void Perform(Transfer& transfer)
{
    CURL* curl = curl_easy_init();
    if (!curl) {
        transfer.error = "no transfer handle";
        return;
    }
    transfer.curl = curl;
    curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A transfer that began on TLS stays on it.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, StartsWith(transfer.url, "https://") ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(transfer.limits.redirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(transfer.limits.connectMilliseconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(transfer.limits.totalMilliseconds));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.limits.responseBytes));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);

    // Setting a body makes curl send a POST: any other method with a body is named explicitly. A
    // GET with an empty body (scripts often pass "") stays a GET; a HEAD never sends one.
    const bool sendsBody = transfer.method == "POST" ||
                           (transfer.hasBody && transfer.method != "HEAD" && !(transfer.method == "GET" && transfer.body.empty()));
    if (sendsBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, transfer.body.empty() ? "" : reinterpret_cast<const char*>(transfer.body.data()));
        if (transfer.method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
    } else if (transfer.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (transfer.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
    }
    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : transfer.headers) {
        if (strcasecmp(name.c_str(), "Content-Length") == 0)
            continue;
        // "Name;" is how curl sends a header with an empty value ("Name:" would remove it).
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList = curl_slist_append(headerList, line.c_str());
    }
    if (headerList)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    transfer.finalUrl = effective ? effective : transfer.url;
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    transfer.curl = nullptr;
    transfer.status = int32_t(status);
    transfer.delivered = code == CURLE_OK;
    if (!transfer.delivered)
        transfer.error = transfer.overLimit ? "response too large" : curl_easy_strerror(code);
}

// Joins the threads that have ended and forgets the transfers whose entry is gone (the caller
// holds the queue's lock, then g_TransfersMutex).
void ReapLocked()
{
    for (auto it = g_Workers.begin(); it != g_Workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = g_Workers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = g_Transfers.begin(); it != g_Transfers.end();) {
        if (it->second->finished && !Async_FindEntry(it->first))
            it = g_Transfers.erase(it);
        else
            ++it;
    }
}

// Stops every transfer and joins its thread; the threads wait for nothing the caller may hold.
void StopAndJoin()
{
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(g_TransfersMutex);
        workers.swap(g_Workers);
    }
    g_Stopping.store(true);
    for (Worker& worker : workers)
        worker.thread.join();
}

// The queue pass's look at a transfer's entry (main thread, queue's lock held): progress since
// the last pass, then the outcome.
void StepEntry(HTTP_REQ_CONTEXT* entry)
{
    std::shared_ptr<Transfer> transfer;
    int64_t bytes = 0, total = -1;
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(g_TransfersMutex);
        auto it = g_Transfers.find(entry->id);
        if (it == g_Transfers.end())
            return;
        transfer = it->second;
        bytes = std::exchange(transfer->newBytes, 0);
        total = transfer->total;
        finished = transfer->finished;
        if (finished)
            g_Transfers.erase(it);
    }
    if (bytes > 0)
        LoadSave_HttpProgress(entry->id, total, bytes);
    // Once finished, the thread no longer touches the transfer.
    if (!finished)
        return;
    if (transfer->delivered) {
        static const uint8_t kEmpty = 0;
        const uint8_t* body = transfer->received.empty() ? &kEmpty : transfer->received.data();
        LoadSave_HttpFinished(body, int64_t(transfer->received.size()), transfer->status,
                              transfer->responseHeaders.c_str(), entry->id, transfer->finalUrl.c_str());
        return;
    }
    DebugOutput("Download Error : %s\n", transfer->error.c_str());
    int32_t status = transfer->status;
    if (status == 200) {
        DebugOutput("http request failed yet has success response code\n");
        status = 500;
    }
    LoadSave_HttpFinished(nullptr, 0, status, "", entry->id, transfer->finalUrl.empty() ? nullptr : transfer->finalUrl.c_str());
}

int32_t Start(const char* url, const char* method, const HttpHeaders& headers, const uint8_t* body, int64_t bodyLength,
              bool reportsProgress, AsyncCompletion completion, AsyncCleanup cleanup, void* userData)
{
    std::call_once(g_CurlReady, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // A process that ends with transfers running (a fatal error, say) stops and joins them
        // before the libraries under them are torn down.
        std::atexit(StopAndJoin);
    });
    auto transfer = std::make_shared<Transfer>();
    transfer->url = url ? url : "";
    transfer->method = method;
    transfer->headers = headers;
    transfer->hasBody = body != nullptr;
    if (body && bodyLength > 0)
        transfer->body.assign(body, body + bodyLength);
    transfer->reportsProgress = reportsProgress;
    transfer->limits = g_Limits;

    AsyncLock queueLock;
    HTTP_REQ_CONTEXT* entry = new HTTP_REQ_CONTEXT(url, kHttpEntryBlock, completion, cleanup, userData, false);
    entry->step = StepEntry;
    const int32_t id = transfer->id = entry->id;
    {
        std::lock_guard<std::mutex> lock(g_TransfersMutex);
        ReapLocked();
        g_Transfers[id] = transfer;
        auto done = std::make_shared<std::atomic<bool>>(false);
        g_Workers.push_back(Worker{std::thread([transfer, done]() mutable {
                                       Perform(*transfer);
                                       {
                                           std::lock_guard<std::mutex> lock(g_TransfersMutex);
                                           transfer->finished = true;
                                       }
                                       transfer.reset();
                                       done->store(true);
                                   }),
                                   done});
    }
    return id;
}

} // namespace

void LoadSave_HttpSetLimits(const HttpLimits& limits)
{
    g_Limits = limits;
}

bool Http_IsToken(const char* text)
{
    if (!text || !*text)
        return false;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 32 || c >= 127 || strchr("()<>@,;:\\\"/[]?={}", c))
            return false;
    }
    return true;
}

bool Http_IsHeaderValue(const char* text)
{
    return text && !strpbrk(text, "\r\n");
}

int32_t LoadSave_HttpGet(const char* url, int32_t, AsyncCompletion completion, AsyncCleanup cleanup, void* userData)
{
    return Start(url, "GET", {}, nullptr, 0, true, completion, cleanup, userData);
}

int32_t LoadSave_HttpPost(const char* url, const char* body, AsyncCompletion completion, AsyncCleanup cleanup,
                          void* userData)
{
    const HttpHeaders headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    const char* text = body ? body : "";
    return Start(url, "POST", headers, reinterpret_cast<const uint8_t*>(text), int64_t(strlen(text)), false,
                 completion, cleanup, userData);
}

int32_t LoadSave_HttpRequest(const char* url, const char* method, const HttpHeaders& headers, const uint8_t* body,
                             AsyncCompletion completion, AsyncCleanup cleanup, void* userData, int32_t bodyLength)
{
    int64_t length = body && bodyLength < 0 ? int64_t(strlen(reinterpret_cast<const char*>(body))) : bodyLength;
    return Start(url, method, headers, body, length, false, completion, cleanup, userData);
}

void LoadSave_HttpProgress(int32_t id, int64_t total, int64_t bytes)
{
    AsyncLock lock;
    HTTP_REQ_CONTEXT* entry = Async_FindEntry(id);
    if (!entry || entry->state == ASYNC_COMPLETE)
        return;
    entry->state = ASYNC_RECEIVING;
    entry->received = int32_t(std::min<int64_t>(int64_t(entry->received) + bytes, INT32_MAX));
    entry->total = int32_t(std::clamp<int64_t>(total, -1, INT32_MAX));
}

void LoadSave_HttpFinished(const uint8_t* bytes, int64_t length, int32_t status, const char* headers, int32_t id,
                           const char* finalUrl)
{
    AsyncLock lock;
    HTTP_REQ_CONTEXT* entry = Async_FindEntry(id);
    if (!entry)
        return;
    entry->status = status;
    LoadSave_ParseResponseHeaders(entry, headers);
    if (finalUrl) {
        MEM_FREE(entry->url);
        entry->url = String_Duplicate(finalUrl);
    }
    MEM_FREE(entry->data);
    entry->data = nullptr;
    entry->capacity = 0;
    entry->received = 0;
    // The body is kept with a zero after it; the size cap keeps it within 32-bit sizes.
    if (bytes && length >= 0 && length < INT32_MAX) {
        entry->data = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(length) + 1));
        if (length > 0)
            memcpy(entry->data, bytes, size_t(length));
        entry->data[length] = 0;
        entry->capacity = entry->received = int32_t(length + 1);
    }
    entry->state = ASYNC_COMPLETE;
}

int32_t Http_BodyLength(const HTTP_REQ_CONTEXT* entry)
{
    return entry->data && entry->received > 0 ? entry->received - 1 : 0;
}

int32_t Http_ImageLoadedMap(const char* filename, int32_t id, int32_t httpStatus, int32_t status)
{
    const DsMapTriple triples[] = {
        {"filename", 0.0, filename},
        {"id", double(id), nullptr},
        {"http_status", double(httpStatus), nullptr},
        {"status", double(status), nullptr},
    };
    return DsMap_CreateWithValues(4, triples);
}

void LoadSave_HttpStopAll()
{
    StopAndJoin();
    {
        std::lock_guard<std::mutex> lock(g_TransfersMutex);
        g_Transfers.clear();
    }
    g_Stopping.store(false);
}

int32_t LoadSave_HttpRunning()
{
    AsyncLock queueLock;
    std::lock_guard<std::mutex> lock(g_TransfersMutex);
    ReapLocked();
    return int32_t(g_Workers.size());
}
