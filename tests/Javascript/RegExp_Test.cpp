// RegExp objects over PCRE2: construction errors, exec and its lastIndex, byte positions, unset
// groups, and match, search, replace and split with a regular expression.
#include "engine/Support/Support_Console.h"
#include "tests/Javascript/ScriptWorld.h"

#include <cmath>

namespace {

class RegExpTest : public ScriptWorldTest {
protected:
    // new RegExp(pattern[, flags]); a failed construction gives undefined.
    DynValue Regex(const std::string& pattern, const char* flags = nullptr)
    {
        std::vector<DynValue> args = {Text(pattern)};
        if (flags)
            args.push_back(Text(flags));
        return Call(JS_RegExpConstruct, nullptr, args);
    }
    DynValue Exec(const DynValue& regexp, const std::string& subject)
    {
        return Call(JS_RegExpExec, regexp.obj, {Text(subject)});
    }
    std::string Replace(const std::string& subject, const DynValue& regexp, const DynValue& with)
    {
        return TextOf(CallOnText(JS_StringReplace, subject, {regexp, with}));
    }
    std::vector<std::string> Split(const std::string& subject, const DynValue& regexp, std::vector<DynValue> more = {})
    {
        std::vector<DynValue> args = {regexp};
        args.insert(args.end(), more.begin(), more.end());
        return Elements(CallOnText(JS_StringSplit, subject, args));
    }
    static double LastIndex(const DynValue& regexp) { return Property(regexp.obj, "lastIndex").real; }
};

using Texts = std::vector<std::string>;

TEST_F(RegExpTest, ConstructionErrors)
{
    struct Case {
        const char* pattern;
        const char* flags;
        std::string error;
    };
    const Case cases[] = {
        {"a", "gg", Thrown("SyntaxError", "malformed flags in RegExp")},
        {"a", "x", Thrown("SyntaxError", "malformed flags in RegExp")},
        {"(a", "", Thrown("SyntaxError", "missing closing parenthesis")},
    };
    for (const Case& c : cases) {
        Test_ClearErrors();
        const DynValue r = Regex(c.pattern, c.flags);
        EXPECT_NE(r.Kind(), KIND_OBJECT) << c.pattern << " " << c.flags;
        ASSERT_EQ(Test_Errors().size(), 1u) << c.pattern << " " << c.flags;
        EXPECT_EQ(Test_Errors()[0], c.error);
    }
    // From a RegExp: its source and flags, and no flags argument beside it.
    Test_ClearErrors();
    const DynValue original = Regex("a+", "mig");
    const DynValue copy = Call(JS_RegExpConstruct, nullptr, {original});
    EXPECT_EQ(TextOf(Call(JS_RegExpToString, copy.obj)), "/a+/gim");
    EXPECT_TRUE(Test_Errors().empty());
    Call(JS_RegExpConstruct, nullptr, {original, Text("g")});
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], Thrown("TypeError", "flags is not undefined at RegExp construction"));
}

TEST_F(RegExpTest, ObjectShape)
{
    const DynValue r = Regex("b", "i");
    ASSERT_EQ(r.Kind(), KIND_OBJECT);
    EXPECT_EQ(r.obj->prototype, JS_RegExpPrototype);
    EXPECT_STREQ(r.obj->className, "RegExp");
    EXPECT_EQ(TextOf(Property(r.obj, "source")), "b");
    EXPECT_EQ(Property(r.obj, "ignoreCase").Kind(), KIND_BOOL);
    EXPECT_EQ(Property(r.obj, "lastIndex").flags, uint32_t(PROP_WRITABLE));
    EXPECT_EQ(Property(r.obj, "global").flags, 0u);
    // Through the global constructor and the prototype's methods.
    const DynValue ctor = Property(Variable_GlobalObject, "RegExp");
    ASSERT_TRUE(JS_IsCallable(ctor));
    EXPECT_EQ(Property(ctor.obj, "length").real, 2.0);
    const DynValue test = Property(r.obj, "test");
    DynValue found = DynValue_Undefined();
    DynValue subject = Text("aBc");
    ASSERT_EQ(JS_Call(r.obj, &found, &test, 1, &subject), 0);
    EXPECT_EQ(found.Kind(), KIND_BOOL);
    EXPECT_EQ(found.real, 1.0);
    EXPECT_EQ(Call(JS_RegExpTest, r.obj, {Text("xyz")}).real, 0.0);
    // Not a RegExp: TypeError "NoMessage".
    Call(JS_RegExpExec, JS_ObjectPrototype, {Text("b")});
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], Thrown("TypeError", "NoMessage"));
}

