// The instance built-in variables: position and motion, identity, alarms, flags, depth, bounding
// box, sprite and image state, path and timeline state, layer, and a few values registered here
// that are not per instance. Registered first, so that `x` has index 0.
#include "engine/Variable/Variable_BuiltIn.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/IO/IO_Async.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Variable/Variable_BuiltInCommon.h"

#include <cmath>

namespace {

float Float(const DynValue* value)
{
    return float(BuiltIn_Real(value));
}

// Rounded from the value taken as float.
int32_t RoundFloat(const DynValue* value)
{
    return Real_ToInt32(std::nearbyint(Float(value)));
}

void SetFlag(CGameInstance* self, uint32_t bit, bool on)
{
    self->flags = on ? (self->flags | bit) : (self->flags & ~bit);
}

// ---- position, motion, identity

#define INSTANCE_FLOAT(Name, field)                                                                                    \
    int32_t GV_##Name(CGameInstance* self, int32_t, DynValue* d)                                                      \
    {                                                                                                                  \
        return BuiltIn_PutReal(d, self->field);                                                                        \
    }                                                                                                                  \
    int32_t SV_##Name(CGameInstance* self, int32_t, DynValue* value)                                                  \
    {                                                                                                                  \
        self->field = Float(value);                                                                                    \
        return 1;                                                                                                      \
    }
#define INSTANCE_READ(Name, expression)                                                                                \
    int32_t GV_##Name(CGameInstance* self, int32_t, DynValue* d)                                                      \
    {                                                                                                                  \
        return BuiltIn_PutReal(d, expression);                                                                         \
    }
#define INSTANCE_SETTER(Name, call)                                                                                    \
    int32_t SV_##Name(CGameInstance* self, int32_t, DynValue* value)                                                  \
    {                                                                                                                  \
        self->call(Float(value));                                                                                      \
        return 1;                                                                                                      \
    }

INSTANCE_READ(X, self->x)
int32_t SV_X(CGameInstance* self, int32_t, DynValue* value)
{
    self->SetPosition(Float(value), self->y);
    return 1;
}

INSTANCE_READ(Y, self->y)
int32_t SV_Y(CGameInstance* self, int32_t, DynValue* value)
{
    self->SetPosition(self->x, Float(value));
    return 1;
}

INSTANCE_FLOAT(XPrevious, xprevious)
INSTANCE_FLOAT(YPrevious, yprevious)
INSTANCE_FLOAT(XStart, xstart)
INSTANCE_FLOAT(YStart, ystart)
INSTANCE_READ(HSpeed, self->hspeed)
INSTANCE_SETTER(HSpeed, SetHSpeed)
INSTANCE_READ(VSpeed, self->vspeed)
INSTANCE_SETTER(VSpeed, SetVSpeed)
INSTANCE_READ(Direction, self->direction)
INSTANCE_SETTER(Direction, SetDirection)
INSTANCE_READ(Speed, self->speed)
INSTANCE_SETTER(Speed, SetSpeed)
INSTANCE_FLOAT(Friction, friction)
INSTANCE_FLOAT(Gravity, gravity)
INSTANCE_FLOAT(GravityDirection, gravity_direction)
INSTANCE_READ(InCollisionTree, (self->flags & INSTANCE_IN_TREE) ? 1.0 : 0.0)
INSTANCE_READ(ObjectIndex, self->object_index)
INSTANCE_READ(Id, self->id)

// An index of 12 or more, read unsigned (so also a negative one and none), addresses alarm 0.
int32_t AlarmIndex(int32_t index)
{
    return uint32_t(index) < uint32_t(INSTANCE_ALARM_COUNT) ? index : 0;
}

int32_t GV_Alarm(CGameInstance* self, int32_t index, DynValue* d)
{
    return BuiltIn_PutReal(d, self->GetAlarm(AlarmIndex(index)));
}

int32_t SV_Alarm(CGameInstance* self, int32_t index, DynValue* value)
{
    self->SetAlarm(AlarmIndex(index), Real_ToInt32(std::floor(Float(value))));
    return 1;
}

// ---- flags and depth

INSTANCE_READ(Solid, (self->flags & INSTANCE_SOLID) ? 1.0 : 0.0)
int32_t SV_Solid(CGameInstance* self, int32_t, DynValue* value)
{
    if (RoundFloat(value) != 0) {
        self->flags |= INSTANCE_SOLID | INSTANCE_BBOX_DIRTY;
        Collision_MarkMoved(self);
        return 1;
    }
    self->flags &= ~INSTANCE_SOLID;
    // Non-solid instances leave the tree unless it keeps every instance or their object takes
    // part in collisions.
    const bool objectKeeps = self->object && (self->object->flags & (OBJECT_COLLIDES | OBJECT_MARKED));
    if (!Collision_TreeAllInstances && !objectKeeps)
        Collision_RemoveFromTree(self);
    return 1;
}

INSTANCE_READ(Visible, (self->flags & INSTANCE_VISIBLE) ? 1.0 : 0.0)
int32_t SV_Visible(CGameInstance* self, int32_t, DynValue* value)
{
    SetFlag(self, INSTANCE_VISIBLE, RoundFloat(value) != 0);
    return 1;
}

INSTANCE_READ(Persistent, (self->flags & INSTANCE_PERSISTENT) ? 1.0 : 0.0)
int32_t SV_Persistent(CGameInstance* self, int32_t, DynValue* value)
{
    SetFlag(self, INSTANCE_PERSISTENT, RoundFloat(value) != 0);
    return 1;
}

INSTANCE_READ(Depth, self->depth)
int32_t SV_Depth(CGameInstance* self, int32_t, DynValue* value)
{
    float depth = Float(value);
    if (depth == self->depth)
        return 1;
    self->depth = depth;
    PendingDepthChangeList.AppendUnique(self);
    return 1;
}

// ---- bounding box

CGameInstance* WithBox(CGameInstance* self)
{
    if (self->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(self, true);
    return self;
}

INSTANCE_READ(BBoxLeft, WithBox(self)->bbox_left)
INSTANCE_READ(BBoxRight, WithBox(self)->bbox_right)
INSTANCE_READ(BBoxTop, WithBox(self)->bbox_top)
INSTANCE_READ(BBoxBottom, WithBox(self)->bbox_bottom)

// ---- sprite and image

INSTANCE_READ(SpriteIndex, self->sprite_index)
int32_t SV_SpriteIndex(CGameInstance* self, int32_t, DynValue* value)
{
    self->SetSpriteIndex(DynValue_ToInt32(*value));
    return 1;
}

INSTANCE_READ(ImageIndex, self->GetImageIndex())
int32_t SV_ImageIndex(CGameInstance* self, int32_t, DynValue* value)
{
    self->image_index = Float(value);
    return 1;
}

INSTANCE_READ(ImageSingle, self->image_speed != 0 ? -1.0f : self->GetImageIndex())
int32_t SV_ImageSingle(CGameInstance* self, int32_t, DynValue* value)
{
    float single = Float(value);
    if (single >= 0) {
        self->image_index = single;
        self->image_speed = 0;
    } else {
        self->image_speed = 1;
    }
    return 1;
}

INSTANCE_READ(ImageNumber, self->GetImageNumber())

const CSprite* SpriteOf(const CGameInstance* self)
{
    return Sprite_GetSprite(self->sprite_index);
}

INSTANCE_READ(SpriteWidth, SpriteOf(self) ? float(SpriteOf(self)->width) * self->image_xscale : 0.0f)
INSTANCE_READ(SpriteHeight, SpriteOf(self) ? float(SpriteOf(self)->height) * self->image_yscale : 0.0f)
INSTANCE_READ(SpriteXOffset, SpriteOf(self) ? float(SpriteOf(self)->xorigin) * self->image_xscale : 0.0f)
INSTANCE_READ(SpriteYOffset, SpriteOf(self) ? float(SpriteOf(self)->yorigin) * self->image_yscale : 0.0f)

INSTANCE_READ(ImageXScale, self->image_xscale)
INSTANCE_SETTER(ImageXScale, SetImageXScale)
INSTANCE_READ(ImageYScale, self->image_yscale)
INSTANCE_SETTER(ImageYScale, SetImageYScale)
INSTANCE_READ(ImageAngle, self->image_angle)
INSTANCE_SETTER(ImageAngle, SetImageAngle)

INSTANCE_READ(ImageAlpha, self->image_alpha)
int32_t SV_ImageAlpha(CGameInstance* self, int32_t, DynValue* value)
{
    self->image_alpha = Float(value);
    self->UpdatePlainTransform();
    return 1;
}

INSTANCE_READ(ImageBlend, self->image_blend)
int32_t SV_ImageBlend(CGameInstance* self, int32_t, DynValue* value)
{
    self->image_blend = QVGU32(value, 0);
    self->UpdatePlainTransform();
    return 1;
}

INSTANCE_FLOAT(ImageSpeed, image_speed)

INSTANCE_READ(MaskIndex, self->mask_index)
int32_t SV_MaskIndex(CGameInstance* self, int32_t, DynValue* value)
{
    self->SetMaskIndex(RoundFloat(value));
    return 1;
}

// ---- path and timeline: reads never make the record; writes do.

#define RECORD_READ(Name, field, absent)                                                                               \
    int32_t GV_##Name(CGameInstance* self, int32_t, DynValue* d)                                                      \
    {                                                                                                                  \
        return BuiltIn_PutReal(d, self->pathRecord ? double(self->pathRecord->field) : double(absent));                \
    }
#define RECORD_FLOAT(Name, field, absent)                                                                              \
    RECORD_READ(Name, field, absent)                                                                                   \
    int32_t SV_##Name(CGameInstance* self, int32_t, DynValue* value)                                                  \
    {                                                                                                                  \
        self->PathRecord()->field = Float(value);                                                                      \
        return 1;                                                                                                      \
    }
#define RECORD_ROUNDED(Name, field, absent)                                                                            \
    RECORD_READ(Name, field, absent)                                                                                   \
    int32_t SV_##Name(CGameInstance* self, int32_t, DynValue* value)                                                  \
    {                                                                                                                  \
        self->PathRecord()->field = RoundFloat(value);                                                                 \
        return 1;                                                                                                      \
    }

RECORD_READ(PathIndex, path_index, -1)
RECORD_READ(PathPosition, path_position, 0)
INSTANCE_SETTER(PathPosition, SetPathPosition)
RECORD_READ(PathPositionPrevious, path_positionprevious, 0)
INSTANCE_SETTER(PathPositionPrevious, SetPathPositionPrevious)
RECORD_FLOAT(PathSpeed, path_speed, 0)
RECORD_FLOAT(PathScale, path_scale, 0)
RECORD_FLOAT(PathOrientation, path_orientation, 0)
RECORD_ROUNDED(PathEndAction, path_endaction, 0)
RECORD_ROUNDED(TimelineIndex, timeline_index, -1)
RECORD_FLOAT(TimelinePosition, timeline_position, -1)
RECORD_FLOAT(TimelineSpeed, timeline_speed, -1)

INSTANCE_READ(TimelineRunning, (self->flags & INSTANCE_TIMELINE_RUNNING) ? 1.0 : 0.0)
int32_t SV_TimelineRunning(CGameInstance* self, int32_t, DynValue* value)
{
    SetFlag(self, INSTANCE_TIMELINE_RUNNING, BuiltIn_Flag(value));
    return 1;
}

INSTANCE_READ(TimelineLoop, (self->flags & INSTANCE_TIMELINE_LOOPS) ? 1.0 : 0.0)
int32_t SV_TimelineLoop(CGameInstance* self, int32_t, DynValue* value)
{
    SetFlag(self, INSTANCE_TIMELINE_LOOPS, BuiltIn_Flag(value));
    return 1;
}

// ---- values registered here that are not per instance

int32_t GV_AsyncLoad(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, g_AsyncLoad);
}

int32_t GV_EventData(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_GameState.eventDataMap);
}

