// The global built-in variables: the running call's arguments, constants, score, lives and health,
// the game's identity and directories, input, clocks, the current event and the error state; and
// their registrar, whose order fixes the indexes.
#include "engine/Variable/Variable_BuiltIn.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Font/Font_Main.h"
#include "engine/Function/Function_Date.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/IO/IO_Input.h"
#include "engine/Object/Object_Event.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Platform/Platform_System.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_FilePath.h"
#include "engine/Support/Support_UTF8.h"
#include "engine/Variable/Variable_BuiltInCommon.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

namespace {

constexpr int32_t kNamedArguments = 16;
const char* const kDefaultDisplayName = "Made with Orrery: Atelier";

// The game file's folder, as the loader computed it once ("" when the path has none).
char* g_WorkingDirectory = nullptr;

// Directory texts end in a separator; an empty one reads as the root.
int32_t Value_SetDirectoryText(DynValue* destination, const char* text)
{
    if (!text || !*text)
        return BuiltIn_PutString(destination, "/");
    size_t n = std::strlen(text);
    if (text[n - 1] == '/' || text[n - 1] == '\\')
        return BuiltIn_PutString(destination, text);
    char* withSlash = String_Concat(text, "/");
    BuiltIn_PutString(destination, withSlash);
    MEM_FREE(withSlash);
    return 1;
}

void IllegalArgumentAccess()
{
    Error_ShowRuntime("illegal access of argument, argument is not provided to script", true);
}

// ---- arguments

int32_t GV_ArgumentRelative(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutFlag(d, Action_RelativeFlag != 0);
}

int32_t GV_Argument(CGameInstance*, int32_t index, DynValue* d)
{
    if (index < 0 || index >= Script_CurrentArgumentCount || !Script_CurrentArguments) {
        IllegalArgumentAccess();
        return BuiltIn_PutUndefined(d);
    }
    d->InitCopy(Script_CurrentArguments[index]);
    return 1;
}

// The arguments live in the caller's frame, which holds exactly the given count: a write past it
// would land outside the frame, so it is refused.
int32_t SV_Argument(CGameInstance*, int32_t index, DynValue* value)
{
    uint32_t n = uint32_t(index);
    if (n >= uint32_t(kNamedArguments))
        n = 0;
    if (n >= uint32_t(Script_CurrentArgumentCount) || !Script_CurrentArguments) {
        IllegalArgumentAccess();
        return 0;
    }
    Script_CurrentArguments[n].Assign(*value);
    return 1;
}

template <int32_t N>
int32_t GV_ArgumentN(CGameInstance*, int32_t index, DynValue* d)
{
    if (N >= Script_CurrentArgumentCount || !Script_CurrentArguments)
        return BuiltIn_PutUndefined(d);
    DynValue::GetIndexed(*d, Script_CurrentArguments[N], index);
    return 1;
}

template <int32_t N>
int32_t SV_ArgumentN(CGameInstance*, int32_t index, DynValue* value)
{
    if (N >= Script_CurrentArgumentCount || !Script_CurrentArguments) {
        IllegalArgumentAccess();
        return 0;
    }
    DynValue::SetIndexed(Script_CurrentArguments[N], *value, index);
    return 1;
}

int32_t GV_ArgumentCount(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Script_CurrentArgumentCount);
}

// ---- constants

int32_t GV_DebugMode(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutFlag(d, (g_DataFile.general.debuggerOff & 1) == 0);
}

int32_t GV_PointerInvalid(CGameInstance*, int32_t, DynValue* d)
{
    d->i64 = -1;
    d->flags = 0;
    d->kind = KIND_PTR;
    return 1;
}

int32_t GV_PointerNull(CGameInstance*, int32_t, DynValue* d)
{
    d->i64 = 0;
    d->flags = 0;
    d->kind = KIND_PTR;
    return 1;
}

int32_t GV_Undefined(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutUndefined(d);
}

int32_t GV_NaN(CGameInstance*, int32_t, DynValue* d)
{
    d->i64 = int64_t(0x7FF8000000000000);
    d->flags = 0;
    d->kind = KIND_REAL;
    return 1;
}

