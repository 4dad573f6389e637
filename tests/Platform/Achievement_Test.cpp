// The achievement queue and the social service: sign-in events, the queue's cache file, one report
// per step with the back-off after a failure, dropped entries, and the loads' events, driven by a
// fake service.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Platform.h"
#include "engine/Platform/Platform_AchievementCache.h"
#include "engine/Platform/Platform_GameCenter.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "tests/Buffer/Async_Harness.h"

#include <cstring>

namespace {

class FakeService : public CSocialService {
public:
    bool Exists() const override { return true; }
    bool LocalPlayer(SocialPlayer* p) const override
    {
        if (!signedIn)
            return false;
        *p = player;
        return true;
    }
    void Authenticate() override
    {
        signedIn = signInSucceeds;
        GameCenter_OnSignInResult();
    }
    bool ReportAchievement(const std::string& id, double percent, SocialReportDone done) override
    {
        reports.push_back("achievement " + id + " " + std::to_string(int(percent)));
        pending = done;
        return true;
    }
    bool ReportScore(const std::string& board, int64_t value, SocialReportDone done) override
    {
        reports.push_back("score " + board + " " + std::to_string(value));
        pending = done;
        return true;
    }
    bool LoadFriends(std::vector<SocialPlayer>* out) override
    {
        *out = friends;
        return true;
    }
    bool LoadScores(const std::string&, bool, int32_t, int32_t, std::vector<SocialScore>* s,
                    std::vector<SocialPlayer>* p) override
    {
        *s = scores;
        *p = friends;
        return true;
    }
    // Ends the report in flight.
    void Finish(bool error)
    {
        if (pending)
            pending(error);
        pending = nullptr;
    }

    bool signInSucceeds = true;
    bool signedIn = false;
    SocialPlayer player{"Ada", "P1", "T1", "G1"};
    std::vector<SocialPlayer> friends;
    std::vector<SocialScore> scores;
    std::vector<std::string> reports;
    SocialReportDone pending = nullptr;
};

class Achievements : public AsyncHarness {
protected:
    using AsyncHarness::Text;
    using BuiltinCallTest::Text;
    void SetUp() override
    {
        AsyncHarness::SetUp();
        GameCenter_SetService(&fake);
        Builtins_RegisterPlatform();
        g_ErrorHeadless = true;
    }
    void TearDown() override
    {
        AchievementCache_Clear();
        GameCenter_SetService(nullptr);
        GameCenter_Reset();
        AchievementCache_Init(false);
        g_ErrorHeadless = false;
        AsyncHarness::TearDown();
    }
    void SignIn(bool succeeds = true)
    {
        fake.signInSucceeds = succeeds;
        Call("achievement_login");
    }
    // The steps until the fake has seen that many reports (at most limit steps).
    int Steps(size_t reports, int limit = 2000)
    {
        int steps = 0;
        while (fake.reports.size() < reports && steps < limit) {
            Platform_PauseEvent();
            ++steps;
        }
        return steps;
    }
    static uint32_t Bits(float f)
    {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    }
    FakeService fake;
    TestFileAreas areas;
};

TEST_F(Achievements, SignInResultsArriveAsSocialEvents)
{
    EXPECT_EQ(Real("achievement_available"), 1);
    SignIn(false);
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, 70);
    EXPECT_EQ(got[0].values, (std::map<std::string, std::string>{{"id", "1002"}, {"name", "Not logged in"}, {"playerid", "-1"}}));
    EXPECT_EQ(Real("achievement_login_status"), 0);

    SignIn(true);
    got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values.at("name"), "Ada");
    EXPECT_EQ(got[0].values.at("playerid"), "P1");
    EXPECT_EQ(got[0].values.at("team_player_id"), "T1");
    EXPECT_EQ(Real("achievement_login_status"), 1);

    // Without friends nothing arrives; a leaderboard without scores says -1; the newest event first.
    Call("achievement_load_friends");
    EXPECT_TRUE(Pass().empty());
    fake.friends = {{"Bob", "P2", "", ""}};
    fake.scores = {{"P2", 40, 1}};
    Call("achievement_load_friends");
    Call("achievement_load_leaderboard", {"board", 1, 10, 0});
    got = Pass();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].values.at("id"), "1004");
    EXPECT_EQ(got[0].values.at("Score0"), "40");
    EXPECT_EQ(got[0].values.at("Player0"), "Bob");
    EXPECT_EQ(got[1].values.at("Friendid0"), "P2");
    EXPECT_EQ(got[1].values.at("numfriends"), "1");
    fake.scores.clear();
    Call("achievement_load_leaderboard", {"board", 1, 10, 0});
    got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values.at("numentries"), "-1");
}

