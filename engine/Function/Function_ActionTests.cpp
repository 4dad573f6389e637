// The action built-ins of tests, scripts, score, lives and health, captions, the high-score table,
// messages, the game and replacing resources from files.
#include "engine/Function/Function_Action.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Function/Function_String.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/IO/IO_Input.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_CollisionQueries.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_InstanceCommands.h"
#include "engine/Run/Run_MotionCommands.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_SaveGame.h"
#include "engine/Run/Run_Score.h"
#include "engine/Runner/Runner_Message.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Support/Support_Random.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Operation 1 tests less, 2 greater, anything else equality.
bool Compare(double value, double against, int32_t operation)
{
    switch (operation) {
    case 1: return value < against;
    case 2: return value > against;
    default: return value == against;
    }
}

void SetTruth(DynValue* result, bool truth)
{
    Result_SetReal(result, truth ? 1 : 0);
}

// ---- tests

bool PlaceEmptyFor(CGameInstance* self, const DynValue* args)
{
    float x = QVGF(args, 0), y = QVGF(args, 1);
    Action_RelativePosition(self, &x, &y);
    if (!self)
        return false;
    return QVGI32(args, 2) == 0 ? Command_PlaceFree(self, x, y) : Command_PlaceEmpty(self, -3, x, y);
}

BUILTIN(F_ActionIfEmpty)
{
    SetTruth(result, PlaceEmptyFor(self, args));
}

BUILTIN(F_ActionIfCollision)
{
    SetTruth(result, self && !PlaceEmptyFor(self, args));
}

BUILTIN(F_ActionIf)
{
    result->Destroy();
    result->InitCopy(args[0]);
}

BUILTIN(F_ActionIfNumber)
{
    SetTruth(result, Compare(Command_InstanceNumber(QVGI32(args, 0)), QVGI32(args, 1), QVGI32(args, 2)));
}

BUILTIN(F_ActionIfObject)
{
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    int32_t target = QVGI32(args, 0);
    if (target == -1 && self)
        target = self->id;
    else if (target == -2 && other)
        target = other->id;
    SetTruth(result, self && target != -4 && Command_PlaceMeeting(self, target, x, y));
}

// No question can be answered while a step runs here: it is shown and counts as "no".
BUILTIN(F_ActionIfQuestion)
{
    char* text = Action_HashText(args[0]);
    Runner_ShowMessage(text);
    MEM_FREE(text);
    IO_Clear();
    Result_SetReal(result, 0);
}

BUILTIN(F_ActionIfDice)
{
    const double sides = QVGR(args, 0);
    if (sides <= 1) {
        Result_SetReal(result, 1);
        return;
    }
    SetTruth(result, Random_Int(int64_t(std::nearbyint(sides * 1000.0))) < 1001);
}

BUILTIN(F_ActionIfMouse)
{
    const int32_t button = QVGI32(args, 0);
    if (button >= 1 && button <= 3) {
        SetTruth(result, IO_MouseButtonDown(button, 0) || IO_MouseButtonReleased(button, 0));
        return;
    }
    bool held = false;
    for (int32_t b = 1; b <= 3; ++b)
        held = held || IO_MouseButtonDown(b, 0);
    SetTruth(result, !held);
}

BUILTIN(F_ActionIfAligned)
{
    SetTruth(result, self && Command_PlaceSnapped(self, QVGR(args, 0), QVGR(args, 1)));
}

BUILTIN(F_ActionIfVariable)
{
    const int32_t order = DynValue_Compare(args[0], args[1], false, DsPrecision);
    bool truth;
    switch (QVGI32(args, 2)) {
    case 1: truth = order < 0; break;
    case 2: truth = order > 0; break;
    case 3: truth = order <= 0; break;
    case 4: truth = order >= 0; break;
    default: truth = order == 0; break;
    }
    SetTruth(result, truth);
}

// ---- scripts

BUILTIN(F_ActionExecuteScript)
{
    const int32_t index = QVGI32(args, 0);
    DynValue values[5];
    for (int i = 0; i < 5; ++i)
        values[i].InitCopy(args[i + 1]);
    ScriptArguments arguments{5, values};
    DynValue local = DynValue_Undefined();
    Script_Perform(index, self, other, 5, &local, &arguments);
    result->Destroy();
    result->InitCopy(local);
    local.Destroy();
}

BUILTIN(F_ActionDrawVariable)
{
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    char* text = String_FromValue(args[0]);
    Text_Draw(text, -1, -1, x, y);
    MEM_FREE(text);
}

// ---- score, lives and health

