// The saved form of an instance in a game save: its built-in state, its path and timeline record
// and its variables, written through the buffer's typed writes and read back in the same order.
#include "engine/Object/Object_Instance.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_ValueBinary.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"

namespace {

void WriteS32(IBuffer* buffer, int32_t value)
{
    buffer->Write(buffer_s32, DynValue_Real(value));
}

void WriteU32(IBuffer* buffer, uint32_t value)
{
    buffer->Write(buffer_u32, DynValue_Real(value));
}

void WriteF32(IBuffer* buffer, float value)
{
    buffer->Write(buffer_f32, DynValue_Real(value));
}

DynValue ReadTyped(IBuffer* buffer, int32_t type)
{
    DynValue value = DynValue_Real(0);
    buffer->Read(type, value);
    return value;
}

int32_t ReadS32(IBuffer* buffer)
{
    DynValue value = ReadTyped(buffer, buffer_s32);
    return QVGI32(&value, 0);
}

uint32_t ReadU32(IBuffer* buffer)
{
    DynValue value = ReadTyped(buffer, buffer_u32);
    return QVGU32(&value, 0);
}

float ReadF32(IBuffer* buffer)
{
    DynValue value = ReadTyped(buffer, buffer_f32);
    return QVGF(&value, 0);
}

bool ReadBool(IBuffer* buffer)
{
    DynValue value = ReadTyped(buffer, buffer_s32);
    return QVGB(&value, 0);
}

float Clamp01(float v)
{
    if (!(v >= 0))
        return 0;
    return v > 1 ? 1 : v;
}

// Every saved value takes at least the four bytes of its kind word, so a count larger than a
// quarter of what remains cannot be genuine.
bool CountFits(const IBuffer* buffer, int32_t count)
{
    int64_t left = buffer->kind == buffer_wrap ? buffer->size : int64_t(buffer->size) - buffer->cursor;
    return count >= 0 && int64_t(count) * 4 <= left;
}

} // namespace