int32_t GV_Infinity(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, std::numeric_limits<double>::infinity());
}

int32_t GV_SecureMode(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, 0);
}

// ---- score, lives, health

// A game-state field read out through put and stored through take.
#define STATE_FIELD(Name, field, put, take)                                                                            \
    int32_t GV_##Name(CGameInstance*, int32_t, DynValue* d)                                                            \
    {                                                                                                                  \
        return put(d, Run_GameState.field);                                                                            \
    }                                                                                                                  \
    int32_t SV_##Name(CGameInstance*, int32_t, DynValue* value)                                                        \
    {                                                                                                                  \
        Run_GameState.field = take(value);                                                                             \
        return 1;                                                                                                      \
    }

STATE_FIELD(Score, score, BuiltIn_PutReal, BuiltIn_Int)

int32_t GV_Lives(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_GameState.lives);
}

int32_t SV_Lives(CGameInstance*, int32_t, DynValue* value)
{
    int32_t old = Run_GameState.lives;
    Run_GameState.lives = BuiltIn_Round(BuiltIn_Real(value));
    if (old >= 1 && Run_GameState.lives <= 0)
        PerformEvent_All(EVENT_OTHER, 6);
    return 1;
}

int32_t GV_Health(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_GameState.health);
}

int32_t SV_Health(CGameInstance*, int32_t, DynValue* value)
{
    double old = Run_GameState.health;
    Run_GameState.health = BuiltIn_Real(value);
    if (old > 0 && !(Run_GameState.health > 0))
        PerformEvent_All(EVENT_OTHER, 9);
    return 1;
}

int32_t GV_ShowScore(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutFlag(d, Run_GameState.showScore);
}

int32_t SV_ShowScore(CGameInstance*, int32_t, DynValue* value)
{
    Run_GameState.showScore = BuiltIn_Flag(value);
    Run_GameState.captionChanged = true;
    return 1;
}

STATE_FIELD(ShowLives, showLives, BuiltIn_PutFlag, BuiltIn_Flag)
STATE_FIELD(ShowHealth, showHealth, BuiltIn_PutFlag, BuiltIn_Flag)

int32_t PutCaption(DynValue* d, SharedString* caption)
{
    d->flags = 0;
    d->kind = KIND_STRING;
    d->str = caption;
    if (caption)
        ++caption->refCount;
    return 1;
}

// A value that is not a string is refused: a caption is text.
int32_t SetCaption(SharedString*& caption, const DynValue* value)
{
    const char* text = BuiltIn_Text(value);
    if (!text)
        return 0;
    SharedString* old = caption;
    caption = SharedString::Create(text);
    if (old)
        SharedString::Release(old);
    return 1;
}

#define CAPTION_FIELD(Name, field)                                                                                     \
    int32_t GV_##Name(CGameInstance*, int32_t, DynValue* d)                                                            \
    {                                                                                                                  \
        return PutCaption(d, Run_GameState.field);                                                                     \
    }                                                                                                                  \
    int32_t SV_##Name(CGameInstance*, int32_t, DynValue* value)                                                        \
    {                                                                                                                  \
        return SetCaption(Run_GameState.field, value);                                                                 \
    }

CAPTION_FIELD(CaptionScore, captionScore)
CAPTION_FIELD(CaptionLives, captionLives)
CAPTION_FIELD(CaptionHealth, captionHealth)

STATE_FIELD(CursorSprite, cursorSprite, BuiltIn_PutReal, BuiltIn_Int)

int32_t GV_Fps(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_GameState.fps);
}

int32_t GV_FpsReal(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Gfx_FpsReal);
}

// ---- identity and directories

int32_t GV_GameId(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, g_DataFile.general.gameId);
}

int32_t GV_GameGuid(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutString(d, "");
}

int32_t GV_GameDisplayName(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutString(d, kDefaultDisplayName);
}

int32_t GV_GameProjectName(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutString(d, g_DataFile.general.displayName);
}