// The caption's text and the number, drawn at the (relative) position.
void DrawCounter(CGameInstance* self, const DynValue* args, int32_t number)
{
    float x = QVGF(args, 0), y = QVGF(args, 1);
    Action_RelativePosition(self, &x, &y);
    char* caption = String_FromValue(args[2]);
    const std::string text = std::string(caption ? caption : "") + std::to_string(number);
    MEM_FREE(caption);
    Text_Draw(text.c_str(), -1, -1, x, y);
}

BUILTIN(F_ActionSetScore)
{
    RunGameState& s = Run_GameState;
    s.score = int32_t(Action_RelativeValue(QVGI32(args, 0), s.score));
}

BUILTIN(F_ActionIfScore)
{
    SetTruth(result, Compare(Run_GameState.score, QVGI32(args, 0), QVGI32(args, 1)));
}

BUILTIN(F_ActionDrawScore)
{
    DrawCounter(self, args, Run_GameState.score);
}

BUILTIN(F_ActionHighscoreShow)
{
    const CGameRoom* room = Run_CurrentRoom;
    const int32_t cx = room ? room->width / 2 : 0, cy = room ? room->height / 2 : 0;
    HighScore_Draw(cx - 100, cy - 100, cx + 100, cy + 100);
}

BUILTIN(F_ActionHighscoreClear)
{
    HighScore_Clear();
}

BUILTIN(F_ActionSetLife)
{
    RunGameState& s = Run_GameState;
    const int32_t before = s.lives;
    s.lives = int32_t(Action_RelativeValue(QVGI32(args, 0), s.lives));
    if (before > 0 && s.lives <= 0)
        PerformEvent_All(EVENT_OTHER, 6);
}

BUILTIN(F_ActionIfLife)
{
    SetTruth(result, Compare(Run_GameState.lives, QVGI32(args, 0), QVGI32(args, 1)));
}

BUILTIN(F_ActionDrawLife)
{
    DrawCounter(self, args, Run_GameState.lives);
}

BUILTIN(F_ActionDrawLifeImages)
{
    float x = QVGF(args, 0), y = QVGF(args, 1);
    Action_RelativePosition(self, &x, &y);
    const int32_t index = QVGI32(args, 2);
    CSprite* sprite = Sprite_Exists(index) ? Sprite_GetSprite(index) : nullptr;
    if (!sprite)
        return;
    for (int32_t i = 0; i < Run_GameState.lives; ++i)
        SpriteDraw(sprite, 0xFFFFFF, 0, x + float(i) * float(sprite->width), y, 1, 1, 0, 1);
}

BUILTIN(F_ActionSetHealth)
{
    RunGameState& s = Run_GameState;
    const double before = s.health;
    s.health = Action_RelativeValue(QVGR(args, 0), s.health);
    if (before > 0 && !(s.health > 0))
        PerformEvent_All(EVENT_OTHER, 9);
}

BUILTIN(F_ActionIfHealth)
{
    SetTruth(result, Compare(Run_GameState.health, QVGR(args, 0), QVGI32(args, 1)));
}

// Background choices 2..16 and the one-colour bars 2..17 share this table from its second entry.
constexpr uint32_t kHealthColours[] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000,
                                       0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF, 0x00FF00,
                                       0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

BUILTIN(F_ActionDrawHealth)
{
    float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    Action_RelativePosition(self, &x1, &y1);
    Action_RelativePosition(self, &x2, &y2);
    const int32_t back = QVGI32(args, 4), bar = QVGI32(args, 5);
    const bool showBack = back > 0;
    const uint32_t backColour = back >= 2 && back <= 16 ? kHealthColours[back - 1] : 0x000000;
    uint32_t low = 0x0000FF, mid = 0x00FFFF, high = 0x00FF00;
    if (bar == 1) {
        low = 0x000000;
        mid = 0x808080;
        high = 0xFFFFFF;
    } else if (bar != 0) {
        low = mid = high = bar >= 2 && bar <= 17 ? kHealthColours[bar - 2] : 0x000000;
    }
    Draw_Healthbar(backColour, low, mid, high, 0, showBack, true, x1, y1, x2, y2, float(Run_GameState.health));
}

BUILTIN(F_ActionSetCaption)
{
    RunGameState& s = Run_GameState;
    SharedString** captions[3] = {&s.captionScore, &s.captionLives, &s.captionHealth};
    bool* shows[3] = {&s.showScore, &s.showLives, &s.showHealth};
    for (int i = 0; i < 3; ++i) {
        *shows[i] = QVGB(args, i * 2);
        char* text = String_FromValue(args[i * 2 + 1]);
        Run_SetCaption(*captions[i], text ? text : "");
        MEM_FREE(text);
    }
    s.captionChanged = true;
}

// ---- messages and the game

