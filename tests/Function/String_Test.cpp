// String built-ins and the UTF-8 routines: character positions, byte access, search, editing,
// case and filters, numbers as text; no routine reads past a text's terminating zero.
#include "engine/Function/Function_String.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_UTF8.h"
#include "tests/Function/Builtin_Harness.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>

using StringTest = BuiltinTest;

namespace {

const char* const kEuro = "\xE2\x82\xAC";
const char* const kEAcute = "\xC3\xA9";

Value Boolean(bool b)
{
    Value v;
    v.v = DynValue_Bool(b);
    return v;
}

// A heap text of exactly its bytes and the zero, so that the address sanitizer catches any read
// past the zero.
std::unique_ptr<char[]> Exact(const char* bytes)
{
    size_t n = std::strlen(bytes) + 1;
    std::unique_ptr<char[]> text(new char[n]);
    std::memcpy(text.get(), bytes, n);
    return text;
}

} // namespace

TEST_F(StringTest, PositionsCountCharactersAndClamp)
{
    std::string euroB = std::string(kEuro) + "b";
    struct Case {
        const char* name;
        std::vector<Value> args;
        std::string expected;
    } cases[] = {
        {"string_char_at", {"abc", 0.0}, "a"},
        {"string_char_at", {"abc", 4.0}, ""},
        {"string_char_at", {"", 1.0}, ""},
        {"string_char_at", {euroB.c_str(), 1.0}, kEuro},
        {"string_copy", {"hello", 2.0, 3.0}, "ell"},
        {"string_copy", {"hello", 0.0, 2.0}, "he"},
        {"string_copy", {"hello", 4.0, 10.0}, "lo"},
        {"string_copy", {"hello", 2.0, 0.0}, ""},
        {"string_copy", {"hello", 9.0, 2.0}, ""},
        {"string_delete", {"hello", 2.0, 2.0}, "hlo"},
        {"string_delete", {"hello", 4.0, 99.0}, "hel"},
        {"string_delete", {"hello", 0.0, 1.0}, "hello"},
        {"string_delete", {"hello", 6.0, 1.0}, "hello"},
        {"string_insert", {"X", "abc", 0.0}, "Xabc"},
        {"string_insert", {"X", "abc", 2.0}, "aXbc"},
        {"string_insert", {"X", "abc", 4.0}, "abcX"},
        {"string_insert", {"X", "abc", 99.0}, "abcX"},
        {"string_replace_all", {"aaa", "aa", "b"}, "ba"},
        {"string_replace_all", {"abab", "b", "bb"}, "abbabb"},
        {"string_replace_all", {"aa", "a", ""}, ""},
        {"string_replace", {"abc", "", "x"}, "abc"},
        {"string_replace", {"aXbXc", "X", "-"}, "a-bXc"},
        {"string_replace", {"", "a", "b"}, ""},
        {"string_repeat", {"ab", 0.0}, ""},
        {"string_repeat", {"ab", 3.0}, "ababab"},
        {"string_lettersdigits", {(std::string("a-1_") + kEAcute).c_str()}, "a1"},
        {"string_letters", {"a1Z[@"}, "aZ"},
        {"string_digits", {"a1Z9"}, "19"},
        {"string_upper", {"abc"}, "ABC"},
        {"string_lower", {"AbC"}, "abc"},
        {"string_hash_to_newline", {"a#b"}, "a\r\nb"},
        {"string_hash_to_newline", {"a\\#b"}, "a\\#b"},
        {"string_hash_to_newline", {5.0}, "5"},
        {"string_hash_to_newline", {""}, ""},
        {"chr", {0.0}, ""},
        {"chr", {-1.0}, "\x7F"},
        {"chr", {8364.0}, kEuro},
        {"chr", {1114111.0}, "\xF4\x8F\xBF\xBF"},
        {"ansi_char", {321.0}, "A"},
        {"ansi_char", {256.0}, ""},
        {"string", {5.0}, "5"},
        {"string", {-3.0}, "-3"},
        {"string", {0.5}, "0.50"},
        {"string", {1.0 / 3.0}, "0.33"},
        {"string", {Boolean(true)}, "1"},
        {"string_format", {3.14159, 4.0, 2.0}, "   3.14"},
        {"string_format", {12.0, 3.0, 0.0}, " 12"},
        {"string_format", {-2.5, 1.0, 1.0}, "-2.5"},
        {"string_format", {"text", 9.0, 2.0}, "text"},
        {"string_format", {1.0, 400.0, 0.0}, std::string(255, ' ')},
    };
    for (const Case& c : cases) {
        Value held = Call(c.name, c.args);
        EXPECT_EQ(held.kind(), uint32_t(KIND_STRING)) << c.name;
        EXPECT_EQ(held.text(), c.expected) << c.name << " of " << (c.args[0].kind() == KIND_STRING ? c.args[0].text() : "");
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StringTest, NumbersFromText)
{
    std::string euroB = std::string(kEuro) + "b";
    std::string twoE = std::string(kEAcute) + kEAcute;
    struct Case {
        const char* name;
        std::vector<Value> args;
        double expected;
    } cases[] = {
        {"string_ord_at", {"abc", 4.0}, -1},
        {"string_ord_at", {euroB.c_str(), 1.0}, 8364},
        {"string_pos", {"c", "abc"}, 3},
        {"string_pos", {"", "abc"}, 0},
        {"string_pos", {"a", ""}, 0},
        {"string_pos", {"b", euroB.c_str()}, 2},
        {"string_count", {"aa", "aaa"}, 2},
        {"string_count", {"", "abc"}, 3},
        {"string_count", {kEAcute, twoE.c_str()}, 2},
        {"string_count", {"a", ""}, 0},
        {"string_byte_at", {"abc", 0.0}, 97},
        {"string_byte_at", {"abc", 99.0}, 99},
        {"string_byte_at", {"", 1.0}, 0},
        {"string_byte_at", {kEuro, 2.0}, 0x82},
        {"ord", {kEuro}, 8364},
        {"ord", {""}, 0},
        {"string_length", {kEuro}, 1},
        {"string_byte_length", {kEuro}, 3},
        {"string_length", {123.0}, 3},
    };
    for (const Case& c : cases) {
        Value result = Call(c.name, c.args);
        EXPECT_EQ(result.kind(), uint32_t(KIND_REAL)) << c.name;
        EXPECT_EQ(result.real(), c.expected) << c.name;
    }
    EXPECT_EQ(String_Ord(nullptr), 0);
    EXPECT_EQ(String_Ord(kEuro), 8364);
    EXPECT_EQ(String_ByteAt("", 1), 0.0);
    EXPECT_EQ(String_ByteAt(nullptr, 1), 0.0);
    EXPECT_EQ(String_ByteAt("abc", -5), 97.0);
}

TEST_F(StringTest, SetByteAtReportsPositionsOutsideTheText)
{
    EXPECT_EQ(Text("string_set_byte_at", {"abc", 2.0, 65.0 + 256.0}), "aAc");
    EXPECT_EQ(Text("string_set_byte_at", {"abc", 2.0, 0.0}), "a");  // a zero byte ends the text
    EXPECT_FALSE(Logged("index beyond end of string"));
    EXPECT_EQ(Text("string_set_byte_at", {"abc", 4.0, 65.0}), "abc");
    EXPECT_TRUE(Logged("string_set_byte_at : index beyond end of string"));
    Console().clear();
    EXPECT_EQ(Text("string_set_byte_at", {"abc", 0.0, 65.0}), "abc");
    EXPECT_TRUE(Logged("string_set_byte_at : index beyond end of string"));
    EXPECT_TRUE(Errors().empty());  // not fatal
}

TEST_F(StringTest, CaseOfOtherLettersFollowsTheUsersLocaleOnly)
{
    const char* saved = std::getenv("LC_ALL");
    std::string savedText = saved ? saved : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(Text("string_upper", {(std::string("a") + kEAcute).c_str()}), "A\xC3\x89");
    EXPECT_EQ(Text("string_lower", {"\xC3\x80" "B"}), "\xC3\xA0" "b");
    // The process locale stays "C": numbers print with a point whatever the user's locale.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Text("string_upper", {(std::string("a") + kEAcute).c_str()}), std::string("A") + kEAcute);
    if (saved)
        setenv("LC_ALL", savedText.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(StringTest, UnsetValueIsFatalForString)
{
    Value unset;
    unset.v.kind = KIND_UNSET;
    EXPECT_EQ(Text("string", {unset}), "");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "STRING argument is unset");
    unset.v.kind = KIND_UNDEFINED;
}

TEST(UTF8, DecodingStopsAtTheZeroByte)
{
    struct Case {
        const char* bytes;
        uint32_t code;
        size_t consumed;
    } cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xFF\x80\x80", 0xF000, 3},     // bytes 0xF8 to 0xFF lead three-byte characters
        {"\x85\x80", 0x140, 2},         // a stray continuation byte leads a two-byte character
        {"\xE2\x82", 0x82, 2},          // cut short: the bits that are there, unshifted
        {"\xF0", 0, 1},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<char[]> text = Exact(c.bytes);
        const char* cursor = text.get();
        EXPECT_EQ(UTF8_Decode(&cursor), c.code) << c.bytes;
        EXPECT_EQ(size_t(cursor - text.get()), c.consumed) << c.bytes;
    }
    std::unique_ptr<char[]> cut = Exact("ab\xF0\x9F");
    EXPECT_EQ(UTF8_Length(cut.get()), 3);
    EXPECT_EQ(UTF8_FindLastOf(cut.get(), 'a', 'a'), cut.get());
    char* copy = nullptr;
    UTF8_Substring(&copy, cut.get(), 1, 5);
    EXPECT_STREQ(copy, "b\xF0\x9F");
    UTF8_Replace(&copy, cut.get(), "b", "", true);
    EXPECT_EQ(std::string(copy), "a\x1F");  // the cut character re-encoded from the bits it had
    MEM_FREE(copy);
}

TEST(UTF8, SearchAndCompare)
{
    const char* path = "dir/sub\\file";
    EXPECT_EQ(UTF8_FindLastOf(path, '/', '\\'), path + 7);
    EXPECT_EQ(UTF8_FindLastOf(path, 0, 0), path + 12);  // the zero byte matches 0
    EXPECT_EQ(UTF8_FindLastOf("abc", 'x', 'y'), nullptr);
    std::string euro = std::string("x") + kEuro + "y";
    EXPECT_EQ(UTF8_FindLastOf(euro.c_str(), 0x20AC, 0x20AC), euro.c_str() + 1);

    EXPECT_EQ(UTF8_CompareN("abc", "abd", 2), 0);
    EXPECT_EQ(UTF8_CompareN("abc", "abd", 3), 'c' - 'd');
    EXPECT_EQ(UTF8_CompareN("ab", "ab", 10), 0);
    EXPECT_EQ(UTF8_CompareN("ab", "abc", 10), -'c');
    EXPECT_EQ(UTF8_CompareN("x", "y", 0), 0);
    EXPECT_EQ(UTF8_Find("", ""), nullptr);
    const char* text = "hello";
    EXPECT_EQ(UTF8_Find(text, ""), text);
    EXPECT_EQ(UTF8_Find(text, "lo"), text + 3);
    EXPECT_EQ(UTF8_Find(text, "lox"), nullptr);

    char buffer[8];
    char* writer = buffer;
    UTF8_Encode(&writer, 0x1FFFFF);  // above the Unicode range: written by the same rule
    EXPECT_EQ(std::string(buffer, writer), "\xF7\xBF\xBF\xBF");
}
