// The wrapper of an instance's library body: where the instance origin sits on the body, the
// body's position before the update, its object's collision category and the fixtures bound to
// it under small ids. Values are in library units (metres, radians inside; degrees where noted).
#pragma once

#include "engine/Physics/Physics_Fixture.h"
#include "engine/Physics/Physics_World.h"

#include <cstdint>
#include <map>

class b2Body;
class b2Fixture;
class CGameInstance;

class CPhysicsObject {
public:
    // Positions and velocities in metres; angles in degrees. Each wakes the body.
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearVelocity(float vx, float vy);
    void SetAngularVelocity(float degreesPerSecond);
    void SetMassProperties(float mass, float centreX, float centreY, float inertia);
    // Dynamic bodies only; points in metres.
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float px, float py, float fx, float fy);
    void ApplyLocalImpulse(float px, float py, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);
    // Values of a bound fixture; 0 (or nothing) when the id is not bound.
    float GetFriction(int32_t id) const;
    float GetDensity(int32_t id) const;
    float GetRestitution(int32_t id) const;
    void SetFriction(int32_t id, float value);
    void SetDensity(int32_t id, float value);
    void SetRestitution(int32_t id, float value);
    bool RemoveFixture(int32_t id);
    // Registers a fixture under the next id; the id is used up even without a fixture.
    int32_t Register(b2Fixture* fixture);
    // Its joints and its body go from its world; the caller frees the wrapper.
    void Destroy();
    // The body's fixtures and joints in the draw colour; lengths times the factor.
    void DrawDebug(float factor) const;

    b2Body* body = nullptr;
    // The world the body lives in: bodies go from their own world whichever room is current, and
    // a world that goes first releases every wrapper of its bodies.
    CPhysicsWorld* world = nullptr;
    float offsetX = 0, offsetY = 0;        // instance origin relative to the body, pixels
    float previousX = 0, previousY = 0;    // body position before the last update, metres
    int32_t category = -1;
    int32_t nextBoundId = 0;
    std::map<int32_t, b2Fixture*> bound;

private:
    b2Fixture* Bound(int32_t id) const;
    void Wake();
};

// Destroys the wrapper an instance holds, with its joints and body, and clears the instance's pointer.
void Physics_ReleaseBody(CGameInstance* instance);
