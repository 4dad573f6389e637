// A room's physics world: the library world in metres (room pixels times the scale), stepped in
// the motion pass, its contacts gathered per fixture pair and dispatched as collision events, and
// the collision categories that make only objects with collision events between them collide.
#pragma once

#include "engine/Physics/Physics_ContactStack.h"

#include <box2d/box2d.h>

#include <cstdint>

class CGameInstance;
class CGameRoom;
class IBuffer;
class CPhysicsFixture;
class CPhysicsObject;
class CPhysicsWorld;
class CPhysicsDebugDraw;
class CPhysicsContactFilter;
class CPhysicsJoint;
struct PhysicsParticles;

constexpr int32_t PHYSICS_CATEGORIES = 32;

struct PhysicsCollisionCategory {
    int32_t owner = -1;        // object index; -1 free
    uint64_t category = 0;     // 1 << slot once assigned
    uint64_t mask = 0;
};

class CPhysicsContactListener : public b2ContactListener {
public:
    explicit CPhysicsContactListener(CPhysicsWorld* world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    CPhysicsWorld* m_world;
};

class CPhysicsWorld {
public:
    // A world of (0, 10) gravity, 10 iterations, all categories free.
    static CPhysicsWorld* Create(int32_t updateSpeed, float scale);
    // Speed, iterations, scale and gravity of the source; nothing else.
    static CPhysicsWorld* CreateCopy(const CPhysicsWorld* source);
    // Frees the world with its bodies (the current room's instances lose theirs), joints and particles.
    static void Destroy(CPhysicsWorld* world);

    void SetGravity(float x, float y);
    int32_t GetCollisionCategory(int32_t objectIndex);
    // Binds a copy of the fixture to the instance, creating its body (and wrapper) when it has
    // none; answers the bound id, or -1.
    int32_t AttachFixture(CPhysicsFixture* fixture, CGameInstance* instance, float offsetX, float offsetY);
    void DestroyBody(CPhysicsObject* object);
    bool TestOverlap(CGameInstance* instance, CGameInstance* other, float x, float y, float angle);
    // Contact points (room pixels) and normals of the collision being handled.
    int32_t GetContactPointCount(CGameInstance* instance);
    bool GetContactPoint(CGameInstance* instance, int32_t index, float* x, float* y);
    bool GetContactNormal(CGameInstance* instance, int32_t index, float* x, float* y);
    // The library's debug drawing with the engine's flags.
    void DrawDebug(uint32_t flags);

