// Joint wrappers and their table, the world's joint creators, and the value codes.
#include "engine/Physics/Physics_Joint.h"

#include "engine/Physics/Physics_Object.h"
#include "engine/Physics/Physics_World.h"

#include <map>
#include <unordered_map>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.2957763671875f;

std::map<int32_t, CPhysicsJoint*> g_Joints;
// The same wrappers by library joint: a joint's user data may outlive its wrapper.
std::unordered_map<const b2Joint*, CPhysicsJoint*> g_ByJoint;
int32_t g_NextJointId = 1;

void WakeBoth(CPhysicsObject* a, CPhysicsObject* b)
{
    a->body->SetAwake(true);
    b->body->SetAwake(true);
}

int32_t Made(CPhysicsJoint* wrapper)
{
    return wrapper ? wrapper->id : -1;
}

// The world's scale, for values read back in pixels.
float Pixels(const CPhysicsJoint* j, float metres)
{
    const CPhysicsWorld* world = Physics_CurrentWorld();
    return world ? metres / world->scale : metres;
}

float InverseStep(const CPhysicsJoint* j)
{
    return j->world && j->world->updateSpeed ? 1.0f / float(j->world->updateSpeed) : 0.0f;
}

} // namespace

CPhysicsJoint* PhysicsJoint_Create(CPhysicsWorld* world, const b2JointDef* def, PhysicsJointKind kind)
{
    b2Joint* joint = world->world->CreateJoint(def);
    if (!joint)
        return nullptr;
    auto* wrapper = new CPhysicsJoint;
    wrapper->world = world;
    wrapper->joint = joint;
    wrapper->id = g_NextJointId++;
    wrapper->kind = kind;
    g_Joints[wrapper->id] = wrapper;
    g_ByJoint[joint] = wrapper;
    return wrapper;
}

bool PhysicsJoint_Delete(int32_t id)
{
    auto it = g_Joints.find(id);
    if (it == g_Joints.end())
        return false;
    CPhysicsJoint* wrapper = it->second;
    g_Joints.erase(it);
    g_ByJoint.erase(wrapper->joint);
    wrapper->world->world->DestroyJoint(wrapper->joint);
    delete wrapper;
    return true;
}

CPhysicsJoint* PhysicsJoint_Find(int32_t id)
{
    auto it = g_Joints.find(id);
    return it == g_Joints.end() ? nullptr : it->second;
}

CPhysicsJoint* PhysicsJoint_FindByLibraryJoint(const b2Joint* joint)
{
    auto it = g_ByJoint.find(joint);
    return it == g_ByJoint.end() ? nullptr : it->second;
}

void PhysicsJoint_Forget(CPhysicsJoint* wrapper)
{
    if (!wrapper)
        return;
    g_Joints.erase(wrapper->id);
    g_ByJoint.erase(wrapper->joint);
    delete wrapper;
}

void PhysicsJoint_FreeAll()
{
    for (auto& entry : g_Joints)
        delete entry.second;
    g_Joints.clear();
    g_ByJoint.clear();
    g_NextJointId = 1;
}

bool CPhysicsWorld::DeleteJoint(int32_t id)
{
    return PhysicsJoint_Delete(id);
}

int32_t CPhysicsWorld::CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float ax, float ay,
                                           float bx, float by)
{
    WakeBoth(a, b);
    b2DistanceJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(ax, ay), b2Vec2(bx, by));
    def.collideConnected = collide;
    return Made(PhysicsJoint_Create(this, &def, PHYSICS_JOINT_DISTANCE));
}

int32_t CPhysicsWorld::CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float ax, float ay,
                                       float bx, float by, float maxLength)
{
    WakeBoth(a, b);
    b2DistanceJointDef def;
    Physics_InitRope(&def, a->body, b->body, b2Vec2(ax, ay), b2Vec2(bx, by), maxLength);
    def.collideConnected = collide;
    return Made(PhysicsJoint_Create(this, &def, PHYSICS_JOINT_ROPE));
}

int32_t CPhysicsWorld::CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, bool limit, bool motor, bool collide,
                                           float x, float y, float lower, float upper, float maxTorque, float speed)
{
    if (!Physics_Check(!limit || lower <= upper, L"b2RevoluteJoint: lower limit above upper limit"))
        return -1;
    WakeBoth(a, b);
    b2RevoluteJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(x, y));
    def.enableLimit = limit;
    def.enableMotor = motor;
    def.collideConnected = collide;
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.maxMotorTorque = maxTorque;
    def.motorSpeed = speed;
    return Made(PhysicsJoint_Create(this, &def, PHYSICS_JOINT_REVOLUTE));
}

