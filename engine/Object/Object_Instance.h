// Game instances: one live instance of an object type in a room, its variables (a script object's
// slots) and the built-in state every instance carries, and the table of instances by id.
#pragma once

#include "engine/Object/Object_Containers.h"
#include "engine/Object/Object_ScriptObject.h"

#include <cstdint>

class CObjectType;
class CGameInstance;
class CCode;
class CSkeletonAnimation;
class CPhysicsObject;
class CGameRoom;
class IBuffer;

// Instance flag bits.
constexpr uint32_t INSTANCE_DESTROYED = 0x0001;        // out of collisions, variable access and passes
constexpr uint32_t INSTANCE_DEACTIVATED = 0x0002;
constexpr uint32_t INSTANCE_CREATED = 0x0004;          // create sequence done
constexpr uint32_t INSTANCE_BBOX_DIRTY = 0x0008;
constexpr uint32_t INSTANCE_VISIBLE = 0x0010;
constexpr uint32_t INSTANCE_SOLID = 0x0020;
constexpr uint32_t INSTANCE_PERSISTENT = 0x0040;
constexpr uint32_t INSTANCE_DESTROYING = 0x0080;       // destroy events running
constexpr uint32_t INSTANCE_RESTORED = 0x0100;         // skips the create sequence once
constexpr uint32_t INSTANCE_PRECISE = 0x0200;
constexpr uint32_t INSTANCE_ON_LAYER = 0x0400;
constexpr uint32_t INSTANCE_TIMELINE_RUNNING = 0x0800;
constexpr uint32_t INSTANCE_TIMELINE_LOOPS = 0x1000;
constexpr uint32_t INSTANCE_OUTSIDE_ROOM = 0x2000;
constexpr uint32_t INSTANCE_PLAIN_TRANSFORM = 0x4000;  // xscale 1, yscale 1, angle 0, blend white, alpha 1
constexpr uint32_t INSTANCE_IN_TREE = 0x8000;
// Neither destroyed nor deactivated.
constexpr uint32_t INSTANCE_UNUSABLE = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED;

constexpr int32_t INSTANCE_ALARM_COUNT = 12;

// A link of one of the lists an instance can stand in; an unlinked one points to itself.
struct InstanceListLink {
    InstanceListLink* next;
    InstanceListLink* previous;
    void* owner;                 // the list it is in, null when unlinked
    CGameInstance* instance;     // the instance that carries the link

    void Unlink()
    {
        next->previous = previous;
        previous->next = next;
        next = previous = this;
        owner = nullptr;
    }
    bool Linked() const { return owner != nullptr; }
};

// Path and timeline state, made the first time any of it is written.
struct InstancePathRecord {
    int32_t path_index = -1;
    float path_position = 0;
    float path_positionprevious = 0;
    float path_speed = 0;
    float path_scale = 0;
    float path_orientation = 0;
    int32_t path_endaction = 0;
    float pathOriginX = 0;
    float pathOriginY = 0;
    int32_t timeline_index = -1;
    float timelinePreviousPosition = 0;
    float timeline_position = 0;
    float timeline_speed = 1;
};

// The four corners of a rotated-rectangle mask in the room: (left, top), (right, top),
// (right, bottom), (left, bottom) of the mask rectangle, scaled and turned.
struct OrientedBox {
    double x[4];
    double y[4];
};

// What an instance needs of a sprite; the sprite module installs the query. Without one no
// sprite exists.
struct InstanceSpriteInfo {
    int32_t frameCount;
    bool skeletal;
};
typedef bool (*InstanceSpriteQuery)(int32_t sprite, InstanceSpriteInfo* info);
void Instance_SetSpriteQuery(InstanceSpriteQuery query);

class CGameInstance : public CScriptObject {
public:
    // The instance binds to its object (joining its instance lists when join is set); the caller
    // enters it into the room and the id table.
    CGameInstance(int32_t id, int32_t objectIndex, bool join, float x, float y);
    ~CGameInstance() override;

    void BindObject(int32_t objectIndex, bool join);
    // The two halves of an object change: at once, and when the room applies its pending lists.
    void SetObjectIndex(int32_t objectIndex);
    void ApplyObjectChange();
    void SetDeactivated(bool deactivate);
    void CopyFrom(const CGameInstance* source, bool join);
    void SetSpriteIndex(int32_t sprite);
    void SetMaskIndex(int32_t sprite);
    CSkeletonAnimation* GetSkeleton();
    float GetImageIndex() const { return image_index; }
    float GetImageNumber();
    void SetImageXScale(float value);
    void SetImageYScale(float value);
    void SetImageAngle(float value);
    int32_t GetAlarm(int32_t n) const;
    void SetAlarm(int32_t n, int32_t value);
    // The path and timeline record, made on first use.
    InstancePathRecord* PathRecord();
    // The plain-transform bit from xscale, yscale, angle, blend and alpha.
    void UpdatePlainTransform();

    // Geometry (the bounding box itself is Compute_BoundingBox's). The shape tests reject on the
    // box first; with `precise`, precise masks are consulted.
    void GetOrientedBox(OrientedBox* box) const;
    bool CollidesWithPoint(bool precise, double px, double py);
    bool CollidesWithRectangle(bool precise, double x1, double y1, double x2, double y2);
    // The ellipse inscribed in the rectangle.
    bool CollidesWithEllipse(bool precise, double x1, double y1, double x2, double y2);
    bool CollidesWithLine(bool precise, double x1, double y1, double x2, double y2);

