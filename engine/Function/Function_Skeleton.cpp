// The skeleton built-ins: the calling instance's animation state (tracks, mixes, frames, skins,
// attachments, slot colours, bones), the lists a skeletal sprite fills, and skeleton drawing.
// Each sets its preset result first; without a skeleton that is its answer.
#include "engine/Animation/Animation_Skeleton.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"

#include <string>

namespace {

// Whether skeleton drawing may use the slots' own blend modes.
bool g_SkeletonBlendModes = false;

void SetText(DynValue* result, const std::string& text)
{
    Value_SetString(*result, text.c_str());
}

// A name argument: null for anything but a string.
const char* NameArg(const DynValue* args, int32_t n)
{
    return args[n].Kind() == KIND_STRING ? QVGS(args, n) : nullptr;
}

// ---- the calling instance's state

BUILTIN(F_SkeletonAnimationSet)
{
    Result_SetReal(result, 0);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    if (!s->SetAnimation(NameArg(args, 0))) {
        self->image_index = 0;
        s->SetTrackFrame(0, 0);
    }
    Result_SetReal(result, 1);
}

BUILTIN(F_SkeletonAnimationSetExt)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    const int32_t track = QVGI32(args, 1);
    if (!s->SetAnimationExt(NameArg(args, 0), track) && track == 0) {
        self->image_index = 0;
        s->SetTrackFrame(0, 0);
    }
    Result_SetReal(result, 1);
}

// One body for both names: with one argument it reads the track from it.
BUILTIN(F_SkeletonAnimationGet)
{
    SetText(result, "");
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        SetText(result, s->GetAnimation(argc == 1 ? QVGI32(args, 0) : 0));
}

BUILTIN(F_SkeletonAnimationMix)
{
    Result_SetReal(result, -1);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self)) {
        s->MixAnimations(NameArg(args, 0), NameArg(args, 1), float(QVGR(args, 2)));
        Result_SetReal(result, 1);
    }
}

BUILTIN(F_SkeletonAnimationClear)
{
    Result_SetReal(result, 0);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        s->ClearTrack(QVGI32(args, 0));
}

BUILTIN(F_SkeletonAnimationGetFrame)
{
    Result_SetReal(result, -1);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        Result_SetReal(result, s->GetFrame(QVGI32(args, 0)));
}

BUILTIN(F_SkeletonAnimationSetFrame)
{
    Result_SetReal(result, 0);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        s->SetTrackFrame(QVGI32(args, 0), QVGR(args, 1));
}

BUILTIN(F_SkeletonAnimationGetDuration)
{
    Result_SetReal(result, 0);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        Result_SetReal(result, s->asset->GetAnimationDuration(QVGS(args, 0)));
}

BUILTIN(F_SkeletonAnimationGetFrames)
{
    Result_SetReal(result, 0);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        Result_SetReal(result, s->asset->GetAnimationFrames(QVGS(args, 0)));
}

BUILTIN(F_SkeletonSkinSet)
{
    Result_SetReal(result, -1);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self)) {
        s->SetSkin(NameArg(args, 0));
        Result_SetReal(result, 1);
    }
}

BUILTIN(F_SkeletonSkinGet)
{
    SetText(result, "");
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        SetText(result, s->GetSkin());
}

BUILTIN(F_SkeletonAttachmentSet)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    const char* slot = QVGS(args, 0);
    if (args[1].Kind() == KIND_STRING) {
        s->SetAttachment(slot, QVGS(args, 1));
    } else {
        // A sprite's name; a missing sprite empties the slot.
        const int32_t sprite = QVGI32(args, 1);
        s->SetAttachment(slot, Sprite_Exists(sprite) ? Sprite_GetName(sprite) : nullptr);
    }
    Result_SetReal(result, 1);
}

BUILTIN(F_SkeletonAttachmentGet)
{
    SetText(result, "");
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        SetText(result, s->GetAttachment(QVGS(args, 0)));
}

BUILTIN(F_SkeletonAttachmentCreate)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    const int32_t index = QVGI32(args, 1);
    if (!s || !Sprite_Exists(index) || QVGI32(args, 2) < 0)
        return;
    const CSprite* sprite = Sprite_GetSprite(index);
    if (sprite->type != SPRITE_TYPE_BITMAP) {
        DebugOutput("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                    Sprite_GetName(index));
        return;
    }
    s->created.push_back(QVGS(args, 0));
    Result_SetReal(result, 1);
}

BUILTIN(F_SkeletonCollisionDrawSet)
{
    Result_SetReal(result, -1);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self)) {
        s->drawBounds = QVGB(args, 0);
        Result_SetReal(result, 1);
    }
}

void Put(CDsMap* map, const char* key, double value)
{
    map->AddKeyValue(key, nullptr, value);
}