int32_t CPhysicsWorld::CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, bool limit, bool motor,
                                            bool collide, float x, float y, float axisX, float axisY, float lower,
                                            float upper, float maxForce, float speed)
{
    if (!Physics_Check(!limit || lower <= upper, L"b2PrismaticJoint: lower limit above upper limit"))
        return -1;
    WakeBoth(a, b);
    b2PrismaticJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(x, y), b2Vec2(axisX, axisY));
    def.enableLimit = limit;
    def.enableMotor = motor;
    def.collideConnected = collide;
    def.lowerTranslation = lower;
    def.upperTranslation = upper;
    def.maxMotorForce = maxForce;
    def.motorSpeed = speed;
    return Made(PhysicsJoint_Create(this, &def, PHYSICS_JOINT_PRISMATIC));
}

int32_t CPhysicsWorld::CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float gax, float gay,
                                         float gbx, float gby, float lax, float lay, float lbx, float lby, float ratio)
{
    const b2Vec2 groundA(gax, gay), groundB(gbx, gby);
    const b2Vec2 anchorA = a->body->GetWorldPoint(b2Vec2(lax, lay));
    const b2Vec2 anchorB = b->body->GetWorldPoint(b2Vec2(lbx, lby));
    if (!Physics_Check(ratio > b2_epsilon, L"b2PulleyJointDef::Initialize: ratio > b2_epsilon"))
        return -1;
    WakeBoth(a, b);
    b2PulleyJointDef def;
    def.Initialize(a->body, b->body, groundA, groundB, anchorA, anchorB, ratio);
    def.collideConnected = collide;
    return Made(PhysicsJoint_Create(this, &def, PHYSICS_JOINT_PULLEY));
}

int32_t CPhysicsWorld::CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, bool motor, bool collide, float x,
                                        float y, float axisX, float axisY, float maxTorque, float speed,
                                        float frequency, float dampingRatio)
{
    WakeBoth(a, b);
    b2WheelJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(x, y), b2Vec2(axisX, axisY));
    def.enableMotor = motor;
    def.collideConnected = collide;
    def.maxMotorTorque = maxTorque;
    def.motorSpeed = speed;
    CPhysicsJoint* wrapper = PhysicsJoint_Create(this, &def, PHYSICS_JOINT_WHEEL);
    if (wrapper) {
        wrapper->spring = PhysicsSpring{frequency, dampingRatio};
        Physics_ApplySpring(wrapper->joint, wrapper->spring);
    }
    return Made(wrapper);
}

int32_t CPhysicsWorld::CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float x, float y,
                                       float referenceDegrees, float frequency, float dampingRatio)
{
    WakeBoth(a, b);
    b2WeldJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(x, y));
    def.referenceAngle = referenceDegrees * -kDegreesToRadians;
    def.collideConnected = collide;
    CPhysicsJoint* wrapper = PhysicsJoint_Create(this, &def, PHYSICS_JOINT_WELD);
    if (wrapper) {
        wrapper->spring = PhysicsSpring{frequency, dampingRatio};
        Physics_ApplySpring(wrapper->joint, wrapper->spring);
    }
    return Made(wrapper);
}

int32_t CPhysicsWorld::CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, bool collide, float x, float y,
                                           float maxForce, float maxTorque)
{
    if (!Physics_Check(maxForce >= 0 && maxTorque >= 0, L"b2FrictionJoint: maximum force and torque >= 0"))
        return -1;
    WakeBoth(a, b);
    b2FrictionJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(x, y));
    def.collideConnected = collide;
    def.maxForce = maxForce;
    def.maxTorque = maxTorque;
    return Made(PhysicsJoint_Create(this, &def, PHYSICS_JOINT_FRICTION));
}

int32_t CPhysicsWorld::CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* first,
                                       CPhysicsJoint* second, float ratio)
{
    auto geared = [](const CPhysicsJoint* j) {
        return j->kind == PHYSICS_JOINT_REVOLUTE || j->kind == PHYSICS_JOINT_PRISMATIC;
    };
    if (!geared(first) || !geared(second))
        return -1;
    WakeBoth(a, b);
    b2GearJointDef def;
    def.bodyA = a->body;
    def.bodyB = b->body;
    def.joint1 = first->joint;
    def.joint2 = second->joint;
    def.ratio = ratio;
    def.collideConnected = false;
    return Made(PhysicsJoint_Create(this, &def, PHYSICS_JOINT_GEAR));
}

