// Where every module meets the engine's life. A module that comes later replaces its null entry
// (or its placeholder) here with its own function, keeping the position.
#include "engine/Runner/Runner_Wiring.h"

#include "engine/Background/Background_Main.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Function.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Extension/Extension_Bridge.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Font/Font_Main.h"
#include "engine/Function/Function_Action.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_Game.h"
#include "engine/Function/Function_Gif.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/Function/Function_Layer.h"
#include "engine/Function/Function_Math.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Function/Function_Particle.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Function/Function_OtherPlatforms.h"
#include "engine/Function/Function_Platform.h"
#include "engine/Function/Function_Services.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Function/Function_Sound.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Module.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Digest.h"
#include "engine/IO/IO_Dialog.h"
#include "engine/IO/IO_Gamepad.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_VirtualKeys.h"
#include "engine/Motion/Motion_Grid.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Path/Path_Main.h"
#include "engine/Physics/Physics_Joint.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Platform/Platform_AchievementCache.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Platform/Platform_Refresh.h"
#include "engine/Platform/Platform_System.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Gesture.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Run/Run_Score.h"
#include "engine/Run/Run_Services.h"
#include "engine/Run/Run_Step.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Digest.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

namespace {

void InstallMemoryErrorHook()
{
    MemoryManager_SetFailureHandler(MemoryManager_FailureHandler);
}

void InitHook()
{
    Platform_InitHook(0);
}

void ProcessMessages()
{
    Platform_ProcessMessages(0);
}

void ShutdownHook()
{
    Platform_ShutdownHook(0);
}

void ObjectNop() {}

// Before the asynchronous pass walks its queue: push results, then queued script calls.
void PlatformEvents()
{
    Push_DispatchEvents();
    Platform_ProcessEvents();
}

// The systems, then the types (which the systems' particles name).
void FreeParticles()
{
    ParticleSystem_FreeAll();
    ParticleType_FreeAll();
}

// The rooms with their physics worlds, then the fixture definitions and joint ids of the run.
void FreeRooms()
{
    Room_FreeAll();
    PhysicsJoint_FreeAll();
    PhysicsFixture_FreeAll();
}

// The dump at the game's end, when one was asked for.
void ProfilerFinish()
{
    g_Profiler.DumpAtEnd();
}

void ProfilerFree()
{
    g_Profiler.Free();
}

void SoundQuit()
{
    Sound_Quit();
}

// The recognisers and their events, with what the interaction built-ins keep.
void FreeGestures()
{
    Gesture_FreeAll();
    Interaction_Free();
    InputQuery_Reset();
}

const RunnerModuleCall kInitSequence[] = {
    {"Runner_MemoryErrorHook", InstallMemoryErrorHook},
    {"EmbeddedImages_SetTable", nullptr},
    {"Timing_Init", Timing_Init},
    {"CRC32_InitTable", CRC32_InitTable},
    {"Platform_InitHook", InitHook},
    {"Platform_DsInit", Platform_DsInit},
    {"Draw_InitCircleTable", nullptr},
    {"Code_Constant_AddBuiltIns", Code_Constant_AddBuiltIns},
    {"Gfx_ResetTextureStages", nullptr},
    {"ParticleType_FreeAll", ParticleType_FreeAll},
    {"Command_InitCaptions", Command_InitCaptions},
    {"Sound_PlatformHook", nullptr},
    {"Variable_InitNameMap", Variable_InitNameMap},
    {"Path_ResetTable", Path_FreeAll},
    {"HighScore_Init", HighScore_Init},
    {"Run_ClearPendingLists", Run_FreePendingLists},
    {"Camera_RegisterFunctions", Camera_RegisterFunctions},
    {"Platform_ProcessMessages", ProcessMessages},
    // The module starts of this program's modules that the list above has no name for.
    {"Ds_Init", Ds_Init},
    {"Extension_Init", Extension_Init},
    {"Async_Init", Async_Init},
    {"Sprite_Init", Sprite_Init},
    {"Instance_StaticInit", Instance_StaticInit},
    {"Event_Init", Event_Init},
    {"Variable_InitGlobalFlags", Variable_InitGlobalFlags},
    {"Graphics_Init", Graphics_Init},
    {"Run_Init", Run_Init},
    {"Runner_InstallModules", Runner_InstallModules},
    {"Debug_Init", Debug_Init},
};

const RunnerModuleCall kShutdownIOSequence[] = {
    {"IO_Free", IO_Free},
    {"Sound_Quit", SoundQuit},
    {"Profiler_Finish", ProfilerFinish},
};

const RunnerModuleCall kFreeSequence[] = {
    {"Gesture_FreeAll", FreeGestures},
    {"GC_FlushDisposalsPass", GC_DisposeAll},
    // Queued asynchronous results name maps and buffers: they go before the maps do.
    {"Async_Free", Async_Free},
    {"Ds_DestroyAll", Ds_DestroyAll},
    {"GC_FlushDisposals", GC_FlushDisposals},
    {"Runner_SaveAchievementCache", AchievementCache_Save},
    {"Network_DestroyAll", Network_DestroyAll},
    {"HighScore_Save", HighScore_Save},
    {"HighScore_Free", HighScore_Free},
    {"Code_Constant_Clear", Code_Constant_Clear},
    {"Code_Function_Clear", Code_Function_Clear},
    {"Code_Main_Free", Code_Main_Free},
    {"Code_Variable_Free", Code_Variable_Free},
    {"MotionGrid_FreeAll", MotionGrid_FreeAll},
    {"Room_FreeAll", FreeRooms},
    {"Instance_FreeAll", Instance_FreeAll},
    {"Run_FreeCarriedInstances", Run_FreeCarriedInstances},
    {"Run_FreePendingLists", Run_FreePendingLists},
    {"Object_FreeEventLists", Object_FreeEventLists},
    {"Object_FreeAll", Object_FreeAll},
    {"Object_Nop", ObjectNop},
    {"ParticleSystem_FreeAll", FreeParticles},
    {"Sprite_FreeAll", Sprite_FreeAll},
    {"Sprite_FreeNames", Sprite_FreeNames},
    {"Platform_DsShutdown", Platform_DsShutdown},
    // The structures went with Ds_DestroyAll; the handle tables themselves go here.
    {"Ds_Free", Ds_Free},
    {"VertexFormat_FreeAll", VertexFormat_FreeAll},
    {"Shader_ResetTextures", nullptr},
    {"Background_FreeAll", Background_FreeAll},
    {"Texture_FreeAll", Texture_FreeAll},
    {"Script_Shutdown", Script_Shutdown},
    // The global object's variables live in the script objects' slot pool: it goes before the pool.
    {"Variable_FreeGlobalObject", Variable_FreeGlobalObject},
    {"ScriptObject_FreeAll", ScriptObject_FreeAll},
    {"Variable_BuiltIn_Free", Variable_BuiltIn_Free},
    {"Font_FreeAll", Font_FreeAll},
    {"Text_Shutdown", Text_Shutdown},
    {"Events_FreeTable", nullptr},
    {"File_CloseAll", File_CloseAll},
    {"TimeLine_FreeAll", TimeLine_FreeAll},
    {"DataFile_Release", DataFile_Release},
    {"Code_ClearTable", Code_ClearTable},
    {"Sound_FreeAll", Sound_FreeAll},
    {"Audio_Free", Audio_Free},
    {"VM_ShutdownHook", nullptr},
    {"Profiler_Free", ProfilerFree},
    {"Gfx_Shutdown", Graphics_Free},
    {"Loader_ReleaseBitmap", nullptr},
    {"Platform_ShutdownHook", ShutdownHook},
    {"VM_Shutdown", nullptr},
    // Recordings never saved write into buffers: they go first.
    {"Gif_FreeAll", Gif_FreeAll},
    {"Buffer_FreeAll", Buffer_FreeAll},
    {"Run_GameState_Free", Run_GameState_Free},
};

// The order fixes the built-in indices compiled game code binds to by name.
const BuiltinRegistrar kRegistrars[] = {
    {"HighScore..", "HighScore_Load", HighScore_Load},
    {"Game..", "Builtins_RegisterGame", Builtins_RegisterGame},
    {"Math..", "Builtins_RegisterMath", Builtins_RegisterMath},
    {"Graphic..", "Graphics_RegisterFunctions", Graphics_RegisterFunctions},
    {"Action..", "Builtins_RegisterAction", Builtins_RegisterAction},
    {"File..", "Builtins_RegisterFile", Builtins_RegisterFile},
    {"Resource..", "Resource_RegisterFunctions", Resource_RegisterFunctions},
    {"Interaction..", "Builtins_RegisterInteraction", Builtins_RegisterInteraction},
    {"3D..", "Builtins_Register3D", D3D_RegisterFunctions},
    {"Particle..", "Particles_RegisterFunctions", Particles_RegisterFunctions},
    {"Misc..", "Builtins_RegisterMisc", Builtins_RegisterMisc},
    {"DS..", "Ds_RegisterBuiltins", Ds_RegisterBuiltins},
    {"Sound..", "Builtins_RegisterSound", Builtins_RegisterSound},
    {"Physics..", "Builtins_RegisterPhysics", Builtins_RegisterPhysics},
    {"Gamepad..", "Gamepad_RegisterBuiltins", Gamepad_RegisterBuiltins},
    {"Buffers..", "Buffer_RegisterFunctions", Buffer_RegisterFunctions},
    {"", "Vertex_RegisterFunctions", Vertex_RegisterFunctions},
    {"Networking..", "Network_RegisterBuiltins", Network_RegisterBuiltins},
    {"Shaders..", "Shader_RegisterFunctions", Shader_RegisterFunctions},
    {"", "VertexFormat_RegisterFunctions", VertexFormat_RegisterFunctions},
    {"", "Builtins_RegisterSteam", Builtins_RegisterSteam},
    {"", "InitPushFunctions", InitPushFunctions},
    // The platform set: its families before the digests, the digests, and those after them.
    {"Quill..", "Builtins_RegisterPlatform", Builtins_RegisterPlatform},
    {"", "IO_RegisterDigestFunctions", IO_RegisterDigestFunctions},
    {"", "Builtins_RegisterPlatformAfterDigests", Builtins_RegisterPlatformAfterDigests},
    {"", "Builtins_RegisterWin8", Builtins_RegisterWin8},
    {"", "Builtins_RegisterLayer", Builtins_RegisterLayer},
};

bool PrepareScripts()
{
    return Script_Prepare(g_DataFile.glob.codes, g_DataFile.glob.count);
}

// The sound engine's preparation, then every legacy sound's.
bool PrepareSounds()
{
    Sound_Prepare();
    return Sound_PrepareAll() != 0;
}

bool PrepareAudio()
{
    Audio_Prepare();
    return true;
}

bool LoopStart()
{
    Run_Start();
    return true;
}

// The game has ended: a relaunch starts it afresh.
void LoopEndGame()
{
    Run_EndGame();
    Run_FrameState.gameRunning = false;
}

bool LoopRunning()
{
    return Run_FrameState.gameRunning;
}

// The step's input update, then the system's pause request.
void InputUpdate()
{
    IO_Update();
    Platform_PauseEvent();
}

} // namespace

