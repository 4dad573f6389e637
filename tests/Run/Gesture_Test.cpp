// Scripted touch traces through the gesture recognisers: taps and their counts, double taps,
// drags and flicks, pinches and rotations, the event maps, the receivers and the settings.
#include "tests/Run/Touch_World.h"

#include "engine/Platform/Platform_OsInfo.h"

using namespace touchworld;
using Entries_t = std::vector<std::string>;

namespace {

constexpr int64_t kMs = 1000;

class GestureTest : public TouchWorld {
protected:
    void SetUp() override
    {
        RunWorldTest::SetUp();
        Boot();
    }
    // The gesture entries of one instance.
    static Entries_t Of(const std::vector<Logged>& log, int32_t id)
    {
        Entries_t out;
        const std::string suffix = " " + std::to_string(id);
        for (const Logged& e : log)
            if (e.entry.rfind("13.", 0) == 0 && e.entry.ends_with(suffix))
                out.push_back(e.entry.substr(0, e.entry.size() - suffix.size()));
        return out;
    }
    static const Logged* Find(const std::vector<Logged>& log, const std::string& entry)
    {
        for (const Logged& e : log)
            if (e.entry == entry)
                return &e;
        return nullptr;
    }
    static std::set<std::string> Keys(const Logged& e)
    {
        std::set<std::string> keys;
        for (const auto& [k, v] : e.map)
            keys.insert(k);
        return keys;
    }
};

const std::set<std::string> kSingleKeys = {
    "gesture",      "touch",        "posX",         "posY",         "rawposX",       "rawposY",      "guiposX",
    "guiposY",      "diffX",        "diffY",        "rawdiffX",     "rawdiffY",      "guidiffX",     "guidiffY",
    "rawstartposX", "rawstartposY", "guistartposX", "guistartposY", "viewstartposX", "viewstartposY"};

std::set<std::string> With(std::set<std::string> keys, std::initializer_list<const char*> more)
{
    for (const char* k : more)
        keys.insert(k);
    return keys;
}

} // namespace

TEST_F(GestureTest, AQuickTouchIsOneTapOnTheRelease)
{
    Down(1, 304, 304);
    EXPECT_TRUE(Of(StepAt(0), kB).empty());
    const auto log = StepAt(50 * kMs);
    Up(1);
    EXPECT_TRUE(Of(log, kB).empty()) << "still down";
    const auto released = StepAt(70 * kMs);
    EXPECT_EQ(Of(released, kB), (Entries_t{"13.0", "13.64"}));
    const Logged* tap = Find(released, "13.0 100002");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->map.at("tapcount"), 1.0);
    EXPECT_EQ(Keys(*tap), With(kSingleKeys, {"tapcount"}));
    EXPECT_EQ(tap->map.at("touch"), 0.0);
    EXPECT_EQ(tap->map.at("rawposX"), 304.0);
    EXPECT_EQ(tap->map.at("posY"), 304.0);
    // The recogniser starts with previous position (0, 0).
    EXPECT_EQ(tap->map.at("rawdiffX"), 304.0);
    EXPECT_EQ(tap->map.at("rawstartposY"), 304.0);
    // The global tap reaches an object that has only it, far from the touch, with the same map.
    const Logged* global = Find(released, "13.64 100004");
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->map, tap->map);
    // Nothing else is under the touch; the map is gone outside the dispatch.
    EXPECT_TRUE(Of(released, kA).size() == 1 && Of(released, kA)[0] == "13.64");
    EXPECT_EQ(Run_GameState.eventDataMap, -1);
}

