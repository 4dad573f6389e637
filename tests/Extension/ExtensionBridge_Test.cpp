// Extension objects made from the compiled-in classes that the configuration names, and calls of
// their methods chosen by name prefix, argument count and argument kinds.
#include "engine/Extension/Extension_Bridge.h"
#include "engine/Extension/Extension_Classes.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_FileAreas.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Log;
std::vector<std::string> g_Calls;   // messages the objects received

class Recorder : public ExtensionObject {};

void Record(ExtensionObject*, const char* what)
{
    g_Calls.emplace_back(what);
}

const ExtensionMethodInfo kBaseMethods[] = {
    {"Init", "", "v", [](ExtensionObject* self, const ExtensionSlot*, ExtensionSlot*) { Record(self, "Init"); }},
    {"onPause", "", "v", [](ExtensionObject* self, const ExtensionSlot*, ExtensionSlot*) { Record(self, "onPause"); }},
};
const ExtensionMethodInfo kDerivedMethods[] = {
    // Comes first, so a two-number call of "doIt" picks it over doIt:value:.
    {"doItNow::", "dd", "d",
     [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = a[0].number * 10 + a[1].number; }},
    {"doIt:value:", "dd", "d", [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = -1; }},
    {"greet:", "@", "*", [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->text = "hi " + a[0].text; }},
    {"greet:", "d", "i", [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = a[0].number + 0.75; }},
    {"narrow:", "c", "C", [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = a[0].number; }},
    {"quiet", "", "v", [](ExtensionObject*, const ExtensionSlot*, ExtensionSlot* r) { r->number = 99; }},
    {"odd", "", "^v", [](ExtensionObject*, const ExtensionSlot*, ExtensionSlot* r) { r->number = 5; }},
};
const ExtensionClassInfo kBase = {"TestBase", nullptr, [] { return static_cast<ExtensionObject*>(new Recorder); },
                                  kBaseMethods, 2};
const ExtensionClassInfo kDerived = {"TestDerived", "TestBase",
                                     [] { return static_cast<ExtensionObject*>(new Recorder); }, kDerivedMethods, 7};

class ExtensionBridge : public testing::Test {
protected:
    void SetUp() override
    {
        ExtensionClass_Register(&kBase);
        ExtensionClass_Register(&kDerived);
        g_Log.clear();
        g_Calls.clear();
        Console_SetCaptureHook([](const char* text) { g_Log.emplace_back(text); });
    }
    void TearDown() override
    {
        iPad_RunnerAppDelegate::FreeExtensions();
        ExtensionClass_Unregister(&kBase);
        ExtensionClass_Unregister(&kDerived);
        Console_SetCaptureHook(nullptr);
    }
    void Configure(const std::string& info)
    {
        TestFileAreas::Write(m_areas.bundle + "info.ini", "[Info]\n" + info);
        iPad_RunnerAppDelegate::SetupExtensions();
    }
    static bool Logged(const std::string& line)
    {
        for (const std::string& l : g_Log)
            if (l == line)
                return true;
        return false;
    }
    struct Answer {
        double number = -7;
        std::string text;
        bool hasText = false;
    };
    static Answer Call(const char* cls, const char* function, std::vector<int32_t> kinds, std::vector<double> numbers,
                       std::vector<const char*> texts = {})
    {
        Answer a;
        numbers.resize(kinds.size());
        texts.resize(kinds.size());
        iPad_RunnerAppDelegate::CallExtension(cls, function, 0, int32_t(kinds.size()), texts.data(), numbers.data(),
                                              kinds.data(), &a.number, &a.text, &a.hasText);
        return a;
    }
    TestFileAreas m_areas;
};

TEST_F(ExtensionBridge, OnlyConfiguredCompiledClassesAreMade)
{
    Configure("QVNumExtensionClasses=2\nQVExtensionClass0=NoSuchClass\nQVExtensionClass1=TestDerived\n");
    EXPECT_EQ(iPad_RunnerAppDelegate::ExtensionCount(), 1);
    const std::vector<std::string> expected = {"Expecting 2 extensions\n",
                                               "Unable to create extension class NoSuchClass\n",
                                               "Attempting to create extension class TestDerived\n",
                                               "Created 1 classes \n",
                                               "Calling Init for extension 0 \n",
                                               "End SetupExtensions \n"};
    EXPECT_EQ(g_Log, expected);
    // A subclass object serves calls for its superclass's name; broadcasts reach what answers them.
    iPad_RunnerAppDelegate::Broadcast("onPause");
    iPad_RunnerAppDelegate::Broadcast("onResume");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"Init", "onPause"}));
}

TEST_F(ExtensionBridge, NoCountMeansNoList)
{
    Configure("");
    EXPECT_EQ(iPad_RunnerAppDelegate::ExtensionCount(), -1);
    EXPECT_EQ(g_Log, std::vector<std::string>{"Expecting 0 extensions\n"});
    Answer a = Call("TestDerived", "doIt", {0, 0}, {1, 2});
    EXPECT_EQ(a.number, -7);
    EXPECT_TRUE(Logged("Attempting to call extension function without any extensions\n"));
}

TEST_F(ExtensionBridge, MethodsAreChosenByPrefixCountAndKinds)
{
    Configure("QVNumExtensionClasses=1\nQVExtensionClass0=\"TestDerived\"\n");
    ASSERT_EQ(iPad_RunnerAppDelegate::ExtensionCount(), 1);
    EXPECT_EQ(Call("TestDerived", "doIt", {0, 0}, {3, 4}).number, 34);
    Answer text = Call("TestDerived", "greet", {1}, {0}, {"you"});
    EXPECT_TRUE(text.hasText);
    EXPECT_EQ(text.text, "hi you");
    // A number argument passes over the text method; the int result (2.9 + 0.75) is truncated.
    Answer number = Call("TestDerived", "greet", {0}, {2.9});
    EXPECT_FALSE(number.hasText);
    EXPECT_EQ(number.number, 3);
    // 8-bit argument and unsigned 8-bit result.
    EXPECT_EQ(Call("TestDerived", "narrow", {0}, {-1}).number, 255);
    // A void method leaves the number as it was; an unknown result type is logged.
    EXPECT_EQ(Call("TestDerived", "quiet", {}, {}).number, -7);
    EXPECT_EQ(Call("TestDerived", "odd", {}, {}).number, -7);
    EXPECT_TRUE(Logged("Extension function returning unknown type ^v\n"));

    EXPECT_EQ(Call("TestDerived", "doIt", {0}, {1}).number, -7);
    EXPECT_TRUE(Logged("Unable to find extension method doIt on class TestDerived\n"));
    // Methods are looked up in the named class's own list only.
    EXPECT_EQ(Call("TestBase", "doIt", {0, 0}, {1, 2}).number, -7);
    EXPECT_TRUE(Logged("Unable to find extension method doIt on class TestBase\n"));
    EXPECT_EQ(Call("Elsewhere", "doIt", {0, 0}, {1, 2}).number, -7);
    EXPECT_TRUE(Logged("Unable to find extension class for Elsewhere\n"));
}

} // namespace
