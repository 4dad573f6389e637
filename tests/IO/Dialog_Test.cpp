// The dialog service and the dialog built-ins with a scripted responder: request ids, one dialog
// at a time, the answer maps of event 63, the texts the built-ins show, and the input state they
// clear.
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Dialog.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/support/Test_Builtins.h"

#include <map>

namespace {

struct Shown {
    int32_t id;
    uint32_t kind;
    std::string first, second, third;
};

struct Delivered {
    int32_t event;
    std::map<std::string, std::string> values;   // reals as their shortest text
};

std::vector<Shown> g_Shown;
std::vector<Delivered> g_Delivered;

void Record(int32_t id, uint32_t kind, const char* a, const char* b, const char* c)
{
    g_Shown.push_back({id, kind, a ? a : "<null>", b ? b : "<null>", c ? c : "<null>"});
}
const DialogPresenter kResponder = {Record};

std::string Text(const DynValue& v)
{
    if (v.Kind() == KIND_STRING)
        return v.str && v.str->text ? v.str->text : "";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v.real);
    return buffer;
}

void Perform(int32_t event)
{
    Delivered d{event, {}};
    if (CDsMap* map = DsMap_GetMap(g_AsyncLoad))
        map->ForEach([&](const DsMapEntry& e) { d.values[e.key.str->text] = Text(e.value); });
    g_Delivered.push_back(d);
}

class DialogTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_Shown.clear();
        g_Delivered.clear();
        Async_Init();
        Async_SetEventPerformer(Perform);
        InputQuery_SetPresenter(&kResponder);
        IO_Init();
        IO_SetDoubleTap(false);
        LayerGameFlag = true;
        Builtins_RegisterInteraction();
    }
    void TearDown() override
    {
        Async_Free();
        InputQuery_Reset();
        InputQuery_SetPresenter(nullptr);
        Async_SetEventPerformer(nullptr);
        Interaction_Free();
        LayerGameFlag = false;
        IO_Free();
        IO_Init();
        IO_SetDoubleTap(true);
        BuiltinCallTest::TearDown();
    }
    static std::vector<Delivered> Pass()
    {
        Async_Pass();
        std::vector<Delivered> out;
        out.swap(g_Delivered);
        return out;
    }
};

} // namespace

TEST_F(DialogTest, BoxesShowOneAtATimeAndAnswerInOrder)
{
    const double first = Real("show_message_async", {3});
    const double second = Real("show_message_async", {7.5});
    EXPECT_EQ(second, first + 1);
    ASSERT_EQ(g_Shown.size(), 1u) << "the second waits for the first";
    EXPECT_EQ(g_Shown[0].first, "Made with Orrery: Atelier");
    EXPECT_EQ(g_Shown[0].second, "3");
    EXPECT_EQ(g_Shown[0].kind, kDialogMessage);
    EXPECT_TRUE(Pass().empty());

    InputQuery_AnswerMessage(0);
    EXPECT_EQ(InputQuery_CurrentId(), -1);
    InputQuery_AnswerMessage(0);   // nothing waits for an answer now
    auto events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 63);
    EXPECT_EQ(events[0].values, (std::map<std::string, std::string>{{"id", std::to_string(int(first))}, {"status", "0"}}));
    ASSERT_EQ(g_Shown.size(), 2u);
    EXPECT_EQ(g_Shown[1].second, "7.50");
    InputQuery_AnswerMessage(0);
    events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].values.at("id"), std::to_string(int(second)));
    EXPECT_EQ(InputQuery_PendingCount(), 0);
}

