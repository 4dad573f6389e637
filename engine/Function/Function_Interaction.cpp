// Splash, high-score, message-styling, menu, chooser, joystick and I/O-pin built-ins, the dialog
// built-ins, and the registrar of the whole interaction group.
#include "engine/Function/Function_Interaction.h"

#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_Input.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Dialog.h"
#include "engine/IO/IO_Input.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Gesture.h"
#include "engine/Run/Run_Score.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <cstdio>

SplashSettings g_Splash;
HighScoreDisplay g_HighScoreDisplay;

namespace {

char g_Deprecation[256];

void ReplaceText(char*& slot, const char* text)
{
    char* copy = text ? String_Duplicate(text) : nullptr;
    MEM_FREE(slot);
    slot = copy;
}

// Any value as dialog text: its text form, '#' as a line break.
char* DialogText(const DynValue& value)
{
    char* text = nullptr;
    Value_ToNewText(value, 16, &text);
    String_HashNewlines(text);
    return text;
}

// The blocking forms are gone on this platform: the player is told what replaced them.
void ShowDeprecated(const char* name, const char* replacement)
{
    std::snprintf(g_Deprecation, sizeof g_Deprecation, "'%s' has been deprecated on this platform.\nPlease use '%s' instead.",
                  name, replacement);
    InputQuery_ShowMessageAsync(Window_GetCaption(), g_Deprecation);
    IO_Clear();
}

// The platform reports every file as found: nothing is shown and no error raised.
bool PlatformFileFound(const char*)
{
    return true;
}

void ShowFile(const char* file, const char* missing)
{
    if (!PlatformFileFound(file))
        Error_ShowRuntime(missing, false);
    IO_Clear();
}

// The platform's file chooser has nothing to offer here.
void EmptyChooser(DynValue* result)
{
    Value_SetString(*result, "");
    IO_Clear();
}

#define NOTICE(name, text)                                                                                        \
    BUILTIN(name)                                                                                                 \
    {                                                                                                             \
        g_DebugConsole.Output(text);                                                                              \
    }

BUILTIN(F_SplashSetCaption)
{
    ReplaceText(g_Splash.caption, QVGS(args, 0));
}

#define SPLASH_FLAG(name, field)                                                                                  \
    BUILTIN(name)                                                                                                 \
    {                                                                                                             \
        g_Splash.field = QVGB(args, 0);                                                                           \
    }
SPLASH_FLAG(F_SplashSetFullscreen, fullscreen)
SPLASH_FLAG(F_SplashSetBorder, border)
SPLASH_FLAG(F_SplashSetAdapt, adapt)
SPLASH_FLAG(F_SplashSetTop, top)
SPLASH_FLAG(F_SplashSetMain, main)
SPLASH_FLAG(F_SplashSetCursor, cursor)
SPLASH_FLAG(F_SplashSetInterrupt, interrupt)
SPLASH_FLAG(F_SplashSetStopKey, stopKey)
SPLASH_FLAG(F_SplashSetStopMouse, stopMouse)

BUILTIN(F_SplashSetSize)
{
    g_Splash.width = QVGI32(args, 0);
    g_Splash.height = QVGI32(args, 1);
}

BUILTIN(F_SplashSetColour)
{
    g_Splash.colour = QVGI32(args, 0);
}

BUILTIN(F_SplashSetScale)
{
    g_Splash.scale = QVGR(args, 0);
}

BUILTIN(F_SplashShowVideo)
{
    const char* file = QVGS(args, 0);
    (void)QVGB(args, 1);
    ShowFile(file, "Video file not found (or name too long).");
}

BUILTIN(F_SplashShowImage)
{
    const char* file = QVGS(args, 0);
    (void)QVGI32(args, 1);
    ShowFile(file, "Image file not found.");
}

BUILTIN(F_SplashShowText)
{
    const char* file = QVGS(args, 0);
    (void)QVGI32(args, 1);
    ShowFile(file, "Text file not found.");
}

void SetFullscreen(bool on)
{
    g_Splash.fullscreen = on;
    g_Splash.main = !on;
}

BUILTIN(F_ShowVideo)
{
    SetFullscreen(QVGB(args, 1));
    const char* file = QVGS(args, 0);
    (void)QVGB(args, 2);
    ShowFile(file, "Video file not found (or name too long).");
}

BUILTIN(F_ShowImage)
{
    SetFullscreen(QVGB(args, 1));
    const char* file = QVGS(args, 0);
    (void)QVGI32(args, 2);
    ShowFile(file, "Image file not found.");
}

BUILTIN(F_ShowText)
{
    SetFullscreen(QVGB(args, 1));
    g_Splash.colour = QVGI32(args, 2);
    const char* file = QVGS(args, 0);
    (void)QVGI32(args, 3);
    ShowFile(file, "Text file not found.");
}

BUILTIN(F_ShowMessage)
{
    ShowDeprecated("show_message", "show_message_async");
}

BUILTIN(F_ShowQuestion)
{
    ShowDeprecated("show_question", "show_question_async");
}

BUILTIN(F_GetString)
{
    ShowDeprecated("get_string", "get_string_async");
}

BUILTIN(F_GetInteger)
{
    ShowDeprecated("get_integer", "get_integer_async");
}

BUILTIN(F_ShowMessageAsync)
{
    char* text = DialogText(args[0]);
    Result_SetReal(result, InputQuery_ShowMessageAsync(Window_GetCaption(), text));
    MEM_FREE(text);
    IO_Clear();
}

BUILTIN(F_ShowQuestionAsync)
{
    char* text = DialogText(args[0]);
    Result_SetReal(result, InputQuery_ShowQuestionAsync(Window_GetCaption(), text));
    MEM_FREE(text);
    IO_Clear();
}

BUILTIN(F_GetStringAsync)
{
    const char* message = QVGS(args, 0);
    char* text = DialogText(args[1]);
    Result_SetReal(result, InputQuery_GetStringAsync(Window_GetCaption(), message, text));
    MEM_FREE(text);
}

BUILTIN(F_GetLoginAsync)
{
    const char* user = QVGS(args, 0);
    const char* password = QVGS(args, 1);
    Result_SetReal(result, InputQuery_GetLoginAsync(user, password));
}

BUILTIN(F_ShowError)
{
    const char* message = QVGS(args, 0);
    const bool abort = QVGB(args, 1);
    Error_ShowRuntime(message, abort);
    Debug_QueueEngineMessage(1, "Show error");
}

NOTICE(F_ShowInfo, "show_info(str) not supported\n")

BUILTIN(F_ShowInfoThenClear)
{
    F_ShowInfo(result, self, other, argc, args);
    IO_Clear();
}

BUILTIN(F_LoadInfo)
{
    g_DebugConsole.Output("load_info(str) not supported\n");
    Result_SetReal(result, 0.0);
}

BUILTIN(F_HighscoreShow)
{
    (void)QVGI32(args, 0);
    HighScore_Show();
    IO_Clear();
}

BUILTIN(F_HighscoreShowExt)
{
    (void)QVGI32(args, 0);
    HighScoreDisplay& d = g_HighScoreDisplay;
    d.background = QVGI32(args, 1);
    d.border = QVGB(args, 2);
    d.newColour = QVGI32(args, 3);
    d.otherColour = QVGI32(args, 4);
    ReplaceText(d.fontName, QVGS(args, 5));
    d.fontSize = QVGI32(args, 6);
    HighScore_Show();
    IO_Clear();
}

BUILTIN(F_HighscoreSetBackground)
{
    g_HighScoreDisplay.background = QVGI32(args, 0);
}

BUILTIN(F_HighscoreSetBorder)
{
    g_HighScoreDisplay.border = QVGB(args, 0);
}

BUILTIN(F_HighscoreSetFont)
{
    ReplaceText(g_HighScoreDisplay.fontName, QVGS(args, 0));
    g_HighScoreDisplay.fontSize = QVGI32(args, 1);
}

BUILTIN(F_HighscoreSetColours)
{
    g_HighScoreDisplay.backColour = QVGI32(args, 0);
    g_HighScoreDisplay.newColour = QVGI32(args, 1);
    g_HighScoreDisplay.otherColour = QVGI32(args, 2);
}

BUILTIN(F_HighscoreSetStrings)
{
    ReplaceText(g_HighScores.caption, QVGS(args, 0));
    ReplaceText(g_HighScores.emptyName, QVGS(args, 1));
    ReplaceText(g_HighScores.escapeText, QVGS(args, 2));
}

BUILTIN(F_HighscoreClear)
{
    HighScore_Clear();
}

BUILTIN(F_HighscoreAdd)
{
    const char* name = QVGS(args, 0);
    HighScore_Add(name, QVGI32(args, 1));
}

BUILTIN(F_HighscoreAddCurrent)
{
    HighScore_Add("DEFAULT", Run_GameState.score);
}

BUILTIN(F_HighscoreValue)
{
    Result_SetReal(result, HighScore_Value(QVGI32(args, 0)));
}

BUILTIN(F_HighscoreName)
{
    const char* name = HighScore_Name(QVGI32(args, 0));
    Value_SetString(*result, name ? name : "");
}

BUILTIN(F_DrawHighscore)
{
    HighScore_Draw(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3));
}

