// The HTTP built-ins and their transport against a loopback server: ids, the three kinds of
// result with their maps, progress events, the refused requests and the transport's bounds.
#include "engine/Background/Background_Main.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/IO/IO_Http.h"
#include "tests/File/File_Harness.h"
#include "tests/HttpThreads/Http_Server.h"
#include "tests/Sprite/Sprite_Fixture.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>

namespace {

// Bound of the transfers in these tests, and of the waits for them (well past it).
constexpr int64_t kTransferMilliseconds = 10000;
constexpr auto kWaitBound = std::chrono::seconds(60);

class Http : public FileHarness {
protected:
    void SetUp() override
    {
        FileHarness::SetUp();
        // Short bounds: a transfer that went wrong fails quickly instead of holding the test.
        LoadSave_HttpSetLimits({3, 2000, kTransferMilliseconds, int64_t(1) << 20});
    }

    // Runs queue passes until a delivery matches (and takes it); every other delivery seen on the
    // way is kept in `seen`. Every transfer ends within the transport's own time bound, so the wait gives up
    // only well after that (a loaded machine may need much of it; TLS set-up under the
    // sanitizers alone can take seconds).
    Delivery WaitUntil(const std::function<bool(const Delivery&)>& match, const std::string& what)
    {
        const auto deadline = std::chrono::steady_clock::now() + kWaitBound;
        for (;;) {
            for (auto it = seen.begin(); it != seen.end(); ++it) {
                if (match(*it)) {
                    Delivery d = *it;
                    seen.erase(it);
                    return d;
                }
            }
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (const Delivery& d : Pass())
                seen.push_back(d);
        }
        ADD_FAILURE() << "no event for " << what;
        return {};
    }

    // The event of that request (not a progress event).
    Delivery WaitFor(double id)
    {
        const std::string wanted = Number(id);
        return WaitUntil(
            [&](const Delivery& d) {
                auto status = d.values.find("status");
                return d.values.at("id") == wanted && status != d.values.end() && status->second != "1";
            },
            "request " + wanted);
    }

    static std::string Number(double x)
    {
        char text[32];
        snprintf(text, sizeof text, "%g", x);
        return text;
    }

    // The response headers of that request's event, read while it runs.
    void RecordHeaders(double id)
    {
        s_OnEvent = [this, id](int32_t) {
            CDsMap* load = DsMap_GetMap(g_AsyncLoad);
            const DsMapEntry* idEntry = load ? load->Find(Value("id")) : nullptr;
            if (!idEntry || DynValue_ToReal(idEntry->value) != id)
                return;
            const DsMapEntry* entry = load->Find(Value("response_headers"));
            CDsMap* headerMap = entry ? DsMap_GetMap(DynValue_ToInt32(entry->value)) : nullptr;
            if (headerMap)
                headerMap->ForEach([&](const DsMapEntry& e) { headers[Text(e.key)] = Text(e.value); });
        };
    }

    std::vector<Delivery> seen;
    std::map<std::string, std::string> headers;
};

void Answer(int connection, const LoopbackServer::Request& request)
{
    if (request.path == "/hello")
        LoopbackServer::Send(connection, LoopbackServer::Response(200, "hello", "X-One: first\r\nX-One: second\r\n"));
    else if (request.path == "/missing")
        LoopbackServer::Send(connection, LoopbackServer::Response(404, "not here"));
    else if (request.path == "/empty")
        LoopbackServer::Send(connection, LoopbackServer::Response(200, ""));
    else if (request.path == "/echo")
        LoopbackServer::Send(connection, LoopbackServer::Response(201, request.method + ":" + request.body));
    else if (request.path == "/moved")
        LoopbackServer::Send(connection, LoopbackServer::Response(302, "", "Location: /hello\r\n"));
    else if (request.path == "/to-ftp")
        LoopbackServer::Send(connection, LoopbackServer::Response(302, "", "Location: ftp://127.0.0.1/x\r\n"));
    else if (request.path == "/loop")
        LoopbackServer::Send(connection, LoopbackServer::Response(302, "", "Location: /loop\r\n"));
    else if (request.path == "/img.png")
        LoopbackServer::Send(connection, LoopbackServer::Response(200, ColumnPng(5, 2)));
    else if (request.path == "/large")
        LoopbackServer::Send(connection, LoopbackServer::Response(200, std::string(2 << 20, 'L')));
    // Anything else: the connection closes with no answer at all.
}

} // namespace