void Put(CDsMap* map, const char* key, const std::string& text)
{
    map->AddKeyValue(key, text.c_str(), 0);
}

// A real of the map, when it has the key.
bool Get(CDsMap* map, const char* key, float* out)
{
    DynValue name = DynValue_Undefined();
    Value_SetString(name, key);
    const DsMapEntry* entry = map->Find(name);
    name.Destroy();
    if (!entry || !entry->value.IsNumber())
        return false;
    *out = float(DynValue_ToReal(entry->value));
    return true;
}

BUILTIN(F_SkeletonBoneDataGet)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    const int32_t bone = s->asset->FindBone(QVGS(args, 0));
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(QVGI32(args, 1));
    if (bone < 0 || !map) {
        Result_SetReal(result, 0);
        return;
    }
    const SkeletonBoneData& b = s->asset->bones[size_t(bone)];
    map->Clear();
    Put(map, "length", b.length);
    Put(map, "x", b.x);
    Put(map, "y", b.y);
    Put(map, "angle", b.rotation);
    Put(map, "xscale", b.scaleX);
    Put(map, "yscale", b.scaleY);
    Put(map, "parent", b.parent >= 0 ? s->asset->bones[size_t(b.parent)].name : std::string());
    Result_SetReal(result, 1);
}

BUILTIN(F_SkeletonBoneDataSet)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    CSkeletonAsset* asset = Skeleton_ForSprite(Sprite_GetSprite(self->sprite_index));
    const int32_t bone = asset ? asset->FindBone(QVGS(args, 0)) : -1;
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(QVGI32(args, 1));
    if (bone < 0 || !map) {
        Result_SetReal(result, 0);
        return;
    }
    SkeletonBoneData& b = asset->bones[size_t(bone)];
    Get(map, "length", &b.length);
    Get(map, "x", &b.x);
    Get(map, "y", &b.y);
    Get(map, "angle", &b.rotation);
    Get(map, "xscale", &b.scaleX);
    Get(map, "yscale", &b.scaleY);
    Result_SetReal(result, 1);
}

BUILTIN(F_SkeletonBoneStateGet)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    const char* name = QVGS(args, 0);
    const int32_t bone = s->asset->FindBone(name);
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(QVGI32(args, 1));
    CSkeletonAnimation::BoneState* state = s->Bone(name);
    if (!state || !map) {
        Result_SetReal(result, 0);
        return;
    }
    float wx, wy, ax, ay, sx, sy;
    s->WorldOf(bone, &wx, &wy, &ax, &ay, &sx, &sy);
    map->Clear();
    Put(map, "x", state->x);
    Put(map, "y", state->y);
    Put(map, "angle", state->rotation);
    Put(map, "xscale", state->scaleX);
    Put(map, "yscale", state->scaleY);
    Put(map, "worldX", wx);
    Put(map, "worldY", wy);
    Put(map, "worldAngleX", ax);
    Put(map, "worldAngleY", ay);
    Put(map, "worldScaleX", sx);
    Put(map, "worldScaleY", sy);
    Put(map, "appliedAngle", state->rotation);
    const int32_t parent = s->asset->bones[size_t(bone)].parent;
    if (parent >= 0)
        Put(map, "parent", s->asset->bones[size_t(parent)].name);
    Result_SetReal(result, 1);
}

BUILTIN(F_SkeletonBoneStateSet)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(QVGI32(args, 1));
    CSkeletonAnimation::BoneState* state = s->Bone(QVGS(args, 0));
    if (!state || !map) {
        Result_SetReal(result, 0);
        return;
    }
    Get(map, "x", &state->x);
    Get(map, "y", &state->y);
    Get(map, "angle", &state->rotation);
    Get(map, "xscale", &state->scaleX);
    Get(map, "yscale", &state->scaleY);
    Result_SetReal(result, 1);
}

BUILTIN(F_SkeletonSlotColourSet)
{
    Result_SetReal(result, -1);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self)) {
        const char* slot = QVGS(args, 0);
        s->SetSlotColour(slot, uint32_t(QVGI32(args, 1)));
        s->SetSlotAlpha(slot, float(QVGR(args, 2)));
        Result_SetReal(result, 1);
    }
}

BUILTIN(F_SkeletonSlotColourGet)
{
    Result_SetReal(result, -1);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        Result_SetReal(result, double(s->GetSlotColour(QVGS(args, 0))));
}

BUILTIN(F_SkeletonSlotAlphaGet)
{
    Result_SetReal(result, -1);
    if (CSkeletonAnimation* s = Skeleton_ForInstance(self))
        Result_SetReal(result, s->GetSlotAlpha(QVGS(args, 0)));
}

