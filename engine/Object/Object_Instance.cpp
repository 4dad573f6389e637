// Game instances: construction and destruction, binding to an object type, object changes,
// deactivation, copying, sprite and mask changes, the transform setters and the alarms.
#include "engine/Object/Object_Instance.h"

#include "engine/Animation/Animation_Skeleton.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

CHashTable<CGameInstance>* InstanceIdTable = nullptr;

namespace {

constexpr int32_t kIdTableBuckets = 512;

InstanceSpriteQuery g_SpriteQuery = nullptr;

bool SpriteInfo(int32_t sprite, InstanceSpriteInfo* info)
{
    info->frameCount = 0;
    info->skeletal = false;
    return g_SpriteQuery && g_SpriteQuery(sprite, info);
}

void InitLink(InstanceListLink& link, CGameInstance* instance)
{
    link.next = link.previous = &link;
    link.owner = nullptr;
    link.instance = instance;
}

bool InActiveList(const CGameRoom* room, const CGameInstance* instance)
{
    return instance->previous || room->firstActive == instance;
}

} // namespace

void Instance_SetSpriteQuery(InstanceSpriteQuery query)
{
    g_SpriteQuery = query;
}

CGameInstance::CGameInstance(int32_t instanceId, int32_t objectIndex, bool join, float px, float py)
    : CScriptObject(Code_Variable_InstanceCount(), KIND_UNSET)
{
    InitLink(collisionLink, this);
    InitLink(secondLink, this);
    InitLink(withLink, this);
    eventStamp = Run_EventPassCounter;
    for (int32_t& a : alarm)
        a = -1;
    BindObject(objectIndex, join);
    x = xstart = xprevious = px;
    y = ystart = yprevious = py;
    id = instanceId;
    ObjectTable_Register(this);
    if (Code_Variable_ScriptObjectsOn) {
        generation = 0;
        ageBase = int32_t(GC_CollectionNumber);
        GC_Generations[0].Extend(tableIndex);
        // Script objects reach the instance's engine variables as accessor properties; the
        // game-wide ones are "qx"'s.
        for (int32_t n = 0; n < Variable_BuiltInCount; ++n) {
            const BuiltinVariable& v = Variable_BuiltIns[n];
            if (!v.name || JS_IsBuiltinVariableName(v.name))
                continue;
            DynValue accessor = DynValue_Undefined();
            accessor.obj = JS_NewAccessor(v.getter, v.setter);
            accessor.kind = KIND_OBJECT;
            AddPropertyValue(v.name, accessor, PROP_ENUMERABLE);
        }
    }
    objectClass = OBJECT_CLASS_INSTANCE;
}

CGameInstance::~CGameInstance()
{
    Skeleton_FreeInstance(this);
    Run_RemoveFromActivatedList(this);
    Physics_ReleaseBody(this);
    delete pathRecord;
    pathRecord = nullptr;
    Collision_RemoveFromTree(this);
    LeaveLists();
    MEM_FREE(listNodes);
    listNodes = nullptr;
    listNodeCount = 0;
    ObjectTable_Remove(this);
}

SlotLayout* CGameInstance::LayoutForSlots()
{
    // The type's layout, whichever type the instance has later: the numbering only has to stay
    // the same for the instance's cache, and the counted reference keeps it. Instances without a
    // type share one.
    SlotLayout*& layout = object ? object->slotLayout : Object_NoTypeSlotLayout;
    if (!layout)
        layout = SlotLayout::Create();
    return layout;
}

void CGameInstance::JoinLists(CObjectType* type)
{
    type->AddInstance(this);
    listedIn = type;
}

void CGameInstance::LeaveLists()
{
    Object_RemoveFromInstanceLists(this);
    listedIn = nullptr;
}

