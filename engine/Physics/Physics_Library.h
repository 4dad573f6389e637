// What the engine asks of the physics library that this library version gives differently: the
// 32-bit collision categories (kept in each fixture's user data and tested by a contact filter),
// spring frequencies as stiffness, the rope as a distance joint with a maximum length, the
// debug-draw flags, and the assertion hook that library preconditions are checked through (the
// library's own assertions end the process, so calls that could trip one are checked first).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

// The hook: nothing when the condition holds, else a non-fatal runtime error with the message
// and the physics error text.
extern "C" void quill_b2relassert(bool condition, const wchar_t* message);
// Installs the hook and clears the physics error text (engine start, platform options).
void Physics_InstallAssertHook();
// The condition, reported through the hook when it fails.
bool Physics_Check(bool condition, const wchar_t* message);

// Category and mask words of a fixture, in its user data.
void Physics_SetFilter(b2Fixture* fixture, uint32_t category, uint32_t mask);
uint32_t Physics_Category(const b2Fixture* fixture);
uint32_t Physics_Mask(const b2Fixture* fixture);
// A fixture definition's user data carrying these words.
uintptr_t Physics_FilterWords(uint32_t category, uint32_t mask);

// Collides two fixtures by their group index (same non-zero group: its sign decides) or else by
// their 32-bit category and mask words.
class CPhysicsContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// Spring settings of distance, wheel and weld joints: frequency (hertz) and damping ratio become
// the library's stiffness and damping for the two bodies; a frequency of 0 stays rigid.
struct PhysicsSpring {
    float frequency = 0;
    float dampingRatio = 0;
};
void Physics_ApplySpring(b2Joint* joint, const PhysicsSpring& spring);
// A distance joint: rigid at its length without a spring, free between 0 and the maximum with one.
void Physics_SetDistanceLength(b2DistanceJoint* joint, float length, const PhysicsSpring& spring);
// A rope: a distance joint slack up to the maximum length.
void Physics_InitRope(b2DistanceJointDef* def, b2Body* a, b2Body* b, const b2Vec2& anchorA, const b2Vec2& anchorB,
                      float maxLength);

// The engine's debug flags (shapes 1, joints 2, centres of mass 4, boxes 8, pairs 64) as the
// library's; 16 and 32 have no counterpart.
uint32_t Physics_DebugFlags(uint32_t engineFlags);

// A polygon the library accepts (at least three points that are not all in one line).
bool Physics_PolygonUsable(const b2Vec2* points, int32_t count);
