// Case links, the case check and the text-to-number helpers.
#include "tests/Game/Game_World.h"

#include "game/scripts/TextToNumber.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(fired);
QXS_BUILTIN(array_create);

} // namespace

// User event 10: what a case does while it is true; here it only counts.
QXS_EVENT(Watcher, Other, 20)
{
    QXS_LINE(); self[fired] += 1;
}

namespace {

class CaseTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        const char* kinds[] = {"CASE_NULL", "CASE_NOOBJECTS", "CASE_TOUCHOBJECT", "CASE_LINKCASEREACT", "CASE_LINKBROKEN"};
        for (int32_t k = 0; k < 5; ++k)
            SetGlobal(kinds[k], k);
        SetGlobal("roomT", 10);
    }
    CGameInstance* Watching(double kind, const Value& caseArg, double delay = 0, int32_t object = gworld::Watcher)
    {
        CGameInstance* w = Create(object, 0, 0);
        Set(w, "caseScript", kind);
        Set(w, "caseArg", caseArg);
        Set(w, "caseDelay", delay);
        Set(w, "fired", 0);
        return w;
    }
    double Check(CGameInstance* w) { return Script("CaseCheck", w).real(); }
    // One check per step with roomT counting.
    std::string Run(CGameInstance* w, int32_t steps)
    {
        std::string s;
        for (int32_t i = 0; i < steps; ++i) {
            SetGlobal("roomT", Global("roomT") + 1);
            const double r = Check(w);
            s += r == 1 ? '1' : r == 0 ? '0' : '-';
        }
        return s;
    }
    Value Links(std::initializer_list<CGameInstance*> links)
    {
        Value a;
        int32_t n = 0;
        for (CGameInstance* l : links)
            a.Set(n++, l ? Value(l->id) : Value(-999999));
        return a;
    }
    CGameInstance* WithState(double state)
    {
        CGameInstance* l = Create(gworld::Mover, 0, 0);
        Set(l, "caseState", state);
        return l;
    }
};

TEST_F(CaseTest, ADelayedCaseTurnsTrueAfterItsDelayAndUserEventTenFollows)
{
    CGameInstance* target = Create(gworld::Mover, 500, 500);
    CGameInstance* w = Watching(1, target->id, 10);   // Objects Gone
    EXPECT_EQ(Script("CaseCheck", Create(gworld::Mover, 0, 0)).real(), -1);
    EXPECT_EQ(Run(w, 2), "00");
    target->flags |= INSTANCE_DESTROYED;              // gone for one step only
    EXPECT_EQ(Run(w, 1), "0");
    target->flags &= ~INSTANCE_DESTROYED;
    // The call that started the delay and ten that count: true in the tenth counting call.
    EXPECT_EQ(Run(w, 10), "0000000001");
    EXPECT_EQ(Real(w, "caseState"), 2);
    EXPECT_EQ(Real(w, "fired"), 0);
    // Now the condition is false again: the delay runs back from state 2, true meanwhile.
    EXPECT_EQ(Run(w, 11), "11111111110");
    EXPECT_EQ(Real(w, "fired"), 1);
    EXPECT_EQ(Real(w, "caseState"), 0);
}

TEST_F(CaseTest, TheRoomsFirstStepsChangeAtOnceAndObjectsGoneWaitsForStepThree)
{
    CGameInstance* w = Watching(1, gworld::Walker, 10);   // no Walker exists
    SetGlobal("roomT", 0);
    EXPECT_EQ(Run(w, 3), "001");   // roomT 1, 2: not yet; 3: at once, roomT < 5
    // caseCheck 0: true from the first step while the watched instance lives, false once it is gone.
    CGameInstance* target = Create(gworld::Mover, 0, 0);
    CGameInstance* opposite = Watching(1, target->id, 0);
    Set(opposite, "caseCheck", 0);
    SetGlobal("roomT", 0);
    EXPECT_EQ(Run(opposite, 2), "11");
    target->flags |= INSTANCE_DESTROYED;
    EXPECT_EQ(Run(opposite, 2), "00");   // roomT 3: gone counts, and the case turns false at once
    EXPECT_EQ(Real(opposite, "caseState"), 0);
}

TEST_F(CaseTest, ABoomBoxCountsItsDelayInSeconds)
{
    CGameInstance* target = Create(gworld::Mover, 0, 0);
    target->flags |= INSTANCE_DESTROYED;
    for (const auto& [object, calls] : {std::pair{obj_BoomBox, 60}, std::pair{gworld::Watcher, 2}}) {
        CGameInstance* w = Watching(1, target->id, 2, object);
        Run(w, 1);   // starts the delay
        int32_t n = 0;
        while (Real(w, "caseState") != 2 && n < 100) {
            Run(w, 1);
            ++n;
        }
        EXPECT_EQ(n, calls) << object;
    }
}