    // The joint creators: both bodies woken, points in metres, angles in radians (the weld's
    // reference angle in degrees); the new joint's id, or -1.
    int32_t CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float ax, float ay, float bx,
                                float by);
    int32_t CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float ax, float ay, float bx, float by,
                            float maxLength);
    int32_t CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, bool limit, bool motor, bool collide, float x,
                                float y, float lower, float upper, float maxTorque, float speed);
    int32_t CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, bool limit, bool motor, bool collide, float x,
                                 float y, float axisX, float axisY, float lower, float upper, float maxForce,
                                 float speed);
    int32_t CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float gax, float gay, float gbx,
                              float gby, float lax, float lay, float lbx, float lby, float ratio);
    int32_t CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, bool motor, bool collide, float x, float y,
                             float axisX, float axisY, float maxTorque, float speed, float frequency,
                             float dampingRatio);
    int32_t CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float x, float y,
                            float referenceDegrees, float frequency, float dampingRatio);
    int32_t CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float x, float y, float maxForce,
                                float maxTorque);
    int32_t CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* first, CPhysicsJoint* second,
                            float ratio);
    bool DeleteJoint(int32_t id);

    // Particles: positions, lengths and speeds in room pixels, angles in degrees (converted here).
    int32_t CreateParticle(uint32_t flags, float x, float y, float xSpeed, float ySpeed, uint32_t colour, float alpha,
                           int32_t category);
    void DeleteParticle(int32_t index);
    void BeginParticleGroup(uint32_t flags, uint32_t groupFlags, uint32_t colour, int32_t category, float x, float y,
                            float angle, float xSpeed, float ySpeed, float angularVelocity, float alpha,
                            float strength);
    void ParticleGroupCircle(float radius);
    void ParticleGroupBox(float halfWidth, float halfHeight);
    void ParticleGroupPolygon();
    void ParticleGroupAddPoint(float x, float y);
    int32_t EndParticleGroup();
    void JoinParticleGroups(int32_t to, int32_t from);
    void DeleteParticleGroup(int32_t id);
    int32_t DeleteParticlesInCircle(float x, float y, float radius);
    int32_t DeleteParticlesInBox(float x, float y, float halfWidth, float halfHeight);
    int32_t DeleteParticlesInPolygon(const float* points, int32_t count);
    void SetParticleFlags(int32_t index, uint32_t flags);
    void SetParticleCategoryFlags(int32_t category, uint32_t flags);
    void SetParticleGroupFlags(int32_t id, uint32_t flags);
    uint32_t GetParticleGroupFlags(int32_t id) const;
    void GetParticleData(IBuffer* buffer, uint32_t mask) const;
    void GetParticleGroupData(int32_t id, IBuffer* buffer, uint32_t mask) const;
    void GetParticleDataOfParticle(int32_t index, IBuffer* buffer, uint32_t mask) const;
    int32_t GetParticleGroupCount(int32_t id) const;
    // The group queries by code: mass, inertia, centre x, centre y, velocity x, velocity y,
    // angular velocity, x, y, angle; 0 for a group that does not exist.
    enum GroupQuery { GROUP_MASS, GROUP_INERTIA, GROUP_CENTRE_X, GROUP_CENTRE_Y, GROUP_VEL_X, GROUP_VEL_Y,
                      GROUP_ANG_VEL, GROUP_X, GROUP_Y, GROUP_ANGLE };
    float GetParticleGroupValue(int32_t id, GroupQuery query) const;
    void DrawParticles(uint32_t typeMask, int32_t category, int32_t sprite, int32_t frame) const;
    void DrawParticlesExt(uint32_t typeMask, int32_t category, int32_t sprite, int32_t frame, float xScale,
                          float yScale, float angle, uint32_t colour, float alpha) const;

    // One frame of physics in the room.
    void Update(CGameRoom* room, int32_t roomSpeed, bool pathsActive);
    void DispatchCollisions();

    PhysicsContactStack contacts;
    PhysicsContactRecord* currentContact = nullptr;
    b2World* world = nullptr;
    PhysicsParticles* particles = nullptr;
    CPhysicsDebugDraw* debugDraw = nullptr;
    CPhysicsContactListener* listener = nullptr;
    CPhysicsContactFilter* filter = nullptr;
    int32_t updateSpeed = 0;
    int32_t iterations = 10;
    float scale = 0.1f;   // metres per room pixel
    bool paused = false;
    PhysicsCollisionCategory categories[PHYSICS_CATEGORIES];

private:
    CPhysicsWorld() = default;
    ~CPhysicsWorld() = default;
    int32_t ChooseCategoryOwner(int32_t objectIndex, int32_t partnerCount) const;
    int32_t FindCollisionCategory(int32_t owner) const;
    int32_t AssignCollisionCategory(int32_t owner);
    void RefreshFilters();
    const PhysicsContactRecord* ContactOf(CGameInstance* instance) const;
};

// The motion pass's entry: steps the room's world; always true (physics handled motion).
bool PhysicsWorldUpdate(CPhysicsWorld* world, int32_t roomSpeed, bool pathsActive);
// Installs the world's passes in the run loop.
void Physics_InstallServices();
// The update speed of a room's world: the game's frame rate in games with layers, else the room speed.
int32_t Physics_UpdateSpeedFor(const CGameRoom* room);
// The current room's world, or null.
CPhysicsWorld* Physics_CurrentWorld();