BUILTIN(F_ShowMessageExt)
{
    g_DebugConsole.Output("show_message_ext(str,but1,but2,but3) not impleneted\n");
    Result_SetReal(result, 1.0);
    IO_Clear();
}

NOTICE(F_MessageBackground, "message_background(back) not impleneted\n")
NOTICE(F_MessageButton, "message_button(spr) not impleneted\n")
NOTICE(F_MessageAlpha, "message_alpha(alpha) not impleneted\n")
NOTICE(F_MessageTextFont, "message_text_font(name,size,color,style) not impleneted\n")
NOTICE(F_MessageButtonFont, "message_button_font(name,size,color,style) not impleneted\n")
NOTICE(F_MessageInputFont, "message_input_font(name,size,color,style) not impleneted\n")
NOTICE(F_MessageMouseColour, "message_mouse_color(col) not impleneted\n")
NOTICE(F_MessageInputColour, "message_input_color(col) not impleneted\n")
NOTICE(F_MessagePosition, "message_position(x,y) not impleneted\n")
NOTICE(F_MessageSize, "message_size(w,h)not impleneted\n")
NOTICE(F_MessageCaption, "message_caption(show,str) not impleneted\n")

BUILTIN(F_ShowMenu)
{
    g_DebugConsole.Output("show_menu(str,default) not implemented.\n");
    Result_SetReal(result, 0.0);
    IO_Clear();
}