TEST_F(CaseTest, LinkConditionsOverTheirLinks)
{
    CGameInstance* on = WithState(2);
    CGameInstance* off = WithState(0);
    struct Case {
        const char* what;
        double kind;
        double caseArg;
        std::vector<CGameInstance*> links;
        double expected;
    };
    const std::vector<Case> cases = {
        {"react all [true, missing]", 3, -999999, {on, nullptr}, 1},
        {"react all [true, false]", 3, -999999, {on, off}, 0},
        {"react all [false, true]", 3, -999999, {off, on}, 0},
        {"react all, every link missing", 3, -999999, {nullptr, nullptr}, 0},
        {"react -2 acts as all", 3, -2, {on, on}, 1},
        {"react any [false, true]", 3, -1, {off, on}, 1},
        {"react index 1 [false, true]", 3, 1, {off, on}, 1},
        {"react index 0 [false, true]", 3, 0, {off, on}, 0},
        {"broken index 5 of three", 4, 5, {on, off, on}, 1},
        {"broken any, empty", 4, -1, {}, 1},
        {"broken all, empty", 4, -999999, {}, 1},
        {"broken all, one alive", 4, -999999, {nullptr, on}, 0},
        {"broken all, none alive", 4, -999999, {nullptr, nullptr}, 1},
        {"broken any, one gone", 4, -1, {on, nullptr}, 1},
        {"broken any, all alive", 4, -1, {on, off}, 0},
        {"broken -2: nothing clears it", 4, -2, {on}, 1},
    };
    for (const Case& c : cases) {
        CGameInstance* w = Watching(c.kind, c.caseArg);
        Value links = array_create(0);
        for (size_t n = 0; n < c.links.size(); ++n)
            links.Set(int32_t(n), c.links[n] ? Value(c.links[n]->id) : Value(-999999));
        Set(w, "linkID", links);
        EXPECT_EQ(Check(w), c.expected) << c.what;
    }
    // A linkID that was no array when the cache was filled: both link kinds are false.
    CGameInstance* plain = Watching(4, -999999);
    EXPECT_EQ(Check(plain), 0);
    Set(plain, "linkID", Links({on}));   // the cache is not refreshed by the check
    EXPECT_EQ(Check(plain), 0);
}

TEST_F(CaseTest, SpawnersAndBonesStayAliveWhileTheyHaveSomethingLeft)
{
    CGameInstance* spawner = Create(obj_Spawner, 0, 0);
    Set(spawner, "spawnAmount", 3);
    Set(spawner, "spawnedAmount", 3);
    CGameInstance* child = Create(gworld::Walker, 0, 0);
    Set(spawner, "spawnChild", child->id);
    CGameInstance* w = Watching(4, -999999);
    Set(w, "linkID", Links({spawner}));
    EXPECT_EQ(Check(w), 0);   // its last child lives
    child->flags |= INSTANCE_DESTROYED;
    Set(w, "caseState", 0);
    EXPECT_EQ(Check(w), 1);
    Set(spawner, "spawnedAmount", 2);   // spawns left
    Set(w, "caseState", 0);
    EXPECT_EQ(Check(w), 0);

    CGameInstance* bones = Create(obj_RoverBones, 0, 0);
    Set(bones, "collected", 1);
    Set(bones, "myBones", -4);
    CGameInstance* b = Watching(4, -999999);
    Set(b, "linkID", Links({bones}));
    EXPECT_EQ(Check(b), 1);
}

TEST_F(CaseTest, ARegionSeesThePlayersItShould)
{
    const auto region = [&](double seeP2, double target) {
        CGameInstance* r = Watching(2, target, 0, obj_Region);
        r->SetPosition(100, 100);
        Set(r, "wid", 50);
        Set(r, "hei", 50);
        Set(r, "seeP2", seeP2);
        return r;
    };
    CGameInstance* p1 = Create(obj_char, 120, 120);
    Set(p1, "p", 0);
    EXPECT_EQ(Check(region(0, p1->id)), 1);
    p1->flags |= INSTANCE_DESTROYED;
    CGameInstance* p2 = Create(obj_char, 120, 120);
    Set(p2, "p", 1);
    EXPECT_EQ(Check(region(0, obj_char)), 0);
    EXPECT_EQ(Check(region(1, obj_char)), 1);
    CGameInstance* crate = Create(gworld::Walker, 130, 130);
    EXPECT_EQ(Check(region(0, crate->id)), 1);
    crate->SetPosition(150, 130);   // on the right edge: outside
    EXPECT_EQ(Check(region(0, crate->id)), 0);
    EXPECT_EQ(Check(region(0, -3)), 0);   // below 0: never
}

