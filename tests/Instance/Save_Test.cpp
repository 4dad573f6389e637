// The saved form of an instance: the byte layout, a round trip with a path, a string and an
// array, what loading keeps of the receiving instance, and saves that do not fit.
#include "tests/Instance/Instance_World.h"

#include "engine/Buffer/Buffer_Binary.h"

#include <cstring>

namespace {

class SaveTest : public InstanceWorld {
protected:
    void SetUp() override
    {
        InstanceWorld::SetUp();
        Load();
    }

    static int32_t S32At(const IBuffer& buffer, int32_t offset)
    {
        int32_t v;
        std::memcpy(&v, buffer.data + offset, 4);
        return v;
    }
    static float F32At(const IBuffer& buffer, int32_t offset)
    {
        float v;
        std::memcpy(&v, buffer.data + offset, 4);
        return v;
    }
    // Field n (1-based) of the fixed part, every field four bytes in a packed buffer.
    static int32_t Field(int32_t n) { return (n - 1) * 4; }

    static DynValue Text(const char* text)
    {
        DynValue v = DynValue_Undefined();
        Value_SetString(v, text);
        return v;
    }
};

TEST_F(SaveTest, TheRecordLayout)
{
    CGameInstance* i = Make(iworld::Wall, 12.5f, -3);
    i->bbox_left = 1;
    i->bbox_top = 2;
    i->bbox_right = 3;
    i->bbox_bottom = 4;
    i->flags &= ~INSTANCE_BBOX_DIRTY;
    i->SetAlarm(11, 77);
    i->layer = 9;
    IBuffer buffer(64, buffer_grow, 1);
    i->Save(&buffer);

    EXPECT_EQ(S32At(buffer, Field(1)), i->id);
    EXPECT_EQ(uint32_t(S32At(buffer, Field(2))), i->flags);
    EXPECT_EQ(S32At(buffer, Field(3)), int32_t(iworld::Wall));
    EXPECT_EQ(F32At(buffer, Field(14)), 12.5f);
    EXPECT_EQ(F32At(buffer, Field(23)), 270.0f);
    // bbox_right is written before bbox_top.
    EXPECT_EQ(S32At(buffer, Field(27)), 1);
    EXPECT_EQ(S32At(buffer, Field(28)), 3);
    EXPECT_EQ(S32At(buffer, Field(29)), 2);
    EXPECT_EQ(S32At(buffer, Field(30)), 4);
    EXPECT_EQ(S32At(buffer, Field(43)), 77);
    // No path record: field 44 is 0, and the layer follows it at once.
    EXPECT_EQ(S32At(buffer, Field(44)), 0);
    EXPECT_EQ(S32At(buffer, Field(45)), 9);
    EXPECT_EQ(S32At(buffer, Field(46)), 3);        // the variable count
    EXPECT_EQ(S32At(buffer, Field(47)), int32_t(KIND_UNSET));   // slot 0, never written
    EXPECT_EQ(buffer.cursor, Field(50));
}

TEST_F(SaveTest, ARoundTripWithAPathAStringAndAnArray)
{
    auto* path = new CPath;
    path->SetClosed(false);
    path->AddPoint(0, 0, 100);
    path->AddPoint(100, 0, 100);
    int32_t pathIndex = Path_Register(path);

    CGameInstance* source = Make(iworld::Hero, 5, 6);
    source->StartPath(pathIndex, true, 2, 25, 1, 0);
    source->AdvancePath();
    source->SetAlarm(3, 40);
    source->SetImageXScale(2);
    source->depth = -7;
    EXPECT_EQ(Variable_SetValue(source, iworld::kHp, ARRAY_NO_INDEX, DynValue_Real(42)), 1);
    DynValue title = Text("hero");
    Variable_SetValue(source, iworld::kTitle, ARRAY_NO_INDEX, title);
    title.Destroy();
    DynValue two = Text("two");
    Variable_SetValue(source, iworld::kList, 0, DynValue_Real(1));
    Variable_SetValue(source, iworld::kList, 1, two);
    two.Destroy();

    IBuffer buffer(16, buffer_grow, 1);
    source->Save(&buffer);

    // The receiving instance holds a string in a slot the save fills (it must be released, not
    // leaked) and stands on a layer (the load keeps that).
    CGameInstance* target = Make(iworld::Wall);
    DynValue old = Text("old title");
    Variable_SetValue(target, iworld::kTitle, ARRAY_NO_INDEX, old);
    old.Destroy();
    target->flags |= INSTANCE_ON_LAYER;
    buffer.Seek(buffer_seek_start, 0);
    EXPECT_TRUE(target->Load(&buffer, true));

    EXPECT_EQ(target->id, source->id);
    EXPECT_EQ(target->object_index, int32_t(iworld::Hero));
    EXPECT_EQ(target->object, source->object);
    EXPECT_TRUE(target->flags & INSTANCE_ON_LAYER);
    EXPECT_EQ(target->x, source->x);
    EXPECT_EQ(target->image_xscale, 2.0f);
    EXPECT_EQ(target->depth, -7.0f);
    EXPECT_EQ(target->GetAlarm(3), 40);
    ASSERT_NE(target->pathRecord, nullptr);
    EXPECT_EQ(target->pathRecord->path_index, pathIndex);
    EXPECT_EQ(target->pathRecord->path_position, 0.25f);
    EXPECT_EQ(target->pathRecord->path_endaction, 2);
    EXPECT_EQ(target->pathRecord->pathOriginX, 5.0f);
    EXPECT_EQ(target->pathRecord->timeline_speed, 1.0f);

    DynValue value = DynValue_Undefined();
    EXPECT_EQ(Variable_GetValue(target, iworld::kHp, ARRAY_NO_INDEX, value), 1);
    EXPECT_EQ(value.real, 42.0);
    EXPECT_EQ(Variable_GetValue(target, iworld::kTitle, ARRAY_NO_INDEX, value), 1);
    ASSERT_EQ(value.Kind(), KIND_STRING);
    EXPECT_STREQ(value.str->text, "hero");
    EXPECT_EQ(Variable_GetValue(target, iworld::kList, 1, value), 1);
    ASSERT_EQ(value.Kind(), KIND_STRING);
    EXPECT_STREQ(value.str->text, "two");
    value.Destroy();
    EXPECT_EQ(buffer.cursor, buffer.usedSize);
}

TEST_F(SaveTest, ARecordWithoutPathLeavesTheReceiversPath)
{
    CGameInstance* source = Make(iworld::Hero);
    IBuffer buffer(16, buffer_grow, 1);
    source->Save(&buffer);
    CGameInstance* target = Make(iworld::Hero);
    target->SetPathPosition(0.5f);
    buffer.Seek(buffer_seek_start, 0);
    EXPECT_TRUE(target->Load(&buffer, true));
    ASSERT_NE(target->pathRecord, nullptr);
    EXPECT_EQ(target->pathRecord->path_position, 0.5f);
}

TEST_F(SaveTest, AVariableCountOfAnotherGameWarnsAndFillsByPosition)
{
    CGameInstance* source = Make(iworld::Hero);
    Variable_SetValue(source, iworld::kList, ARRAY_NO_INDEX, DynValue_Real(3));
    IBuffer buffer(16, buffer_grow, 1);
    source->Save(&buffer);

    // The running game knows one instance variable more.
    Code_Variable_InitTables(3, 4);
    for (int32_t n = 0; n < 4; ++n)
        Code_Variable_SetName(std::string("v" + std::to_string(n)).c_str(), VARIABLE_SCOPE_INSTANCE, n);
    CGameInstance* target = Make(iworld::Hero);
    buffer.Seek(buffer_seek_start, 0);
    EXPECT_TRUE(target->Load(&buffer, true));
    EXPECT_NE(s_Console.find("WARNING! game_load variable mismatch - unpredictable results!\n"), std::string::npos);
    DynValue value = DynValue_Undefined();
    EXPECT_EQ(Variable_GetValue(target, iworld::kList, ARRAY_NO_INDEX, value), 1);
    EXPECT_EQ(value.real, 3.0);
    EXPECT_EQ(Variable_GetValue(target, VARIABLE_USER_BASE + 3, ARRAY_NO_INDEX, value), 0);
}

TEST_F(SaveTest, ACountLargerThanTheSaveIsRefused)
{
    CGameInstance* source = Make(iworld::Hero);
    IBuffer buffer(16, buffer_grow, 1);
    source->Save(&buffer);
    const int32_t countAt = Field(46);
    ASSERT_EQ(S32At(buffer, countAt), 3);
    const int32_t huge = 100000000;
    std::memcpy(buffer.data + countAt, &huge, 4);

    CGameInstance* target = Make(iworld::Hero);
    buffer.Seek(buffer_seek_start, 0);
    EXPECT_FALSE(target->Load(&buffer, true));
    EXPECT_NE(s_Console.find("claims 100000000 variables"), std::string::npos);

    // A save cut short: its true count no longer fits the bytes left.
    buffer.Seek(buffer_seek_start, 0);
    IBuffer cut(countAt + 8, buffer_fixed, 1);
    std::memcpy(cut.data, buffer.data, size_t(countAt) + 8);
    const int32_t three = 3;
    std::memcpy(cut.data + countAt, &three, 4);
    EXPECT_FALSE(target->Load(&cut, true));
}

} // namespace
