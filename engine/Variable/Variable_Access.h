// Variable access by id: on one object, through a target (all instances, an object, an instance id),
// the global variables with their declared flags, and the globals block of a saved game.
#pragma once

#include <cstdint>

struct DynValue;
class CScriptObject;
class IBuffer;

// Target codes: every instance of the room (reads take the first), an object index (0 .. 99999) or
// an instance id (100000 and above). Other negative targets select nothing.
constexpr int32_t TARGET_ALL = -3;

// ---- one object
// Built-in ids (0 .. registered count - 1) go to the entry's getter or setter; user ids
// (100000 + n) to slot n. The read marks the destination unset first (releasing what it held),
// never creates a slot, and answers 0 when there is nothing to read; the write creates the slot.
int32_t Variable_GetValue(CScriptObject* object, int32_t id, int32_t arrayIndex, DynValue& destination);
int32_t Variable_SetValue(CScriptObject* object, int32_t id, int32_t arrayIndex, const DynValue& value);

// ---- targets
// Reads of another target's variable. A target without a usable instance leaves the destination as
// it was: the by-id read answers 0 and sets the no-instance flag, the slot read answers false.
// The OrError forms stop the game instead, with the text that says why the read failed.
int32_t Variable_GetOfTarget(int32_t target, int32_t id, int32_t arrayIndex, DynValue& destination);
int32_t Variable_GetOfObject(int32_t objectIndex, int32_t id, int32_t arrayIndex, DynValue& destination);
void Variable_GetOfTargetOrError(int32_t target, int32_t id, int32_t arrayIndex, DynValue* result);
bool Variable_GetSlotOfTarget(int32_t target, int32_t n, int32_t arrayIndex, DynValue& destination);
bool Variable_GetSlotOfObject(int32_t objectIndex, int32_t n, int32_t arrayIndex, DynValue& destination);
// The object name of a target, for error texts.
const char* Variable_GetTargetObjectName(int32_t target);

// Writes on every instance a target selects. The Checked forms raise "Unable to find any instance
// for object index ..." when nothing is selected; the others write nothing and say nothing. Each
// caller picks the form its behaviour asks for.
int32_t Variable_SetOfTargetChecked(int32_t target, int32_t id, int32_t arrayIndex, const DynValue& value);
int32_t Variable_SetOfTarget(int32_t target, int32_t id, int32_t arrayIndex, const DynValue& value);
int32_t Variable_SetSlotOfTarget(int32_t target, int32_t n, int32_t arrayIndex, const DynValue& value);
int32_t Variable_SetSlotOfTargetChecked(int32_t target, int32_t n, int32_t arrayIndex, const DynValue& value);

// ---- globals
// The head of the interpreter's scope chain: the global object.
extern CScriptObject* Variable_ScopeChain;
// Makes the global object when there is none: one slot for every global or instance name known.
void Variable_CreateGlobalObject();
// Disposes the global object (shut-down and tests).
void Variable_FreeGlobalObject();
// Reading an unset global that bears a function's name gives a method value for the function.
int32_t Variable_GetGlobal(int32_t id, int32_t arrayIndex, DynValue& destination);
void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const DynValue& value);
bool Variable_IsGlobalDeclared(int32_t id);
// The interpreter's scope chain, from Variable_ScopeChain along each object's scope link (objects
// without slots are passed over). Get: the first set slot of the variable (an accessor's getter
// called for its scope), else a built-in function of the variable's name; 0 when neither. Set: the
// first scope where it is set, else the head (an accessor's setter called instead). Delete: the
// first scope where it is set loses it when it is configurable (flags bit 1): 0 when it is not.
int32_t Variable_GetFromScopeChain(int32_t id, int32_t arrayIndex, DynValue& destination);
void Variable_SetInScopeChain(int32_t id, int32_t arrayIndex, const DynValue& value);
int32_t Variable_DeleteFromScopeChain(int32_t id, int32_t arrayIndex);
// Marks global slot n declared (ids outside the flags are ignored).
void Variable_SetGlobalDeclared(int32_t id, bool declared);
// (Re)allocates the declared flags: 10000 entries, all clear.
void Variable_InitGlobalFlags();
void Variable_FreeGlobalFlags();
int32_t Variable_GlobalFlagCount();

// ---- saved games
void Variable_SaveGame(IBuffer* buffer);
int32_t Variable_LoadGame(IBuffer* buffer);
