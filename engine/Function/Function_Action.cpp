// The action built-ins of motion, paths, instances, sprites, sounds, rooms and timing, the relative
// mode they share, and the registrar of every action name.
#include "engine/Function/Function_Action.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Event.h"
#include "engine/Function/Function_String.h"
#include "engine/Motion/Motion_Planning.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_InstanceCommands.h"
#include "engine/Run/Run_MotionCommands.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_Services.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Support/Support_Random.h"

#include <cmath>
#include <cstring>

void Action_RelativePosition(const CGameInstance* self, float* x, float* y)
{
    if (Action_RelativeFlag && self) {
        *x += self->x;
        *y += self->y;
    }
}

double Action_RelativeValue(double value, double current)
{
    return Action_RelativeFlag ? current + value : value;
}

namespace {

// ---- motion and position

BUILTIN(F_ActionSetRelative)
{
    Action_RelativeFlag = QVGB(args, 0) ? 1 : 0;
}

// Keypad positions read from the bottom row up; position 4 stops.
constexpr float kMoveDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

BUILTIN(F_ActionMove)
{
    const DynValue& value = args[0];
    const char* directions = value.Kind() == KIND_STRING ? QVGS(args, 0) : nullptr;
    if (!directions || std::strlen(directions) != 9) {
        Error_ShowRuntime("Wrong argument to action_move().", false);
        return;
    }
    if (!self || !std::strchr(directions, '1'))
        return;
    self->SetSpeed(float(Action_RelativeValue(QVGF(args, 1), self->speed)));
    uint32_t position;
    do
        position = Random_Int(9);
    while (directions[position] != '1');
    if (position == 4) {
        self->SetDirection(0);
        self->SetSpeed(0);
    } else {
        self->SetDirection(kMoveDirections[position]);
    }
}

BUILTIN(F_ActionSetMotion)
{
    if (!self)
        return;
    const float direction = QVGF(args, 0), speed = QVGF(args, 1);
    if (Action_RelativeFlag) {
        self->AddMotion(direction, speed);
    } else {
        self->SetDirection(direction);
        self->SetSpeed(speed);
    }
}

BUILTIN(F_ActionSetHSpeed)
{
    if (self)
        self->SetHSpeed(float(Action_RelativeValue(QVGF(args, 0), self->hspeed)));
}

BUILTIN(F_ActionSetVSpeed)
{
    if (self)
        self->SetVSpeed(float(Action_RelativeValue(QVGF(args, 0), self->vspeed)));
}

BUILTIN(F_ActionSetGravity)
{
    if (!self)
        return;
    self->gravity_direction = float(Action_RelativeValue(QVGF(args, 0), self->gravity_direction));
    self->gravity = float(Action_RelativeValue(QVGF(args, 1), self->gravity));
}

BUILTIN(F_ActionSetFriction)
{
    if (self)
        self->friction = float(Action_RelativeValue(QVGF(args, 0), self->friction));
}

BUILTIN(F_ActionMovePoint)
{
    if (!self)
        return;
    float x = QVGF(args, 0), y = QVGF(args, 1);
    Action_RelativePosition(self, &x, &y);
    Command_MoveTowardsPoint(self, x, y, QVGF(args, 2));
}

BUILTIN(F_ActionMoveTo)
{
    if (!self)
        return;
    float x = QVGF(args, 0), y = QVGF(args, 1);
    Action_RelativePosition(self, &x, &y);
    self->SetPosition(x, y);
}

BUILTIN(F_ActionMoveStart)
{
    if (self)
        self->SetPosition(self->xstart, self->ystart);
}

BUILTIN(F_ActionMoveRandom)
{
    if (self)
        Command_MoveRandom(self, QVGI32(args, 0), QVGI32(args, 1), 99);
}

BUILTIN(F_ActionSnap)
{
    if (self)
        Command_MoveSnap(self, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_ActionWrap)
{
    const int32_t mode = QVGI32(args, 0);
    if (self)
        Command_Wrap(self, mode == 0 || mode == 2, mode == 1 || mode == 2);
}

BUILTIN(F_ActionReverseXDir)
{
    if (self)
        self->SetHSpeed(-self->hspeed);
}

BUILTIN(F_ActionReverseYDir)
{
    if (self)
        self->SetVSpeed(-self->vspeed);
}

BUILTIN(F_ActionMoveContact)
{
    if (self)
        Command_MoveContact(self, QVGB(args, 2), QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_ActionBounce)
{
    if (self)
        Command_MoveBounce(self, QVGB(args, 0), QVGB(args, 1));
}

template <int32_t (*Step)(CGameInstance*, float, float, float, MotionObstacles)>
BUILTIN(F_ActionPlannedStep)
{
    if (!self)
        return;
    float x = QVGF(args, 0), y = QVGF(args, 1);
    Action_RelativePosition(self, &x, &y);
    Step(self, x, y, QVGF(args, 2), MotionObstacles{-1, QVGB(args, 3)});
}

// ---- paths

BUILTIN(F_ActionPath)
{
    if (self)
        self->StartPath(QVGI32(args, 0), !QVGB(args, 3), QVGI32(args, 2), QVGF(args, 1), 1, 0);
}

BUILTIN(F_ActionPathEnd)
{
    if (self)
        self->StartPath(-1, false, 0, 0, 1, 0);
}

BUILTIN(F_ActionPathPosition)
{
    if (!self)
        return;
    const float current = self->pathRecord ? self->pathRecord->path_position : 0.0f;
    self->SetPathPosition(float(Action_RelativeValue(QVGF(args, 0), current)));
}

BUILTIN(F_ActionPathSpeed)
{
    if (!self)
        return;
    const bool had = self->pathRecord != nullptr;
    InstancePathRecord* record = self->PathRecord();
    const float speed = QVGF(args, 0);
    record->path_speed = had ? float(Action_RelativeValue(speed, record->path_speed)) : speed;
}

// ---- instances

// A new instance with its motion set before its events.
void CreateWithMotion(int32_t object, float x, float y, const float* speedAndDirection)
{
    if (!Run_CurrentRoom)
        return;
    CGameInstance* instance = Run_CurrentRoom->CreateInstance(object, x, y);
    if (instance && speedAndDirection) {
        instance->SetSpeed(speedAndDirection[0]);
        instance->SetDirection(speedAndDirection[1]);
    }
    Command_FinishCreate(instance);
}

BUILTIN(F_ActionCreateObject)
{
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    Command_InstanceCreate(QVGI32(args, 0), x, y);
}

BUILTIN(F_ActionCreateObjectMotion)
{
    const int32_t object = QVGI32(args, 0);
    if (!Object_Exists(object)) {
        Command_InstanceCreate(object, 0, 0);   // reports the missing object
        return;
    }
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    const float motion[2] = {QVGF(args, 3), QVGF(args, 4)};
    CreateWithMotion(object, x, y, motion);
}

BUILTIN(F_ActionCreateObjectRandom)
{
    int32_t objects[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        objects[i] = QVGI32(args, i);
        any = any || Object_Exists(objects[i]);
    }
    if (!any)
        return;
    int32_t object;
    do
        object = objects[Random_Int(4)];
    while (!Object_Exists(object));
    float x = QVGF(args, 4), y = QVGF(args, 5);
    Action_RelativePosition(self, &x, &y);
    CreateWithMotion(object, x, y, nullptr);
}

BUILTIN(F_ActionChangeObject)
{
    if (self)
        Command_InstanceChange(self, QVGI32(args, 0), QVGB(args, 1));
}

BUILTIN(F_ActionKillObject)
{
    Command_DestroyWithEvents(self);
}

BUILTIN(F_ActionKillPosition)
{
    float x = QVGF(args, 0), y = QVGF(args, 1);
    Action_RelativePosition(self, &x, &y);
    Command_PositionDestroy(x, y);
}

// ---- sprite

BUILTIN(F_ActionSetSprite)
{
    if (!self)
        return;
    Command_SetSprite(self, QVGI32(args, 0));
    const float scale = QVGF(args, 1);
    if (scale > 0) {
        self->SetImageXScale(scale);
        self->SetImageYScale(scale);
    }
}

BUILTIN(F_ActionSpriteSet)
{
    if (!self)
        return;
    Command_SetSprite(self, QVGI32(args, 0));
    const int32_t subimage = QVGI32(args, 1);
    if (subimage >= 0)
        self->image_index = float(subimage);
    self->image_speed = QVGF(args, 2);
}

BUILTIN(F_ActionSpriteTransform)
{
    if (!self)
        return;
    const int32_t mirror = QVGI32(args, 3);
    const float xscale = QVGF(args, 0), yscale = QVGF(args, 1);
    self->SetImageXScale((mirror & 1) ? -xscale : xscale);
    self->SetImageYScale((mirror & 2) ? -yscale : yscale);
    self->SetImageAngle(QVGF(args, 2));
}

BUILTIN(F_ActionSpriteColour)
{
    if (!self)
        return;
    self->image_blend = uint32_t(QVGI32(args, 0));
    self->image_alpha = QVGF(args, 1);
    self->UpdatePlainTransform();
}

// ---- sound: the mixer when the game uses it, else the legacy layer

CSound* LegacySoundOrReport(int32_t index, const char* missing)
{
    CSound* sound = Sound_Get(index);
    if (!sound)
        Error_ShowRuntime(missing, false);
    return sound;
}

BUILTIN(F_ActionSound)
{
    const int32_t index = QVGI32(args, 0);
    const bool loop = QVGB(args, 1);
    if (g_Audio.audioOff)
        return;
    if (g_Audio.newAudio) {
        Audio_PlaySoundSimple(index, loop ? 1 : 0, 1.0f);
        return;
    }
    if (CSound* sound = LegacySoundOrReport(index, "Trying to play non-existing sound.")) {
        Sound_Play(sound->fileName, sound->GetSoundId(), loop);
        Sound_SetVolume(sound->GetSoundId(), 1, float(sound->volume));
    }
}

BUILTIN(F_ActionEndSound)
{
    const int32_t index = QVGI32(args, 0);
    if (g_Audio.audioOff)
        return;
    if (g_Audio.newAudio) {
        Audio_StopSound(index);
        return;
    }
    if (CSound* sound = LegacySoundOrReport(index, "Trying to stop non-existing sound."))
        Sound_Stop(sound->fileName, sound->GetSoundId());
}

BUILTIN(F_ActionIfSound)
{
    const int32_t index = QVGI32(args, 0);
    bool playing = false;
    if (g_Audio.newAudio) {
        playing = !g_Audio.audioOff && Audio_IsPlaying(index);
    } else if (CSound* sound = Sound_Get(index)) {
        playing = Sound_IsPlaying(sound->fileName, sound->GetSoundId());
    }
    Result_SetReal(result, playing ? 1 : 0);
}

// ---- rooms

BUILTIN(F_ActionPreviousRoom)
{
    Command_RoomGotoPrevious();
}

BUILTIN(F_ActionNextRoom)
{
    Command_RoomGotoNext();
}

BUILTIN(F_ActionCurrentRoom)
{
    Command_RoomRestart();
}

BUILTIN(F_ActionAnotherRoom)
{
    Command_RoomGoto(QVGI32(args, 0));
}

BUILTIN(F_ActionIfPreviousRoom)
{
    Result_SetReal(result, Run_CurrentRoomIndex != Room_First() ? 1 : 0);
}

BUILTIN(F_ActionIfNextRoom)
{
    Result_SetReal(result, Run_CurrentRoomIndex != Room_Last() ? 1 : 0);
}

// ---- timing

BUILTIN(F_ActionSetAlarm)
{
    const int32_t alarm = QVGI32(args, 1);
    if (!self || alarm < 0 || alarm >= INSTANCE_ALARM_COUNT)
        return;
    int32_t steps = QVGI32(args, 0);
    const int32_t current = self->GetAlarm(alarm);
    if (Action_RelativeFlag && current >= 0)
        steps += current;
    self->SetAlarm(alarm, steps);
}

BUILTIN(F_ActionSleep)
{
    const double milliseconds = QVGR(args, 0);
    const RunServices& services = Run_Services;
    if (QVGB(args, 1) && services.drawRoom && services.endFrame && services.startFrame) {
        services.drawRoom();
        services.endFrame(true);
        services.startFrame();
    }
    Timing_Sleep(Real_ToInt64(std::nearbyint(milliseconds * 1000.0)));
}

BUILTIN(F_ActionSetTimeline)
{
    if (!self)
        return;
    InstancePathRecord* record = self->PathRecord();
    record->timeline_index = QVGI32(args, 0);
    record->timeline_position = QVGF(args, 1);
    self->flags |= INSTANCE_TIMELINE_RUNNING;
}

// A relative value on a state made just now counts from -1 rather than from its default.
float RelativeTimelineValue(bool had, float value, float current)
{
    if (!Action_RelativeFlag)
        return value;
    return had ? current + value : value - 1.0f;
}

BUILTIN(F_ActionSetTimelinePosition)
{
    if (!self)
        return;
    const bool had = self->pathRecord != nullptr;
    InstancePathRecord* record = self->PathRecord();
    record->timeline_position = RelativeTimelineValue(had, QVGF(args, 0), record->timeline_position);
}

BUILTIN(F_ActionSetTimelineSpeed)
{
    if (!self)
        return;
    const bool had = self->pathRecord != nullptr;
    InstancePathRecord* record = self->PathRecord();
    record->timeline_speed = RelativeTimelineValue(had, QVGF(args, 0), record->timeline_speed);
}

void SetFlag(CGameInstance* instance, uint32_t flag, bool on)
{
    if (on)
        instance->flags |= flag;
    else
        instance->flags &= ~flag;
}

BUILTIN(F_ActionTimelineSet)
{
    if (!self)
        return;
    InstancePathRecord* record = self->PathRecord();
    record->timeline_index = QVGI32(args, 0);
    record->timeline_position = QVGF(args, 1);
    SetFlag(self, INSTANCE_TIMELINE_RUNNING, QVGI32(args, 2) == 0);
    SetFlag(self, INSTANCE_TIMELINE_LOOPS, QVGI32(args, 3) == 1);
}

BUILTIN(F_ActionTimelineStart)
{
    if (self)
        self->flags |= INSTANCE_TIMELINE_RUNNING;
}

BUILTIN(F_ActionTimelinePause)
{
    if (self)
        self->flags &= ~INSTANCE_TIMELINE_RUNNING;
}

BUILTIN(F_ActionTimelineStop)
{
    if (!self)
        return;
    self->PathRecord()->timeline_position = 0;
    self->flags &= ~INSTANCE_TIMELINE_RUNNING;
}

// ---- others

BUILTIN(F_ActionInherited)
{
    Event_Inherited(self, other);
}

} // namespace

BUILTIN(F_ActionNothing)
{
}

char* Action_HashText(const DynValue& value)
{
    char* text = String_FromValue(value);
    String_HashNewlines(text);
    return text;
}

const ActionBuiltin g_ActionMotion[] = {
    {"action_path_old", F_ActionNothing, 3},
    {"action_set_sprite", F_ActionSetSprite, 2},
    {"action_draw_font", F_ActionNothing, 1},
    {"action_draw_font_old", F_ActionNothing, 6},
    {"action_fill_color", F_ActionNothing, 1},
    {"action_fill_colour", F_ActionNothing, 1},
    {"action_line_color", F_ActionNothing, 1},
    {"action_line_colour", F_ActionNothing, 1},
    {"action_highscore", F_ActionNothing, 0},
    {"action_set_relative", F_ActionSetRelative, 1},
    {"action_move", F_ActionMove, 2},
    {"action_set_motion", F_ActionSetMotion, 2},
    {"action_set_hspeed", F_ActionSetHSpeed, 1},
    {"action_set_vspeed", F_ActionSetVSpeed, 1},
    {"action_set_gravity", F_ActionSetGravity, 2},
    {"action_set_friction", F_ActionSetFriction, 1},
    {"action_move_point", F_ActionMovePoint, 3},
    {"action_move_to", F_ActionMoveTo, 2},
    {"action_move_start", F_ActionMoveStart, 0},
    {"action_move_random", F_ActionMoveRandom, 2},
    {"action_snap", F_ActionSnap, 2},
    {"action_wrap", F_ActionWrap, 1},
    {"action_reverse_xdir", F_ActionReverseXDir, 0},
    {"action_reverse_ydir", F_ActionReverseYDir, 0},
    {"action_move_contact", F_ActionMoveContact, 3},
    {"action_bounce", F_ActionBounce, 2},
    {"action_path", F_ActionPath, 4},
    {"action_path_end", F_ActionPathEnd, 0},
    {"action_path_position", F_ActionPathPosition, 1},
    {"action_path_speed", F_ActionPathSpeed, 1},
    {"action_linear_step", F_ActionPlannedStep<Motion_LinearStep>, 4},
    {"action_potential_step", F_ActionPlannedStep<Motion_PotentialStep>, 4},
    {"action_kill_object", F_ActionKillObject, 0},
    {"action_create_object", F_ActionCreateObject, 3},
    {"action_create_object_motion", F_ActionCreateObjectMotion, 5},
    {"action_create_object_random", F_ActionCreateObjectRandom, 6},
    {"action_change_object", F_ActionChangeObject, 2},
    {"action_kill_position", F_ActionKillPosition, 2},
    {"action_sprite_set", F_ActionSpriteSet, 3},
    {"action_sprite_transform", F_ActionSpriteTransform, 4},
    {"action_sprite_color", F_ActionSpriteColour, 2},
    {"action_sprite_colour", F_ActionSpriteColour, 2},
    {"action_sound", F_ActionSound, 2},
    {"action_end_sound", F_ActionEndSound, 1},
    {"action_if_sound", F_ActionIfSound, 1},
    {"action_another_room", F_ActionAnotherRoom, 1},
    {"action_current_room", F_ActionCurrentRoom, 0},
    {"action_previous_room", F_ActionPreviousRoom, 0},
    {"action_next_room", F_ActionNextRoom, 0},
    {"action_if_previous_room", F_ActionIfPreviousRoom, 0},
    {"action_if_next_room", F_ActionIfNextRoom, 0},
    {"action_set_alarm", F_ActionSetAlarm, 2},
    {"action_sleep", F_ActionSleep, 2},
    {"action_set_timeline", F_ActionSetTimeline, 2},
    {"action_set_timeline_position", F_ActionSetTimelinePosition, 1},
    {"action_set_timeline_speed", F_ActionSetTimelineSpeed, 1},
    {"action_timeline_set", F_ActionTimelineSet, 4},
    {"action_timeline_start", F_ActionTimelineStart, 0},
    {"action_timeline_pause", F_ActionTimelinePause, 0},
    {"action_timeline_stop", F_ActionTimelineStop, 0},
    {"action_inherited", F_ActionInherited, 0},
    {nullptr, nullptr, 0},
};

void Builtins_RegisterAction()
{
    Action_ResetParticles();
    // Every family's names in the one fixed order: the order fixes the built-in indices.
    static const char* const kOrder[] = {
        "action_path_old", "action_set_sprite", "action_draw_font", "action_draw_font_old", "action_fill_color",
        "action_fill_colour", "action_line_color", "action_line_colour", "action_highscore", "action_set_relative",
        "action_move", "action_set_motion", "action_set_hspeed", "action_set_vspeed", "action_set_gravity",
        "action_set_friction", "action_move_point", "action_move_to", "action_move_start", "action_move_random",
        "action_snap", "action_wrap", "action_reverse_xdir", "action_reverse_ydir", "action_move_contact",
        "action_bounce", "action_path", "action_path_end", "action_path_position", "action_path_speed",
        "action_linear_step", "action_potential_step", "action_kill_object", "action_create_object",
        "action_create_object_motion", "action_create_object_random", "action_change_object",
        "action_kill_position", "action_sprite_set", "action_sprite_transform", "action_sprite_color",
        "action_sprite_colour", "action_sound", "action_end_sound", "action_if_sound", "action_another_room",
        "action_current_room", "action_previous_room", "action_next_room", "action_if_previous_room",
        "action_if_next_room", "action_set_alarm", "action_sleep", "action_set_timeline",
        "action_set_timeline_position", "action_set_timeline_speed", "action_timeline_set",
        "action_timeline_start", "action_timeline_pause", "action_timeline_stop", "action_message",
        "action_show_info", "action_show_video", "action_end_game", "action_restart_game", "action_save_game",
        "action_load_game", "action_replace_sprite", "action_replace_sound", "action_replace_background",
        "action_if_empty", "action_if_collision", "action_if", "action_if_number", "action_if_object",
        "action_if_question", "action_if_dice", "action_if_mouse", "action_if_aligned", "action_execute_script",
        "action_inherited", "action_if_variable", "action_draw_variable", "action_set_score", "action_if_score",
        "action_draw_score", "action_highscore_show", "action_highscore_clear", "action_set_life",
        "action_if_life", "action_draw_life", "action_draw_life_images", "action_set_health", "action_if_health",
        "action_draw_health", "action_set_caption", "action_partsyst_create", "action_partsyst_destroy",
        "action_partsyst_clear", "action_parttype_create_old", "action_parttype_create", "action_parttype_color",
        "action_parttype_colour", "action_parttype_life", "action_parttype_speed", "action_parttype_gravity",
        "action_parttype_secondary", "action_partemit_create", "action_partemit_destroy",
        "action_partemit_burst", "action_partemit_stream", "action_cd_play", "action_cd_stop", "action_cd_pause",
        "action_cd_resume", "action_cd_present", "action_cd_playing", "action_set_cursor", "action_webpage",
        "action_draw_sprite", "action_draw_background", "action_draw_text", "action_draw_text_transformed",
        "action_draw_rectangle", "action_draw_gradient_hor", "action_draw_gradient_vert", "action_draw_ellipse",
        "action_draw_ellipse_gradient", "action_draw_line", "action_draw_arrow", "action_color", "action_colour",
        "action_font", "action_fullscreen", "action_snapshot", "action_effect",
    };
    const ActionBuiltin* const families[] = {g_ActionMotion, g_ActionTests, g_ActionDrawing};
    for (const char* name : kOrder) {
        for (const ActionBuiltin* family : families) {
            const ActionBuiltin* entry = family;
            while (entry->name && std::strcmp(entry->name, name) != 0)
                ++entry;
            if (entry->name) {
                Code_Function_Add(entry->name, entry->function, entry->argCount);
                break;
            }
        }
    }
}
