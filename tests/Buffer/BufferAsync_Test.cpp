// Asynchronous buffer saves and loads: groups, the "Save-Load" event, use counts, refusals.
#include "engine/Buffer/Buffer_Async.h"
#include "tests/Buffer/Async_Harness.h"

#include <filesystem>

using BufferAsync = AsyncHarness;

namespace {

std::map<std::string, std::string> SaveLoadMap(double id, int status)
{
    char text[32];
    snprintf(text, sizeof text, "%g", id);
    return {{"id", text}, {"status", std::to_string(status)}, {"error", "0"}};
}

} // namespace

TEST_F(BufferAsync, SaveOutsideAGroupWritesIntoDefault)
{
    int32_t buffer = BufferWith("first");
    double id = Real("buffer_save_async", {buffer, "slot.sav", 0, -1});
    ASSERT_GE(id, 0);
    // The bytes were taken when asked for.
    Buffer_Get(buffer)->data[0] = 'F';
    EXPECT_FALSE(std::filesystem::exists(areas.save + "default/slot.sav"));
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, 72);
    EXPECT_EQ(got[0].values, SaveLoadMap(id, 1));
    EXPECT_EQ(TestFileAreas::Read(areas.save + "default/slot.sav"), "first");

    // A range is cut to the buffer; one that starts outside it fails the file.
    id = Real("buffer_save_async", {buffer, "tail.sav", 3, 100});
    double refused = Real("buffer_save_async", {buffer, "bad.sav", -1, 2});
    got = Pass();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].values, SaveLoadMap(refused, 0));  // newest request first
    EXPECT_EQ(got[1].values, SaveLoadMap(id, 1));
    EXPECT_EQ(TestFileAreas::Read(areas.save + "default/tail.sav"), "st");
    EXPECT_FALSE(std::filesystem::exists(areas.save + "default/bad.sav"));
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BufferAsync, AGroupIsOneRequest)
{
    int32_t a = BufferWith("alpha");
    int32_t b = BufferWith("beta");
    Call("buffer_async_group_begin", {"Slot_2"});
    EXPECT_EQ(Real("buffer_async_group_option", {"showdialog", 1}), 1);
    EXPECT_EQ(Real("buffer_async_group_option", {"slottitle", "Slot"}), 1);
    EXPECT_EQ(Real("buffer_async_group_option", {"accountindex", 2}), 0);
    EXPECT_EQ(Real("buffer_async_group_option", {"colour", 2}), 0);
    EXPECT_TRUE(Logged("unknown option colour passed to F_BUFFER_Async_Group_Option"));
    EXPECT_EQ(Real("buffer_save_async", {a, "a.dat", 0, -1}), -1);
    EXPECT_EQ(Real("buffer_save_async", {b, "b.dat", 0, -1}), -1);
    double id = Real("buffer_async_group_end");
    ASSERT_GE(id, 0);
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values, SaveLoadMap(id, 1));
    EXPECT_EQ(TestFileAreas::Read(areas.save + "Slot_2/a.dat"), "alpha");
    EXPECT_EQ(TestFileAreas::Read(areas.save + "Slot_2/b.dat"), "beta");

    // Loading the group back, with one file missing: the event still comes, with status 0.
    int32_t into = Buffer_Create(0, buffer_grow, 1);
    Call("buffer_async_group_begin", {"Slot_2"});
    Call("buffer_load_async", {into, "b.dat", 2, -1});
    Call("buffer_load_async", {into, "gone.dat", 0, -1});
    id = Real("buffer_async_group_end");
    got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values, SaveLoadMap(id, 0));
    EXPECT_EQ(Contents(into), std::string("\0\0beta", 6));
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BufferAsync, LoadsLookInTheGroupThenForTheBareName)
{
    TestFileAreas::Write(areas.bundle + "default/one.txt", "bundle group");
    TestFileAreas::Write(areas.save + "two.txt", "save bare");
    TestFileAreas::Write(areas.bundle + "two.txt", "bundle bare");
    TestFileAreas::Write(areas.bundle + "three.txt", "bundle only");
    TestFileAreas::Write(areas.save + "default/four.txt", "save group");
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"one.txt", "bundle group"}, {"two.txt", "save bare"}, {"three.txt", "bundle only"},
                 {"four.txt", "save group"}};
    for (const Case& c : cases) {
        int32_t buffer = Buffer_Create(0, buffer_grow, 1);
        double id = Real("buffer_load_async", {buffer, c.name, 0, -1});
        std::vector<Delivery> got = Pass();
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].values, SaveLoadMap(id, 1)) << c.name;
        EXPECT_EQ(Contents(buffer), c.expected);
    }
}