TEST_F(RegExpTest, GlobalExecWalksLastIndex)
{
    const DynValue r = Regex("a", "g");
    const double starts[] = {1, 3, 5};
    for (double start : starts) {
        const DynValue m = Exec(r, "banana");
        ASSERT_EQ(m.Kind(), KIND_OBJECT);
        EXPECT_EQ(Property(m.obj, "index").real, start);
        EXPECT_EQ(TextOf(Property(m.obj, "input")), "banana");
        EXPECT_EQ(Elements(m), Texts{"a"});
        EXPECT_EQ(LastIndex(r), start + 1);
    }
    EXPECT_EQ(Exec(r, "banana").Kind(), KIND_NULL);
    EXPECT_EQ(LastIndex(r), 0.0);

    // lastIndex follows the end of the whole match, not of a group.
    const DynValue pair = Regex("(a)a", "g");
    const DynValue m = Exec(pair, "aaa");
    EXPECT_EQ(Property(m.obj, "index").real, 0.0);
    EXPECT_EQ(Elements(m), (Texts{"aa", "a"}));
    EXPECT_EQ(LastIndex(pair), 2.0);
    EXPECT_EQ(Exec(pair, "aaa").Kind(), KIND_NULL);

    // A non-global expression starts at 0 whatever lastIndex says.
    const DynValue once = Regex("n");
    EXPECT_EQ(Property(Exec(once, "banana").obj, "index").real, 2.0);
    EXPECT_EQ(Property(Exec(once, "banana").obj, "index").real, 2.0);
}

TEST_F(RegExpTest, GroupsThatTookNoPart)
{
    // Below the highest reported group: the empty text; above it: undefined.
    const DynValue either = Exec(Regex("(a)|(b)"), "b");
    EXPECT_EQ(Elements(either), (Texts{"b", "", "b"}));
    EXPECT_EQ(Property(either.obj, "length").real, 3.0);
    const DynValue first = Exec(Regex("(a)(b)?"), "a");
    EXPECT_EQ(Elements(first), (Texts{"a", "a", "<undefined>"}));
}

TEST_F(RegExpTest, PositionsAreBytes)
{
    const std::string text = "\xC3\xA9" "b";  // U+00E9 then b
    EXPECT_EQ(CallOnText(JS_StringSearch, text, {Regex("b")}).real, 2.0);
    EXPECT_EQ(Property(Exec(Regex("b"), text).obj, "index").real, 2.0);
    EXPECT_EQ(CallOnText(JS_StringSearch, text, {Regex("x")}).real, -1.0);
    // search takes a text as a pattern, ignores global and leaves lastIndex alone.
    const DynValue g = Regex("b", "g");
    EXPECT_EQ(CallOnText(JS_StringSearch, "abab", {g}).real, 1.0);
    EXPECT_EQ(LastIndex(g), 0.0);
    EXPECT_EQ(CallOnText(JS_StringSearch, "a.b", {Text("\\.")}).real, 1.0);
}

TEST_F(RegExpTest, Match)
{
    // The empty pattern matches at 0, 1 and 2: the lastIndex bump moves past each empty match.
    EXPECT_EQ(Elements(CallOnText(JS_StringMatch, "ab", {Regex("", "g")})), (Texts{"", "", ""}));
    EXPECT_EQ(Elements(CallOnText(JS_StringMatch, "a1b22", {Regex("[0-9]+", "g")})), (Texts{"1", "22"}));
    EXPECT_EQ(CallOnText(JS_StringMatch, "abc", {Regex("x", "g")}).Kind(), KIND_NULL);
    const DynValue once = CallOnText(JS_StringMatch, "xaby", {Text("(a)(b)")});
    EXPECT_EQ(Elements(once), (Texts{"ab", "a", "b"}));
    EXPECT_EQ(Property(once.obj, "index").real, 1.0);
}

