// The table of buffers and the buffer built-ins: slots, handles, use counts, errors, and the
// save-data chain of JSON text through compression, base64 and files.
#include "tests/Buffer/Buffer_Harness.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <zlib.h>

using BufferTable = BufferHarness;

TEST_F(BufferTable, SlotsAreReusedLowestFirstAndTheArrayDoubles)
{
    EXPECT_EQ(Buffer_Capacity(), 0);
    EXPECT_EQ(Real("buffer_create", {16, buffer_grow, 1}), 0);
    for (int i = 1; i < 33; ++i)
        EXPECT_EQ(Buffer_Create(1, buffer_fixed, 1), i);
    EXPECT_EQ(Buffer_Capacity(), 64);
    EXPECT_EQ(Buffer_CountInUse(), 33);
    Call("buffer_delete", {5});
    EXPECT_EQ(Buffer_Get(5), nullptr);
    EXPECT_EQ(Real("buffer_create", {0, buffer_grow, 1}), 5);
    EXPECT_EQ(Buffer_Get(5)->kind, buffer_grow);
    EXPECT_EQ(Buffer_Create(4, buffer_fast, 1), 33);
    EXPECT_NE(dynamic_cast<CFastBuffer*>(Buffer_Get(33)), nullptr);
    Buffer_FreeAll();
    EXPECT_EQ(Buffer_CountInUse(), 0);
    EXPECT_EQ(Buffer_Capacity(), 64);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BufferTable, CreationAndIndexErrors)
{
    struct Case {
        int size, kind, alignment;
        double result;
        const char* error;
    } cases[] = {
        {-1, buffer_grow, 1, -1, "buffer_create: Illegal size -1"},
        {8, buffer_grow, 0, -1, "buffer_create: Illegal alignment size 0"},
        {8, buffer_grow, 1025, -1, "buffer_create: Illegal alignment size 1025"},
        {8, 7, 1, -1, "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                      "buffer_vbuffer"},
        {8, buffer_wrap, 1024, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Real("buffer_create", {c.size, c.kind, c.alignment}), c.result) << c.size << " " << c.kind;
        std::vector<std::string> errors = TakeErrors();
        if (c.error)
            EXPECT_EQ(errors, std::vector<std::string>{c.error});
        else
            EXPECT_TRUE(errors.empty());
    }
    EXPECT_EQ(Buffer_Get(0)->alignment, 1);  // 1024 is accepted and becomes 1
    EXPECT_EQ(Buffer_CountInUse(), 1);

    // Bad indices: fatal for most, quiet for the queries, a report for compress.
    EXPECT_EQ(Real("buffer_write", {9, buffer_u8, 1}), -1);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Illegal Buffer Index 9"});
    Call("buffer_delete", {9});
    Call("buffer_delete", {-1});
    EXPECT_EQ(Real("buffer_get_type", {9}), -1);
    EXPECT_EQ(Real("buffer_get_alignment", {"0"}), 1);
    EXPECT_EQ(Real("buffer_compress", {9, 0, -1}), -1);
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_TRUE(Logged("Error in buffer_compress(): Illegal Buffer Index"));
    Call("buffer_copy", {0, 0, 1, 0, 0});
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Source and Destination buffers can't be the same"});
    Call("buffer_copy", {0, 0, 1, 3, 0});
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Illegal Destination Buffer Index 3"});

    Value undefined;
    Value exists = Call("buffer_exists", {undefined});
    EXPECT_EQ(exists.v.Kind(), KIND_BOOL);
    EXPECT_EQ(exists.real(), 0.0);
    EXPECT_EQ(Call("buffer_exists", {"0"}).real(), 1.0);
    EXPECT_EQ(Call("buffer_exists", {"zero"}).real(), 0.0);
    EXPECT_EQ(Call("buffer_exists", {0.5}).real(), 1.0);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BufferTable, ReadsPastTheEnd)
{
    int32_t fixed = Buffer_Create(1, buffer_fixed, 1);
    int32_t fast = Buffer_Create(1, buffer_fast, 1);
    EXPECT_EQ(Real("buffer_write", {fixed, buffer_u8, 7}), 0);
    EXPECT_EQ(Real("buffer_write", {fixed, buffer_u8, 7}), -2);
    Call("buffer_seek", {fixed, buffer_seek_start, 0});
    EXPECT_EQ(Real("buffer_read", {fixed, buffer_u8}), 7);
    EXPECT_EQ(Real("buffer_read", {fixed, buffer_u8}), 0);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Attempting to read from outside the buffer, returning 0"});
    Call("buffer_seek", {fast, buffer_seek_start, 1});
    EXPECT_EQ(Real("buffer_read", {fast, buffer_u8}), 0);
    EXPECT_EQ(Real("buffer_read", {fast, buffer_u16}), 0);
    EXPECT_TRUE(TakeErrors().empty());
    Value peek = Call("buffer_peek", {fixed, 5, buffer_u8});
    EXPECT_EQ(peek.v.Kind(), KIND_UNDEFINED);
}

TEST_F(BufferTable, HandlesNeverReachANewerBufferInTheSlot)
{
    int32_t index = Buffer_Create(8, buffer_grow, 1);
    BufferHandle handle = Buffer_GetHandle(index);
    EXPECT_EQ(Buffer_FromHandle(handle), Buffer_Get(index));
    Buffer_Release(index);
    EXPECT_EQ(Buffer_Create(8, buffer_grow, 1), index);
    EXPECT_EQ(Buffer_FromHandle(handle), nullptr);
    EXPECT_FALSE(Buffer_AddUse(handle));
    EXPECT_EQ(Buffer_RemoveUse(handle), BUFFER_USE_NO_BUFFER);
    EXPECT_EQ(Buffer_RemoveUse({500, 0}), BUFFER_USE_BAD_INDEX);

    // A held buffer is not deleted through the script, and a release waits for its holders.
    BufferHandle held = Buffer_GetHandle(index);
    ASSERT_TRUE(Buffer_AddUse(held));
    IBuffer* buffer = Buffer_Get(index);
    Call("buffer_delete", {index});
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Cannot delete buffer, it's in use by 1 others"});
    EXPECT_EQ(Buffer_Get(index), buffer);
    Buffer_Release(index);
    EXPECT_EQ(Buffer_Get(index), nullptr);      // gone for scripts
    EXPECT_EQ(Buffer_FromHandle(held), nullptr); // and for pending loads
    EXPECT_EQ(Buffer_Create(1, buffer_grow, 1), index + 1);  // its slot is still taken
    EXPECT_EQ(Buffer_RemoveUse(held), BUFFER_USE_DONE);
    EXPECT_EQ(Buffer_Create(1, buffer_grow, 1), index);
    EXPECT_EQ(Buffer_RemoveUse(Buffer_GetHandle(index)), BUFFER_USE_BELOW_ZERO);
}

// The game's save chain: JSON text written, compressed, encoded, decoded, decompressed, read.
TEST_F(BufferTable, JsonRoundTripsThroughCompressionAndBase64)
{
    const std::string json = R"({"level":3,"name":"Ada","items":[1,2,3],"flags":{"seen":true}})";
    int32_t text = Buffer_Create(16384, buffer_grow, 1);
    EXPECT_EQ(Real("buffer_write", {text, buffer_string, json}), 0);
    int32_t packed = int32_t(Real("buffer_compress", {text, 0, -1}));
    ASSERT_GE(packed, 0);
    IBuffer* p = Buffer_Get(packed);
    EXPECT_EQ(p->kind, buffer_fixed);
    EXPECT_EQ(p->alignment, 1);
    EXPECT_EQ(p->cursor, 0);
    EXPECT_EQ(p->usedSize, p->size);
    EXPECT_EQ(p->data[0], 0x78);  // a zlib stream

    std::string encoded = Text("buffer_base64_encode", {packed, 0, -1});
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    int32_t decoded = int32_t(Real("buffer_base64_decode", {encoded}));
    ASSERT_GE(decoded, 0);
    EXPECT_EQ(Contents(decoded), Contents(packed));
    int32_t unpacked = int32_t(Real("buffer_decompress", {decoded}));
    ASSERT_GE(unpacked, 0);
    EXPECT_EQ(Text("buffer_read", {unpacked, buffer_string}), json);
    EXPECT_EQ(Real("buffer_get_size", {unpacked}), json.size() + 1);

    // Nothing to compress, nothing to decode.
    int32_t empty = Buffer_Create(8, buffer_fixed, 1);
    EXPECT_EQ(Real("buffer_compress", {empty, 0, -1}), -1);
    EXPECT_EQ(Real("buffer_decompress", {empty}), -1);
    EXPECT_EQ(Real("buffer_base64_decode", {"!!!"}), -1);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BufferTable, SaveAndLoadFiles)
{
    int32_t index = Buffer_Create(8, buffer_fixed, 1);
    Call("buffer_write", {index, buffer_text, "abc"});
    // Only the used bytes are saved.
    Call("buffer_save", {index, "slot.sav"});
    Call("buffer_save_ext", {index, "part.sav", 1, 10});
    int32_t loaded = int32_t(Real("buffer_load", {"slot.sav"}));
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Contents(loaded), "abc");
    EXPECT_EQ(Buffer_Get(loaded)->kind, buffer_grow);
    int32_t part = int32_t(Real("buffer_load", {"part.sav"}));
    EXPECT_EQ(Contents(part), "bc");

    // Missing, refused and remote names leave the table as it was.
    int32_t inUse = Buffer_CountInUse();
    for (const char* name : {"missing.sav", "../../etc/passwd", "/etc/passwd", "http://example.com/x"})
        EXPECT_EQ(Real("buffer_load", {name}), -1) << name;
    EXPECT_EQ(Buffer_CountInUse(), inUse);
    EXPECT_TRUE(Logged("ERROR!!! :: Failed to open file: missing.sav for buffer_load()"));

    // Partial loads into an existing buffer; a wrap buffer wraps the destination.
    TestFileAreas::Write(areas.bundle + "digits.txt", "0123456789");
    int32_t wrap = Buffer_Create(4, buffer_wrap, 1);
    Call("buffer_load_partial", {wrap, "digits.txt", 2, 3, 3});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(wrap)->data), 4), std::string("34\0" "2", 4));
    Call("buffer_load_ext", {index, "digits.txt", 6});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(index)->data), 8), std::string("abc\0\0\0" "01", 8));
    EXPECT_TRUE(TakeErrors().empty());
}