BUILTIN(F_ActionMessage)
{
    char* text = Action_HashText(args[0]);
    Runner_ShowMessage(text);
    MEM_FREE(text);
    IO_Clear();
}

BUILTIN(F_ActionShowInfo)
{
    IO_Clear();
}

// There is no video player here; the platform reports the file as played.
BUILTIN(F_ActionShowVideo)
{
    IO_Clear();
}

BUILTIN(F_ActionEndGame)
{
    Game_End(0, nullptr);
}

BUILTIN(F_ActionRestartGame)
{
    Game_Restart();
}

BUILTIN(F_ActionSaveGame)
{
    Run_SaveGame(QVGS(args, 0));
}

BUILTIN(F_ActionLoadGame)
{
    Run_LoadGame(QVGS(args, 0));
}

// ---- replacing resources: the resource must exist, then the file

bool ReplaceChecks(bool exists, const char* file)
{
    if (!exists) {
        Error_ShowRuntime("Trying to replace non-existing resource.", false);
        return false;
    }
    if (!LoadSave_BundleFileExists(file) && !LoadSave_SaveFileExists(file)) {
        Error_ShowRuntime("File does not exist.", false);
        return false;
    }
    return true;
}

BUILTIN(F_ActionReplaceSprite)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = Sprite_Exists(index) ? Sprite_GetSprite(index) : nullptr;
    const char* file = QVGS(args, 1);
    if (!ReplaceChecks(sprite != nullptr, file))
        return;
    Sprite_Replace(index, file, QVGI32(args, 2), sprite->precise, sprite->transparent, sprite->smooth,
                   sprite->preload, sprite->xorigin, sprite->yorigin);
}

BUILTIN(F_ActionReplaceSound)
{
    const int32_t index = QVGI32(args, 0);
    CSound* sound = Sound_Get(index);
    const char* file = QVGS(args, 1);
    if (!ReplaceChecks(sound != nullptr, file))
        return;
    Sound_Replace(index, file, sound->kind, sound->preload);
}

BUILTIN(F_ActionReplaceBackground)
{
    const int32_t index = QVGI32(args, 0);
    CBackground* background = Background_GetBackground(index);
    const char* file = QVGS(args, 1);
    if (!ReplaceChecks(background != nullptr, file))
        return;
    Background_Replace(index, file, background->transparent, background->smooth, background->preload);
}

} // namespace

const ActionBuiltin g_ActionTests[] = {
    {"action_message", F_ActionMessage, 1},
    {"action_show_info", F_ActionShowInfo, 0},
    {"action_show_video", F_ActionShowVideo, 3},
    {"action_end_game", F_ActionEndGame, 0},
    {"action_restart_game", F_ActionRestartGame, 0},
    {"action_save_game", F_ActionSaveGame, 1},
    {"action_load_game", F_ActionLoadGame, 1},
    {"action_replace_sprite", F_ActionReplaceSprite, 3},
    {"action_replace_sound", F_ActionReplaceSound, 2},
    {"action_replace_background", F_ActionReplaceBackground, 2},
    {"action_if_empty", F_ActionIfEmpty, 3},
    {"action_if_collision", F_ActionIfCollision, 3},
    {"action_if", F_ActionIf, 1},
    {"action_if_number", F_ActionIfNumber, 3},
    {"action_if_object", F_ActionIfObject, 3},
    {"action_if_question", F_ActionIfQuestion, 1},
    {"action_if_dice", F_ActionIfDice, 1},
    {"action_if_mouse", F_ActionIfMouse, 1},
    {"action_if_aligned", F_ActionIfAligned, 2},
    {"action_execute_script", F_ActionExecuteScript, 6},
    {"action_if_variable", F_ActionIfVariable, 3},
    {"action_draw_variable", F_ActionDrawVariable, 3},
    {"action_set_score", F_ActionSetScore, 1},
    {"action_if_score", F_ActionIfScore, 2},
    {"action_draw_score", F_ActionDrawScore, 3},
    {"action_highscore_show", F_ActionHighscoreShow, 11},
    {"action_highscore_clear", F_ActionHighscoreClear, 0},
    {"action_set_life", F_ActionSetLife, 1},
    {"action_if_life", F_ActionIfLife, 2},
    {"action_draw_life", F_ActionDrawLife, 3},
    {"action_draw_life_images", F_ActionDrawLifeImages, 3},
    {"action_set_health", F_ActionSetHealth, 1},
    {"action_if_health", F_ActionIfHealth, 2},
    {"action_draw_health", F_ActionDrawHealth, 6},
    {"action_set_caption", F_ActionSetCaption, 6},
    {nullptr, nullptr, 0},
};
