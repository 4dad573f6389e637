// The engine start: game file, options file, debug information file, the two passes, graphics
// start and the preparation steps.
#include "engine/Runner/Runner_Start.h"

#include "engine/Background/Background_Main.h"
#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_VM.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_VirtualKeys.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Option/Option_Main.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_Message.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Digest.h"
#include "platform/host/Host_Paths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

const char* g_RunnerGameName = nullptr;
bool g_RunnerHeadless = false;
RunnerStartState g_RunnerStart;

namespace {

RunnerGraphics g_Graphics{};
RunnerStepFunction g_Steps[kRunnerStep_Count] = {};
const char* const kStepNames[kRunnerStep_Count] = {"Script_Prepare", "TimeLine_Prepare", "Object_Prepare",
                                                   "Sound_Prepare", "Audio_Prepare", "Run_Start"};

// A step no module installed would skip its work silently (sounds never prepared, no game started):
// the start stops and says which.
bool RunStep(RunnerModuleStep step)
{
    if (g_Steps[step])
        return g_Steps[step]();
    char text[128];
    std::snprintf(text, sizeof text, "No module installed the preparation step %s", kStepNames[step]);
    Runner_ShowMessage(text);
    return false;
}

void SetText(char*& field, const char* text)
{
    char* copy = String_Duplicate(text);
    MEM_FREE(field);
    field = copy;
}

// Ends the process with the status, or the game when it was started from another game. Where an
// error sink is installed (tests), it decides instead.
void ExitStart(const char* text, int status)
{
    if (ErrorSink sink = Error_GetSink()) {
        sink(text, status);
        return;
    }
    if (!ChainedGameFlag)
        std::exit(status);
    // A game started from another game ends here and loading goes on.
    Game_End(0, nullptr);
}

std::string AreaPath(const char* name, HostArea area)
{
    std::string path;
    if (!name || !Host_ResolvePath(name, area, path))
        path.clear();
    return path;
}

// "<folder>/options.ini" beside the game file: its folder runs to the last "/", else the last "\".
bool OptionsPathFor(const char* gameName, std::string& out)
{
    const char* cut = std::strrchr(gameName, '/');
    if (!cut)
        cut = std::strrchr(gameName, '\\');
    if (!cut)
        return false;
    out.assign(gameName, size_t(cut - gameName));
    out += "/options.ini";
    return true;
}

void LoadOptionsFile(const char* gameName)
{
    std::string path;
    if (!OptionsPathFor(gameName, path))
        return;
    g_ReleaseConsole.Output("Checking if INIFile exists at %s\n", path.c_str());
    if (LoadSave_BundleFileExists(path.c_str()) || LoadSave_SaveFileExists(path.c_str())) {
        g_ReleaseConsole.Output("INIFile %s Exists, loading....\n", path.c_str());
        auto* file = new CIniFile(path.c_str());
        if (g_RunnerStart.optionsFile && ChainedGameFlag) {
            Options_CopyOrientationKeys(g_RunnerStart.optionsFile, file);
            delete file;
        } else {
            delete g_RunnerStart.optionsFile;
            g_RunnerStart.optionsFile = file;
        }
        IO_LoadVirtualButtons(g_RunnerStart.optionsFile);
        // The platform's two hooks that see the file do nothing on this platform.
        Options_ApplyLaunchSettings(g_RunnerStart.optionsFile);
    }
    SetText(g_RunnerStart.optionsPath, path.c_str());
}

// "<name without its extension>.qvdebug", read from the bundle when it is there.
void LoadDebugInfo(const char* gameName)
{
    const char* dot = std::strrchr(gameName, '.');
    if (!dot)
        return;
    std::string path(gameName, size_t(dot - gameName));
    path += ".qvdebug";
    if (!LoadSave_BundleFileExists(path.c_str()))
        return;
    uint32_t length = 0;
    void* bytes = LoadSave_ReadBundleFile(path.c_str(), &length);
    if (bytes)
        DataFile_MapDebugInfo(bytes, length);
    MEM_FREE(bytes);
}

void ForgetGameFile()
{
    MEM_FREE(g_RunnerStart.fileData);
    g_RunnerStart.fileData = nullptr;
    g_RunnerStart.data = nullptr;
    g_RunnerStart.length = 0;
}

struct PrepareStep {
    const char* text;
    const char* failure;
    bool (*run)();
};

bool PrepareExtensions()
{
    return Extension_Prepare() != 0;
}

bool PrepareConstants()
{
    return Code_Constant_Prepare(g_Options.constantNames, int32_t(g_Options.constantCount));
}

bool PrepareScripts()
{
    return RunStep(kRunnerStep_ScriptPrepare);
}

bool PrepareTimeLines()
{
    return RunStep(kRunnerStep_TimeLinePrepare);
}

bool PrepareObjects()
{
    return RunStep(kRunnerStep_ObjectPrepare);
}

bool PrepareRooms()
{
    return true;
}

bool PrepareSounds()
{
    return RunStep(kRunnerStep_SoundPrepare);
}

bool PrepareAudio()
{
    return RunStep(kRunnerStep_AudioPrepare);
}

const PrepareStep kPrepareSteps[] = {
    {"Extension_Prepare() ", "Failed to prepare extension packages.", PrepareExtensions},
    {"Code_Constant_Prepare() ", "Failed to define the constants.", PrepareConstants},
    {"Script_Prepare() ", "Failed to compile the scripts.", PrepareScripts},
    {"TimeLine_Prepare() ", "Failed to compile the actions in the time lines.", PrepareTimeLines},
    {"Object_Prepare() ", "Failed to compile the actions in the objects.", PrepareObjects},
    {"Room_Prepare() ", nullptr, PrepareRooms},
    {"Sound_Prepare() ", "Failed to prepare the sounds.", PrepareSounds},
    {nullptr, nullptr, PrepareAudio},
};

} // namespace