void CGameInstance::Save(IBuffer* buffer)
{
    if (flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(this, true);
    WriteS32(buffer, id);
    WriteU32(buffer, flags);
    WriteS32(buffer, object_index);
    WriteS32(buffer, sprite_index);
    WriteF32(buffer, image_index);
    WriteF32(buffer, image_speed);
    WriteF32(buffer, image_xscale);
    WriteF32(buffer, image_yscale);
    WriteF32(buffer, image_angle);
    WriteF32(buffer, image_alpha);
    WriteU32(buffer, image_blend);
    WriteS32(buffer, mask_index);
    WriteF32(buffer, depth);
    WriteF32(buffer, x);
    WriteF32(buffer, y);
    WriteF32(buffer, xstart);
    WriteF32(buffer, ystart);
    WriteF32(buffer, xprevious);
    WriteF32(buffer, yprevious);
    WriteF32(buffer, direction);
    WriteF32(buffer, speed);
    WriteF32(buffer, friction);
    WriteF32(buffer, gravity_direction);
    WriteF32(buffer, gravity);
    WriteF32(buffer, hspeed);
    WriteF32(buffer, vspeed);
    WriteS32(buffer, bbox_left);
    WriteS32(buffer, bbox_right);
    WriteS32(buffer, bbox_top);
    WriteS32(buffer, bbox_bottom);
    WriteS32(buffer, (flags & INSTANCE_PERSISTENT) ? 1 : 0);
    for (int32_t a : alarm)
        WriteS32(buffer, a);
    WriteS32(buffer, pathRecord ? 1 : 0);
    if (const InstancePathRecord* r = pathRecord) {
        WriteS32(buffer, r->path_index);
        WriteF32(buffer, r->path_position);
        WriteF32(buffer, r->path_positionprevious);
        WriteF32(buffer, r->path_speed);
        WriteF32(buffer, r->path_scale);
        WriteF32(buffer, r->path_orientation);
        WriteS32(buffer, r->path_endaction);
        WriteF32(buffer, r->pathOriginX);
        WriteF32(buffer, r->pathOriginY);
        WriteS32(buffer, r->timeline_index);
        WriteF32(buffer, r->timelinePreviousPosition);
        WriteF32(buffer, r->timeline_position);
        WriteF32(buffer, r->timeline_speed);
    }
    WriteS32(buffer, layer);
    if (slotCount == 0)
        return;
    const int32_t n = Code_Variable_InstanceCount();
    WriteS32(buffer, n);
    for (int32_t i = 0; i < n; ++i)
        DynValue_WriteToBuffer(slots ? slots[i] : *GetSlot(i), buffer);
}

bool CGameInstance::Load(IBuffer* buffer, bool join)
{
    id = ReadS32(buffer);
    const uint32_t loaded = ReadU32(buffer);
    flags = (loaded & ~INSTANCE_ON_LAYER) | (flags & INSTANCE_ON_LAYER);
    BindObject(ReadS32(buffer), join && !(loaded & INSTANCE_DEACTIVATED));
    skeletonFrameCount = -1;
    sprite_index = ReadS32(buffer);
    image_index = ReadF32(buffer);
    image_speed = ReadF32(buffer);
    image_xscale = ReadF32(buffer);
    image_yscale = ReadF32(buffer);
    image_angle = ReadF32(buffer);
    image_alpha = ReadF32(buffer);
    image_blend = ReadU32(buffer);
    mask_index = ReadS32(buffer);
    depth = ReadF32(buffer);
    x = ReadF32(buffer);
    y = ReadF32(buffer);
    xstart = ReadF32(buffer);
    ystart = ReadF32(buffer);
    xprevious = ReadF32(buffer);
    yprevious = ReadF32(buffer);
    direction = ReadF32(buffer);
    speed = ReadF32(buffer);
    friction = ReadF32(buffer);
    gravity_direction = ReadF32(buffer);
    gravity = ReadF32(buffer);
    hspeed = ReadF32(buffer);
    vspeed = ReadF32(buffer);
    bbox_left = ReadS32(buffer);
    bbox_right = ReadS32(buffer);
    bbox_top = ReadS32(buffer);
    bbox_bottom = ReadS32(buffer);
    flags = ReadBool(buffer) ? (flags | INSTANCE_PERSISTENT) : (flags & ~INSTANCE_PERSISTENT);
    for (int32_t& a : alarm)
        a = ReadS32(buffer);
    if (ReadBool(buffer)) {
        InstancePathRecord* r = PathRecord();
        r->path_index = ReadS32(buffer);
        r->path_position = Clamp01(ReadF32(buffer));
        r->path_positionprevious = Clamp01(ReadF32(buffer));
        r->path_speed = ReadF32(buffer);
        r->path_scale = ReadF32(buffer);
        r->path_orientation = ReadF32(buffer);
        r->path_endaction = ReadS32(buffer);
        r->pathOriginX = ReadF32(buffer);
        r->pathOriginY = ReadF32(buffer);
        r->timeline_index = ReadS32(buffer);
        r->timelinePreviousPosition = ReadF32(buffer);
        r->timeline_position = ReadF32(buffer);
        r->timeline_speed = ReadF32(buffer);
    }
    layer = ReadS32(buffer);
    if (slotCount == 0)
        return true;

    const int32_t n = ReadS32(buffer);
    const int32_t current = Code_Variable_InstanceCount();
    if (n != current)
        g_DebugConsole.Output("WARNING! game_load variable mismatch - unpredictable results!\n");
    if (!CountFits(buffer, n)) {
        g_DebugConsole.Output("game_load: the saved instance %d claims %d variables, more than the save holds\n", id,
                              n);
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        DynValue value = DynValue_Undefined();
        bool whole = DynValue_ReadFromBuffer(value, buffer);
        // Values past the variables this game knows are read (the next record follows them) and
        // dropped. The slot's old value is released before the new one takes its place.
        if (i < current && (!slots || i < slotCapacity)) {
            DynValue* slot = slots ? &slots[i] : GetSlot(i);
            slot->Destroy();
            slot->MoveFrom(value);
        }
        value.Destroy();
        if (!whole)
            return false;
    }
    return true;
}