TEST_F(Achievements, OneReportPerStepAndTheBackOffAfterAFailure)
{
    // Nothing is queued for achievements before sign-in; scores are.
    Call("achievement_post", {"first", 50});
    EXPECT_TRUE(AchievementCache_Entries().empty());
    SignIn();
    Pass();
    Call("achievement_post", {"first", 50});
    Call("Quill_PostAchievement", {"second", 100});
    EXPECT_EQ(Steps(1), 1);
    EXPECT_EQ(fake.reports, std::vector<std::string>{"achievement first 50"});
    Platform_PauseEvent();   // still waiting: nothing new
    EXPECT_EQ(fake.reports.size(), 1u);
    fake.Finish(false);
    Platform_PauseEvent();   // the success removes the entry
    EXPECT_EQ(Steps(2), 1);
    EXPECT_EQ(fake.reports.back(), "achievement second 100");

    // A failure sends the entry to the back; the next report comes 601 steps later.
    Call("achievement_post_score", {"board", 5});
    fake.Finish(true);
    Platform_PauseEvent();
    EXPECT_EQ(AchievementCache_State(), kAchievementBackingOff);
    EXPECT_EQ(Steps(3), 602);
    EXPECT_EQ(fake.reports.back(), "score board 5");
    // Wrong arguments queue nothing.
    Call("achievement_post", {1, 2});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Illegal argument type"});
}

TEST_F(Achievements, TheCacheFileOfThePlayer)
{
    const std::string record = AchievementCache_Encode({{kAchievementScore, "board", 5}});
    EXPECT_EQ(record, std::string("\x01\0\0\0board\0\x05\0\0\0", 14));
    // A cut record ends the reading, and nothing is read past the end.
    const std::string two = record + AchievementCache_Encode({{kAchievementPercent, "ach", Bits(50)}});
    for (size_t cut = 0; cut <= two.size(); ++cut) {
        const auto entries = AchievementCache_Decode(reinterpret_cast<const uint8_t*>(two.data()), cut);
        EXPECT_EQ(entries.size(), cut < 14 ? 0u : (cut < two.size() ? 1u : 2u)) << cut;
    }

    // A score posted before anyone signed in belongs to no player: the first sign-in drops it and
    // loads that player's own file.
    Call("achievement_post_score", {"early", 1});
    EXPECT_EQ(AchievementCache_Entries().size(), 1u);
    TestFileAreas::Write(areas.save + "P1achievementcache.dat", two);
    SignIn();
    const auto loaded = AchievementCache_Entries();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].name, "board");
    EXPECT_EQ(loaded[1].name, "ach");
    Call("achievement_post_score", {"more", 7});
    EXPECT_EQ(TestFileAreas::Read(areas.save + "P1achievementcache.dat"),
              two + AchievementCache_Encode({{kAchievementScore, "more", 7}}));
}

TEST_F(Achievements, EntriesThatCannotSucceedAreDroppedAndTheQueueIsBounded)
{
    SignIn();
    Pass();
    Call("achievement_increment", {"steps", 1});
    Call("achievement_post", {"after", 100});
    Platform_PauseEvent();
    EXPECT_TRUE(Logged("Achievement incrementing not supported by this system\n"));
    ASSERT_EQ(AchievementCache_Entries().size(), 1u);
    EXPECT_EQ(AchievementCache_Entries()[0].name, "after");
    EXPECT_EQ(Steps(1), 1);

    // Signed out, so the bulk is not written to a file on every post.
    AchievementCache_Clear();
    fake.signedIn = false;
    for (int i = 0; i < 2048; ++i)
        AchievementCache_Add(kAchievementScore, "s", uint32_t(i));
    Call("achievement_post_score", {"last", 1});
    EXPECT_EQ(AchievementCache_Entries().size(), 2049u);
    Call("achievement_post_score", {"dropped", 1});
    EXPECT_EQ(AchievementCache_Entries().size(), 2049u);
    EXPECT_EQ(AchievementCache_Entries().back().name, "last");
}

} // namespace
