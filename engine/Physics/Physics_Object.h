// What an instance holds and asks of the physics module: the fixture definition it builds from
// its object's settings, the wrapper of its library body, and the room's world that creates and
// destroys bodies and answers the contact queries of the collision being handled.
#pragma once

#include <cstdint>

class b2Body;
class CGameInstance;

// A fixture definition: a shape, its material and the body settings it brings.
class CPhysicsFixture {
public:
    enum Shape : int32_t { SHAPE_NONE = -1, SHAPE_CIRCLE = 0, SHAPE_POLYGON = 2 };

    ~CPhysicsFixture();
    // An empty polygon, filled by AddPoint.
    void SetPolygonShape();
    void AddPoint(float x, float y);
    void SetCircleShape(float radius);

    int32_t id = 0;
    Shape shape = SHAPE_NONE;
    float* points = nullptr;   // x, y pairs
    int32_t pointCount = 0;
    float radius = 0;
    float density = 0;
    float restitution = 0;
    float friction = 0;
    bool sensor = false;
    int16_t collisionGroup = 0;
    float linearDamping = 0;
    float angularDamping = 0;
    bool awake = true;
    bool kinematic = false;

private:
    int32_t m_capacity = 0;
};

// A new fixture with the next id (from 1) and default settings; the table owns it.
CPhysicsFixture* PhysicsFixture_Create();
// Forgets the definition of that id (bodies keep the fixtures already made from it).
void PhysicsFixture_Delete(int32_t id);
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
void PhysicsFixture_FreeAll();

// The wrapper of an instance's library body.
class CPhysicsObject {
public:
    // Positions and velocities in world units; angles in degrees. Each wakes the body.
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearVelocity(float vx, float vy);
    void SetAngularVelocity(float degreesPerSecond);

    b2Body* body = nullptr;
    float offsetX = 0, offsetY = 0;        // instance origin relative to the body, pixels
    float previousX = 0, previousY = 0;    // body position before the last update, world units
    int32_t category = -1;
};

// A room's physics world as instances use it.
class CPhysicsWorld {
public:
    virtual ~CPhysicsWorld() = default;
    // Binds a copy of the fixture to the instance, creating its body (and wrapper) when it has
    // none; answers the bound id, or -1.
    virtual int32_t AttachFixture(CPhysicsFixture* fixture, CGameInstance* instance, float offsetX,
                                  float offsetY) = 0;
    // Destroys the wrapper's library body.
    virtual void DestroyBody(CPhysicsObject* object) = 0;
    // Contact points and normals of the collision being handled, in room units.
    virtual int32_t GetContactPointCount(CGameInstance* instance) = 0;
    virtual bool GetContactPoint(CGameInstance* instance, int32_t index, float* x, float* y) = 0;
    virtual bool GetContactNormal(CGameInstance* instance, int32_t index, float* x, float* y) = 0;

    float scale = 0.1f;   // world units per room pixel
};