void Runner_SetGraphics(const RunnerGraphics& graphics)
{
    g_Graphics = graphics;
}

void Runner_SetModuleStep(RunnerModuleStep step, RunnerStepFunction function)
{
    if (step >= 0 && step < kRunnerStep_Count)
        g_Steps[step] = function;
}

int RunnerLoadGame()
{
    RunnerStartState& s = g_RunnerStart;
    const char* name = g_RunnerGameName;
    g_ReleaseConsole.Output("RunnerLoadGame: %s\n", name ? name : "");
    // The compiled game hands over its link record (Code_Link_Set) before the engine starts.
    const CodeLinkRecord* link = Code_Link_Record();
    s.embedded = link ? link->dataFile : nullptr;
    s.embeddedSize = s.embedded ? link->dataSize : 0;

    std::string resolved;
    s.foundInBundle = false;
    if (s.embedded) {
        resolved = AreaPath(name ? name : "", HostArea::Bundle);
        s.foundInBundle = true;
        DebugOutput("RunnerLoadGame2() - %s\n", resolved.c_str());
    } else if (name) {
        if (LoadSave_BundleFileExists(name)) {
            resolved = AreaPath(name, HostArea::Bundle);
            s.foundInBundle = true;
        } else {
            resolved = AreaPath(name, HostArea::Save);
        }
        g_ReleaseConsole.Output("RunnerLoadGame() - %s\n", resolved.c_str());
    } else {
        // The platform has no default game name to offer, whether or not "-headless" was given.
        ExitStart("No game file given", 1);
    }
    SetText(s.gameName, resolved.c_str());
    Variable_WorkingDirectory(s.gameName);
    g_ReleaseConsole.Output("QVW Game launching. Game file: %s\n", s.gameName);

    LoadOptionsFile(s.gameName);
    g_LaunchSettings.firstStartDone = true;
    LoadDebugInfo(s.gameName);

    g_ReleaseConsole.Output("Reading File %s\n", s.gameName);
    ForgetGameFile();
    if (s.embedded) {
        s.data = s.embedded;
        s.length = s.embeddedSize;
    } else if (s.gameName[0] != '\0') {
        uint32_t length = 0;
        void* bytes = s.foundInBundle ? LoadSave_ReadBundleFile(s.gameName, &length)
                                      : LoadSave_ReadSaveFile(s.gameName, &length);
        if (bytes) {
            s.fileData = static_cast<uint8_t*>(bytes);
            s.data = s.fileData;
            s.length = length;
            g_ReleaseConsole.Output("Loaded File %s(%d)\n", s.gameName, int(length));
        } else {
            DebugOutput("FAILED to load File %s\n", s.gameName);
        }
    }
    if (!s.data) {
        char text[1200];
        std::snprintf(text, sizeof text, "Unable to find game!!: %s", s.gameName);
        Runner_ShowMessage(text);
        if (!s.exitTarget)
            SetText(s.exitTarget, s.gameName);
        ExitStart(text, 1);
        return 0;
    }
    s.startTime = Timing_Time();
    // Either byte order of the tag counts; the loader checks the rest.
    if (s.length >= 4 && (std::memcmp(s.data, "FORM", 4) == 0 || std::memcmp(s.data, "MROF", 4) == 0))
        g_ReleaseConsole.Output("IFF wad found\n");
    if (!s.exitTarget)
        SetText(s.exitTarget, s.gameName);
    DebugOutput("Push notifications disabled.\n");
    return 0;
}

