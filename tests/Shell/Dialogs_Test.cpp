// The shell's dialogs: the entry panel takes the keyboard, masks a password and answers through
// the dialog service; boxes are answered between refreshes (without a display at once).
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Dialog.h"
#include "platform/Platform_Dialogs.h"
#include "platform/Platform_Input.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Answers;


class DialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Async_Init();
        Dialogs_Install();
    }
    void TearDown() override
    {
        Async_Free();
        InputQuery_Reset();
        InputQuery_SetPresenter(nullptr);
    }
    static void Key(int32_t key)
    {
        HostInputEvent e{HostInputEvent::KeyDown};
        e.key = key;
        Input_HandleEvent(e, nullptr);
    }
    static void Type(const char* text)
    {
        for (const char* p = text; *p; ++p) {
            HostInputEvent e{HostInputEvent::Text};
            e.codePoint = uint32_t(*p);
            Input_HandleEvent(e, nullptr);
        }
    }
    // The answer text and status of the request.
    static std::string Answer(int32_t id)
    {
        Async_Lock();
        HTTP_REQ_CONTEXT* entry = Async_FindEntry(id);
        std::string out = entry && entry->state == ASYNC_COMPLETE
                              ? std::string(reinterpret_cast<char*>(entry->data), size_t(entry->capacity - 1)) + " / " +
                                    std::to_string(entry->status)
                              : "<none>";
        Async_Unlock();
        return out;
    }
};

} // namespace

TEST_F(DialogsTest, TheTextPanelEditsItsDefaultAndAnswersOnEnter)
{
    const int32_t id = InputQuery_GetStringAsync("caption", "Name?", "Ann");
    ASSERT_TRUE(Dialogs_PanelOpen());
    EXPECT_STREQ(Dialogs_PanelField(0), "Ann");
    Key(SDLK_BACKSPACE);
    Type("a!");
    EXPECT_STREQ(Dialogs_PanelField(0), "Ana!");
    EXPECT_EQ(Answer(id), "<none>");
    Key(SDLK_RETURN);
    EXPECT_FALSE(Dialogs_PanelOpen());
    EXPECT_EQ(Answer(id), "Ana! / 1");
}

TEST_F(DialogsTest, TheLoginPanelMasksThePasswordAndCanBeCancelled)
{
    const int32_t id = InputQuery_GetLoginAsync("ab", "pw");
    ASSERT_TRUE(Dialogs_PanelOpen());
    EXPECT_STREQ(Dialogs_PanelField(0), "ab");
    EXPECT_STREQ(Dialogs_PanelField(1), "**");
    Key(SDLK_TAB);
    Type("xyz");
    EXPECT_STREQ(Dialogs_PanelField(1), "*****");
    Key(SDLK_RETURN);
    EXPECT_EQ(Answer(id), std::string("ab\0pwxyz", 8) + " / 3");

    Async_Free();
    const int32_t second = InputQuery_GetLoginAsync("u", "p");
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Dialogs_PanelOpen());
    EXPECT_EQ(Answer(second), " / 0");
}

TEST_F(DialogsTest, WithoutADisplayBoxesAreAnsweredBetweenRefreshes)
{
    const int32_t message = InputQuery_ShowMessageAsync("caption", "Hello");
    EXPECT_EQ(Answer(message), "<none>");
    Dialogs_ShowPendingBox();
    EXPECT_EQ(Answer(message), "OK / 0");
    Async_Free();
    const int32_t question = InputQuery_ShowQuestionAsync("caption", "Sure?");
    Dialogs_ShowPendingBox();
    EXPECT_EQ(Answer(question), "0 / 0");
}