int32_t GV_DisplayAA(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, 0);
}

int32_t GV_DeltaTime(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, double(Run_GameState.deltaTime));
}

int32_t GV_WebGLEnabled(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, 1);
}

// ---- layer

int32_t GV_Layer(CGameInstance* self, int32_t, DynValue* d)
{
    if (self->flags & INSTANCE_ON_LAYER) {
        const CLayer* layer = Layer_FindById(Run_CurrentRoom, self->layer);
        if (layer && !layer->dynamic)
            return BuiltIn_PutReal(d, layer->id);
    }
    return BuiltIn_PutReal(d, -1);
}

int32_t SV_Layer(CGameInstance* self, int32_t, DynValue* value)
{
    CGameRoom* room = Run_CurrentRoom;
    Layer_RemoveInstance(room, self);
    self->layer = Real_ToInt32(BuiltIn_Real(value));
    if (CLayer* layer = Layer_FindById(room, self->layer))
        Layer_AddInstance(room, layer, self);
    return 1;
}

} // namespace

void Variable_BuiltIn_RegisterInstance()
{
    Variable_BuiltIn_Add("x", GV_X, SV_X);
    Variable_BuiltIn_Add("y", GV_Y, SV_Y);
    Variable_BuiltIn_Add("xprevious", GV_XPrevious, SV_XPrevious);
    Variable_BuiltIn_Add("yprevious", GV_YPrevious, SV_YPrevious);
    Variable_BuiltIn_Add("xstart", GV_XStart, SV_XStart);
    Variable_BuiltIn_Add("ystart", GV_YStart, SV_YStart);
    Variable_BuiltIn_Add("hspeed", GV_HSpeed, SV_HSpeed);
    Variable_BuiltIn_Add("vspeed", GV_VSpeed, SV_VSpeed);
    Variable_BuiltIn_Add("direction", GV_Direction, SV_Direction);
    Variable_BuiltIn_Add("speed", GV_Speed, SV_Speed);
    Variable_BuiltIn_Add("friction", GV_Friction, SV_Friction);
    Variable_BuiltIn_Add("gravity", GV_Gravity, SV_Gravity);
    Variable_BuiltIn_Add("gravity_direction", GV_GravityDirection, SV_GravityDirection);
    Variable_BuiltIn_Add("in_collision_tree", GV_InCollisionTree, nullptr);
    Variable_BuiltIn_Add("object_index", GV_ObjectIndex, nullptr);
    Variable_BuiltIn_Add("id", GV_Id, nullptr);
    Variable_BuiltIn_Add("alarm", GV_Alarm, SV_Alarm);
    Variable_BuiltIn_Add("solid", GV_Solid, SV_Solid);
    Variable_BuiltIn_Add("visible", GV_Visible, SV_Visible);
    Variable_BuiltIn_Add("persistent", GV_Persistent, SV_Persistent);
    Variable_BuiltIn_Add("depth", GV_Depth, SV_Depth);
    Variable_BuiltIn_Add("bbox_left", GV_BBoxLeft, nullptr);
    Variable_BuiltIn_Add("bbox_right", GV_BBoxRight, nullptr);
    Variable_BuiltIn_Add("bbox_top", GV_BBoxTop, nullptr);
    Variable_BuiltIn_Add("bbox_bottom", GV_BBoxBottom, nullptr);
    Variable_BuiltIn_Add("sprite_index", GV_SpriteIndex, SV_SpriteIndex);
    Variable_BuiltIn_Add("image_index", GV_ImageIndex, SV_ImageIndex);
    Variable_BuiltIn_Add("image_single", GV_ImageSingle, SV_ImageSingle);
    Variable_BuiltIn_Add("image_number", GV_ImageNumber, nullptr);
    Variable_BuiltIn_Add("sprite_width", GV_SpriteWidth, nullptr);
    Variable_BuiltIn_Add("sprite_height", GV_SpriteHeight, nullptr);
    Variable_BuiltIn_Add("sprite_xoffset", GV_SpriteXOffset, nullptr);
    Variable_BuiltIn_Add("sprite_yoffset", GV_SpriteYOffset, nullptr);
    Variable_BuiltIn_Add("image_xscale", GV_ImageXScale, SV_ImageXScale);
    Variable_BuiltIn_Add("image_yscale", GV_ImageYScale, SV_ImageYScale);
    Variable_BuiltIn_Add("image_angle", GV_ImageAngle, SV_ImageAngle);
    Variable_BuiltIn_Add("image_alpha", GV_ImageAlpha, SV_ImageAlpha);
    Variable_BuiltIn_Add("image_blend", GV_ImageBlend, SV_ImageBlend);
    Variable_BuiltIn_Add("image_speed", GV_ImageSpeed, SV_ImageSpeed);
    Variable_BuiltIn_Add("mask_index", GV_MaskIndex, SV_MaskIndex);
    Variable_BuiltIn_Add("path_index", GV_PathIndex, nullptr);
    Variable_BuiltIn_Add("path_position", GV_PathPosition, SV_PathPosition);
    Variable_BuiltIn_Add("path_positionprevious", GV_PathPositionPrevious, SV_PathPositionPrevious);
    Variable_BuiltIn_Add("path_speed", GV_PathSpeed, SV_PathSpeed);
    Variable_BuiltIn_Add("path_scale", GV_PathScale, SV_PathScale);
    Variable_BuiltIn_Add("path_orientation", GV_PathOrientation, SV_PathOrientation);
    Variable_BuiltIn_Add("path_endaction", GV_PathEndAction, SV_PathEndAction);
    Variable_BuiltIn_Add("timeline_index", GV_TimelineIndex, SV_TimelineIndex);
    Variable_BuiltIn_Add("timeline_position", GV_TimelinePosition, SV_TimelinePosition);
    Variable_BuiltIn_Add("timeline_speed", GV_TimelineSpeed, SV_TimelineSpeed);
    Variable_BuiltIn_Add("timeline_running", GV_TimelineRunning, SV_TimelineRunning);
    Variable_BuiltIn_Add("timeline_loop", GV_TimelineLoop, SV_TimelineLoop);
    Variable_BuiltIn_Add("async_load", GV_AsyncLoad, nullptr);
    Variable_BuiltIn_Add("event_data", GV_EventData, nullptr);
    Variable_BuiltIn_RegisterPhysics();
    Variable_BuiltIn_Add("display_aa", GV_DisplayAA, nullptr);
    Variable_BuiltIn_Add("delta_time", GV_DeltaTime, nullptr);
    Variable_BuiltIn_Add("webgl_enabled", GV_WebGLEnabled, nullptr);
    Variable_BuiltIn_Add("layer", GV_Layer, SV_Layer);
}