TEST_F(DialogTest, QuestionsAndTextEntryAnswerWithResultAndValue)
{
    const double question = Real("show_question_async", {"Quit?"});
    EXPECT_EQ(g_Shown.back().kind, kDialogQuestion);
    InputQuery_AnswerQuestion(true);
    auto events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].values, (std::map<std::string, std::string>{
                                    {"id", std::to_string(int(question))}, {"result", "1"}, {"value", "1"}, {"status", "1"}}));

    Real("get_integer_async", {"How many?", 5});
    EXPECT_EQ(g_Shown.back().kind, kDialogGetString);
    EXPECT_EQ(g_Shown.back().second, "How many?");
    EXPECT_EQ(g_Shown.back().third, "5");
    InputQuery_AnswerText("12abc");
    events = Pass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].values.at("result"), "12abc");
    EXPECT_EQ(events[0].values.at("value"), "12");
    EXPECT_EQ(events[0].values.at("status"), "1");
}

TEST_F(DialogTest, LoginAnswersSplitAtTheSeparator)
{
    const struct {
        const char* user;
        const char* password;
        bool cancel;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"ab", "secret", false, {{"username", "ab"}, {"password", "secret"}, {"status", "3"}}},
        {"", "pw#with#hashes", false, {{"username", ""}, {"password", "pw#with#hashes"}, {"status", "0"}}},
        {"ab", "secret", true, {{"username", ""}, {"password", ""}, {"status", "0"}}},
    };
    for (const auto& c : cases) {
        const double id = Real("get_login_async", {"default", "pw"});
        EXPECT_EQ(g_Shown.back().kind, kDialogLogin);
        EXPECT_EQ(g_Shown.back().first, "default");
        EXPECT_EQ(g_Shown.back().second, "pw");
        if (c.cancel)
            InputQuery_CancelLogin();
        else
            InputQuery_AnswerLogin(c.user, c.password);
        auto events = Pass();
        ASSERT_EQ(events.size(), 1u) << c.user;
        auto expected = c.expected;
        expected["id"] = std::to_string(int(id));
        EXPECT_EQ(events[0].values, expected) << c.user;
    }
    // Nothing of a login reaches the console.
    for (const std::string& line : Console())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(DialogTest, TheBlockingFormsShowWhatReplacedThem)
{
    EXPECT_EQ(Call("get_string", {"Name?", "x"}).kind(), uint32_t(KIND_UNDEFINED));
    ASSERT_EQ(g_Shown.size(), 1u);
    EXPECT_EQ(g_Shown[0].kind, kDialogMessage);
    EXPECT_EQ(g_Shown[0].second, "'get_string' has been deprecated on this platform.\nPlease use 'get_string_async' instead.");
}

TEST_F(DialogTest, HashesBecomeLineBreaksWithoutLayers)
{
    Code_Function_Clear();
    LayerGameFlag = false;
    Builtins_RegisterInteraction();
    Call("show_message_async", {"one#two \\#three"});
    EXPECT_EQ(g_Shown.back().second, "one\ntwo #three");
    InputQuery_AnswerMessage(0);
    Pass();
    Call("get_string_async", {"a#b", "c#d"});
    EXPECT_EQ(g_Shown.back().second, "a#b") << "the message stays as it is";
    EXPECT_EQ(g_Shown.back().third, "c\nd");
}

TEST_F(DialogTest, MessagesAndQuestionsClearTheFirstFingerOnly)
{
    Touch_Began(1, 5, 5);
    Touch_Began(2, 9, 9);
    IO_QueueKeyEvent(0, 65, 65, 0);
    IO_Update();
    Call("get_string_async", {"Name?", ""});
    EXPECT_TRUE(IO_MouseButtonDown(1, 0)) << "text entry leaves the input alone";
    EXPECT_TRUE(IO_KeyDown(65));
    Call("show_question_async", {"Sure?"});
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_FALSE(IO_KeyDown(65));
    EXPECT_TRUE(IO_MouseButtonDown(1, 1));
}

TEST_F(DialogTest, AnAnswerForADroppedRequestIsIgnored)
{
    Real("show_message_async", {"a"});
    Async_Free();
    InputQuery_AnswerMessage(0);
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(InputQuery_PendingCount(), 0);
}