BUILTIN(F_ShowMenuPos)
{
    g_DebugConsole.Output("show_menu_pos(X,Y,str,default) not implemented.\n");
    Result_SetReal(result, 0.0);
    IO_Clear();
}

BUILTIN(F_GetColour)
{
    g_DebugConsole.Output("get_color(def) is not implemented\n");
    Result_SetReal(result, 0.0);
    IO_Clear();
}

BUILTIN(F_GetDirectory)
{
    g_DebugConsole.Output("get_directory(dname) not implemented.\n");
    EmptyChooser(result);
}

BUILTIN(F_GetDirectoryAlt)
{
    g_DebugConsole.Output("get_directory_alt(capt,root) not implemented.\n");
    EmptyChooser(result);
}

BUILTIN(F_GetOpenFilename)
{
    (void)QVGS(args, 0);
    (void)QVGS(args, 1);
    EmptyChooser(result);
}

BUILTIN(F_GetOpenFilenameExt)
{
    for (int32_t i = 0; i < 4; ++i)
        (void)QVGS(args, i);
    EmptyChooser(result);
}

} // namespace

void Builtins_RegisterInteraction()
{
    Window_SetCaption("Made with Orrery: Atelier");
    const bool layers = LayerGameFlag;
    const struct {
        const char* name;
        BuiltinFunction function;
        int32_t args;
        int8_t only;   // 1: layer games only; -1: other games only
    } names[] = {
        {"splash_set_caption", F_SplashSetCaption, 1, 0},
        {"splash_set_fullscreen", F_SplashSetFullscreen, 1, 0},
        {"splash_set_border", F_SplashSetBorder, 1, 0},
        {"splash_set_size", F_SplashSetSize, 2, 0},
        {"splash_set_adapt", F_SplashSetAdapt, 1, 0},
        {"splash_set_top", F_SplashSetTop, 1, 0},
        {"splash_set_color", F_SplashSetColour, 1, 0},
        {"splash_set_main", F_SplashSetMain, 1, 0},
        {"splash_set_scale", F_SplashSetScale, 1, 0},
        {"splash_set_cursor", F_SplashSetCursor, 1, 0},
        {"splash_set_interrupt", F_SplashSetInterrupt, 1, 0},
        {"splash_set_stop_key", F_SplashSetStopKey, 1, 0},
        {"splash_set_stop_mouse", F_SplashSetStopMouse, 1, 0},
        {"splash_show_video", F_SplashShowVideo, 2, 0},
        {"splash_show_image", F_SplashShowImage, 2, 0},
        {"splash_show_text", F_SplashShowText, 2, 0},
        {"show_image", F_ShowImage, 3, 0},
        {"show_video", F_ShowVideo, 3, 0},
        {"show_text", F_ShowText, 4, 0},
        {"show_message", F_ShowMessage, 1, 0},
        {"show_question", F_ShowQuestion, 1, 0},
        {"show_message_async", F_ShowMessageAsync, 1, 0},
        {"show_question_async", F_ShowQuestionAsync, 1, 0},
        {"show_error", F_ShowError, 2, 0},
        {"show_info", F_ShowInfoThenClear, 0, 0},
        {"load_info", F_LoadInfo, 1, 0},
        {"highscore_show", F_HighscoreShow, 1, 0},
        {"highscore_set_background", F_HighscoreSetBackground, 1, 0},
        {"highscore_set_border", F_HighscoreSetBorder, 1, 0},
        {"highscore_set_font", F_HighscoreSetFont, 3, 0},
        {"highscore_set_strings", F_HighscoreSetStrings, 3, 0},
        {"highscore_set_colors", F_HighscoreSetColours, 3, 0},
        {"highscore_show_ext", F_HighscoreShowExt, 7, 0},
        {"highscore_clear", F_HighscoreClear, 0, 0},
        {"highscore_add", F_HighscoreAdd, 2, 0},
        {"highscore_add_current", F_HighscoreAddCurrent, 0, 0},
        {"highscore_value", F_HighscoreValue, 1, 0},
        {"highscore_name", F_HighscoreName, 1, 0},
        {"draw_highscore", F_DrawHighscore, 4, 0},
        {"show_message_ext", F_ShowMessageExt, 4, 0},
        {"message_background", F_MessageBackground, 1, 0},
        {"message_button", F_MessageButton, 1, 0},
        {"message_alpha", F_MessageAlpha, 1, 0},
        {"message_text_font", F_MessageTextFont, 4, 0},
        {"message_button_font", F_MessageButtonFont, 4, 0},
        {"message_input_font", F_MessageInputFont, 4, 0},
        {"message_mouse_color", F_MessageMouseColour, 1, 0},
        {"message_input_color", F_MessageInputColour, 1, 0},
        {"message_position", F_MessagePosition, 2, 0},
        {"message_size", F_MessageSize, 2, 0},
        {"message_caption", F_MessageCaption, 2, 0},
        {"show_menu", F_ShowMenu, 2, 0},
        {"show_menu_pos", F_ShowMenuPos, 4, 0},
        {"get_integer", F_GetInteger, 2, 0},
        {"get_integer_async", F_GetStringAsync, 2, 0},
        {"get_string", F_GetString, 2, 0},
        {"get_string_async", F_GetStringAsync, 2, 0},
        {"get_login_async", F_GetLoginAsync, 2, 0},
        {"get_color", F_GetColour, 1, 0},
        {"get_open_filename", F_GetOpenFilename, 2, 0},
        {"get_save_filename", F_GetOpenFilename, 2, 0},
        {"get_open_filename_ext", F_GetOpenFilenameExt, 4, 0},
        {"get_save_filename_ext", F_GetOpenFilenameExt, 4, 0},
        {"get_directory", F_GetDirectory, 1, 0},
        {"get_directory_alt", F_GetDirectoryAlt, 2, 0},
        {"keyboard_get_numlock", F_InputNothing, 0, 0},
        {"keyboard_set_numlock", F_InputNothing, 1, 0},
        {"keyboard_key_press", F_KeyboardKeyPress, 1, 0},
        {"keyboard_key_release", F_KeyboardKeyRelease, 1, 0},
        {"keyboard_set_map", F_KeyboardSetMap, 2, 0},
        {"keyboard_get_map", F_KeyboardGetMap, 1, 0},
        {"keyboard_unset_map", F_KeyboardUnsetMap, 0, 0},
        {"keyboard_check", F_KeyboardCheck, 1, 0},
        {"keyboard_check_pressed", F_KeyboardCheckPressed, 1, 0},
        {"keyboard_check_released", F_KeyboardCheckReleased, 1, 0},
        {"keyboard_check_direct", F_KeyboardCheckDirect, 1, 0},
        {"mouse_check_button", F_MouseCheckButton, 1, 0},
        {"mouse_check_button_pressed", F_MouseCheckButtonPressed, 1, 0},
        {"mouse_check_button_released", F_MouseCheckButtonReleased, 1, 0},
        {"mouse_wheel_up", F_MouseWheelUp, 0, 0},
        {"mouse_wheel_down", F_MouseWheelDown, 0, 0},
        {"keyboard_virtual_show", F_KeyboardVirtualShow, 4, 1},
        {"keyboard_virtual_hide", F_KeyboardVirtualHide, 0, 1},
        {"keyboard_virtual_status", F_KeyboardVirtualStatus, 0, 1},
        {"keyboard_virtual_height", F_KeyboardVirtualHeight, 0, 1},
        {"joystick_exists", F_InputNothing, 1, -1},
        {"joystick_direction", F_InputNothing, 1, -1},
        {"joystick_name", F_InputNothing, 1, -1},
        {"joystick_axes", F_InputNothing, 1, -1},
        {"joystick_buttons", F_InputNothing, 1, -1},
        {"joystick_has_pov", F_InputNothing, 1, -1},
        {"joystick_check_button", F_InputNothing, 2, -1},
        {"joystick_xpos", F_InputNothing, 1, -1},
        {"joystick_ypos", F_InputNothing, 1, -1},
        {"joystick_zpos", F_InputNothing, 1, -1},
        {"joystick_rpos", F_InputNothing, 1, -1},
        {"joystick_upos", F_InputNothing, 1, -1},
        {"joystick_vpos", F_InputNothing, 1, -1},
        {"joystick_pov", F_InputNothing, 1, -1},
        {"keyboard_clear", F_KeyboardClear, 1, 0},
        {"mouse_clear", F_MouseClear, 1, 0},
        {"io_clear", F_IoClear, 0, 0},
        {"io_handle", F_IoHandle, 0, 0},
        {"device_mouse_dbclick_enable", F_DeviceMouseDbclickEnable, 0, 0},
        {"keyboard_wait", F_InputNothing, 0, 0},
        {"mouse_wait", F_InputNothing, 0, 0},
        {"browser_input_capture", F_InputNothing, 1, 0},
        {"gpio_set", F_InputNothing, 2, 0},
        {"gpio_clear", F_InputNothing, 1, 0},
        {"gpio_get", F_InputNothing, 1, 0},
        {"gpio_set_mode", F_InputNothing, 2, 0},
        {"F_GPIO_Set_Function", F_InputNothing, 2, 0},
    };
    for (const auto& n : names) {
        if ((n.only > 0 && !layers) || (n.only < 0 && layers))
            continue;
        Code_Function_Add(n.name, n.function, n.args);
    }
    if (layers)
        Builtins_RegisterGesture();
}

void Interaction_Free()
{
    MEM_FREE(g_Splash.caption);
    MEM_FREE(g_HighScoreDisplay.fontName);
    g_Splash = SplashSettings{};
    g_HighScoreDisplay = HighScoreDisplay{};
}

void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t step = (y2 - y1) / 10;
    int32_t y = y1;
    for (int32_t place = 1; place <= HIGHSCORE_PLACES; ++place, y += step) {
        const char* name = HighScore_Name(place);
        Text_Draw(name ? name : "", -1, -1, float(x1), float(y));
        char score[256];
        std::snprintf(score, sizeof score, "%d", HighScore_Value(place));
        Text_Draw(score, -1, -1, float(x2 - Text_MeasureWidth(score, -1)), float(y));
    }
}
