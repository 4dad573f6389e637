// The game built-ins: collision and position queries, motion, instances, rooms and the game, and
// the geometry tests, with their registrar; and the typed entries compiled code calls directly.
#pragma once

#include "engine/Function/Function_Common.h"

// Registers the game built-ins in their fixed order.
void Builtins_RegisterGame();
// The shares of the game registrar kept with their built-ins, each in its order.
void Builtins_RegisterPlanning();
void Builtins_RegisterInstance();
void Builtins_RegisterGeometry();

// Typed entries: each behaves as its built-in.
bool Instance_Exists(CGameInstance* self, CGameInstance* other, int32_t target);
int32_t Instance_Number(CGameInstance* self, CGameInstance* other, int32_t target);
void Instance_ActivateObject(CGameInstance* self, CGameInstance* other, int32_t target);

// Barycentric test; points on the edge from the second to the third vertex are outside.
bool Math_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);

// Position and place built-ins that the instance share of the registrar lists.
BUILTIN(F_InstancePosition);
BUILTIN(F_InstancePositionList);
BUILTIN(F_InstancePlace);
BUILTIN(F_InstancePlaceList);
BUILTIN(F_PositionEmpty);
BUILTIN(F_PositionMeeting);
