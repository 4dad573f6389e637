// Collision queries: which instance of a target (all, an object with its descendants, an instance
// id) lies at a point, in a shape, or would touch the caller elsewhere; over the spatial tree or by
// scanning the room's lists.
#pragma once

#include <cstdint>

class CGameInstance;
class CDsList;
class CObjectType;

// The hits of a list-mode query, in the order found.
class CCollisionHits {
public:
    CCollisionHits() = default;
    ~CCollisionHits();
    CCollisionHits(const CCollisionHits&) = delete;
    CCollisionHits& operator=(const CCollisionHits&) = delete;

    void Add(CGameInstance* instance);
    void Clear() { count = 0; }

    CGameInstance** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// Each answers the first hit (or, with a hit list, the first of all hits it appended), or null.
CGameInstance* Command_CollisionPoint(CGameInstance* self, int32_t target, bool precise, bool notme,
                                      CCollisionHits* hits, float x, float y);
CGameInstance* Command_CollisionRectangle(CGameInstance* self, int32_t target, bool precise, bool notme,
                                          CCollisionHits* hits, float x1, float y1, float x2, float y2);
CGameInstance* Command_CollisionEllipse(CGameInstance* self, int32_t target, bool precise, bool notme,
                                        CCollisionHits* hits, float x1, float y1, float x2, float y2);
CGameInstance* Command_CollisionLine(CGameInstance* self, int32_t target, bool precise, bool notme,
                                     CCollisionHits* hits, float x1, float y1, float x2, float y2);
CGameInstance* Command_InstancePosition(int32_t target, CCollisionHits* hits, float x, float y);
bool Command_PositionOccupied(int32_t target, float x, float y);
// The first instance the caller would touch standing at (x, y); the caller's position and box
// are the same afterwards.
CGameInstance* Command_InstancePlace(CGameInstance* self, int32_t target, CCollisionHits* hits, float x, float y);
bool Command_PlaceMeeting(CGameInstance* self, int32_t target, float x, float y);
bool Command_PlaceEmpty(CGameInstance* self, int32_t target, float x, float y);
bool Command_PlaceFree(CGameInstance* self, float x, float y);
// position_meeting as compiled code calls it: -1 and -2 name self and other.
bool Collision_PositionMeeting(CGameInstance* self, CGameInstance* other, int32_t target, float x, float y);
// 2 scan the lists, 1 use the tree, -1 nothing can match; the target's type when it is an object.
int32_t Collision_PrepareTree(int32_t target, CObjectType** type = nullptr);
// Appends the hits' ids to the list, in the order found or nearest origin first.
void Collision_ListResults(const CCollisionHits& hits, CDsList* list, bool ordered, float x, float y);