TEST_F(Http, StringResultsWithStatusAndHeaders)
{
    LoopbackServer server(Answer, 8);
    double first = Real("http_get", {server.Url("/hello")});
    RecordHeaders(first);
    double second = Real("http_get", {server.Url("/missing")});
    ASSERT_GE(first, 0);
    EXPECT_EQ(second, first + 1) << "ids count up";

    Delivery hello = WaitFor(first);
    EXPECT_EQ(hello.event, 62);
    EXPECT_EQ(hello.values["result"], "hello");
    EXPECT_EQ(hello.values["http_status"], "200");
    EXPECT_EQ(hello.values["status"], "0");
    EXPECT_EQ(hello.values["url"], server.Url("/hello"));
    EXPECT_EQ(headers["X-One"], "first") << "a repeated header keeps its first value";
    EXPECT_EQ(headers["Content-Length"], "5");

    Delivery missing = WaitFor(second);
    EXPECT_EQ(missing.values["http_status"], "404");
    EXPECT_EQ(missing.values["result"], "not here");
    EXPECT_EQ(missing.values["status"], "0");

    // An empty body is a body; no answer at all is none.
    Delivery empty = WaitFor(Real("http_get", {server.Url("/empty")}));
    EXPECT_EQ(empty.values["status"], "0");
    EXPECT_EQ(empty.values["result"], "");
    Delivery none = WaitFor(Real("http_get", {server.Url("/hang-up")}));
    EXPECT_EQ(none.values["status"], "-1");
    EXPECT_EQ(none.values["result"], "");
    EXPECT_EQ(none.values["http_status"], "0");
    EXPECT_EQ(Async_CountQueued(), 0);
}

TEST_F(Http, ProgressArrivesWhileAGetDownloads)
{
    std::promise<void> progressSeen;
    std::shared_future<void> seenFuture = progressSeen.get_future().share();
    LoopbackServer server(
        [seenFuture](int connection, const LoopbackServer::Request&) {
            LoopbackServer::Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345");
            seenFuture.wait_for(kWaitBound);
            LoopbackServer::Send(connection, "67890");
        },
        1);
    double id = Real("http_get", {server.Url("/slow")});
    bool progressed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTransferMilliseconds);
    while (!progressed && std::chrono::steady_clock::now() < deadline) {
        for (const Delivery& d : Pass()) {
            if (d.values.at("status") == "1") {
                EXPECT_EQ(d.event, 62);
                EXPECT_EQ(d.values.at("id"), Number(id));
                EXPECT_EQ(d.values.at("contentLength"), "10");
                EXPECT_EQ(d.values.at("sizeDownloaded"), "5");
                progressed = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(progressed);
    progressSeen.set_value();
    EXPECT_EQ(WaitFor(id).values["result"], "1234567890");
}

TEST_F(Http, RequestsWithHeadersAndBodies)
{
    LoopbackServer server(Answer, 10);
    // A declared Content-Length shorter than the buffer sends only that many bytes.
    int32_t headerMap = int32_t(Real("ds_map_create"));
    Call("ds_map_add", {headerMap, "Content-Length", 4});
    Call("ds_map_add", {headerMap, "X-Game", "orrery"});
    int32_t body = BufferWith("abcdefgh");
    Delivery sent = WaitFor(Real("http_request", {server.Url("/echo"), "PUT", headerMap, body}));
    EXPECT_EQ(sent.values["result"], "PUT:abcd");
    EXPECT_EQ(sent.values["http_status"], "201");
    LoopbackServer::Request request = server.Requests().back();
    EXPECT_EQ(request.Header("Content-Length"), "4");
    EXPECT_EQ(request.Header("X-Game"), "orrery");

    // A string body goes whole; a script-given Content-Length never reaches the wire as given.
    Call("ds_map_replace", {headerMap, "Content-Length", 99});
    WaitFor(Real("http_request", {server.Url("/echo"), "POST", headerMap, "field=1"}));
    EXPECT_EQ(server.Requests().back().body, "field=1");
    EXPECT_EQ(server.Requests().back().Header("Content-Length"), "7");

    // The method stays what the script named, also with an empty body; a GET then sends none.
    for (const char* method : {"GET", "DELETE"})
        EXPECT_EQ(WaitFor(Real("http_request", {server.Url("/echo"), method, -1, ""})).values["result"], std::string(method) + ":");
    EXPECT_EQ(server.Requests()[server.Requests().size() - 2].Header("Content-Length"), "<absent>");

    Delivery posted = WaitFor(Real("http_post_string", {server.Url("/echo"), "a=b&c=d"}));
    EXPECT_EQ(posted.values["result"], "POST:a=b&c=d");
    EXPECT_EQ(server.Requests().back().Header("Content-Type"), "application/x-www-form-urlencoded");
    Call("ds_map_destroy", {headerMap});
}

TEST_F(Http, AnEmptyBufferReceivesTheResponse)
{
    LoopbackServer server(Answer, 4);
    int32_t target = int32_t(Buffer_Create(4, buffer_grow, 1));
    Buffer_Get(target)->cursor = 2;
    Delivery d = WaitFor(Real("http_request", {server.Url("/hello"), "GET", -1, target}));
    EXPECT_EQ(d.values["status"], "0");
    EXPECT_EQ(d.values["result"], "7");
    EXPECT_EQ(d.values["http_status"], "200");
    EXPECT_EQ(d.values.count("response_headers"), 1u);
    EXPECT_EQ(d.values["contentLength"], "5");
    EXPECT_EQ(d.values["sizeDownloaded"], "5");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(target)->data) + 2, 5), "hello");
    EXPECT_EQ(Buffer_Get(target)->cursor, 7);

    // A buffer index that names no buffer: the request goes out and delivers status -1.
    Delivery lost = WaitFor(Real("http_request", {server.Url("/hello"), "GET", -1, 77}));
    EXPECT_EQ(lost.values["status"], "-1");
    EXPECT_EQ(lost.values["http_status"], "200");
}

