// Extension packages: reading them from the data file, numbering their functions, finding them by
// name, calling them by id and the initialisation and finalisation calls.
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Extension/Extension_Package.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Support.h"
#include "tools/datafile/DataFile_Writer.h"

#include <string>
#include <vector>

namespace {

struct Call {
    int32_t index;
    int32_t argc;
};

class ExtensionTest : public testing::Test {
protected:
    static inline std::vector<std::string> console;
    static inline std::vector<Call> platformCalls;
    static inline std::vector<Call> nativeCalls;
    static inline std::vector<std::string> scriptsRun;
    // Script names the fake script runner knows, and whether running them succeeds.
    static inline std::vector<std::pair<std::string, bool>> scripts;

    static void Capture(const char* text) { console.emplace_back(text); }
    static void Platform(int32_t index, int32_t argc, DynValue*, DynValue* result)
    {
        platformCalls.push_back({index, argc});
        *result = DynValue_Real(7.0);
    }
    static void Native(int32_t index, int32_t argc, DynValue*, DynValue*) { nativeCalls.push_back({index, argc}); }
    static int32_t RunScript(const char* name)
    {
        for (const auto& [script, ok] : scripts) {
            if (script == name) {
                scriptsRun.emplace_back(name);
                return ok ? 1 : 0;
            }
        }
        return -1;
    }

    void SetUp() override
    {
        MemoryManager_Init();
        console.clear();
        platformCalls.clear();
        nativeCalls.clear();
        scriptsRun.clear();
        scripts.clear();
        Console_SetCaptureHook(Capture);
        Test_ClearErrors();
        Extension_Init();
        Extension_SetCallHandlers(Platform, Native);
        Extension_SetScriptRunner(RunScript);
    }
    void TearDown() override
    {
        Extension_Free();
        Extension_SetCallHandlers(nullptr, nullptr);
        Extension_SetScriptRunner(nullptr);
        Code_Function_SetExtensionLookup(nullptr);
        DataFile_Release();
        Console_SetCaptureHook(nullptr);
    }

    // Writes the packages into a data file and runs both passes over it.
    static void LoadPackages(const std::vector<DFExtPackage>& packages)
    {
        CDataFileWriter w;
        w.WriteGeneral(DFGeneral{});
        w.WriteExtensions(packages);
        w.WriteStrings();
        std::vector<uint8_t> bytes = w.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
    }
    static bool ConsoleHas(const std::string& line)
    {
        for (const std::string& l : console)
            if (l == line)
                return true;
        return false;
    }
};

DFExtFunction Function(const char* name, int32_t id, std::vector<int32_t> args = {})
{
    return DFExtFunction{name, id, 11, 2, std::string(name) + "Method", std::move(args)};
}

DFExtPackage Package(const char* name, std::vector<DFExtFile> files, const char* folder = "")
{
    return DFExtPackage{false, folder, name, name, std::move(files)};
}

DFExtFile File(const char* name, std::vector<DFExtFunction> functions, const char* init = "", const char* final = "")
{
    return DFExtFile{false, name, final, init, 4, std::move(functions)};
}

} // namespace