TEST_F(CaseTest, LinkArgumentsAndTheLinksToAnInstance)
{
    CGameInstance* self = Create(gworld::Mover, 0, 0);
    CGameInstance* relay = Create(obj_EmptyObject, 0, 0);
    Set(relay, "myArg", 3);
    CGameInstance* footsteps = Create(obj_FootstepRegion, 0, 0);
    Set(footsteps, "myArg", 3);
    CGameInstance* spawner = Create(obj_Spawner, 0, 0);
    CGameInstance* toggle = Create(obj_ToggleSwitch, 0, 0);
    Set(toggle, "myArg", 7);
    Set(spawner, "spawnChild", toggle->id);
    CGameInstance* enemySpawner = Create(obj_Spawner, 0, 0);
    Set(enemySpawner, "spawnChild", Create(gworld::Walker, 0, 0)->id);
    CGameInstance* emptySpawner = Create(obj_Spawner, 0, 0);
    Set(emptySpawner, "spawnChild", -4);
    const std::pair<CGameInstance*, double> cases[] = {
        {relay, 3}, {footsteps, -999999}, {spawner, 7}, {enemySpawner, -999999}, {emptySpawner, -999999}};
    for (const auto& [link, expected] : cases)
        EXPECT_EQ(Script("GetLinkArg", self, {link->id}).real(), expected) << link->object->name;

    EXPECT_EQ(Script("GetLinksToMe", relay).real(), -999999);
    CGameInstance* a = Create(gworld::Mover, 0, 0);
    CGameInstance* b = Create(gworld::Mover, 0, 0);
    Set(a, "linkID", Links({relay, toggle}));
    Set(b, "linkID", Links({relay}));
    const Value to = Script("GetLinksToMe", relay);
    ASSERT_EQ(to.v.Kind(), KIND_ARRAY);
    EXPECT_EQ(to.v.arr->rows[0].length, 2);

    const double points[][7] = {{10, 5, 10, 0, 20, 10, 0}, {15, 5, 10, 0, 20, 10, 1}, {15, 5, 20, 0, 10, 10, 0}};
    for (const auto& c : points)
        EXPECT_EQ(Script("PointInRegion", self, {c[0], c[1], c[2], c[3], c[4], c[5]}).real(), c[6]) << c[0];
    EXPECT_EQ(ErrorOf([&] { Script("PointInRegion", self, {0, 0, 1, 1, 2}); }),
              "referencing argument index out of range 5");
}

TEST_F(CaseTest, TextToNumber)
{
    CGameInstance* self = Create(gworld::Mover, 0, 0);
    GameFrame frame("test", self, self, 0, nullptr);
    EXPECT_EQ(is_number(3).real(), 1);
    EXPECT_EQ(is_number(Value::Bool(true)).real(), 1);
    EXPECT_EQ(is_number(Value::Int64(5)).real(), 1);
    EXPECT_EQ(is_number("3").real(), 0);
    EXPECT_EQ(is_number(Value()).real(), 0);
    const std::pair<const char*, const char*> digits[] = {
        {"ab", ""}, {"-1.5", "-1.5"}, {"x=-12px", "-12"}, {"1-2", "1-2"}, {"ver1.2.3", "1.2.3"}};
    for (const auto& [text, kept] : digits)
        EXPECT_STREQ(qxs_string_digits(text).v.str->text, kept) << text;
    EXPECT_STREQ(qxs_string_digits(42).v.str->text, "");
    const std::pair<Value, double> reals[] = {{" 12 ", 12}, {"12px", 12}, {"", 0},      {"abc", 0},
                                              {7.5, 7.5},   {"1.5e3", 1.53}, {"1-2", 1}, {"1.2.3", 1.2}};
    for (const auto& [v, expected] : reals)
        EXPECT_EQ(qxs_real(v).real(), expected);
    EXPECT_EQ(ErrorOf([] { qxs_real("a-b"); }), "unable to convert string \"-\" to number");
    const std::pair<Value, double> isReal[] = {{"-12.5", 1}, {"1/2", 0}, {"1e5", 0}, {"", 1}, {4, 1}, {"--", 1}};
    for (const auto& [v, expected] : isReal)
        EXPECT_EQ(scr_string_is_real(v).real(), expected);
    Value pads;
    pads.Set(0, "sony");
    pads.Set(1, "xbox");
    EXPECT_EQ(scr_check_word("xbox", pads).real(), 1);
    EXPECT_EQ(scr_check_word("xbox", "xbox").real(), 0);
    EXPECT_EQ(scr_check_word(3, pads).real(), 0);
}

} // namespace
} // namespace game