int32_t GV_GameSaveId(CGameInstance*, int32_t, DynValue* d)
{
    return Value_SetDirectoryText(d, FilePath_GetSaveDirectory());
}

int32_t GV_WorkingDirectory(CGameInstance*, int32_t, DynValue* d)
{
    return Value_SetDirectoryText(d, g_WorkingDirectory);
}

// This platform gives no temporary directory; the save area stands in for it, being the one
// place scripts can write.
int32_t GV_TempDirectory(CGameInstance*, int32_t, DynValue* d)
{
    char* temp = Platform_TempDirectory();
    if (!temp)
        return Value_SetDirectoryText(d, FilePath_GetSaveDirectory());
    Value_SetDirectoryText(d, temp);
    MEM_FREE(temp);
    return 1;
}

int32_t GV_ProgramDirectory(CGameInstance*, int32_t, DynValue* d)
{
    char* directory = FilePath_GetDirectory(FilePath_GetExecutablePath());
    Value_SetDirectoryText(d, directory);
    if (directory)
        MEM_FREE(directory);
    return 1;
}

// ---- input

int32_t GV_MouseX(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Window_GetMouseX(0));
}

int32_t GV_MouseY(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Window_GetMouseY(0));
}

int32_t GV_MouseButton(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, IO_MouseButton(0));
}

int32_t SV_MouseButton(CGameInstance*, int32_t, DynValue* value)
{
    IO_SetMouseButton(BuiltIn_Round(BuiltIn_Real(value)), 0);
    return 1;
}

int32_t GV_MouseLastButton(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, IO_GetMouseLastButton(0));
}

int32_t SV_MouseLastButton(CGameInstance*, int32_t, DynValue* value)
{
    IO_SetMouseLastButton(BuiltIn_Round(BuiltIn_Real(value)), 0);
    return 1;
}

int32_t GV_KeyboardKey(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, IO_GetKey());
}

int32_t SV_KeyboardKey(CGameInstance*, int32_t, DynValue* value)
{
    IO_SetKey(BuiltIn_Round(BuiltIn_Real(value)));
    return 1;
}

int32_t GV_KeyboardLastKey(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, IO_GetLastKey());
}

int32_t SV_KeyboardLastKey(CGameInstance*, int32_t, DynValue* value)
{
    IO_SetLastKey(BuiltIn_Round(BuiltIn_Real(value)));
    return 1;
}

int32_t GV_KeyboardLastChar(CGameInstance*, int32_t, DynValue* d)
{
    char text[8];
    char* writer = text;
    UTF8_Encode(&writer, IO_GetLastChar());
    *writer = '\0';
    return BuiltIn_PutString(d, text);
}

int32_t SV_KeyboardLastChar(CGameInstance*, int32_t, DynValue* value)
{
    const char* text = BuiltIn_Text(value);
    if (!text)
        return 0;
    IO_SetLastChar(uint8_t(text[0]));
    return 1;
}

int32_t GV_KeyboardString(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutString(d, IO_GetKeyboardString());
}

int32_t SV_KeyboardString(CGameInstance*, int32_t, DynValue* value)
{
    IO_SetKeyboardString(BuiltIn_Text(value));
    return 1;
}

// ---- clocks

int32_t GV_CurrentTime(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, double(Timing_Time() / 1000));
}

struct tm CurrentTm()
{
    struct tm now = {};
    Date_CurrentTm(&now);
    return now;
}

int32_t GV_CurrentYear(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, CurrentTm().tm_year + 1900);
}

int32_t GV_CurrentMonth(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, CurrentTm().tm_mon + 1);
}

int32_t GV_CurrentDay(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, CurrentTm().tm_mday);
}

int32_t GV_CurrentWeekday(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, CurrentTm().tm_wday);
}

int32_t GV_CurrentHour(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, CurrentTm().tm_hour);
}

int32_t GV_CurrentMinute(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, CurrentTm().tm_min);
}

int32_t GV_CurrentSecond(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, CurrentTm().tm_sec);
}