// One map per slot: its name, its bone's name and an attachment name ("(none)" when empty).
void AddSlotMaps(CDsList* list, const CSkeletonAsset* asset, const CSkeletonAnimation* state)
{
    for (size_t i = 0; i < asset->slots.size(); ++i) {
        const SkeletonSlotData& slot = asset->slots[i];
        const std::string& attachment = state ? state->slots[i].attachment : slot.attachment;
        const DsMapTriple triples[3] = {
            {"name", 0, slot.name.c_str()},
            {"bone", 0, asset->bones.empty() ? "" : asset->bones[size_t(slot.bone)].name.c_str()},
            {"attachment", 0, attachment.empty() ? "(none)" : attachment.c_str()},
        };
        list->Add(DynValue_Real(DsMap_CreateWithValues(3, triples)));
    }
}

BUILTIN(F_SkeletonSlotDataInstance)
{
    Result_SetReal(result, -1);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s)
        return;
    if (CDsList* list = DsList_GetList(QVGI32(args, 0))) {
        AddSlotMaps(list, s->asset, s);
        Result_SetReal(result, 1);
    }
}

// No bounding boxes are built here: a skeleton has none.
BUILTIN(F_SkeletonGetMinMax)
{
    const double none[4] = {0, 0, 0, 0};
    LayerArgs_SetRealArray(result, none, 4);
}

BUILTIN(F_SkeletonGetNumBounds)
{
    Result_SetReal(result, 0);
}

BUILTIN(F_SkeletonGetBounds)
{
    result->Destroy();
    *result = DynValue_Undefined();
    DynValue::SetIndexed(*result, DynValue_Real(0), 0);
    DynValue name = DynValue_Undefined();
    Value_SetString(name, "");
    DynValue::SetIndexed(*result, name, 1);
    name.Destroy();
}

// The slots whose attachments hold the point; with no attachment geometry here none does.
BUILTIN(F_SkeletonFindSlot)
{
    const double none[1] = {0};
    LayerArgs_SetRealArray(result, none, 0);
    CSkeletonAnimation* s = Skeleton_ForInstance(self);
    if (!s || !Sprite_Exists(self->sprite_index))
        return;
    if (CDsList* list = DsList_GetList(QVGI32(args, 2)))
        list->Clear();
}

// ---- skeletal sprites

CSkeletonAsset* SkeletalSprite(int32_t index)
{
    return Sprite_Exists(index) ? Skeleton_ForSprite(Sprite_GetSprite(index)) : nullptr;
}

// Attachment geometry is not built here: the drawing built-ins check their sprite and draw nothing.
BUILTIN(F_DrawSkeleton)
{
    Result_SetReal(result, -1);
}

