// Script, time-line and object-type built-ins: tests and names, running a script chosen at run
// time, editing the moments of time lines, and querying and changing object types.
#include "engine/Function/Function_Resource.h"

#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/TimeLine/TimeLine_Main.h"

namespace {

// ---- scripts

BUILTIN(F_ScriptExists)
{
    Result_SetReal(result, Script_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_ScriptGetName)
{
    Value_SetString(*result, Script_GetName(QVGI32(args, 0)));
}

BUILTIN(F_ScriptGetText)
{
    const CScript* script = Script_GetScript(QVGI32(args, 0));
    if (!script) {
        Value_SetString(*result, "");
        return;
    }
    char* text = script->GetText();
    Value_SetString(*result, text ? text : "");
    if (text)
        MEM_FREE(text);
}

// A script is given at most 15 arguments after its index.
constexpr int32_t kMaxScriptArguments = 15;

BUILTIN(F_ScriptExecute)
{
    const int32_t index = argc > 0 ? QVGI32(args, 0) : -1;
    if (!Script_Exists(index)) {
        Error_ShowRuntime("Trying to execute non-existing script.", false);
        return;
    }
    int32_t count = argc - 1;
    if (count > kMaxScriptArguments)
        count = kMaxScriptArguments;
    // Copies that hold their own references: the script may keep or change what it is given.
    DynValue values[kMaxScriptArguments];
    for (int32_t i = 0; i < count; ++i)
        values[i].InitCopy(args[i + 1]);
    ScriptArguments arguments{count, values};
    DynValue local = DynValue_Undefined();
    // Script_Perform sets the argument count for the run, restores it and frees the copies.
    Script_Perform(index, self, other, count, &local, &arguments);
    result->Destroy();
    result->InitCopy(local);
    local.Destroy();
}

// ---- time lines

BUILTIN(F_TimeLineExists)
{
    Result_SetReal(result, TimeLine_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_TimeLineGetName)
{
    Value_SetString(*result, TimeLine_GetName(QVGI32(args, 0)));
}

BUILTIN(F_TimeLineAdd)
{
    Result_SetReal(result, TimeLine_Add());
}

BUILTIN(F_TimeLineDelete)
{
    const int32_t index = QVGI32(args, 0);
    if (!TimeLine_Exists(index)) {
        Error_ShowRuntime("Trying to delete non-existing timeline.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, TimeLine_Delete(index) ? 1.0 : 0.0);
}

BUILTIN(F_TimeLineMomentClear)
{
    if (CTimeLine* timeLine = TimeLine_GetTimeLine(QVGI32(args, 0)))
        timeLine->ClearMoment(QVGI32(args, 1));
}

BUILTIN(F_TimeLineClear)
{
    if (CTimeLine* timeLine = TimeLine_GetTimeLine(QVGI32(args, 0)))
        timeLine->Clear();
}

BUILTIN(F_TimeLineSize)
{
    const CTimeLine* timeLine = TimeLine_GetTimeLine(QVGI32(args, 0));
    Result_SetReal(result, timeLine ? double(timeLine->GetCount()) : -1.0);
}

BUILTIN(F_TimeLineMaxMoment)
{
    const CTimeLine* timeLine = TimeLine_GetTimeLine(QVGI32(args, 0));
    if (!timeLine) {
        Result_SetReal(result, -1.0);
        return;
    }
    const int32_t count = timeLine->GetCount();
    Result_SetReal(result, count > 0 ? double(timeLine->GetTime(count - 1)) : 0.0);
}

BUILTIN(F_TimeLineMomentAdd)
{
    DebugOutput("timeline_moment_add :: deprecated function\n");
}

BUILTIN(F_TimeLineMomentAddScript)
{
    CTimeLine* timeLine = TimeLine_GetTimeLine(QVGI32(args, 0));
    if (!timeLine)
        return;
    const int32_t step = QVGI32(args, 1), script = QVGI32(args, 2);
    if (timeLine->FindMoment(step) < 0)
        timeLine->AddMoment(step, script);
    else
        timeLine->SetMomentScript(step, script);
}

// ---- object types

CObjectType* ArgObject(const DynValue* args)
{
    return Object_GetObject(QVGI32(args, 0));
}

// The value of an existing type's field, `missing` for a missing type.
template <typename Field>
void QueryObject(DynValue* result, const DynValue* args, double missing, Field field)
{
    const CObjectType* type = ArgObject(args);
    Result_SetReal(result, type ? double(field(*type)) : missing);
}

BUILTIN(F_ObjectExists)
{
    Result_SetReal(result, Object_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_ObjectGetName)
{
    Value_SetString(*result, Object_GetName(QVGI32(args, 0)));
}

BUILTIN(F_ObjectGetSprite)
{
    QueryObject(result, args, -1.0, [](const CObjectType& t) { return t.spriteIndex; });
}

BUILTIN(F_ObjectGetSolid)
{
    QueryObject(result, args, 0.0, [](const CObjectType& t) { return (t.flags & OBJECT_SOLID) ? 1 : 0; });
}

BUILTIN(F_ObjectGetVisible)
{
    QueryObject(result, args, 0.0, [](const CObjectType& t) { return (t.flags & OBJECT_VISIBLE) ? 1 : 0; });
}

BUILTIN(F_ObjectGetPersistent)
{
    QueryObject(result, args, 0.0, [](const CObjectType& t) { return (t.flags & OBJECT_PERSISTENT) ? 1 : 0; });
}

BUILTIN(F_ObjectGetDepth)
{
    QueryObject(result, args, -1.0, [](const CObjectType& t) { return t.depth; });
}

BUILTIN(F_ObjectGetMask)
{
    QueryObject(result, args, -1.0, [](const CObjectType& t) { return t.maskIndex; });
}

BUILTIN(F_ObjectGetParent)
{
    QueryObject(result, args, -1.0, [](const CObjectType& t) { return t.parentIndex; });
}

BUILTIN(F_ObjectGetPhysics)
{
    QueryObject(result, args, 0.0, [](const CObjectType& t) { return t.usesPhysics ? 1 : 0; });
}

BUILTIN(F_ObjectIsAncestor)
{
    const CObjectType* type = ArgObject(args);
    Result_SetReal(result, type && type->IsDescendantOf(QVGI32(args, 1)) ? 1.0 : 0.0);
}

BUILTIN(F_ObjectSetSprite)
{
    if (CObjectType* type = ArgObject(args))
        type->spriteIndex = QVGI32(args, 1);
}

BUILTIN(F_ObjectSetDepth)
{
    if (CObjectType* type = ArgObject(args))
        type->depth = QVGI32(args, 1);
}

BUILTIN(F_ObjectSetMask)
{
    if (CObjectType* type = ArgObject(args))
        type->maskIndex = QVGI32(args, 1);
}

void SetObjectFlag(const DynValue* args, uint32_t bit)
{
    CObjectType* type = ArgObject(args);
    if (!type)
        return;
    if (QVGB(args, 1))
        type->flags |= bit;
    else
        type->flags &= ~bit;
}

BUILTIN(F_ObjectSetSolid)
{
    SetObjectFlag(args, OBJECT_SOLID);
}

BUILTIN(F_ObjectSetVisible)
{
    SetObjectFlag(args, OBJECT_VISIBLE);
}

BUILTIN(F_ObjectSetPersistent)
{
    SetObjectFlag(args, OBJECT_PERSISTENT);
}

BUILTIN(F_ObjectSetCollisions)
{
    SetObjectFlag(args, OBJECT_COLLISIONS_ON);
}

// Object indices from here on are instance ids and get no parent pointer.
constexpr int32_t kParentPointerLimit = 999999;

BUILTIN(F_ObjectSetParent)
{
    const int32_t index = QVGI32(args, 0), parent = QVGI32(args, 1);
    if (parent == index)
        return;
    CObjectType* type = Object_GetObject(index);
    if (!type)
        return;
    type->RemoveInheritedEvents();
    if (parent < 0) {
        // The pointer goes with the index: instances would otherwise still be filed under the old
        // parent.
        type->parentIndex = -1;
        type->parent = nullptr;
    } else if (CObjectType* parentType = Object_GetObject(parent); !parentType) {
        Error_ShowRuntime("Setting a non-existing parent.", false);
    } else if (parentType->IsDescendantOf(index)) {
        Error_ShowRuntime("Creating a cycle in the parent relation.", false);
    } else {
        type->parentIndex = parent;
        if (parent <= kParentPointerLimit)
            type->parent = parentType;
        Object_CreateEventLists();
    }
    type->InheritEvents();
}

BUILTIN(F_ObjectAdd)
{
    Result_SetReal(result, Object_Add());
}

BUILTIN(F_ObjectDelete)
{
    const int32_t index = QVGI32(args, 0);
    if (!Object_Exists(index)) {
        Error_ShowRuntime("Trying to delete non-existing object.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Object_Delete(index) ? 1.0 : 0.0);
}

BUILTIN(F_ObjectEventClear)
{
    const CObjectType* type = ArgObject(args);
    if (!type)
        return;
    if (CEvent* event = type->FindEventEntry(QVGI32(args, 1), QVGI32(args, 2))) {
        Object_EventClear(event);
        Object_CreateEventLists();
    }
}

BUILTIN(F_ObjectEventAdd)
{
    DebugOutput("object_event_add :: deprecated function\n");
}

} // namespace

void Resource_RegisterScripts()
{
    Code_Function_Add("script_exists", F_ScriptExists, 1);
    Code_Function_Add("script_get_name", F_ScriptGetName, 1);
    Code_Function_Add("script_get_text", F_ScriptGetText, 1);
    Code_Function_Add("script_execute", F_ScriptExecute, -1);
}

void Resource_RegisterTimeLines()
{
    Code_Function_Add("timeline_name", F_TimeLineGetName, 1);
    Code_Function_Add("timeline_exists", F_TimeLineExists, 1);
    Code_Function_Add("timeline_get_name", F_TimeLineGetName, 1);
    Code_Function_Add("timeline_delete", F_TimeLineDelete, 1);
    Code_Function_Add("timeline_clear", F_TimeLineClear, 1);
    Code_Function_Add("timeline_size", F_TimeLineSize, 1);
    Code_Function_Add("timeline_max_moment", F_TimeLineMaxMoment, 1);
    Code_Function_Add("timeline_add", F_TimeLineAdd, 0);
    Code_Function_Add("timeline_moment_clear", F_TimeLineMomentClear, 2);
    Code_Function_Add("timeline_moment_add", F_TimeLineMomentAdd, 3);
    Code_Function_Add("timeline_moment_add_script", F_TimeLineMomentAddScript, 3);
}

void Resource_RegisterObjects(bool layerGame)
{
    Code_Function_Add("object_name", F_ObjectGetName, 1);
    Code_Function_Add("object_exists", F_ObjectExists, 1);
    Code_Function_Add("object_get_name", F_ObjectGetName, 1);
    Code_Function_Add("object_get_sprite", F_ObjectGetSprite, 1);
    Code_Function_Add("object_get_solid", F_ObjectGetSolid, 1);
    Code_Function_Add("object_get_visible", F_ObjectGetVisible, 1);
    Code_Function_Add("object_get_persistent", F_ObjectGetPersistent, 1);
    Code_Function_Add("object_get_mask", F_ObjectGetMask, 1);
    Code_Function_Add("object_get_parent", F_ObjectGetParent, 1);
    Code_Function_Add("object_get_physics", F_ObjectGetPhysics, 1);
    if (!layerGame) {
        Code_Function_Add("object_get_depth", F_ObjectGetDepth, 1);
        Code_Function_Add("object_set_depth", F_ObjectSetDepth, 2);
    }
    Code_Function_Add("object_is_ancestor", F_ObjectIsAncestor, 2);
    Code_Function_Add("object_set_sprite", F_ObjectSetSprite, 2);
    Code_Function_Add("object_set_solid", F_ObjectSetSolid, 2);
    Code_Function_Add("object_set_visible", F_ObjectSetVisible, 2);
    Code_Function_Add("object_set_persistent", F_ObjectSetPersistent, 2);
    Code_Function_Add("object_set_mask", F_ObjectSetMask, 2);
    Code_Function_Add("object_set_parent", F_ObjectSetParent, 2);
    Code_Function_Add("object_set_collisions", F_ObjectSetCollisions, 2);
    Code_Function_Add("object_add", F_ObjectAdd, 0);
    Code_Function_Add("object_delete", F_ObjectDelete, 1);
    Code_Function_Add("object_event_clear", F_ObjectEventClear, 3);
    Code_Function_Add("object_event_add", F_ObjectEventAdd, 4);
}