TEST_F(ExtensionTest, PackagesAreBuiltFromTheChunk)
{
    std::vector<int32_t> many(18, 1);
    DFExtFile hole;
    hole.hole = true;
    LoadPackages({Package("VideoToSurface", {File("VideoToSurface.ext", {Function("video_open", 1, {1, 2}),
                                                                          Function("wide", 2, many)}),
                                              hole}),
                  {true, "", "", "", {}},
                  Package("iOSext", {File("iOSext.ext", {Function("ios_rate", 3)}, "ext_init", "ext_final")})});
    ASSERT_EQ(g_ExtensionPackageCount, 3);
    EXPECT_EQ(g_ExtensionPackages[1], nullptr);
    const CExtensionPackage* video = g_ExtensionPackages[0];
    ASSERT_NE(video, nullptr);
    EXPECT_STREQ(video->GetName(), "VideoToSurface");
    EXPECT_STREQ(video->GetClassName(), "VideoToSurface");
    EXPECT_STREQ(video->GetFolderName(), "");  // the placeholder is replaced
    ASSERT_EQ(video->GetFileCount(), 2);
    EXPECT_EQ(video->GetFile(1)->GetFunctionCount(), 0);  // the hole stays an empty file
    EXPECT_EQ(video->GetFile(1)->GetFileName(), nullptr);
    EXPECT_EQ(video->GetFile(2), nullptr);
    EXPECT_EQ(video->GetFile(-1), nullptr);
    const CExtensionFile* file = video->GetFile(0);
    EXPECT_STREQ(file->GetFileName(), "VideoToSurface.ext");
    EXPECT_EQ(file->GetKind(), 4u);
    EXPECT_EQ(file->GetConstantCount(), 0);
    const CExtensionFunction* open = file->GetFunction(0);
    EXPECT_STREQ(open->GetName(), "video_open");
    EXPECT_STREQ(open->GetExternalName(), "video_openMethod");
    EXPECT_EQ(open->GetArgCount(), 2);
    EXPECT_EQ(open->GetArgType(0), 1);
    EXPECT_EQ(open->GetArgType(2), 2);
    const CExtensionFunction* wide = file->GetFunction(1);
    EXPECT_EQ(wide->GetArgCount(), 18);
    EXPECT_EQ(wide->GetArgType(15), 1);
    EXPECT_EQ(wide->GetArgType(17), 2);  // beyond the kept slots: real
    EXPECT_STREQ(g_ExtensionPackages[2]->GetFile(0)->GetInitName(), "ext_init");
    EXPECT_STREQ(g_ExtensionPackages[2]->GetFile(0)->GetFinalName(), "ext_final");
    // Texts are the packages' own copies, not pointers into the data file.
    EXPECT_TRUE(MemoryManager_IsAllocated(open->GetName()));
    EXPECT_FALSE(DataFile_Contains(open->GetName()));
}

TEST_F(ExtensionTest, PackageAndFileArraysResize)
{
    CExtensionPackage package;
    const std::string folder = package.GetFolderName();
    ASSERT_EQ(folder.rfind("temp", 0), 0u);
    EXPECT_LT(std::stoi(folder.substr(4)), 999);
    package.SetFileCount(3);
    package.GetFile(2)->SetFunctionCount(2);
    package.GetFile(2)->GetFunction(1)->SetName("b");
    EXPECT_EQ(package.FindFunction("b"), package.GetFile(2)->GetFunction(1));
    EXPECT_EQ(package.FindFunction("B"), nullptr);
    package.SetFileCount(-4);
    EXPECT_EQ(package.GetFileCount(), 0);
    EXPECT_EQ(package.FindFunction("b"), nullptr);

    CExtensionFunction function;
    EXPECT_EQ(function.GetArgCount(), -1);
    EXPECT_EQ(function.GetReturnType(), 2);
    function.SetArgType(16, 1);
    function.SetArgType(15, 1);
    EXPECT_EQ(function.GetArgType(16), 2);
    EXPECT_EQ(function.GetArgType(15), 1);
}

TEST_F(ExtensionTest, PrepareNumbersFunctionsAndFindFunctionTakesTheEarlierPackage)
{
    LoadPackages({Package("first", {File("a.ext", {Function("shared", 4), Function("neg", -2)})}),
                  Package("editor", {File("e.ext", {Function("editor_only", 40)})}, "Quillworks"),
                  Package("second", {File("b.ext", {Function("shared", 2), Function("neg", 3)})})});
    EXPECT_EQ(Extension_Prepare(), 1);
    EXPECT_EQ(g_ExtensionPackages[1], nullptr);  // the editor's package is dropped
    EXPECT_EQ(g_ExtensionHighestId, 4);
    for (int32_t id = 0; id <= 4; id++) {
        const bool used = id == 2 || id == 3 || id == 4;
        EXPECT_EQ(g_ExtensionCallKinds[id], used ? kExtensionCall_Platform : kExtensionCall_None) << id;
        EXPECT_EQ(g_ExtensionNativeHandles[id], -1) << id;
        EXPECT_EQ(g_ExtensionFunctions[id] != nullptr, used) << id;
    }
    EXPECT_EQ(g_ExtensionFunctions[4]->GetPackage(), g_ExtensionPackages[0]);
    EXPECT_EQ(Extension_FindFunction("shared"), 4);
    EXPECT_EQ(Extension_FindFunction("neg"), 3);  // a negative id lets the search go on
    EXPECT_EQ(Extension_FindFunction("editor_only"), -1);
    EXPECT_EQ(Extension_FindFunction("none"), -1);
    int32_t index = 0;
    ASSERT_TRUE(Code_Function_Find("shared", &index));
    EXPECT_EQ(index, CODE_EXTENSION_BASE + 4);
}