std::span<const RunnerModuleCall> Runner_InitSequence()
{
    return kInitSequence;
}

std::span<const RunnerModuleCall> Runner_ShutdownIOSequence()
{
    return kShutdownIOSequence;
}

std::span<const RunnerModuleCall> Runner_FreeSequence()
{
    return kFreeSequence;
}

std::span<const BuiltinRegistrar> Runner_BuiltinRegistrars()
{
    return kRegistrars;
}

void Builtins_RegisterAll()
{
    for (const BuiltinRegistrar& registrar : kRegistrars) {
        if (registrar.line[0] != '\0')
            g_ReleaseConsole.Output("%s", registrar.line);
        if (registrar.run)
            registrar.run();
    }
    g_ReleaseConsole.Output("Fini\n");
}

void Runner_InstallModules()
{
    DataFile_SetBuiltinRegistrar(Builtins_RegisterAll);
    Runner_SetGraphics(RunnerGraphics{Graphics_DeviceInit});
    Runner_SetModuleStep(kRunnerStep_ScriptPrepare, PrepareScripts);
    Runner_SetModuleStep(kRunnerStep_TimeLinePrepare, TimeLine_Prepare);
    Runner_SetModuleStep(kRunnerStep_ObjectPrepare, Object_Prepare);
    Runner_SetModuleStep(kRunnerStep_SoundPrepare, PrepareSounds);
    Runner_SetModuleStep(kRunnerStep_AudioPrepare, PrepareAudio);
    Runner_SetModuleStep(kRunnerStep_RunStart, Runner_LoopStart);
    Runner_SetLoop(RunnerLoop{LoopStart, Run_Frame, LoopEndGame, LoopRunning});
    Run_Services.handleMouse = HandleMouse;
    Run_Services.drawVirtualKeys = IO_DrawVirtualKeys;
    Run_Services.resetVirtualKeys = IO_ResetVirtualKeys;
    Run_Services.saveVirtualKeys = IO_SaveVirtualKeys;
    Run_Services.loadVirtualKeys = IO_LoadVirtualKeys;
    RoomDraw_InstallServices();
    Particle_InstallServices();
    Physics_InstallServices();
    Physics_InstallAssertHook();
    ExtensionBridge_Install();
    Run_Services.inputUpdate = InputUpdate;
    Run_Services.gamepadsRediscover = Gamepad_PostDiscovered;
    Run_Services.platformEvents = PlatformEvents;
    Run_Services.debugUpdate = Debug_Update;
    Run_Services.debugEndRestart = Debug_EndRestart;
    Run_Services.networkPoll = Network_Poll;
}