TEST_F(GestureTest, RepeatedTapsCountAndTheSecondIsADoubleTap)
{
    std::vector<Entries_t> steps;
    std::vector<double> counts;
    int64_t t = 0;
    for (int32_t tap = 0; tap < 3; ++tap) {
        Down(1, 304, 304);
        StepAt(t += 20 * kMs);
        Up(1);
        const auto log = StepAt(t += 20 * kMs);
        steps.push_back(Of(log, kB));
        if (const Logged* e = Find(log, "13.0 100002"))
            counts.push_back(e->map.at("tapcount"));
    }
    EXPECT_EQ(steps, (std::vector<Entries_t>{{"13.0", "13.64"}, {"13.0", "13.64", "13.1", "13.65"}, {"13.0", "13.64"}}));
    EXPECT_EQ(counts, (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(Of(StepAt(t += 200 * kMs), kB).empty());
}

TEST_F(GestureTest, WithoutCountingATapWaitsForTheDoubleTapTime)
{
    g_GestureSettings.tapCount = false;
    Down(1, 304, 304);
    StepAt(0);
    Up(1);
    EXPECT_TRUE(Of(StepAt(20 * kMs), kB).empty());
    EXPECT_TRUE(Of(StepAt(100 * kMs), kB).empty()) << "0.08 s after the tap: not over yet";
    const auto log = StepAt(130 * kMs);
    EXPECT_EQ(Of(log, kB), (Entries_t{"13.0", "13.64"}));
    EXPECT_EQ(Find(log, "13.0 100002")->map.at("tapcount"), 1.0);
}

TEST_F(GestureTest, AStillTouchBecomesADragAfterTheDragTime)
{
    Down(1, 304, 304);
    StepAt(0);
    EXPECT_TRUE(Of(StepAt(100 * kMs), kB).empty());
    EXPECT_TRUE(Of(StepAt(160 * kMs), kB).empty()) << "0.16 s is not more than the drag time";
    EXPECT_EQ(Of(StepAt(170 * kMs), kB), (Entries_t{"13.2", "13.66"}));
    EXPECT_TRUE(Of(StepAt(190 * kMs), kB).empty()) << "no dragging while still";
    // The drag keeps its receivers after the finger has left them.
    Move(1, 500, 400);
    const auto moved = StepAt(210 * kMs);
    EXPECT_EQ(Of(moved, kB), (Entries_t{"13.3", "13.67"}));
    EXPECT_EQ(Find(moved, "13.3 100002")->map.at("rawdiffX"), 196.0);
    Up(1);
    const auto ended = StepAt(230 * kMs);
    EXPECT_EQ(Of(ended, kB), (Entries_t{"13.4", "13.68", "13.5", "13.69"})) << "a fast last move: a flick";
    EXPECT_EQ(Keys(*Find(ended, "13.4 100002")), With(kSingleKeys, {"isflick"}));
}

TEST_F(GestureTest, AFlickNeedsMoreThanTheFlickSpeed)
{
    // One inch of device pixels over 0.5 s is 2 inches a second.
    const int32_t inch = int32_t(Display_GetDpiX());
    for (int32_t distance : {inch, inch + 1}) {
        touchworld::g_Log.clear();
        Down(1, 4, 300);
        StepAt(0);
        StepAt(500 * kMs);   // a drag by time
        Move(1, 4 + distance, 300);
        StepAt(1000 * kMs);
        Up(1);
        const auto log = StepAt(1500 * kMs);
        const bool flick = distance > inch;
        EXPECT_EQ(Of(log, kA), flick ? (Entries_t{"13.68", "13.69"}) : (Entries_t{"13.68"})) << distance;
        for (const Logged& e : log)
            if (e.entry.rfind("13.68 ", 0) == 0)
                EXPECT_EQ(e.map.at("isflick"), flick ? 1.0 : 0.0) << distance;
        StepAt(1600 * kMs);
        Gesture_FreeAll();
    }
}

TEST_F(GestureTest, AFlickReachesTheInstancesUnderTheRelease)
{
    Down(1, 104, 104);   // on A only
    StepAt(0);
    StepAt(200 * kMs);
    Move(1, 304, 304);   // over B, fast
    StepAt(220 * kMs);
    Up(1);
    const auto log = StepAt(240 * kMs);
    EXPECT_EQ(Of(log, kA), (Entries_t{"13.4", "13.68", "13.5", "13.69"}));
    EXPECT_EQ(Of(log, kB), (Entries_t{"13.68", "13.5", "13.69"})) << "the flick only";
}

TEST_F(GestureTest, APinchStartsAfterATenthOfAnInchApart)
{
    // Just under and just over a tenth of an inch each way.
    const int32_t under = int32_t(Display_GetDpiX() / 10), over = under + 1;
    Down(1, 200, 250);
    Down(2, 400, 250);
    StepAt(0);
    Move(1, 200 - under, 250);
    Move(2, 400 + under, 250);
    StepAt(20 * kMs);
    EXPECT_TRUE(Entries(StepAt(40 * kMs), 13).empty());
    Move(1, 200 - over, 250);
    Move(2, 400 + over, 250);
    EXPECT_TRUE(Entries(StepAt(60 * kMs), 13).empty()) << "started at the end of this step";
    const auto started = StepAt(80 * kMs);
    EXPECT_EQ(Entries(started, 13), (Entries_t{"13.70 100001", "13.70 100002", "13.70 100003"}));
    const Logged& start = started[0];
    EXPECT_EQ(start.map.size(), 23u);
    EXPECT_EQ(start.map.at("rawmidpointX"), 300.0);
    EXPECT_EQ(start.map.at("relativescale"), 1.0);
    EXPECT_EQ(start.map.at("touch2"), 1.0);
    // Apart again: pinch out with the scales against the last event and the start.
    Move(2, 500 + over, 250);
    const auto out = StepAt(100 * kMs);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].entry, "13.72 100001");
    EXPECT_NEAR(out[0].map.at("absolutescale"), (300.0 + 2 * over) / (200.0 + 2 * over), 1e-5);
    // Lifting one finger ends it with both scales 1.
    Up(1);
    const auto ended = StepAt(120 * kMs);
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended[0].entry, "13.73 100001");
    EXPECT_EQ(ended[0].map.at("absolutescale"), 1.0);
    EXPECT_EQ(ended[0].map.at("touch1"), 0.0);
}