BUILTIN(F_DrawSkeletonInstance)
{
    Result_SetReal(result, -1);
    const int32_t id = QVGI32(args, 0);
    CGameInstance* instance = id >= 0 ? Instance_Find(id) : nullptr;
    if (!instance) {
        DebugOutput("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    if (!Skeleton_ForInstance(instance))
        DebugOutput("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
}

BUILTIN(F_DrawEnableSkeletonBlendModes)
{
    Result_SetReal(result, -1);
    g_SkeletonBlendModes = QVGB(args, 0);
}

BUILTIN(F_DrawGetEnableSkeletonBlendModes)
{
    Result_SetReal(result, g_SkeletonBlendModes ? 1 : 0);
}

// The list built-ins: a skeletal sprite first, then a list.
template <typename Fill>
void FillList(DynValue* result, const DynValue* args, const char* notSkeleton, Fill fill)
{
    Result_SetReal(result, -1);
    const CSkeletonAsset* asset = SkeletalSprite(QVGI32(args, 0));
    if (!asset) {
        Error_ShowRuntime(notSkeleton, false);
        return;
    }
    if (CDsList* list = DsList_GetList(QVGI32(args, 1)))
        fill(list, asset);
}

template <typename T>
void AddNames(CDsList* list, const std::vector<T>& items)
{
    for (const T& item : items) {
        DynValue name = DynValue_Undefined();
        Value_SetString(name, item.name.c_str());
        list->Add(name);
        name.Destroy();
    }
}

BUILTIN(F_SkeletonAnimationList)
{
    FillList(result, args, "skeleton_animation_list: Sprite is not a Skeleton",
             [](CDsList* list, const CSkeletonAsset* a) { AddNames(list, a->animations); });
}

BUILTIN(F_SkeletonSkinList)
{
    FillList(result, args, "skeleton_skin_list: Sprite is not a Skeleton",
             [](CDsList* list, const CSkeletonAsset* a) { AddNames(list, a->skins); });
}

BUILTIN(F_SkeletonBoneList)
{
    FillList(result, args, "skeleton_bone_list: Sprite is not a Skeleton",
             [](CDsList* list, const CSkeletonAsset* a) { AddNames(list, a->bones); });
}

BUILTIN(F_SkeletonSlotList)
{
    FillList(result, args, "skeleton_slot_list: Sprite is not a Skeleton",
             [](CDsList* list, const CSkeletonAsset* a) { AddNames(list, a->slots); });
}

BUILTIN(F_SkeletonSlotData)
{
    FillList(result, args, "skeleton_slot_map: Sprite is not a Skeleton", [result](CDsList* list, const CSkeletonAsset* a) {
        AddSlotMaps(list, a, nullptr);
        Result_SetReal(result, 1);
    });
}

} // namespace

void Graphics_RegisterSkeleton()
{
    Code_Function_Add("skeleton_animation_set", F_SkeletonAnimationSet, 1);
    Code_Function_Add("skeleton_animation_set_ext", F_SkeletonAnimationSetExt, 2);
    Code_Function_Add("skeleton_animation_get", F_SkeletonAnimationGet, 0);
    Code_Function_Add("skeleton_animation_get_ext", F_SkeletonAnimationGet, 1);
    Code_Function_Add("skeleton_animation_mix", F_SkeletonAnimationMix, 3);
    Code_Function_Add("skeleton_animation_clear", F_SkeletonAnimationClear, 1);
    Code_Function_Add("skeleton_animation_get_frame", F_SkeletonAnimationGetFrame, 1);
    Code_Function_Add("skeleton_animation_set_frame", F_SkeletonAnimationSetFrame, 2);
    Code_Function_Add("skeleton_animation_get_duration", F_SkeletonAnimationGetDuration, 1);
    Code_Function_Add("skeleton_animation_get_frames", F_SkeletonAnimationGetFrames, 1);
    Code_Function_Add("skeleton_skin_set", F_SkeletonSkinSet, 2);
    Code_Function_Add("skeleton_skin_get", F_SkeletonSkinGet, 2);
    Code_Function_Add("skeleton_attachment_set", F_SkeletonAttachmentSet, 2);
    Code_Function_Add("skeleton_attachment_get", F_SkeletonAttachmentGet, 2);
    Code_Function_Add("skeleton_attachment_create", F_SkeletonAttachmentCreate, 8);
    Code_Function_Add("skeleton_attachment_create_colour", F_SkeletonAttachmentCreate, 10);
    Code_Function_Add("skeleton_attachment_create_color", F_SkeletonAttachmentCreate, 10);
    Code_Function_Add("skeleton_collision_draw_set", F_SkeletonCollisionDrawSet, 1);
    Code_Function_Add("skeleton_bone_data_get", F_SkeletonBoneDataGet, 2);
    Code_Function_Add("skeleton_bone_data_set", F_SkeletonBoneDataSet, 2);
    Code_Function_Add("skeleton_bone_state_get", F_SkeletonBoneStateGet, 2);
    Code_Function_Add("skeleton_bone_state_set", F_SkeletonBoneStateSet, 2);
    Code_Function_Add("skeleton_slot_colour_set", F_SkeletonSlotColourSet, 3);
    Code_Function_Add("skeleton_slot_color_set", F_SkeletonSlotColourSet, 3);
    Code_Function_Add("skeleton_slot_colour_get", F_SkeletonSlotColourGet, 1);
    Code_Function_Add("skeleton_slot_color_get", F_SkeletonSlotColourGet, 1);
    Code_Function_Add("skeleton_slot_alpha_get", F_SkeletonSlotAlphaGet, 1);
    Code_Function_Add("skeleton_slot_data_instance", F_SkeletonSlotDataInstance, 1);
    Code_Function_Add("skeleton_get_minmax", F_SkeletonGetMinMax, 0);
    Code_Function_Add("skeleton_get_num_bounds", F_SkeletonGetNumBounds, 0);
    Code_Function_Add("skeleton_get_bounds", F_SkeletonGetBounds, 1);
    Code_Function_Add("skeleton_find_slot", F_SkeletonFindSlot, 3);
    Code_Function_Add("draw_skeleton", F_DrawSkeleton, 11);
    Code_Function_Add("draw_skeleton_time", F_DrawSkeleton, 11);
    Code_Function_Add("draw_skeleton_instance", F_DrawSkeletonInstance, 4);
    Code_Function_Add("draw_skeleton_collision", F_DrawSkeleton, 9);
    Code_Function_Add("draw_enable_skeleton_blendmodes", F_DrawEnableSkeletonBlendModes, 1);
    Code_Function_Add("draw_get_enable_skeleton_blendmodes", F_DrawGetEnableSkeletonBlendModes, 0);
    Code_Function_Add("skeleton_animation_list", F_SkeletonAnimationList, 2);
    Code_Function_Add("skeleton_skin_list", F_SkeletonSkinList, 2);
    Code_Function_Add("skeleton_bone_list", F_SkeletonBoneList, 2);
    Code_Function_Add("skeleton_slot_list", F_SkeletonSlotList, 2);
    Code_Function_Add("skeleton_slot_data", F_SkeletonSlotData, 2);
}
