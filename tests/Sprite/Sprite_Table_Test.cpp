// The sprite table: run-time sprites from files, duplication, assignment, deletion and names.
#include "tests/Sprite/Sprite_Fixture.h"

#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Support/Support_HashMap.h"
#include "tests/support/Test_FileAreas.h"

#include <memory>

namespace {

class SpriteTableTest : public SpriteTest {
protected:
    TestFileAreas files;
};

// A 100 x 20 strip of three frames gives frames 33 wide from x = 0, 33 and 66 (the last column is
// dropped); a count below 1 cuts one frame.
TEST_F(SpriteTableTest, StripsAreCutIntoFrames)
{
    TestFileAreas::Write(files.bundle + "strip.png", ColumnPng(100, 20));
    const int32_t first = Sprite_Add("strip.png", 3, false, false, false, true, 4, 5);
    ASSERT_EQ(first, 0);
    const CSprite* s = Sprite_GetSprite(first);
    EXPECT_EQ(s->frameCount, 3);
    EXPECT_EQ(s->width, 33);
    EXPECT_EQ(s->height, 20);
    EXPECT_EQ(s->xorigin, 4);
    EXPECT_EQ(s->yorigin, 5);
    ASSERT_EQ(s->bitmaps.size(), 3u);
    for (int32_t f = 0; f < 3; f++) {
        EXPECT_EQ(PixelAt(s->bitmaps[size_t(f)], 0, 0) & 0xFF, uint32_t(33 * f)) << f;
        EXPECT_EQ(PixelAt(s->bitmaps[size_t(f)], 32, 19) & 0xFF, uint32_t(33 * f + 32)) << f;
    }
    // Own textures and regions, one per frame.
    EXPECT_TRUE(s->ownsRegions);
    EXPECT_NE(s->GetFrameTexture(2).region, nullptr);
    EXPECT_EQ(s->GetFrameTexture(2).region->width, 33);
    EXPECT_STREQ(Sprite_GetName(first), "__newsprite0");
    EXPECT_EQ(Sprite_FindByName("__newsprite0"), first);

    const int32_t whole = Sprite_Add("strip.png", 0, false, false, false, true, 0, 0);
    EXPECT_EQ(Sprite_GetSprite(whole)->frameCount, 1);
    EXPECT_EQ(Sprite_GetSprite(whole)->width, 100);
}

// Files come from the save area before the bundle; a file in neither, a URL, or bytes no decoder
// takes give -1 and leave the table as it was.
TEST_F(SpriteTableTest, FilesAndFailures)
{
    TestFileAreas::Write(files.bundle + "both.png", ColumnPng(8, 8));
    TestFileAreas::Write(files.save + "both.png", ColumnPng(4, 2));
    TestFileAreas::Write(files.bundle + "junk.png", "not an image");
    const int32_t index = Sprite_Add("both.png", 1, false, false, false, true, 0, 0);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(Sprite_GetSprite(index)->width, 4);
    EXPECT_EQ(Sprite_Add("absent.png", 1, false, false, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Add("junk.png", 1, false, false, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Add("../escape.png", 1, false, false, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Count(), 1);
    EXPECT_EQ(Sprite_FindByName("__newsprite1"), -1);
    EXPECT_TRUE(Sprite_Replace(index, "both.png", 1, false, false, false, true, 0, 0));
    EXPECT_FALSE(Sprite_Replace(5, "both.png", 1, false, false, false, true, 0, 0));
    EXPECT_EQ(Sprite_FindByName("__newsprite0"), index);
}

// Deleting leaves an empty slot whose name is gone; an index is never reused.
TEST_F(SpriteTableTest, DeleteAndNames)
{
    const int32_t a = Sprite_Register(PatternSprite({{"#"}}));
    const int32_t b = Sprite_Register(PatternSprite({{"#"}}));
    EXPECT_TRUE(Sprite_Delete(a));
    EXPECT_FALSE(Sprite_Exists(a));
    EXPECT_FALSE(Sprite_Delete(a));
    EXPECT_FALSE(Sprite_Delete(-1));
    EXPECT_STREQ(Sprite_GetName(a), "<undefined>");
    EXPECT_EQ(Sprite_FindByName("__newsprite0"), -1);
    EXPECT_EQ(Sprite_FindByName("__newsprite1"), b);
    EXPECT_EQ(Sprite_Count(), 2);
    EXPECT_EQ(Sprite_AddEmpty(), 2);
}

// Two names of equal 31-bit hash are told apart by their text, and deleting one leaves the other.
TEST_F(SpriteTableTest, NamesOfEqualHashStayApart)
{
    ASSERT_EQ(HashMap_HashText("spr_64232") & 0x7FFFFFFF, HashMap_HashText("spr_73307") & 0x7FFFFFFF);
    DataFileSprite entries[2] = {};
    entries[0].present = entries[1].present = true;
    entries[0].name = "spr_64232";
    entries[1].name = "spr_73307";
    Sprite_Load(entries, 2, 2);
    EXPECT_EQ(Sprite_FindByName("spr_64232"), 0);
    EXPECT_EQ(Sprite_FindByName("spr_73307"), 1);
    EXPECT_EQ(Sprite_FindByName("spr_00000"), -1);
    EXPECT_TRUE(Sprite_Delete(1));
    EXPECT_EQ(Sprite_FindByName("spr_64232"), 0);
    EXPECT_EQ(Sprite_FindByName("spr_73307"), -1);
}

// Duplicates own their frames and play at the default speed; assignment copies into a slot.
TEST_F(SpriteTableTest, DuplicateAndAssign)
{
    CSprite* original = PatternSprite({{"#.", ".#"}, {"..", "##"}}, 1, 1);
    original->playbackSpeed = 12.0f;
    const int32_t source = Sprite_Register(original);
    const int32_t copy = Sprite_Duplicate(source);
    ASSERT_EQ(copy, 1);
    const CSprite* c = Sprite_GetSprite(copy);
    EXPECT_EQ(c->frameCount, 2);
    EXPECT_EQ(c->xorigin, 1);
    EXPECT_EQ(c->playbackSpeed, 30.0f);
    EXPECT_TRUE(c->ownsRegions);
    EXPECT_NE(c->textures[0], original->textures[0]);
    EXPECT_NE(c->bitmaps[1], original->bitmaps[1]);
    EXPECT_EQ(PixelAt(c->bitmaps[1], 0, 1), kSolid);
    EXPECT_EQ(Sprite_Duplicate(7), -1);

    EXPECT_FALSE(Sprite_Assign(9, source));
    EXPECT_FALSE(Sprite_Assign(copy, 9));
    const int32_t empty = Sprite_AddEmpty();
    EXPECT_TRUE(Sprite_Assign(empty, source));
    EXPECT_EQ(Sprite_GetSprite(empty)->frameCount, 2);
    EXPECT_STREQ(Sprite_GetSprite(empty)->name, "__newsprite2");
}

// Merging stretches the other's frames to this size; alpha comes from the other's brightness.
TEST_F(SpriteTableTest, MergeAndAlphaFromSprite)
{
    std::vector<std::string> big(4, "####"), small(2, "##");
    std::unique_ptr<CSprite> a(PatternSprite({big}));
    std::unique_ptr<CSprite> b(PatternSprite({small}));
    a->Merge(*b);
    EXPECT_EQ(a->frameCount, 2);
    ASSERT_EQ(a->bitmaps.size(), 2u);
    EXPECT_EQ(a->bitmaps[1]->GetWidth(), 4);
    EXPECT_EQ(PixelAt(a->bitmaps[1], 3, 3), kSolid);
    EXPECT_EQ(a->frames.size(), 2u);

    CSprite fromFile;   // frames on pages, no bitmaps
    fromFile.frameCount = 1;
    fromFile.Merge(*b);
    EXPECT_TRUE(ConsoleHas("sprite_merge() requires the destination sprite to have been duplicated"));

    // Red 255 averages to 85: every frame's alpha becomes at most that.
    a->SetAlphaFromSprite(*b);
    EXPECT_EQ(PixelAt(a->bitmaps[0], 0, 0) >> 24, 85u);
    EXPECT_EQ(PixelAt(a->bitmaps[1], 1, 1) >> 24, 85u);
}

// Bitmaps grabbed from the screen: a sprite made of one, then frames added stretched to its size.
TEST_F(SpriteTableTest, FramesFromBitmaps)
{
    std::unique_ptr<CSprite> grab(PatternSprite({{"##", "##"}}));
    std::unique_ptr<TBitmap> bitmap(grab->GetFrameBitmap(0));
    ASSERT_NE(bitmap, nullptr);
    CSprite s;
    s.CreateFromBitmap(bitmap.get(), true, true, false, true, 1, 0, true);
    EXPECT_EQ(s.frameCount, 1);
    EXPECT_EQ(s.width, 2);
    EXPECT_EQ(s.xorigin, 1);
    std::unique_ptr<CSprite> wide(PatternSprite({{"####"}}));
    std::unique_ptr<TBitmap> strip(wide->GetFrameBitmap(0));
    s.AddFrameFromBitmap(strip.get(), true, false, true);
    EXPECT_EQ(s.frameCount, 2);
    EXPECT_EQ(s.bitmaps[1]->GetWidth(), 2);
    EXPECT_EQ(s.bitmaps[1]->GetHeight(), 2);
    EXPECT_EQ(s.frames.size(), 2u);
    EXPECT_EQ(s.GetFrameBitmap(5), nullptr);
}

} // namespace
