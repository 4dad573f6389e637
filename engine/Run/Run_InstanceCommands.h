// The instance commands: creating, destroying and changing instances of the current room with the
// fixed event sequence around the room's raw operations, and their error reports.
#pragma once

#include <cstdint>

class CGameInstance;
struct DynValue;

// Each answers the new instance after its pre-create and create events, or null.
CGameInstance* Command_InstanceCreate(int32_t objectIndex, float x, float y);
CGameInstance* Command_InstanceCreateDepth(int32_t objectIndex, int32_t depth, float x, float y);
CGameInstance* Command_InstanceCreateLayer(int32_t objectIndex, int32_t layerId, float x, float y);
CGameInstance* Command_InstanceCreateLayerByName(int32_t objectIndex, const char* layerName, float x, float y);
// Pre-create and create events of a new instance, then its created mark; answers it (null stays null).
CGameInstance* Command_FinishCreate(CGameInstance* instance);
// Destroy and clean-up events once, then the destroyed flag (removal follows after the pass).
void Command_DestroyWithEvents(CGameInstance* instance);
// Every usable instance the target selects (all, self, other, an object, an instance id).
void Instance_DestroySelected(CGameInstance* self, CGameInstance* other, int32_t target, bool withEvents);
void Command_InstanceChange(CGameInstance* instance, int32_t objectIndex, bool performEvents);
// The active instances whose mask holds the point, tested precisely.
void Command_PositionDestroy(float x, float y);
void Command_PositionChange(int32_t objectIndex, bool performEvents, float x, float y);
void Command_SetSprite(CGameInstance* instance, int32_t spriteIndex);
int32_t Command_InstanceNumber(int32_t target);
// instance_destroy as compiled code calls it: () self, (target), (target, with events).
void Instance_Destroy(CGameInstance* self, CGameInstance* other, int32_t argc, const DynValue* args);
