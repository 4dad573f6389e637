// The motion commands: snapping to a grid, heading for a point, sliding until contact or until
// free, bouncing off what the instance would hit, and the drag-and-drop wrap around the room.
#pragma once

#include <cstdint>

class CGameInstance;

void Command_MoveSnap(CGameInstance* instance, float hsnap, float vsnap);
void Command_MoveTowardsPoint(CGameInstance* instance, float x, float y, float speed);
// `all`: any instance blocks; otherwise only solid ones. A maximum of 0 or less means 1000 steps.
void Command_MoveContact(CGameInstance* instance, bool all, float direction, float maximum);
// Answers the last free test.
bool Command_MoveOutside(CGameInstance* instance, bool all, float direction, float maximum);
void Command_MoveBounce(CGameInstance* instance, bool advanced, bool all);
void Command_Wrap(CGameInstance* instance, bool horizontal, bool vertical);
// Jumps to a random place free of solid instances with the whole box inside the room, snapped when
// a snap is above 0; after `tries` failed draws the instance stays.
void Command_MoveRandom(CGameInstance* instance, int32_t hsnap, int32_t vsnap, int32_t tries);
// The position lies within 0.001 of the grid of each snap above 0.
bool Command_PlaceSnapped(const CGameInstance* instance, double hsnap, double vsnap);
// The position is free of solid instances (or of any instance with `all`).
bool Command_PositionFree(CGameInstance* instance, bool all, float x, float y);
