// The asynchronous event queue: delivery order, events posted by handlers, progress events,
// the maps the pass owns, and entries left at game end.
#include "tests/Buffer/Async_Harness.h"

using AsyncQueue = AsyncHarness;

namespace {

int32_t MapWith(const char* key, double value)
{
    const DsMapTriple triple = {key, value, nullptr};
    return DsMap_CreateWithValues(1, &triple);
}

} // namespace

TEST_F(AsyncQueue, PostedMapsArriveInOrderInOnePass)
{
    int32_t maps = DsMap_CountDefined();
    Async_PostMapEvent(MapWith("n", 1), 75);
    Async_PostMapEvent(MapWith("n", 2), 75);
    EXPECT_EQ(Async_CountQueued(), 2);
    // A map posted by a handler is appended and delivered in the same pass.
    s_OnEvent = [](int32_t) {
        if (s_Deliveries.size() == 1)
            Async_PostMapEvent(MapWith("n", 3), 70);
    };
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].values["n"], "1");
    EXPECT_EQ(got[1].values["n"], "2");
    EXPECT_EQ(got[2].event, 70);
    EXPECT_EQ(got[2].values["n"], "3");
    EXPECT_EQ(g_AsyncLoad, -1);
    EXPECT_EQ(Async_CountQueued(), 0);
    // Every event map and every entry's header map is gone.
    EXPECT_EQ(DsMap_CountDefined(), maps);
    EXPECT_TRUE(Pass().empty());
}

TEST_F(AsyncQueue, OnlyAsynchronousEventNumbersAreDispatched)
{
    int32_t maps = DsMap_CountDefined();
    for (int32_t event : {59, 60, 61, 64, 65, 66, 68, 72, 75, 76})
        Async_PostMapEvent(MapWith("e", event), event);
    std::vector<int32_t> events;
    for (const Delivery& d : Pass())
        events.push_back(d.event);
    EXPECT_EQ(events, (std::vector<int32_t>{60, 61, 64, 66, 72, 75}));
    EXPECT_EQ(DsMap_CountDefined(), maps);
}

// A handler that destroys async_load and makes a map of its own (which takes the freed index)
// keeps that map: the pass destroys only the map it delivered.
TEST_F(AsyncQueue, ThePassOwnsItsMapByIdentity)
{
    int32_t mine = -1;
    s_OnEvent = [&](int32_t) {
        DsMap_Destroy(g_AsyncLoad);
        mine = MapWith("kept", 1);
    };
    int32_t posted = MapWith("n", 1);
    Async_PostMapEvent(posted, 70);
    ASSERT_EQ(Pass().size(), 1u);
    EXPECT_EQ(mine, posted);
    ASSERT_NE(DsMap_GetMap(mine), nullptr);
    EXPECT_EQ(DsMap_GetMap(mine)->Size(), 1);
}

TEST_F(AsyncQueue, ReceivingEntriesReportProgressThenComplete)
{
    auto complete = [](HTTP_REQ_CONTEXT* entry, void*, int32_t* map) {
        *map = MapWith("done", entry->id);
        return 62;
    };
    HTTP_REQ_CONTEXT* entry;
    {
        Async_Lock();
        entry = new HTTP_REQ_CONTEXT("http://example.com/a", 16, complete, nullptr, nullptr, false);
        Async_Unlock();
    }
    EXPECT_EQ(entry->data[0], 0xFF);
    EXPECT_EQ(entry->status, 200);
    EXPECT_EQ(entry->total, -1);
    EXPECT_TRUE(Pass().empty());  // waiting: nothing yet
    entry->state = ASYNC_RECEIVING;
    entry->total = 100;
    entry->received = 40;
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, 62);
    EXPECT_EQ(got[0].values, (std::map<std::string, std::string>{{"id", std::to_string(entry->id)},
                                                                  {"status", "1"},
                                                                  {"url", "http://example.com/a"},
                                                                  {"contentLength", "100"},
                                                                  {"sizeDownloaded", "40"}}));
    LoadSave_ParseResponseHeaders(entry, "Content-Type: text/plain\r\nX-A: 1\r\nX-A: 2\r\nno colon\r\n");
    CDsMap* headers = DsMap_GetMap(entry->headerMap);
    ASSERT_NE(headers, nullptr);
    EXPECT_EQ(headers->Size(), 2);
    DynValue key = DynValue_Undefined();
    Value_SetString(key, "X-A");
    EXPECT_EQ(Text(headers->Find(key)->value), "1");
    key.Destroy();

    int32_t id = entry->id;
    entry->state = ASYNC_COMPLETE;
    got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values["done"], std::to_string(id));
}

// Entries still queued when the game ends are dropped with their clean-up and never reach the
// next game; a posted buffer goes with them.
TEST_F(AsyncQueue, EntriesLeftAtGameEndAreNeverDelivered)
{
    int32_t maps = DsMap_CountDefined();
    int32_t buffer = Buffer_Create(8, buffer_grow, 1);
    Async_PostMapEvent(MapWith("n", 1), 70);
    Async_PostMapBufferEvent(MapWith("n", 2), buffer, 73);
    Async_Free();
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
    EXPECT_EQ(DsMap_CountDefined(), maps);
    Async_Init();
    EXPECT_TRUE(Pass().empty());
}

// The buffer of a posted event is released after its event, unless its slot now holds a newer
// buffer.
TEST_F(AsyncQueue, PostedBuffersAreReleasedAfterTheirEvent)
{
    int32_t first = Buffer_Create(8, buffer_grow, 1);
    Async_PostMapBufferEvent(MapWith("n", 1), first, 73);
    ASSERT_EQ(Pass().size(), 1u);
    EXPECT_EQ(Buffer_Get(first), nullptr);

    int32_t second = Buffer_Create(8, buffer_grow, 1);
    Async_PostMapBufferEvent(MapWith("n", 2), second, 73);
    int32_t replacement = -1;
    s_OnEvent = [&](int32_t) {
        Call("buffer_delete", {second});
        replacement = Buffer_Create(4, buffer_fixed, 1);
    };
    ASSERT_EQ(Pass().size(), 1u);
    EXPECT_EQ(replacement, second);
    EXPECT_NE(Buffer_Get(replacement), nullptr);
}