int Runner_CreatePageTexture(const uint8_t* image, uint32_t lengthBound, uint32_t clamp, uint32_t mipLevels)
{
    const int bound = lengthBound > uint32_t(INT32_MAX) ? INT32_MAX : int(lengthBound);
    const int id = Texture_CreateFromChunk(image, bound, 0, clamp);
    if (mipLevels != 0) {
        if (GLTexture* texture = Texture_GetGL(id)) {
            texture->flags |= GLTexFlag_MarkedForMips;
            texture->mipLevels = mipLevels > uint32_t(INT32_MAX) ? INT32_MAX : int(mipLevels);
        }
    }
    return id;
}

bool Runner_InitGraphics()
{
    // With the display-mode switch on the platform is asked for its display mode first, which
    // always succeeds here.
    g_ReleaseConsole.Output("GR_D3D_Init()\n");
    if (!g_Graphics.deviceInit ||
        !g_Graphics.deviceInit(g_DataFile.windowWidth, g_DataFile.windowHeight, g_DataFile.infoFlags))
        return false;
    DataFile_SetTextureCreator(Runner_CreatePageTexture);
    // The background and sprite tables make their textures again here when they are filled.
    g_ReleaseConsole.Output("Background_InitTextures()\n");
    Background_InitTextures();
    g_ReleaseConsole.Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    return true;
}

bool Game_PrepareResources()
{
    for (const PrepareStep& step : kPrepareSteps) {
        if (step.text)
            g_ReleaseConsole.Output("%s\n", step.text);
        if (!step.run()) {
            if (step.failure)
                Runner_ShowMessage(step.failure);
            return false;
        }
    }
    g_ReleaseConsole.Output("InitGraphics() \n");
    g_ReleaseConsole.Output("Finished PrepareGame() \n");
    return true;
}

int PrepareGame()
{
    std::srand(unsigned(std::time(nullptr)));
    CRC32_InitTable();
    if (!LoadGameData()) {
        DebugOutput("Failed to load the game\n");
        return 0;
    }
    // The declared-globals flags are allocated here (Variable_InitGlobalFlags).
    g_ReleaseConsole.Output("PrepareGame()\n");
    if (!Game_PrepareResources())
        return 0;
    g_ReleaseConsole.Output("Run_Start\n");
    if (!RunStep(kRunnerStep_RunStart))
        return 0;
    Audio_PostSystemStatus();
    return 1;
}

bool Runner_StartEngine()
{
    g_ReleaseConsole.Output("Create Error Form\n");
    g_ReleaseConsole.Output("\n***************************************\n*     Quillworks Runner v%d.%d(%d)[r%d]    *\n"
                            "***************************************\t \n",
                            1, 0, 100, 1000);
    RefLock_Init();
    RunnerLoadGame();
    if (!g_RunnerStart.data)
        return false;
    g_ReleaseConsole.Output("Get Resolution\n");
    const bool loaded = Code_Load(g_RunnerStart.data, g_RunnerStart.length);
    // The loader works on its own copy: the file as read is no longer needed.
    ForgetGameFile();
    if (!loaded)
        return false;
    g_ReleaseConsole.Output("Create Window\n");
    g_ReleaseConsole.Output("Init Graphics\n");
    if (!Runner_InitGraphics())
        return false;
    g_ReleaseConsole.Output("IO Init\n");
    IO_Init();
    Ds_Init();
    // The message pump, splash frames (never wanted here), the first frame, the particle shapes,
    // the remote debugger, the virtual machine and the score and load forms start in these steps.
    for (const char* step : {"Process Messages", "Splash!", "Start Frame", "Part Create Textures"})
        g_ReleaseConsole.Output("%s\n", step);
    Particle_CreateShapeTextures();
    for (const char* step : {"Debug Init Remote Interface", "VM Init"})
        g_ReleaseConsole.Output("%s\n", step);
    VM_Init();
    for (const char* step : {"Create Score Form", "Create Load Form", "Do The Work"})
        g_ReleaseConsole.Output("%s\n", step);
    return PrepareGame() != 0;
}

void Runner_ReleaseStart()
{
    ForgetGameFile();
    MEM_FREE(g_RunnerStart.gameName);
    MEM_FREE(g_RunnerStart.optionsPath);
    g_RunnerStart.gameName = nullptr;
    g_RunnerStart.optionsPath = nullptr;
}

void Runner_FreeStart()
{
    Runner_ReleaseStart();
    delete g_RunnerStart.optionsFile;
    MEM_FREE(g_RunnerStart.exitTarget);
    g_RunnerStart = RunnerStartState{};
}

int Splash_ShowVideo(const char*, bool)
{
    return 1;
}

int Splash_ShowImage(const char*, bool)
{
    return 1;
}

int Splash_ShowText(const char*, bool)
{
    return 1;
}
