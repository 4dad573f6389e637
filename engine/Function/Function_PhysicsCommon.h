// What the physics built-ins share: the current room's world and the reports of what is missing.
#pragma once

#include "engine/Code/Code_Error.h"
#include "engine/Physics/Physics_World.h"

inline constexpr const char* kPhysicsNoWorld = "The current room does not have a physics world representation";
inline constexpr const char* kPhysicsNoBody = "The instance does not have an associated physics representation";
inline constexpr const char* kPhysicsNoFixture = "The physics fixture does not exist";
inline constexpr const char* kPhysicsNoBindWorld = "Cannot bind a fixture if no physics world exists for the current room";
inline constexpr const char* kPhysicsNoJoint = "A joint does not exist";

// The world, or null after the report.
inline CPhysicsWorld* Physics_WorldOrReport(const char* message = kPhysicsNoWorld)
{
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world)
        Error_ShowRuntime(message, false);
    return world;
}
