// Virtual keys: the hit test in GUI space, keys and mouse buttons fed into the input update, the
// options-file entries, the save record and the built-ins.
#include "engine/Base/Base_IniFile.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Constant.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/IO/IO_VirtualKeys.h"
#include "engine/Room/Room_Draw.h"
#include "tests/support/Test_Builtins.h"

#include <cstring>

namespace {

class VirtualKeysTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_ErrorHeadless = true;
        IO_Init();
        IO_SetDoubleTap(false);
        IO_ResetVirtualKeys();
        for (int i = 0; i < 16; ++i)
            g_Gui.inverseView[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        VirtualKey_RegisterFunctions();
    }
    void TearDown() override
    {
        IO_Free();
        IO_Init();
        IO_SetDoubleTap(true);
        Code_Constant_Clear();
        g_ErrorHeadless = false;
        BuiltinCallTest::TearDown();
    }
    // One refresh and step with a finger at (x, y), or none.
    static void Touch(bool down, double x = 0, double y = 0)
    {
        if (down && !s_down)
            Touch_Began(7, x, y);
        else if (down)
            Touch_Moved(7, x, y);
        else if (s_down)
            Touch_Ended(7);
        s_down = down;
        Touch_CollectFrameEvents();
        IO_Update();
    }
    static int32_t Add(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t key, int32_t button = 0)
    {
        VirtualKey* k = IO_GetVirtualKey(index);
        *k = VirtualKey{VIRTUALKEY_ACTIVE, uint16_t(index), x, y, x + w, y + h, w, h, 0, 0, key, button};
        return index;
    }
    static inline bool s_down = false;
};

std::string Key(int32_t k)
{
    return std::string(IO_KeyDown(k) ? "held" : "-") + (IO_KeyPressed(k) ? " pressed" : "") +
           (IO_KeyReleased(k) ? " released" : "");
}

std::string Button(int32_t b)
{
    return std::string(IO_MouseButtonDown(b, 0) ? "held" : "-") + (IO_MouseButtonPressed(b, 0) ? " pressed" : "") +
           (IO_MouseButtonReleased(b, 0) ? " released" : "");
}

} // namespace

TEST_F(VirtualKeysTest, TheRectangleIsHitInsideItsExclusiveEdges)
{
    Add(0, 0, 0, 100, 100, 'Z');
    const struct {
        double x, y;
        bool hit;
    } cases[] = {{99, 99, true}, {0, 0, true}, {100, 50, false}, {50, 100, false}};
    for (const auto& c : cases) {
        Touch(true, c.x, c.y);
        EXPECT_EQ(IO_KeyDown('Z'), c.hit) << c.x << "," << c.y;
        Touch(false);
        EXPECT_FALSE(IO_KeyDown('Z'));
    }
}

TEST_F(VirtualKeysTest, EveryEntryOfTheTableTakesTouches)
{
    // Entries past the first 32 respond as well; hidden keys respond too.
    for (int32_t i : {31, 40, 127}) {
        Add(i, 200, 0, 10, 10, 'K');
        Touch(true, 205, 5);
        EXPECT_EQ(Key('K'), "held pressed") << i;
        Touch(false);
        EXPECT_EQ(Key('K'), "- released") << i;
        IO_DeleteVirtualKey(i);
    }
}

TEST_F(VirtualKeysTest, AMouseButtonKeyPressesHoldsAndReleasesDeviceZero)
{
    Add(3, 0, 0, 10, 10, 0, 2);
    // The finger's own state decides what is held; the key adds the press and the release.
    Touch(true, 5, 5);
    EXPECT_EQ(Button(2), "- pressed");
    Touch(true, 6, 6);
    EXPECT_EQ(Button(2), "-");
    Touch(true, 50, 50);   // slid off the key
    EXPECT_EQ(Button(2), "- released");
    Touch(false);
    EXPECT_EQ(Button(2), "-");
}