TEST_F(BufferAsync, APendingLoadHoldsItsBuffer)
{
    TestFileAreas::Write(areas.save + "default/data.bin", "12345678");
    int32_t buffer = Buffer_Create(4, buffer_fixed, 1);
    Call("buffer_load_async", {buffer, "data.bin", 1, -1});
    Call("buffer_delete", {buffer});
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Cannot delete buffer, it's in use by 1 others"});
    ASSERT_EQ(Pass().size(), 1u);
    // The bytes go in at the offset; a fixed buffer does not grow for them.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(buffer)->data), 4), std::string("\0" "123", 4));
    Call("buffer_delete", {buffer});
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_EQ(Buffer_Get(buffer), nullptr);

    // A buffer released by the engine meanwhile is left alone, and goes once the load is done.
    buffer = Buffer_Create(4, buffer_grow, 1);
    Call("buffer_load_async", {buffer, "data.bin", 0, -1});
    Buffer_Release(buffer);
    int32_t other = Buffer_Create(2, buffer_grow, 1);
    EXPECT_NE(other, buffer);
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values["status"], "1");
    EXPECT_EQ(Buffer_CountInUse(), 1);
    EXPECT_EQ(Buffer_Create(2, buffer_grow, 1), buffer);
    EXPECT_EQ(Contents(buffer), "");

    // Dropped at game end, a load gives its buffer back.
    Call("buffer_load_async", {buffer, "data.bin", 0, -1});
    EXPECT_EQ(Buffer_Get(buffer)->useCount, 1);
    Async_Free();
    EXPECT_EQ(Buffer_Get(buffer)->useCount, 0);
}

TEST_F(BufferAsync, GroupRefusals)
{
    int32_t buffer = BufferWith("x");
    struct Case {
        std::function<void()> steps;
        const char* error;
    } cases[] = {
        {[] { Call("buffer_async_group_end"); }, "no matching buffer_group_begin"},
        {[] {
             Call("buffer_async_group_begin", {"g"});
             Call("buffer_async_group_end");
         },
         "no content in group to save"},
        {[] {
             Call("buffer_async_group_begin", {"g"});
             Call("buffer_async_group_begin", {"h"});
         },
         "only one buffer group at a time"},
        {[] { Call("buffer_async_group_begin", {"my saves"}); },
         "Group name should not contain whitespace or slash characters."},
        {[] { Call("buffer_async_group_begin", {"a/b"}); },
         "Group name should not contain whitespace or slash characters."},
        {[buffer] {
             Call("buffer_async_group_begin", {"g"});
             Call("buffer_load_async", {buffer, "a", 0, -1});
             Call("buffer_save_async", {buffer, "b", 0, -1});
         },
         "mixing async save and loads in the same group"},
        {[] { Call("buffer_save_async", {7, "b", 0, -1}); }, "Illegal Buffer Index 7"},
    };
    for (const Case& c : cases) {
        Buffer_AsyncReset();
        c.steps();
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{c.error});
    }
    Buffer_AsyncReset();
    EXPECT_EQ(Buffer_Get(buffer)->useCount, 0);

    // Loads of one group come all from the bundle or all from the save area.
    TestFileAreas::Write(areas.bundle + "b1.dat", "1");
    TestFileAreas::Write(areas.bundle + "b2.dat", "2");
    TestFileAreas::Write(areas.save + "s1.dat", "3");
    Call("buffer_async_group_begin", {"mixed"});
    Call("buffer_load_async", {buffer, "b1.dat", 0, -1});
    Call("buffer_load_async", {buffer, "s1.dat", 0, -1});
    EXPECT_EQ(Real("buffer_async_group_end"), -1);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Do not mix buffer loads from bundle and savedata in one group."});
    EXPECT_TRUE(Logged("LOAD: numFiles 2, numBundleFiles 1"));
    EXPECT_EQ(Buffer_Get(buffer)->useCount, 0);
    Call("buffer_async_group_begin", {"bundle_2"});
    Call("buffer_load_async", {buffer, "b1.dat", 0, -1});
    Call("buffer_load_async", {buffer, "b2.dat", 0, -1});
    EXPECT_GE(Real("buffer_async_group_end"), 0);
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_EQ(Pass().size(), 1u);
    EXPECT_EQ(Async_CountQueued(), 0);
}

// Names that climb out of their folder fail their file: nothing is written or read outside.
TEST_F(BufferAsync, ClimbingNamesFail)
{
    int32_t buffer = BufferWith("data");
    TestFileAreas::Write(areas.save + "secret.txt", "secret");
    Call("buffer_async_group_begin", {".."});
    Call("buffer_save_async", {buffer, "escape.sav", 0, -1});
    double group = Real("buffer_async_group_end");
    double entry = Real("buffer_save_async", {buffer, "../../escape.sav", 0, -1});
    double inside = Real("buffer_save_async", {buffer, "sub/../ok.sav", 0, -1});
    int32_t into = Buffer_Create(0, buffer_grow, 1);
    double load = Real("buffer_load_async", {into, "../secret.txt", 0, -1});
    std::vector<Delivery> got = Pass();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].values, SaveLoadMap(load, 0));
    EXPECT_EQ(got[1].values, SaveLoadMap(inside, 0));
    EXPECT_EQ(got[2].values, SaveLoadMap(entry, 0));
    EXPECT_EQ(got[3].values, SaveLoadMap(group, 0));
    EXPECT_EQ(Contents(into), "");
    EXPECT_FALSE(std::filesystem::exists(areas.root + "/data/escape.sav"));
    EXPECT_FALSE(std::filesystem::exists(areas.root + "/escape.sav"));
    EXPECT_FALSE(std::filesystem::exists(areas.save + "ok.sav"));

    // A write that fails (a file stands where the folder should be) reports status 0.
    TestFileAreas::Write(areas.save + "blocked", "file");
    Call("buffer_async_group_begin", {"blocked"});
    Call("buffer_save_async", {buffer, "x.sav", 0, -1});
    double failed = Real("buffer_async_group_end");
    got = Pass();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].values, SaveLoadMap(failed, 0));
}