// ---- the current event, the error state, the renderer and fonts

int32_t GV_EventType(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Event_CurrentType);
}

int32_t GV_EventNumber(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Event_CurrentNumber);
}

int32_t GV_EventObject(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Event_CurrentObject);
}

int32_t GV_EventAction(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_GameState.eventAction);
}

int32_t GV_ErrorOccurred(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutFlag(d, g_RuntimeErrorOccurred);
}

int32_t SV_ErrorOccurred(CGameInstance*, int32_t, DynValue* value)
{
    g_RuntimeErrorOccurred = BuiltIn_Real(value) >= 0.5;
    return 1;
}

int32_t GV_ErrorLast(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutString(d, Error_GetLast());
}

int32_t SV_ErrorLast(CGameInstance*, int32_t, DynValue* value)
{
    const char* text = BuiltIn_Text(value);
    if (!text)
        return 0;
    Error_SetLast(text);
    return 1;
}

int32_t GV_ApplicationSurface(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Gfx_ApplicationSurfaceId);
}

int32_t GV_FontTexturePageSize(CGameInstance*, int32_t, DynValue* d)
{
    *d = DynValue_Int64(Font_TexturePageSize);
    return 1;
}

int32_t SV_FontTexturePageSize(CGameInstance*, int32_t, DynValue* value)
{
    Font_TexturePageSize = QVGI32(value, 0);
    return 1;
}

template <int32_t N>
void AddArgument()
{
    static char name[16];
    std::snprintf(name, sizeof name, "argument%d", N);
    Variable_BuiltIn_Add(name, GV_ArgumentN<N>, SV_ArgumentN<N>);
}

template <int32_t... N>
void AddArguments(std::integer_sequence<int32_t, N...>)
{
    (AddArgument<N>(), ...);
}

} // namespace

void Variable_WorkingDirectory(const char* gameFilePath)
{
    if (g_WorkingDirectory)
        MEM_FREE(g_WorkingDirectory);
    g_WorkingDirectory = nullptr;
    if (!gameFilePath)
        return;
    const char* separator = std::strrchr(gameFilePath, '/');
    if (!separator)
        separator = std::strrchr(gameFilePath, '\\');
    size_t n = separator ? size_t(separator - gameFilePath) + 1 : 0;
    g_WorkingDirectory = static_cast<char*>(MEM_ALLOC(n + 1));
    std::memcpy(g_WorkingDirectory, gameFilePath, n);
    g_WorkingDirectory[n] = '\0';
}

