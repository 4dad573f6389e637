// Joints between two instances' bodies, known to scripts by id (1, 2, 3 ... for the whole run),
// with the value codes scripts read and write them by.
#pragma once

#include "engine/Physics/Physics_Library.h"

#include <cstdint>

class CPhysicsObject;
class CPhysicsWorld;

// The engine's joint kinds (a rope is a library distance joint).
enum PhysicsJointKind : int32_t {
    PHYSICS_JOINT_REVOLUTE = 1,
    PHYSICS_JOINT_PRISMATIC = 2,
    PHYSICS_JOINT_DISTANCE = 3,
    PHYSICS_JOINT_PULLEY = 4,
    PHYSICS_JOINT_GEAR = 6,
    PHYSICS_JOINT_WHEEL = 7,
    PHYSICS_JOINT_WELD = 8,
    PHYSICS_JOINT_FRICTION = 9,
    PHYSICS_JOINT_ROPE = 10,
};

class CPhysicsJoint {
public:
    void EnableMotor(bool on);
    float GetValue(int32_t code) const;
    void SetValue(int32_t code, float value);
    // The library joint as its class; only for the kinds that are one.
    template <class T>
    T* As() const
    {
        return static_cast<T*>(joint);
    }

    CPhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    int32_t id = 0;
    PhysicsJointKind kind = PHYSICS_JOINT_DISTANCE;
    PhysicsSpring spring;   // what this library keeps as stiffness
};

// Creates the joint in the world's library world; the new wrapper.
CPhysicsJoint* PhysicsJoint_Create(CPhysicsWorld* world, const b2JointDef* def, PhysicsJointKind kind);
bool PhysicsJoint_Delete(int32_t id);
CPhysicsJoint* PhysicsJoint_Find(int32_t id);
CPhysicsJoint* PhysicsJoint_FindByLibraryJoint(const b2Joint* joint);
// Drops the wrapper from the table, leaving its library joint to its world's destruction.
void PhysicsJoint_Forget(CPhysicsJoint* wrapper);
// Forgets every wrapper without touching library joints (their worlds are gone) and starts the
// ids again (shut-down, tests).
void PhysicsJoint_FreeAll();
