// Opening addresses, the advertising slot checks, the local cloud store and the push built-ins.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Services.h"
#include "engine/IO/IO_Async.h"
#include "platform/host/Host_Device.h"
#include "tests/Buffer/Async_Harness.h"

namespace {

std::vector<std::string> g_Opened;

class Services : public AsyncHarness {
protected:
    using AsyncHarness::Text;
    using BuiltinCallTest::Text;
    void SetUp() override
    {
        AsyncHarness::SetUp();
        g_ErrorHeadless = true;
        g_Opened.clear();
        Platform_SetUrlOpener([](const char* url) {
            g_Opened.emplace_back(url);
            return true;
        });
        Services_RegisterCloudFunctions();
        Services_RegisterUrlFunctions();
        Services_RegisterAdsAndRatingFunctions();
        InitPushFunctions();
    }
    void TearDown() override
    {
        Platform_SetUrlOpener(nullptr);
        g_ErrorHeadless = false;
        AsyncHarness::TearDown();
    }
    TestFileAreas areas;
};

TEST_F(Services, UrlOpen)
{
    TestFileAreas::Write(areas.save + "notes.txt", "hi");
    EXPECT_EQ(Real("url_open", {"notes.txt"}), 0);
    Call("url_open", {"http://example.com/a?b"});
    Call("url_open_ext", {"https://example.com", "_blank"});
    EXPECT_EQ(g_Opened, (std::vector<std::string>{"file:/" + areas.save + "notes.txt", "http://example.com/a?b",
                                                  "https://example.com"}));
    Call("url_open", {"nowhere.txt"});
    Call("url_open", {"FILE:/etc/passwd"});
    Call("url_open", {3});
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Protocol missing from URL. Should start with http, https, "
                                                       "mailto etc or reference a saved or included file.",
                                                       "file URI protocol not support.", "Illegal argument type"}));
    EXPECT_EQ(g_Opened.size(), 3u);
    EXPECT_EQ(Text("url_get_domain", {0}), "localhost");
    // Only web addresses reach the system's opener.
    for (const char* refused : {"file:/etc/passwd", "mailto:a@b.c", "javascript:x", "/bin/sh"})
        EXPECT_FALSE(Host_OpenURL(refused)) << refused;
}

TEST_F(Services, AdvertisingSlots)
{
    Call("ads_move", {10, 10, 5});
    Call("ads_disable", {-1});
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Illegal advertising slot number", "Illegal advertising slot number"}));
    EXPECT_EQ(Real("ads_get_display_width", {0}), 0);
    EXPECT_EQ(Real("ads_interstitial_available"), 0);
}

TEST_F(Services, TheCloudStoreIsAFileInTheSaveArea)
{
    const int32_t next = Async_NextRequestId();
    EXPECT_EQ(Real("cloud_string_save", {"progress", "slot 1"}), next);
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, 67);
    EXPECT_EQ(got[0].values.at("status"), "0");
    EXPECT_EQ(got[0].values.at("description"), "slot 1");
    EXPECT_EQ(TestFileAreas::Read(areas.save + "cloud_store.dat"), std::string("slot 1\0progress", 15));

    const double id = Real("cloud_synchronise");
    got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values.at("id"), std::to_string(int(id)));
    EXPECT_EQ(got[0].values.at("resultString"), "progress");
    EXPECT_EQ(got[0].values.at("description"), "slot 1");

    EXPECT_EQ(Real("cloud_file_save", {"missing.sav", "x"}), 0);
    EXPECT_TRUE(Logged("ERROR!!! :: Failed to open file: missing.sav\n"));
    EXPECT_TRUE(Pass().empty());
    Call("cloud_string_save", {"only one"});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Illegal argument count"});
}

TEST_F(Services, PushIsSwitchedOff)
{
    EXPECT_EQ(Real("push_local_notification", {0, "t", "m", "d"}), 0);
    EXPECT_TRUE(Logged("Push notifications have not been enabled\n"));
    const int32_t map = DsMap_CreateWithValues(1, std::vector<DsMapTriple>{{"k", 1, nullptr}}.data());
    EXPECT_EQ(Real("push_get_first_local_notification", {map}), -1);
    EXPECT_EQ(DsMap_GetMap(map)->Size(), 0);
    EXPECT_EQ(Real("push_get_next_local_notification", {-1}), -1);
    EXPECT_EQ(Real("push_cancel_local_notification", {1}), 0);
    EXPECT_EQ(Real("push_get_application_badge_number"), 0);
    EXPECT_EQ(Real("push_set_application_badge_number", {3}), -1);
}

TEST_F(Services, EnabledPushDeliversQueuedResultsAsEvent71)
{
    Push_SetEnabled(true);
    InitPushFunctions();
    EXPECT_EQ(Real("push_local_notification", {0, "t", "hello", "d"}), 1);
    EXPECT_TRUE(Logged("Post Local Notification in 0 seconds: hello\n"));
    // A date far beyond the 32-bit range of seconds saturates.
    EXPECT_EQ(Real("push_local_notification", {1e12, "t", "far", "d"}), 1);
    EXPECT_TRUE(Logged("Post Local Notification in 2147483647 seconds: far\n"));

    Push_QueueEvent(0, 1, "token");
    Push_QueueEvent(2, 5, "payload");
    Push_QueueEvent(1, 0, "refused");
    s_Deliveries.clear();
    Push_DispatchEvents();
    Push_SetEnabled(false);
    ASSERT_EQ(s_Deliveries.size(), 3u);
    using Values = std::map<std::string, std::string>;
    EXPECT_EQ(s_Deliveries[0].values, (Values{{"type", "register"}, {"status", "1"}, {"reg_id", "token"}}));
    EXPECT_EQ(s_Deliveries[1].values, (Values{{"type", "local"}, {"status", "5"}, {"data", "payload"}}));
    EXPECT_EQ(s_Deliveries[2].values, (Values{{"type", "remote"}, {"status", "0"}, {"error", "refused"}}));
    for (const Delivery& delivery : s_Deliveries) {
        EXPECT_EQ(delivery.event, 71);
        EXPECT_EQ(DsMap_GetMap(delivery.map), nullptr) << "the event's map is destroyed after it";
    }
    // Switched off, the queue takes nothing.
    Push_QueueEvent(0, 1, "late");
    s_Deliveries.clear();
    Push_DispatchEvents();
    EXPECT_TRUE(s_Deliveries.empty());
}

} // namespace