    // Motion: direction and speed are kept in step with hspeed and vspeed by every setter.
    void SetPosition(float newX, float newY)
    {
        // A skeleton would be marked moved even in place; skeletons come with the skeletal module.
        if (newX == x && newY == y)
            return;
        x = newX;
        y = newY;
        MarkMoved();
    }
    void SetDirection(float degrees);
    void SetSpeed(float value);
    void SetHSpeed(float value);
    void SetVSpeed(float value);
    void ComputeDirectionSpeed();
    void AddMotion(float degrees, float amount);
    // Once per step, from the motion pass.
    void ApplyFrictionGravity()
    {
        if (friction != 0 || gravity != 0)
            ApplyFrictionGravityNonZero();
    }
    // Clamped to 0..1; the record is made when missing.
    void SetPathPosition(float value);
    void SetPathPositionPrevious(float value);
    void StartPath(int32_t path, bool relative, int32_t endAction, float speed, float scale, float orientation);
    // True when an end of the path was reached in this step while the path speed was not 0.
    bool AdvancePath() { return pathRecord && AdvanceRecordedPath(); }

    // The body the object's physics settings describe, in the room's world (none without one).
    void CreatePhysicsBody(CGameRoom* room);
    void RecreatePhysicsBody(CGameRoom* room);

    // The saved form in a game save. Load answers false for a record the buffer cannot hold.
    void Save(IBuffer* buffer);
    bool Load(IBuffer* buffer, bool join);

    bool Usable() const { return (flags & INSTANCE_UNUSABLE) == 0; }
    SlotLayout* LayoutForSlots() override;

    // What every step pass reads of every instance comes first, next to the slot cache of the
    // object's variables: the list walk, the dispatch, the animation and motion passes and the
    // alarms then touch two or three cache lines of an instance instead of five or six.
    CGameInstance* next = nullptr;        // the room's depth-ordered list, or its deactivated list
    CObjectType* object = nullptr;
    uint32_t flags = 0;
    int32_t object_index = 0;
    int64_t eventStamp = 0;
    float x = 0, y = 0;
    float xprevious = 0, yprevious = 0;
    float hspeed = 0, vspeed = 0;
    float friction = 0;
    float gravity = 0;
    InstancePathRecord* pathRecord = nullptr;
    int32_t sprite_index = -1;
    float image_index = 0;
    float image_speed = 1;
    int32_t alarm[INSTANCE_ALARM_COUNT];
    int32_t id = 0;
    CPhysicsObject* physicsObject = nullptr;
    CSkeletonAnimation* skeleton = nullptr;
    float image_xscale = 1;
    float image_yscale = 1;
    float image_angle = 0;
    float image_alpha = 1;
    uint32_t image_blend = 0xFFFFFF;
    float xstart = 0, ystart = 0;
    float direction = 0;
    float speed = 0;
    float gravity_direction = 270;
    int32_t bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;
    CCode* creationCode = nullptr;
    CCode* preCreateCode = nullptr;
    CObjectType* pendingOldObject = nullptr;
    int32_t layer = -1;
    int32_t mask_index = -1;
    uint16_t mouseState = 2;
    CGameInstance* previous = nullptr;
    bool inDeactivatedList = false;       // which of the two next and previous link
    InstanceListLink collisionLink;
    InstanceListLink secondLink;
    InstanceListLink withLink;
    float depth = 0;
    float listDepth = 0;
    float skeletonFrameCount = -1;
    int32_t collisionFrame = -1;
    // The type whose instance lists hold this instance (null when in none).
    CObjectType* listedIn = nullptr;
    // The nodes of the instance lists: the type's own list, then the all-instances lists of the type
    // and each ancestor (unused ones unlinked).
    SLinkedList<CGameInstance>::Node* listNodes = nullptr;
    int32_t listNodeCount = 0;

private:
    void JoinLists(CObjectType* type);
    void LeaveLists();
    void ApplyObjectFlags();
    // Sets bbox-dirty and marks the instance moved in the spatial tree.
    void MarkMoved();
    // hspeed and vspeed from direction and speed, snapped.
    void SpeedFromDirection();
    // The motion pass's halves that have work: friction or gravity set, a path record there.
    void ApplyFrictionGravityNonZero();
    bool AdvanceRecordedPath();
};

// Recomputes the bounding box and the precise bit and clears bbox-dirty; with updateTree the
// instance's entry in the spatial tree moves from its old box to the new one.
void Compute_BoundingBox(CGameInstance* instance, bool updateTree);
// Two instances overlap (never an instance with itself, never a destroyed one).
bool Collision_Instance(CGameInstance* a, CGameInstance* b, bool precise);

// Separating-axis tests of oriented boxes. Every comparison is strict: touching is not
// overlapping, and a point on an edge is outside.
bool OrientedBox_Overlaps(const OrientedBox& a, const OrientedBox& b);
bool OrientedBox_ContainsPoint(const OrientedBox& box, double px, double py);
bool OrientedBox_OverlapsEllipse(const OrientedBox& box, double cx, double cy, double rx, double ry);
bool OrientedBox_OverlapsSegment(const OrientedBox& box, double x1, double y1, double x2, double y2);

// Instance id -> instance. The room enters instances when it creates them and removes them when it
// deletes them.
extern CHashTable<CGameInstance>* InstanceIdTable;
// The instance of an id, or null (also before start-up).
inline CGameInstance* Instance_Find(int32_t id)
{
    return InstanceIdTable ? InstanceIdTable->Find(id) : nullptr;
}

// Start-up: the instance id table, the object table and the collector's generations.
void Instance_StaticInit();
// Deletes every instance in the id table (shut-down).
void Instance_FreeAll();