TEST_F(Http, GetFileWritesThroughATemporaryFile)
{
    LoopbackServer server(Answer, 4);
    double id = Real("http_get_file", {server.Url("/hello"), "downloads/new/hello.txt"});
    EXPECT_TRUE(std::filesystem::is_directory(areas.save + "downloads/new")) << "the folder is made at once";
    Delivery d = WaitFor(id);
    EXPECT_EQ(d.values["status"], "0");
    EXPECT_EQ(d.values["result"], areas.save + "downloads/new/hello.txt");
    EXPECT_EQ(d.values["http_status"], "200");
    EXPECT_EQ(d.values.count("response_headers"), 1u);
    EXPECT_EQ(SaveFile("downloads/new/hello.txt"), "hello");

    EXPECT_EQ(Real("http_get_file", {server.Url("/hello"), "../outside.txt"}), -1);
    Delivery failed = WaitFor(Real("http_get_file", {server.Url("/hang-up"), "kept.txt"}));
    EXPECT_EQ(failed.values["status"], "-1");
    EXPECT_FALSE(SaveExists("kept.txt"));
}

TEST_F(Http, RefusedRequestsAreNeverQueued)
{
    LoopbackServer server(Answer, 1);
    int32_t good = int32_t(Real("ds_map_create"));
    Call("ds_map_add", {good, "X-Ok", "1"});
    struct Case {
        const char* label;
        std::vector<Value> args;
    };
    auto headersWith = [](const char* key, const char* value) {
        int32_t map = int32_t(Real("ds_map_create"));
        Call("ds_map_add", {map, key, value});
        return map;
    };
    const Case cases[] = {
        {"ftp scheme", {"ftp://127.0.0.1/x"}},
        {"capital prefix", {"HTTP://127.0.0.1/x"}},
        {"file scheme", {"file:///etc/passwd"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call("http_get", c.args).real(), -1) << c.label;
    EXPECT_EQ(Real("http_post_string", {"gopher://x", "b"}), -1);
    const std::string url = server.Url("/echo");
    EXPECT_EQ(Real("http_request", {url, "GET", headersWith("X-Bad", "a\r\nInjected: 1"), ""}), -1);
    EXPECT_EQ(Real("http_request", {url, "GET", headersWith("X-Bad", "a\nb"), ""}), -1);
    EXPECT_EQ(Real("http_request", {url, "GET", headersWith("Bad Name", "v"), ""}), -1);
    EXPECT_EQ(Real("http_request", {url, "GET", headersWith("Bad:Name", "v"), ""}), -1);
    EXPECT_EQ(Real("http_request", {url, "GE T", good, ""}), -1);
    EXPECT_EQ(Real("http_request", {url, "GET\r\nX: 1", good, ""}), -1);
    EXPECT_EQ(Real("http_request", {"ftp://x", "GET", good, ""}), -1);
    EXPECT_EQ(Async_CountQueued(), 0);
    EXPECT_EQ(LoadSave_HttpRunning(), 0);
    EXPECT_EQ(Text("http_get_request_crossorigin"), "");
    Call("http_set_request_crossorigin", {"use-credentials"});
}

TEST_F(Http, TheTransportIsBounded)
{
    LoopbackServer server(Answer, 12);
    Delivery moved = WaitFor(Real("http_get", {server.Url("/moved")}));
    EXPECT_EQ(moved.values["result"], "hello");
    EXPECT_EQ(moved.values["url"], server.Url("/hello")) << "the final address";

    for (const char* path : {"/to-ftp", "/loop", "/large"}) {
        Delivery d = WaitFor(Real("http_get", {server.Url(path)}));
        EXPECT_EQ(d.values["status"], "-1") << path;
        EXPECT_EQ(d.values["result"], "") << path;
    }
    // TLS is verified: a server that does not speak it (or has no trusted certificate) fails.
    Delivery tls = WaitFor(Real("http_get", {server.Url("/hello", "https")}));
    EXPECT_EQ(tls.values["status"], "-1");
}

TEST_F(Http, GameStopDropsRequestsInFlight)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    LoopbackServer server(
        [released](int connection, const LoopbackServer::Request&) {
            LoopbackServer::Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n1");
            released.wait_for(kWaitBound);
        },
        1);
    Real("http_get", {server.Url("/stalled")});
    EXPECT_EQ(Async_CountQueued(), 1);
    File_CloseAll();
    EXPECT_EQ(LoadSave_HttpRunning(), 0);
    EXPECT_EQ(Async_CountQueued(), 0);
    EXPECT_TRUE(Pass().empty());
    release.set_value();
}

// A process that ends while a transfer is receiving, from inside an event (the queue's lock held),
// stops the transfer and ends with its own status.
TEST_F(Http, ExitWithATransferRunningEndsWithItsStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* server = new LoopbackServer(
                [](int connection, const LoopbackServer::Request&) {
                    LoopbackServer::Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n1");
                    std::this_thread::sleep_for(kWaitBound);
                },
                1);
            const double id = Real("http_get", {server->Url("/stalled")});
            WaitUntil([&](const Delivery& d) { return d.values.at("id") == Number(id); }, "progress");
            Async_Lock();
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}

namespace {

// Sprites and backgrounds named by a URL: the slot at once, the image with the "Image Loaded" event.
class HttpImages : public Http {
protected:
    void SetUp() override
    {
        Http::SetUp();
        LayerGameFlag = true;
        g_DataFile.headerGeneration = 800;
        Resource_RegisterFunctions();
        Sprite_Init();
    }
    void TearDown() override
    {
        Background_FreeAll();
        Sprite_FreeNames();
        Texture_FreeAll();
        LayerGameFlag = false;
        g_DataFile.headerGeneration = 0;
        Http::TearDown();
    }

    Delivery WaitForImage(const std::string& url)
    {
        return WaitUntil([&](const Delivery& d) { return d.event == 60 && d.values.at("filename") == url; }, url);
    }
};

} // namespace

TEST_F(HttpImages, SpritesAndBackgroundsArriveAsImageLoadedEvents)
{
    LoopbackServer server(Answer, 6);
    const std::string image = server.Url("/img.png"), junk = server.Url("/hello"), missing = server.Url("/missing");

    const int32_t sprite = int32_t(Real("sprite_add", {image, 1, 0, 0, 3, 1}));
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(Sprite_FindByName(("__newsprite" + std::to_string(sprite)).c_str()), sprite) << "named at once";
    Delivery loaded = WaitForImage(image);
    EXPECT_EQ(loaded.values["id"], Number(sprite));
    EXPECT_EQ(loaded.values["http_status"], "200");
    EXPECT_EQ(loaded.values["status"], "0");
    EXPECT_EQ(Real("sprite_get_width", {sprite}), 5);
    EXPECT_EQ(Real("sprite_get_xoffset", {sprite}), 3);

    // Undecodable bytes leave the sprite as it was; the event still comes.
    EXPECT_EQ(Real("sprite_replace", {sprite, junk, 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(WaitForImage(junk).values["status"], "0");
    EXPECT_TRUE(Logged("Failed to decode data in Sprite_Add " + junk + "\n"));
    EXPECT_EQ(Real("sprite_get_width", {sprite}), 5);

    const int32_t background = int32_t(Real("background_add", {missing, 0, 0}));
    ASSERT_GE(background, 0);
    EXPECT_EQ(WaitForImage(missing).values["http_status"], "404");
    EXPECT_EQ(Real("background_get_width", {background}), 0);
    EXPECT_EQ(Real("background_replace", {background, image, 0, 1}), 0) << "the download completes later";
    EXPECT_EQ(WaitForImage(image).values["id"], Number(background));
    EXPECT_EQ(Real("background_get_width", {background}), 5);
    EXPECT_EQ(Real("background_get_smooth", {background}), 1);

    // A name that is no URL and no file makes no slot and no request.
    EXPECT_EQ(Real("sprite_add", {"ftp://127.0.0.1/x.png", 1, 0, 0, 0, 0}), -1);
    EXPECT_EQ(Async_CountQueued(), 0);
}