TEST_F(RegExpTest, ReplaceTemplates)
{
    struct Case {
        const char* subject;
        const char* pattern;
        const char* flags;
        const char* with;
        const char* expected;
    };
    const Case cases[] = {
        {"aXbX", "X", "", "[$&]", "a[X]bX"},
        {"aXbX", "X", "g", "[$&]", "a[X]b[X]"},
        {"abc", "b", "", "$`|$'|$$|$", "aa|c|$|$c"},
        {"abc", "x", "g", "-", "abc"},
        {"john smith", "(\\w+)\\s(\\w+)", "", "$2, $1", "smith, john"},
        {"abc", "(b)", "", "$2$0$q", "ab$qc"},
        // Two digits name one entry only when the match has ten or more.
        {"abcdefghijklm", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "", "<$12>", "<l>m"},
        {"ab", "(a)(b)", "", "<$12>", "<a2>"},
        // An empty match: the replacement goes before every byte and at the end.
        {"ab", "x*", "g", "-", "-a-b-"},
        {"\xC3\xA9", "", "g", ".", ".\xC3.\xA9."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replace(c.subject, Regex(c.pattern, c.flags), Text(c.with)), c.expected) << c.subject << " " << c.pattern;
    EXPECT_TRUE(Test_Errors().empty());
}

// The function form's arguments, joined: entries, position, subject.
void JoinArguments(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string joined;
    for (int32_t i = 0; i < argc; ++i) {
        DynValue text = DynValue_Undefined();
        text.kind = KIND_UNSET;
        JS_ToString(&text, &args[i]);
        joined += (i ? "," : "") + std::string(text.str->text);
        text.Destroy();
    }
    Value_SetString(*result, ("{" + joined + "}").c_str());
}

TEST_F(RegExpTest, ReplaceWithFunction)
{
    const DynValue f = Object(JS_NewBuiltinFunction(JoinArguments, 0));
    EXPECT_EQ(Replace("xa1b2", Regex("([a-z])([0-9])", "g"), f), "x{a1,a,1,1,xa1b2}{b2,b,2,3,xa1b2}");
    EXPECT_EQ(Replace("ab", Regex("(x)?b"), f), "a{b,1,ab}");
}

TEST_F(RegExpTest, Split)
{
    EXPECT_EQ(Split("", Regex("x")), Texts{""});
    EXPECT_EQ(Split("", Regex("")), Texts{});
    EXPECT_EQ(Split("a1b2c", Regex("([0-9])")), (Texts{"a", "1", "b", "2", "c"}));
    EXPECT_EQ(Split("a1b2c", Regex("[0-9]")), (Texts{"a", "b", "c"}));
    EXPECT_EQ(Split("abc", Regex("")), (Texts{"a", "b", "c"}));
    EXPECT_EQ(Split("a,b,", Regex(",")), (Texts{"a", "b", ""}));
    EXPECT_EQ(Split("ab", Regex("$")), (Texts{"ab"}));
    EXPECT_EQ(Split("a1b2c", Regex("([0-9])"), {DynValue_Real(2)}), (Texts{"a", "1"}));
    EXPECT_EQ(Split("a1b2c", Regex("[0-9]"), {DynValue_Real(0)}), Texts{});
    EXPECT_EQ(Split("\xC3\xA9x\xC3\xA9", Regex("x")), (Texts{"\xC3\xA9", "\xC3\xA9"}));
}

TEST_F(RegExpTest, PrototypeWithoutPatternMatchesNothing)
{
    EXPECT_EQ(Call(JS_RegExpExec, JS_RegExpPrototype, {Text("a")}).Kind(), KIND_NULL);
    EXPECT_EQ(Call(JS_RegExpTest, JS_RegExpPrototype, {Text("a")}).real, 0.0);
    EXPECT_EQ(TextOf(Call(JS_RegExpToString, JS_RegExpPrototype)), "//");
    EXPECT_EQ(Replace("abc", Object(JS_RegExpPrototype), Text("x")), "abc");
    EXPECT_TRUE(Test_Errors().empty());
}

std::vector<std::string> g_ConsoleLines;

TEST_F(RegExpTest, SearchErrorsGoToTheConsole)
{
    // Backtracking past the library's match limit is an error, not "no match".
    g_ConsoleLines.clear();
    Console_SetCaptureHook([](const char* text) { g_ConsoleLines.push_back(text); });
    const DynValue r = Regex("(a|aa)*$", "g");
    const std::string subject = std::string(64, 'a') + "b";
    EXPECT_EQ(Exec(r, subject).Kind(), KIND_NULL);
    EXPECT_EQ(CallOnText(JS_StringSearch, subject, {r}).real, -1.0);
    Console_SetCaptureHook(nullptr);
    EXPECT_EQ(g_ConsoleLines, (Texts{"unkown error\n", "unknown error\n"}));
}

} // namespace