void CPhysicsJoint::EnableMotor(bool on)
{
    switch (kind) {
    case PHYSICS_JOINT_REVOLUTE:
        static_cast<b2RevoluteJoint*>(joint)->EnableMotor(on);
        break;
    case PHYSICS_JOINT_PRISMATIC:
        static_cast<b2PrismaticJoint*>(joint)->EnableMotor(on);
        break;
    case PHYSICS_JOINT_WHEEL:
        static_cast<b2WheelJoint*>(joint)->EnableMotor(on);
        break;
    default:
        break;
    }
}

float CPhysicsJoint::GetValue(int32_t code) const
{
    const PhysicsJointKind k = kind;
    switch (code) {
    case 0:
        return Pixels(this, joint->GetAnchorA().x);
    case 1:
        return Pixels(this, joint->GetAnchorA().y);
    case 2:
        return Pixels(this, joint->GetAnchorB().x);
    case 3:
        return Pixels(this, joint->GetAnchorB().y);
    case 4:
        return joint->GetReactionForce(InverseStep(this)).x;
    case 5:
        return joint->GetReactionForce(InverseStep(this)).y;
    case 6:
        return joint->GetReactionTorque(InverseStep(this));
    case 7:
        if (k == PHYSICS_JOINT_REVOLUTE)
            return As<b2RevoluteJoint>()->GetMotorSpeed();
        if (k == PHYSICS_JOINT_PRISMATIC)
            return As<b2PrismaticJoint>()->GetMotorSpeed();
        if (k == PHYSICS_JOINT_WHEEL)
            return As<b2WheelJoint>()->GetMotorSpeed();
        return 0;
    case 8:
        if (k == PHYSICS_JOINT_REVOLUTE)
            return As<b2RevoluteJoint>()->GetJointAngle();
        if (k == PHYSICS_JOINT_WELD)
            return static_cast<b2WeldJoint*>(joint)->GetReferenceAngle();
        return 0;
    case 9:
        if (k == PHYSICS_JOINT_REVOLUTE)
            return As<b2RevoluteJoint>()->GetMotorTorque(InverseStep(this));
        if (k == PHYSICS_JOINT_WHEEL)
            return As<b2WheelJoint>()->GetMotorTorque(InverseStep(this));
        return 0;
    case 10:
        if (k == PHYSICS_JOINT_REVOLUTE)
            return As<b2RevoluteJoint>()->GetMaxMotorTorque();
        if (k == PHYSICS_JOINT_WHEEL)
            return As<b2WheelJoint>()->GetMaxMotorTorque();
        return 0;
    case 11:
        if (k == PHYSICS_JOINT_PRISMATIC)
            return Pixels(this, As<b2PrismaticJoint>()->GetJointTranslation());
        if (k == PHYSICS_JOINT_WHEEL)
            return Pixels(this, As<b2WheelJoint>()->GetJointTranslation());
        return 0;
    case 12:
        if (k == PHYSICS_JOINT_PRISMATIC)
            return As<b2PrismaticJoint>()->GetJointSpeed();
        if (k == PHYSICS_JOINT_WHEEL)
            return As<b2WheelJoint>()->GetJointLinearSpeed();
        return 0;
    case 13:
        return k == PHYSICS_JOINT_PRISMATIC ? As<b2PrismaticJoint>()->GetMotorForce(InverseStep(this)) : 0;
    case 14:
        return k == PHYSICS_JOINT_PRISMATIC ? As<b2PrismaticJoint>()->GetMaxMotorForce() : 0;
    case 15:
        if (k == PHYSICS_JOINT_DISTANCE)
            return Pixels(this, As<b2DistanceJoint>()->GetLength());
        if (k == PHYSICS_JOINT_PULLEY)
            return Pixels(this, As<b2PulleyJoint>()->GetLengthA());
        return 0;
    case 16:
        return k == PHYSICS_JOINT_PULLEY ? Pixels(this, As<b2PulleyJoint>()->GetLengthB()) : 0;
    case 17:
        return k == PHYSICS_JOINT_DISTANCE || k == PHYSICS_JOINT_WHEEL || k == PHYSICS_JOINT_WELD
                   ? spring.dampingRatio
                   : 0;
    case 18:
        return k == PHYSICS_JOINT_DISTANCE || k == PHYSICS_JOINT_WHEEL || k == PHYSICS_JOINT_WELD ? spring.frequency
                                                                                                   : 0;
    case 19:
        return k == PHYSICS_JOINT_REVOLUTE ? As<b2RevoluteJoint>()->GetLowerLimit() * kRadiansToDegrees : 0;
    case 20:
        return k == PHYSICS_JOINT_REVOLUTE ? As<b2RevoluteJoint>()->GetUpperLimit() * kRadiansToDegrees : 0;
    case 21:
        return k == PHYSICS_JOINT_REVOLUTE && As<b2RevoluteJoint>()->IsLimitEnabled() ? 1 : 0;
    case 22:
        return k == PHYSICS_JOINT_ROPE ? Pixels(this, As<b2DistanceJoint>()->GetMaxLength()) : 0;
    case 23:
        return k == PHYSICS_JOINT_FRICTION ? As<b2FrictionJoint>()->GetMaxTorque() : 0;
    case 24:
        return k == PHYSICS_JOINT_FRICTION ? As<b2FrictionJoint>()->GetMaxForce() : 0;
    default:
        return 0;
    }
}