TEST_F(VirtualKeysTest, TheOptionsFileListsButtons)
{
    Code_Constant_AddBuiltIns();
    CIniFile ini;
    ini.LoadFromText("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=5\nTEXTURE=pad.png\n"
                     "[IO_BUTTON_0]\nX=1\nY=2\nW=30\nH=40\nU=5\nV=6\nKEY=VK_LEFT\n"
                     "[IO_BUTTON_1]\nKEY=A\n"
                     "[IO_BUTTON_2]\nKEY=MB_LEFT\nBUTTON=MB_RIGHT\n"
                     "[IO_BUTTON_3]\nBUTTON=2\n"
                     "[IO_BUTTON_4]\nKEY=VK_NOSUCH\n");
    IO_LoadVirtualButtons(&ini);
    const VirtualKey& first = *IO_GetVirtualKey(0);
    EXPECT_EQ(first.flags, VIRTUALKEY_ACTIVE);
    EXPECT_EQ(first.key, 37);
    EXPECT_EQ((std::vector<int32_t>{first.x1, first.y1, first.x2, first.y2, first.u, first.v}),
              (std::vector<int32_t>{1, 2, 31, 42, 5, 6}));
    const struct {
        int32_t index, key, button;
    } cases[] = {{1, 'A', 0}, {2, 0, 2}, {3, 0, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(IO_GetVirtualKey(c.index)->key, c.key) << c.index;
        EXPECT_EQ(IO_GetVirtualKey(c.index)->button, c.button) << c.index;
    }
    EXPECT_EQ(IO_GetVirtualKey(5)->flags, 0);
}

TEST_F(VirtualKeysTest, TheSaveRecordRoundTripsAndALargerCountIsClamped)
{
    Add(0, 1, 2, 3, 4, 'Q');
    Add(127, -5, 6, 7, 8, 0, 3);
    IO_GetVirtualKey(127)->flags |= VIRTUALKEY_VISIBLE;
    const int32_t index = Buffer_Create(64, buffer_grow, 1);
    IBuffer* buffer = Buffer_Get(index);
    IO_SaveVirtualKeys(buffer);
    EXPECT_EQ(buffer->cursor, 8 + 128 * 44);
    IO_ResetVirtualKeys();
    buffer->Seek(buffer_seek_start, 0);
    ASSERT_TRUE(IO_LoadVirtualKeys(buffer));
    EXPECT_EQ(IO_GetVirtualKey(0)->key, 'Q');
    EXPECT_EQ(IO_GetVirtualKey(127)->x1, -5);
    EXPECT_EQ(IO_GetVirtualKey(127)->flags, VIRTUALKEY_ACTIVE | VIRTUALKEY_VISIBLE);

    // A record claiming 130 entries: the first 128 are taken, the rest read past.
    buffer->Seek(buffer_seek_start, 4);
    buffer->Write(buffer_s32, DynValue_Real(130));
    buffer->Seek(buffer_seek_start, 8 + 128 * 44);
    std::vector<uint8_t> extra(2 * 44, 0);
    buffer->WriteRaw(buffer_u8, extra.data(), int32_t(extra.size()));
    buffer->Write(buffer_s32, DynValue_Real(12345));
    IO_ResetVirtualKeys();
    buffer->Seek(buffer_seek_start, 0);
    ASSERT_TRUE(IO_LoadVirtualKeys(buffer));
    EXPECT_EQ(IO_GetVirtualKey(0)->key, 'Q');
    DynValue after = DynValue_Real(0);
    buffer->Read(buffer_s32, after);
    EXPECT_EQ(DynValue_ToReal(after), 12345.0);

    // A wrong tag or a count the bytes cannot hold is refused.
    buffer->Seek(buffer_seek_start, 0);
    buffer->Write(buffer_s32, DynValue_Real(851));
    buffer->Seek(buffer_seek_start, 0);
    EXPECT_FALSE(IO_LoadVirtualKeys(buffer));
    buffer->Seek(buffer_seek_start, 0);
    buffer->Write(buffer_s32, DynValue_Real(852));
    buffer->Write(buffer_s32, DynValue_Real(1000000));
    buffer->Seek(buffer_seek_start, 0);
    EXPECT_FALSE(IO_LoadVirtualKeys(buffer));
    Buffer_Release(index);
}

TEST_F(VirtualKeysTest, TheBuiltInsAddShowHideAndDelete)
{
    EXPECT_EQ(Real("virtual_key_add", {10, 20, 30, 40, 65}), 1.0);
    EXPECT_EQ(Real("Quill_AddVirtualKey", {0, 0, 5, 5, 66}), 2.0);
    const VirtualKey& k = *IO_GetVirtualKey(0);
    EXPECT_EQ((std::vector<int32_t>{k.x2, k.y2, k.key, k.flags}), (std::vector<int32_t>{40, 60, 65, 1}));
    Call("virtual_key_show", {1});
    EXPECT_EQ(k.flags, VIRTUALKEY_ACTIVE | VIRTUALKEY_VISIBLE);
    Call("virtual_key_hide", {1});
    EXPECT_EQ(k.flags, VIRTUALKEY_ACTIVE);
    Call("virtual_key_delete", {1});
    EXPECT_EQ(k.flags, 0);
    for (int32_t handle : {0, 129}) {
        Call("virtual_key_show", {handle});
        EXPECT_EQ(TakeReports(), std::vector<std::string>{"Illegal virtual key handle"}) << handle;
    }
    for (int32_t i = 0; i < IO_VIRTUAL_KEYS; ++i)
        Add(i, 0, 0, 1, 1, 'X');
    EXPECT_EQ(Real("virtual_key_add", {0, 0, 1, 1, 65}), -1.0);
}