TEST_F(GestureTest, FingersMovingTogetherOrStayingStillNeverPinchOrRotate)
{
    Down(1, 200, 250);
    Down(2, 400, 250);
    int64_t t = 0;
    std::vector<Logged> log;
    for (int32_t i = 0; i < 20; ++i) {
        if (i >= 10) {
            Move(1, 200 + 10 * (i - 9), 250);
            Move(2, 400 + 10 * (i - 9), 250);
        }
        for (const Logged& e : StepAt(t += 20 * kMs))
            log.push_back(e);
    }
    for (const Logged& e : log) {
        if (e.entry.rfind("13.", 0) != 0)
            continue;
        const int32_t n = std::stoi(e.entry.substr(3)) % 64;
        EXPECT_FALSE(n >= 6 && n <= 12) << e.entry;
    }
}

TEST_F(GestureTest, ARotationAcrossAngleZeroStaysSmall)
{
    // B circles A at 100 pixels, from 30 degrees left of straight down to 10 degrees right.
    const double cx = 300, cy = 200, r = 100;
    auto at = [&](double degrees) {
        const double a = degrees / 57.295776;
        return std::pair<double, double>{cx + r * std::sin(a), cy + r * std::cos(a)};
    };
    Down(1, cx, cy);
    Down(2, at(-30).first, at(-30).second);
    int64_t t = 0;
    std::vector<Logged> events;
    for (int32_t step = 1; step <= 20; ++step) {
        const auto p = at(-30 + 2 * step);
        Move(2, p.first, p.second);
        for (const Logged& e : StepAt(t += 20 * kMs))
            if (e.entry.rfind("13.7", 0) == 0 && e.entry.size() > 5 && e.entry.ends_with(" 100002"))
                events.push_back(e);
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].entry, "13.74 100002");
    EXPECT_EQ(events[0].map.size(), 23u);
    bool rotating = false;
    for (const Logged& e : events) {
        if (e.entry != "13.75 100002")
            continue;
        rotating = true;
        // Whole-pixel positions at a radius of 100: within about half a degree.
        EXPECT_NEAR(e.map.at("relativeangle"), 2.0, 0.6);
        EXPECT_GT(e.map.at("absoluteangle"), 0.0);
        EXPECT_LT(e.map.at("absoluteangle"), 25.0);
    }
    EXPECT_TRUE(rotating);
}

TEST_F(GestureTest, ADestroyedReceiverGetsNothingAndTheOthersDo)
{
    // A's tap handler destroys C, the next receiver of the same tap.
    g_OnEvent = [](CGameInstance* self, int32_t type, int32_t number) {
        if (type == EVENT_GESTURE && number == 0 && self->id == kA)
            Instance_Find(kC)->flags |= INSTANCE_DESTROYED;
    };
    Down(1, 110, 110);   // A and C
    StepAt(0);
    Up(1);
    const auto log = StepAt(20 * kMs);
    EXPECT_EQ(Of(log, kA), (Entries_t{"13.0", "13.64"}));
    EXPECT_EQ(Of(log, kB), (Entries_t{"13.64"}));
    EXPECT_TRUE(Of(log, kC).empty());
}

TEST_F(GestureTest, NothingWithoutLayers)
{
    StopGame();
    Gesture_FreeAll();
    RunWorldTest::SetUp();
    Boot(false);
    Down(1, 304, 304);
    StepAt(0);
    Up(1);
    EXPECT_TRUE(Entries(StepAt(20 * kMs), 13).empty());
    EXPECT_TRUE(Entries(StepAt(300 * kMs), 13).empty());
}
