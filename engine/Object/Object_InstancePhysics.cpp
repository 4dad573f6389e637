// Instance physics bodies: the fixture an object's physics settings describe, scaled to the
// instance and to the room's world, handed to the world that binds it.
#include "engine/Object/Object_Instance.h"

#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Type.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kShapeCircle = 0;
constexpr int32_t kShapeBox = 1;
constexpr int32_t kShapePolygon = 2;

void Report(const char* format, const char* objectName)
{
    char text[512];
    std::snprintf(text, sizeof text, format, objectName ? objectName : "<undefined>");
    Error_ShowRuntime(text, false);
}

} // namespace

void CGameInstance::CreatePhysicsBody(CGameRoom* room)
{
    if (!object || !object->usesPhysics || !Sprite_Exists(sprite_index) || !room || !room->physicsWorld)
        return;
    CPhysicsWorld* world = room->physicsWorld;
    const float k = world->scale;
    const float sx = image_xscale, sy = image_yscale;
    const float* points = object->physicsVertices;
    const int32_t count = points ? object->physicsVertexCount : 0;
    CPhysicsFixture* fixture = PhysicsFixture_Create();
    float offsetX = 0, offsetY = 0;

    switch (object->physicsShape) {
    case kShapeBox:
    case kShapePolygon:
        fixture->SetPolygonShape();
        // One mirrored axis reverses the winding; adding the points backwards restores it.
        if (sx * sy >= 0) {
            for (int32_t i = 0; i < count; ++i)
                fixture->AddPoint(points[2 * i] * k * sx, points[2 * i + 1] * k * sy);
        } else {
            for (int32_t i = count - 1; i >= 0; --i)
                fixture->AddPoint(points[2 * i] * k * sx, points[2 * i + 1] * k * sy);
        }
        break;
    case kShapeCircle: {
        if (count <= 1)
            Report("Corrupt shape data for %s\n", object->name);
        float s = sx;
        if (std::fabs(sx - sy) >= 0.0001f) {
            Report("Image scale for physics object using circle collision should not vary across axes: %s\n",
                   object->name);
            s = 1;
        }
        const float centreX = count > 0 ? points[0] : 0;
        const float centreY = count > 0 ? points[1] : 0;
        const float radius = count > 1 ? points[2] : 0;
        fixture->SetCircleShape(s * k * radius);
        offsetX = -centreX * s;
        offsetY = -centreY * s;
        break;
    }
    default:
        break;
    }

    fixture->linearDamping = object->linearDamping;
    fixture->angularDamping = object->angularDamping;
    fixture->sensor = object->sensor;
    fixture->collisionGroup = int16_t(object->collisionGroup);
    fixture->density = object->density;
    fixture->restitution = object->restitution;
    fixture->friction = object->friction;
    fixture->awake = object->awake;
    if (object->kinematic)
        fixture->kinematic = true;
    world->AttachFixture(fixture, this, offsetX, offsetY);
    PhysicsFixture_Delete(fixture->id);
}

void CGameInstance::RecreatePhysicsBody(CGameRoom* room)
{
    Physics_ReleaseBody(this);
    if (object && object->usesPhysics)
        CreatePhysicsBody(room);
}
