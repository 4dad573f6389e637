// The engine's adaptation to this version of the physics library, written once: categories,
// springs, ropes, debug flags and the checked preconditions.
#include "engine/Physics/Physics_Library.h"

#include "engine/Code/Code_Error.h"

#include <cfloat>
#include <cstdio>

namespace {

char g_PhysicsErrorText[256] = "";

} // namespace

extern "C" void quill_b2relassert(bool condition, const wchar_t* message)
{
    if (condition)
        return;
    char text[1024];
    std::snprintf(text, sizeof text, "%ls %s", message ? message : L"", g_PhysicsErrorText);
    Error_ShowRuntime(text, false);
}

void Physics_InstallAssertHook()
{
    g_PhysicsErrorText[0] = '\0';
}

bool Physics_Check(bool condition, const wchar_t* message)
{
    quill_b2relassert(condition, message);
    return condition;
}

uintptr_t Physics_FilterWords(uint32_t category, uint32_t mask)
{
    return uintptr_t(category) | (uintptr_t(mask) << 32);
}

void Physics_SetFilter(b2Fixture* fixture, uint32_t category, uint32_t mask)
{
    fixture->GetUserData().pointer = Physics_FilterWords(category, mask);
    // Contacts of the fixture are filtered again at the next step.
    fixture->Refilter();
}

uint32_t Physics_Category(const b2Fixture* fixture)
{
    return uint32_t(const_cast<b2Fixture*>(fixture)->GetUserData().pointer & 0xFFFFFFFFu);
}

uint32_t Physics_Mask(const b2Fixture* fixture)
{
    return uint32_t(const_cast<b2Fixture*>(fixture)->GetUserData().pointer >> 32);
}

bool CPhysicsContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b)
{
    const int16_t groupA = a->GetFilterData().groupIndex, groupB = b->GetFilterData().groupIndex;
    if (groupA == groupB && groupA != 0)
        return groupA > 0;
    return (Physics_Mask(a) & Physics_Category(b)) != 0 && (Physics_Category(a) & Physics_Mask(b)) != 0;
}

void Physics_ApplySpring(b2Joint* joint, const PhysicsSpring& spring)
{
    float stiffness = 0, damping = 0;
    if (spring.frequency > 0) {
        if (joint->GetType() == e_weldJoint)
            b2AngularStiffness(stiffness, damping, spring.frequency, spring.dampingRatio, joint->GetBodyA(),
                               joint->GetBodyB());
        else
            b2LinearStiffness(stiffness, damping, spring.frequency, spring.dampingRatio, joint->GetBodyA(),
                              joint->GetBodyB());
    }
    switch (joint->GetType()) {
    case e_distanceJoint: {
        auto* d = static_cast<b2DistanceJoint*>(joint);
        d->SetStiffness(stiffness);
        d->SetDamping(damping);
        Physics_SetDistanceLength(d, d->GetLength(), spring);
        break;
    }
    case e_wheelJoint:
        static_cast<b2WheelJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WheelJoint*>(joint)->SetDamping(damping);
        break;
    case e_weldJoint:
        static_cast<b2WeldJoint*>(joint)->SetStiffness(stiffness);
        static_cast<b2WeldJoint*>(joint)->SetDamping(damping);
        break;
    default:
        break;
    }
}

void Physics_SetDistanceLength(b2DistanceJoint* joint, float length, const PhysicsSpring& spring)
{
    const float rest = joint->SetLength(length);
    if (spring.frequency > 0) {
        joint->SetMaxLength(FLT_MAX);
        joint->SetMinLength(0);
    } else {
        // Without a spring the library holds the joint between its two limits: both at the length
        // (each limit is clamped by the other, so the lower one is dropped first).
        joint->SetMinLength(0);
        joint->SetMaxLength(rest);
        joint->SetMinLength(rest);
    }
}

void Physics_InitRope(b2DistanceJointDef* def, b2Body* a, b2Body* b, const b2Vec2& anchorA, const b2Vec2& anchorB,
                      float maxLength)
{
    def->bodyA = a;
    def->bodyB = b;
    def->localAnchorA = a->GetLocalPoint(anchorA);
    def->localAnchorB = b->GetLocalPoint(anchorB);
    def->length = maxLength;
    def->minLength = 0;
    def->maxLength = maxLength;
    def->stiffness = 0;
    def->damping = 0;
}

uint32_t Physics_DebugFlags(uint32_t engineFlags)
{
    uint32_t flags = 0;
    if (engineFlags & 1)
        flags |= b2Draw::e_shapeBit;
    if (engineFlags & 2)
        flags |= b2Draw::e_jointBit;
    if (engineFlags & 4)
        flags |= b2Draw::e_centerOfMassBit;
    if (engineFlags & 8)
        flags |= b2Draw::e_aabbBit;
    if (engineFlags & 64)
        flags |= b2Draw::e_pairBit;
    return flags;
}

bool Physics_PolygonUsable(const b2Vec2* p, int32_t count)
{
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    // Twice the area of the fan from the first point; the library needs a hull of some area.
    float area = 0;
    for (int32_t i = 1; i + 1 < count; ++i)
        area += b2Cross(p[i] - p[0], p[i + 1] - p[0]);
    return area > 4 * b2_epsilon || area < -4 * b2_epsilon;
}