void Variable_BuiltIn_RegisterGlobal()
{
    Variable_FirstGlobalBuiltIn = Variable_BuiltInCount;
    Variable_BuiltIn_Add("argument_relative", GV_ArgumentRelative, nullptr);
    Variable_BuiltIn_Add("argument", GV_Argument, SV_Argument);
    AddArguments(std::make_integer_sequence<int32_t, kNamedArguments>());
    Variable_BuiltIn_Add("argument_count", GV_ArgumentCount, nullptr);
    Variable_BuiltIn_Add("debug_mode", GV_DebugMode, nullptr);
    Variable_BuiltIn_Add("pointer_invalid", GV_PointerInvalid, nullptr);
    Variable_BuiltIn_Add("pointer_null", GV_PointerNull, nullptr);
    Variable_BuiltIn_Add("undefined", GV_Undefined, nullptr);
    Variable_BuiltIn_Add("NaN", GV_NaN, nullptr);
    Variable_BuiltIn_Add("infinity", GV_Infinity, nullptr);
    Variable_BuiltIn_RegisterRoomRequests();
    Variable_BuiltIn_Add("score", GV_Score, SV_Score);
    Variable_BuiltIn_Add("lives", GV_Lives, SV_Lives);
    Variable_BuiltIn_Add("health", GV_Health, SV_Health);
    Variable_BuiltIn_Add("game_id", GV_GameId, nullptr);
    Variable_BuiltIn_Add("game_guid", GV_GameGuid, nullptr);
    Variable_BuiltIn_Add("game_display_name", GV_GameDisplayName, nullptr);
    Variable_BuiltIn_Add("game_project_name", GV_GameProjectName, nullptr);
    Variable_BuiltIn_Add("game_save_id", GV_GameSaveId, nullptr);
    Variable_BuiltIn_Add("working_directory", GV_WorkingDirectory, nullptr);
    Variable_BuiltIn_Add("temp_directory", GV_TempDirectory, nullptr);
    Variable_BuiltIn_Add("program_directory", GV_ProgramDirectory, nullptr);
    Variable_BuiltIn_RegisterRoomState();
    Variable_BuiltIn_Add("mouse_x", GV_MouseX, nullptr);
    Variable_BuiltIn_Add("mouse_y", GV_MouseY, nullptr);
    Variable_BuiltIn_Add("mouse_button", GV_MouseButton, SV_MouseButton);
    Variable_BuiltIn_Add("mouse_lastbutton", GV_MouseLastButton, SV_MouseLastButton);
    Variable_BuiltIn_Add("keyboard_key", GV_KeyboardKey, SV_KeyboardKey);
    Variable_BuiltIn_Add("keyboard_lastkey", GV_KeyboardLastKey, SV_KeyboardLastKey);
    Variable_BuiltIn_Add("keyboard_lastchar", GV_KeyboardLastChar, SV_KeyboardLastChar);
    Variable_BuiltIn_Add("keyboard_string", GV_KeyboardString, SV_KeyboardString);
    Variable_BuiltIn_Add("cursor_sprite", GV_CursorSprite, SV_CursorSprite);
    Variable_BuiltIn_Add("show_score", GV_ShowScore, SV_ShowScore);
    Variable_BuiltIn_Add("show_lives", GV_ShowLives, SV_ShowLives);
    Variable_BuiltIn_Add("show_health", GV_ShowHealth, SV_ShowHealth);
    Variable_BuiltIn_Add("caption_score", GV_CaptionScore, SV_CaptionScore);
    Variable_BuiltIn_Add("caption_lives", GV_CaptionLives, SV_CaptionLives);
    Variable_BuiltIn_Add("caption_health", GV_CaptionHealth, SV_CaptionHealth);
    Variable_BuiltIn_Add("fps", GV_Fps, nullptr);
    Variable_BuiltIn_Add("fps_real", GV_FpsReal, nullptr);
    Variable_BuiltIn_Add("current_time", GV_CurrentTime, nullptr);
    Variable_BuiltIn_Add("current_year", GV_CurrentYear, nullptr);
    Variable_BuiltIn_Add("current_month", GV_CurrentMonth, nullptr);
    Variable_BuiltIn_Add("current_day", GV_CurrentDay, nullptr);
    Variable_BuiltIn_Add("current_weekday", GV_CurrentWeekday, nullptr);
    Variable_BuiltIn_Add("current_hour", GV_CurrentHour, nullptr);
    Variable_BuiltIn_Add("current_minute", GV_CurrentMinute, nullptr);
    Variable_BuiltIn_Add("current_second", GV_CurrentSecond, nullptr);
    Variable_BuiltIn_Add("event_type", GV_EventType, nullptr);
    Variable_BuiltIn_Add("event_number", GV_EventNumber, nullptr);
    Variable_BuiltIn_Add("event_object", GV_EventObject, nullptr);
    Variable_BuiltIn_Add("event_action", GV_EventAction, nullptr);
    Variable_BuiltIn_Add("secure_mode", GV_SecureMode, nullptr);
    Variable_BuiltIn_Add("error_occurred", GV_ErrorOccurred, SV_ErrorOccurred);
    Variable_BuiltIn_Add("error_last", GV_ErrorLast, SV_ErrorLast);
    Variable_BuiltIn_Add("application_surface", GV_ApplicationSurface, nullptr);
    Variable_BuiltIn_Add("font_texture_page_size", GV_FontTexturePageSize, SV_FontTexturePageSize);
    Builtins_RegisterOsVariables();
}
