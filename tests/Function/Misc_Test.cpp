// The registrars' tables, the other platforms' stubs, debug output, native-library stubs and
// the window and clipboard built-ins.
#include "engine/Base/Base_IniFile.h"
#include "engine/Function/Function_Debug.h"
#include "engine/Runner/Runner_Start.h"
#include "tests/Function/Builtin_Harness.h"

using MiscTest = BuiltinTest;

TEST_F(MiscTest, MathAndOtherPlatformRegistrars)
{
    Code_Function_Clear();
    Builtins_RegisterMath();
    EXPECT_EQ(Code_Function_Count(), 119);
    struct Expect {
        const char* name;
        int32_t argCount;
    } expected[] = {{"is_bool", 1},         {"array_create", -1}, {"array_set_2D_post", 4}, {"randomise", 0},
                    {"min", -1},            {"min3", 3},          {"choose", -1},           {"string_format", 3},
                    {"point_distance_3d", 6}, {"dot_product_3d_normalized", 6}, {"angle_difference", 2}};
    for (const Expect& e : expected) {
        int32_t index;
        ASSERT_TRUE(Code_Function_Find(e.name, &index)) << e.name;
        EXPECT_EQ(Code_Function_Entry(index)->argCount, e.argCount) << e.name;
    }
    EXPECT_EQ(Code_Function_Entry(0)->name, std::string("is_bool"));
    EXPECT_EQ(Code_Function_Entry(118)->name, std::string("angle_difference"));

    Code_Function_Clear();
    Builtins_RegisterWin8();
    EXPECT_EQ(Code_Function_Count(), 33 + 21);
    EXPECT_EQ(Real("win8_secondarytile_pin", {}), 0.0);
    EXPECT_TRUE(Logged("Windows8 functionality not supported\n"));
    EXPECT_EQ(Real("uwp_appbar_add_element", {1.0}), 0.0);
    EXPECT_TRUE(Logged("Windows UWP functionality not supported\n"));
}

TEST_F(MiscTest, DebugMessagesGoOutInPiecesOfTheConsolesSize)
{
    Call("show_debug_message", {std::string(2500, 'x').c_str()});
    ASSERT_EQ(Console().size(), 3u);
    EXPECT_EQ(Console()[0], std::string(1023, 'x'));
    EXPECT_EQ(Console()[1], std::string(1023, 'x'));
    EXPECT_EQ(Console()[2], std::string(454, 'x') + "\n");

    Console().clear();
    Call("show_debug_message", {std::string(1024, 'y').c_str()});
    EXPECT_EQ(Console().size(), 1u);

    Console().clear();
    Call("show_debug_message", {3.0});
    Call("show_debug_message", {2.5});
    Call("show_debug_message", {Value()});
    Debug_ShowMessage(DynValue_Real(-7));
    EXPECT_EQ(Console(), (std::vector<std::string>{"3\n", "2.50\n", "undefined\n", "-7\n"}));
}

TEST_F(MiscTest, DebugEventsCompareTheirLeadingCharacters)
{
    Call("debug_event", {"DumpMem"});
    EXPECT_TRUE(Logged("Total memory used = "));
    Console().clear();
    Call("debug_event", {"CheckGLError"});
    Call("debug_event", {"100% %s %n"});
    EXPECT_TRUE(Console().empty());

    Call("debug_event", {"VMBadRefsIgnore"});
    EXPECT_TRUE(g_VMIgnoreBadRefs);
    Call("debug_event", {"VMBadRefsCrash"});
    EXPECT_FALSE(g_VMIgnoreBadRefs);
    Call("debug_event", {"MultithreadGCOn"});
    EXPECT_TRUE(g_MultithreadedGC);
    Call("debug_event", {"MultithreadGCOff"});
    EXPECT_FALSE(g_MultithreadedGC);
    Call("debug_event", {"VMTraceOn"});
    EXPECT_TRUE(g_VMTrace);
    Call("debug_event", {"VMTraceOff"});
    EXPECT_FALSE(g_VMTrace);
}

TEST_F(MiscTest, NativeLibrariesCannotBeDefined)
{
    struct Case {
        std::vector<Value> args;
        const char* message;
    } cases[] = {
        {{"lib", "f", 0.0, 0.0, 0.0}, "Error defining an external function."},
        {{"lib", "f", 0.0, 0.0}, "Wrong number of arguments to external_define()"},
        {{"lib", "f", 0.0, 0.0, 2.0, 0.0}, "Wrong number of arguments to external_define()"},
        {{"lib", "f", 0.0, 0.0, 5.0, 0.0, 0.0, 1.0, 0.0, 0.0},
         "DLL functions with more than 4 arguments cannot have string arguments"},
    };
    for (const Case& c : cases) {
        Console().clear();
        EXPECT_EQ(Call("external_define", c.args).real(), -1.0);
        EXPECT_TRUE(Logged(c.message)) << c.message;
    }
    std::vector<Value> many(22, 0.0);
    many[4] = 17.0;
    Call("external_define", many);
    EXPECT_TRUE(Logged("DLL functions can have at most 16 arguments"));

    EXPECT_EQ(Real("external_define3", {"lib", "f", 0.0, 0.0, 0.0, 0.0}), -1.0);
    EXPECT_EQ(Real("external_call", {-1.0}), -1.0);
    EXPECT_EQ(Real("external_call", {3.0, 1.0}), 0.0);
    EXPECT_EQ(Real("external_call8", {3.0}), 0.0);
    EXPECT_EQ(Call("external_free", {"lib"}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MiscTest, WindowAndClipboardDoNothing)
{
    EXPECT_EQ(Call("clipboard_get_text", {}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Call("clipboard_set_text", {"x"}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Call("window_handle", {}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Call("set_application_title", {"t"}).kind(), uint32_t(KIND_UNDEFINED));
}

TEST_F(MiscTest, ExtensionOptionsComeFromTheOptionsFile)
{
    CIniFile* saved = g_RunnerStart.optionsFile;
    CIniFile options;
    options.LoadFromText("[Ads]\nAppId=12345\n[Other]\n");
    g_RunnerStart.optionsFile = &options;
    EXPECT_EQ(Text("extension_get_string", {"Ads", "AppId"}), "12345");
    EXPECT_EQ(Text("extension_get_string", {"Ads", "Missing"}), "<none>");
    EXPECT_EQ(Text("extension_get_string", {"Other", "AppId"}), "<none>");
    EXPECT_TRUE(Console().empty());

    EXPECT_EQ(Call("extension_get_string", {"Nope", "AppId"}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_TRUE(Logged("extension_get_string() - Extension not found, extension name not listed with options"));
    Console().clear();
    Call("extension_get_string", {"Ads"});
    EXPECT_TRUE(Logged("extension_get_string() - should be passed two parameters"));
    g_RunnerStart.optionsFile = nullptr;
    Console().clear();
    Call("extension_get_string", {"Ads", "AppId"});
    EXPECT_TRUE(Logged("Extension not found"));
    g_RunnerStart.optionsFile = saved;
}