void CGameInstance::ApplyObjectFlags()
{
    if (object->flags & OBJECT_SOLID) {
        flags |= INSTANCE_SOLID | INSTANCE_BBOX_DIRTY;
        Collision_MarkMoved(this);
    } else {
        flags &= ~INSTANCE_SOLID;
        if (!(object->flags & (OBJECT_COLLIDES | OBJECT_MARKED)) && !Collision_TreeAllInstances)
            Collision_RemoveFromTree(this);
    }
    flags = (object->flags & OBJECT_VISIBLE) ? (flags | INSTANCE_VISIBLE) : (flags & ~INSTANCE_VISIBLE);
    flags = (object->flags & OBJECT_PERSISTENT) ? (flags | INSTANCE_PERSISTENT) : (flags & ~INSTANCE_PERSISTENT);
}

void CGameInstance::BindObject(int32_t objectIndex, bool join)
{
    object_index = objectIndex;
    if (listedIn) {
        LeaveLists();
        object = nullptr;
    }
    if (objectIndex == -1)
        object_index = 0;
    CObjectType* type = Object_GetObject(objectIndex);
    if (!type)
        return;
    object = type;
    if (join)
        JoinLists(type);
    mask_index = type->maskIndex;
    depth = float(type->depth);
    ApplyObjectFlags();
    SetSpriteIndex(type->spriteIndex);
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

void CGameInstance::SetObjectIndex(int32_t objectIndex)
{
    PendingObjectChangeList.AppendUnique(this);
    object_index = objectIndex;
    if (!pendingOldObject)
        pendingOldObject = object;
    CObjectType* type = Object_GetObject(objectIndex);
    if (!type) {
        object = nullptr;
        return;
    }
    object = type;
    mask_index = type->maskIndex;
    ApplyObjectFlags();
    if (!LayerGameFlag) {
        depth = float(type->depth);
        PendingDepthChangeList.AppendUnique(this);
    }
    SetSpriteIndex(type->spriteIndex);
    RecreatePhysicsBody(Run_CurrentRoom);
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

void CGameInstance::ApplyObjectChange()
{
    // The instance still stands in the lists of the object it left (the pending old object).
    LeaveLists();
    pendingOldObject = nullptr;
    if (object)
        JoinLists(object);
    CGameRoom* room = Run_CurrentRoom;
    if ((flags & INSTANCE_DEACTIVATED) || !room || !InActiveList(room, this))
        return;
    room->UnlinkActive(this);
    room->InsertActiveByDepth(this);
}

void CGameInstance::SetDeactivated(bool deactivate)
{
    if (Options_Flag(kOption_CollisionTree) && (flags & INSTANCE_DEACTIVATED) && !deactivate)
        Collision_MarkMoved(this);
    uint32_t before = flags;
    flags = deactivate ? (flags | INSTANCE_DEACTIVATED) : (flags & ~INSTANCE_DEACTIVATED);
    if (flags != before && Run_CurrentRoom) {
        Run_CurrentRoom->activeChanged = true;
        Run_CurrentRoom->deactivatedChanged = true;
    }
}

void CGameInstance::CopyFrom(const CGameInstance* source, bool join)
{
    LeaveLists();
    skeletonFrameCount = -1;

    id = source->id;
    sprite_index = source->sprite_index;
    image_index = source->image_index;
    image_speed = source->image_speed;
    image_xscale = source->image_xscale;
    image_yscale = source->image_yscale;
    image_angle = source->image_angle;
    image_alpha = source->image_alpha;
    image_blend = source->image_blend;
    mask_index = source->mask_index;
    depth = source->depth;
    x = source->x;
    y = source->y;
    xstart = source->xstart;
    ystart = source->ystart;
    xprevious = source->xprevious;
    yprevious = source->yprevious;
    direction = source->direction;
    speed = source->speed;
    friction = source->friction;
    gravity_direction = source->gravity_direction;
    gravity = source->gravity;
    hspeed = source->hspeed;
    vspeed = source->vspeed;

    if (source->flags & INSTANCE_BBOX_DIRTY) {
        flags |= INSTANCE_BBOX_DIRTY;
        Collision_MarkMoved(this);
    } else {
        flags &= ~INSTANCE_BBOX_DIRTY;
    }
    bbox_left = source->bbox_left;
    bbox_top = source->bbox_top;
    bbox_right = source->bbox_right;
    bbox_bottom = source->bbox_bottom;

    object_index = source->object_index;
    object = source->object;
    if (join && object)
        JoinLists(object);
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        alarm[i] = source->alarm[i];
    CScriptObject::CopySlots(this, source);
    flags = source->flags;

    if (source->pathRecord) {
        InstancePathRecord* record = PathRecord();
        *record = *source->pathRecord;
        if (!(record->path_position >= 0))
            record->path_position = 0;
        else if (record->path_position > 1)
            record->path_position = 1;
    }
    creationCode = source->creationCode;
    preCreateCode = source->preCreateCode;
    // The copy makes a skeleton state of its own at its first use.
    layer = source->layer;
}

void CGameInstance::SetSpriteIndex(int32_t sprite)
{
    if (sprite == sprite_index)
        return;
    skeletonFrameCount = -1;
    // A skeleton state belongs to the sprite it was made for.
    Skeleton_FreeInstance(this);
    sprite_index = sprite;
    InstanceSpriteInfo info;
    int32_t frameCount = SpriteInfo(sprite, &info) ? info.frameCount : 0;
    if (Real_ToInt32(image_index) >= frameCount)
        image_index = 0;
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

void CGameInstance::SetMaskIndex(int32_t sprite)
{
    if (sprite == mask_index)
        return;
    mask_index = sprite;
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

CSkeletonAnimation* CGameInstance::GetSkeleton()
{
    return Skeleton_ForInstance(this);
}

float CGameInstance::GetImageNumber()
{
    InstanceSpriteInfo info;
    return SpriteInfo(sprite_index, &info) ? float(info.frameCount) : 0.0f;
}

void CGameInstance::UpdatePlainTransform()
{
    bool plain = image_xscale == 1.0f && image_yscale == 1.0f && image_angle == 0.0f && image_blend == 0xFFFFFF &&
                 image_alpha == 1.0f;
    flags = plain ? (flags | INSTANCE_PLAIN_TRANSFORM) : (flags & ~INSTANCE_PLAIN_TRANSFORM);
}

void CGameInstance::SetImageXScale(float value)
{
    if (value == image_xscale)
        return;
    image_xscale = value;
    UpdatePlainTransform();
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

void CGameInstance::SetImageYScale(float value)
{
    if (value == image_yscale)
        return;
    image_yscale = value;
    UpdatePlainTransform();
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

void CGameInstance::SetImageAngle(float value)
{
    if (value == image_angle)
        return;
    image_angle = value;
    UpdatePlainTransform();
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

int32_t CGameInstance::GetAlarm(int32_t n) const
{
    return uint32_t(n) < uint32_t(INSTANCE_ALARM_COUNT) ? alarm[n] : -1;
}

void CGameInstance::SetAlarm(int32_t n, int32_t value)
{
    if (uint32_t(n) < uint32_t(INSTANCE_ALARM_COUNT))
        alarm[n] = value;
}

InstancePathRecord* CGameInstance::PathRecord()
{
    if (!pathRecord)
        pathRecord = new InstancePathRecord;
    return pathRecord;
}

void Instance_StaticInit()
{
    Instance_FreeAll();
    delete InstanceIdTable;
    InstanceIdTable = new CHashTable<CGameInstance>(kIdTableBuckets);
    ScriptObject_Init();
}

void Instance_FreeAll()
{
    if (!InstanceIdTable)
        return;
    for (int32_t b = 0; b <= InstanceIdTable->mask; ++b) {
        while (CHashTable<CGameInstance>::Node* node = InstanceIdTable->buckets[b].first) {
            CGameInstance* instance = node->value;
            InstanceIdTable->Unlink(node);
            delete instance;
        }
    }
}