void CPhysicsJoint::SetValue(int32_t code, float value)
{
    const PhysicsJointKind k = kind;
    const bool springy = k == PHYSICS_JOINT_DISTANCE || k == PHYSICS_JOINT_WHEEL || k == PHYSICS_JOINT_WELD;
    switch (code) {
    case 7:
        if (k == PHYSICS_JOINT_REVOLUTE)
            As<b2RevoluteJoint>()->SetMotorSpeed(value);
        else if (k == PHYSICS_JOINT_PRISMATIC)
            As<b2PrismaticJoint>()->SetMotorSpeed(value);
        else if (k == PHYSICS_JOINT_WHEEL)
            As<b2WheelJoint>()->SetMotorSpeed(value);
        break;
    case 10:
        if (k == PHYSICS_JOINT_REVOLUTE)
            As<b2RevoluteJoint>()->SetMaxMotorTorque(value);
        else if (k == PHYSICS_JOINT_WHEEL)
            As<b2WheelJoint>()->SetMaxMotorTorque(value);
        break;
    case 14:
        if (k == PHYSICS_JOINT_PRISMATIC)
            As<b2PrismaticJoint>()->SetMaxMotorForce(value);
        break;
    case 15:
        if (k == PHYSICS_JOINT_DISTANCE)
            Physics_SetDistanceLength(As<b2DistanceJoint>(), value, spring);
        break;
    case 17:
        if (springy) {
            spring.dampingRatio = value;
            Physics_ApplySpring(joint, spring);
        }
        break;
    case 18:
        if (springy) {
            spring.frequency = value;
            Physics_ApplySpring(joint, spring);
        }
        break;
    case 19:
        if (k == PHYSICS_JOINT_REVOLUTE &&
            Physics_Check(value * kDegreesToRadians <= As<b2RevoluteJoint>()->GetUpperLimit(),
                          L"b2RevoluteJoint::SetLimits: lower limit above upper limit"))
            As<b2RevoluteJoint>()->SetLimits(value * kDegreesToRadians, As<b2RevoluteJoint>()->GetUpperLimit());
        break;
    case 20:
        if (k == PHYSICS_JOINT_REVOLUTE &&
            Physics_Check(As<b2RevoluteJoint>()->GetLowerLimit() <= value * kDegreesToRadians,
                          L"b2RevoluteJoint::SetLimits: lower limit above upper limit"))
            As<b2RevoluteJoint>()->SetLimits(As<b2RevoluteJoint>()->GetLowerLimit(), value * kDegreesToRadians);
        break;
    case 21:
        if (k == PHYSICS_JOINT_REVOLUTE)
            As<b2RevoluteJoint>()->EnableLimit(value > 0.5f);
        break;
    case 22:
        if (k == PHYSICS_JOINT_ROPE)
            As<b2DistanceJoint>()->SetMaxLength(value);
        break;
    case 23:
        if (k == PHYSICS_JOINT_FRICTION && Physics_Check(value >= 0, L"b2FrictionJoint::SetMaxTorque: torque >= 0"))
            As<b2FrictionJoint>()->SetMaxTorque(value);
        break;
    case 24:
        if (k == PHYSICS_JOINT_FRICTION && Physics_Check(value >= 0, L"b2FrictionJoint::SetMaxForce: force >= 0"))
            As<b2FrictionJoint>()->SetMaxForce(value);
        break;
    default:
        break;
    }
}