TEST_F(ExtensionTest, CallByIndexGoesByTheCallKind)
{
    LoadPackages({});
    Extension_Prepare();
    // No packages: one slot, never prepared.
    EXPECT_EQ(g_ExtensionHighestId, 0);
    EXPECT_EQ(g_ExtensionCallKinds[0], kExtensionCall_None);
    DynValue result = DynValue_Real(-1.0);
    EXPECT_FALSE(Extension_CallByIndex(0, 0, nullptr, &result));
    EXPECT_EQ(result.real, -1.0);

    LoadPackages({Package("p", {File("p.ext", {Function("f", 1), Function("g", 3)})})});
    Extension_Prepare();
    DynValue args[2] = {DynValue_Real(1.0), DynValue_Real(2.0)};
    EXPECT_TRUE(Extension_CallByIndex(3, 2, args, &result));
    EXPECT_EQ(result.real, 7.0);
    g_ExtensionCallKinds[1] = kExtensionCall_Native;
    g_ExtensionNativeHandles[1] = 12;
    EXPECT_TRUE(Extension_CallByIndex(1, 1, args, &result));
    for (int32_t id : {-1, 2, 4}) {
        result = DynValue_Real(-1.0);
        EXPECT_FALSE(Extension_CallByIndex(id, 0, nullptr, &result)) << id;
        EXPECT_EQ(result.real, -1.0) << id;
    }
    ASSERT_EQ(platformCalls.size(), 1u);
    EXPECT_EQ(platformCalls[0].index, 3);
    EXPECT_EQ(platformCalls[0].argc, 2);
    ASSERT_EQ(nativeCalls.size(), 1u);
    EXPECT_EQ(nativeCalls[0].index, 12);
}

TEST_F(ExtensionTest, InitialisationAndFinalisationCalls)
{
    // Scripts win over functions of the same name; an empty name is skipped without a lookup.
    scripts = {{"init_script", true}};
    LoadPackages({Package("p", {File("a.ext", {Function("init_fn", 2), Function("init_script", 1)}, "init_script"),
                                File("b.ext", {}, ""), File("c.ext", {}, "init_fn", "missing_final")})});
    Extension_Prepare();
    EXPECT_TRUE(Extension_CallInitFunctions());
    EXPECT_EQ(scriptsRun, std::vector<std::string>{"init_script"});
    ASSERT_EQ(platformCalls.size(), 1u);  // init_fn of the same package, by id, with no arguments
    EXPECT_EQ(platformCalls[0].index, 2);
    EXPECT_EQ(platformCalls[0].argc, 0);

    EXPECT_FALSE(Extension_CallFinalFunctions());
    EXPECT_TRUE(ConsoleHas("ERROR!!! :: Could not locate finalization function missing_final\n"));

    // A failing script stops the pass; a name that is neither script nor function is an error.
    scripts = {{"init_script", false}};
    scriptsRun.clear();
    platformCalls.clear();
    EXPECT_FALSE(Extension_CallInitFunctions());
    EXPECT_TRUE(platformCalls.empty());
    LoadPackages({Package("p", {File("a.ext", {}, "nowhere")}), Package("q", {File("q.ext", {Function("nowhere", 1)})})});
    Extension_Prepare();
    EXPECT_FALSE(Extension_CallInitFunctions());
    EXPECT_TRUE(ConsoleHas("ERROR!!! :: Could not locate initialization function nowhere\n"));
    EXPECT_TRUE(platformCalls.empty());  // only the file's own package is searched
}

TEST_F(ExtensionTest, AFunctionIdBeyondTheTableLimitRefusesTheFile)
{
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    w.WriteExtensions({Package("p", {File("p.ext", {Function("f", 0x10000)})})});
    w.WriteStrings();
    std::vector<uint8_t> bytes = w.Finish();
    std::string refusal;
    try {
        Code_Load(bytes.data(), uint32_t(bytes.size()));
    } catch (const FatalError& e) {
        refusal = e.what();
    }
    EXPECT_EQ(refusal, "Data file corrupt: chunk EXTN: function id 65536 is out of range");
}
