// The physics joint built-ins: the creators resolve their two instances and check bodies and the
// world, then hand room points (scaled to metres) and radians to the world's creators.
#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Function/Function_PhysicsCommon.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Physics/Physics_Joint.h"
#include "engine/Physics/Physics_Object.h"

#include <cstdio>
#include <string>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr int32_t kFirstInstanceId = 100000;

// -1 self, -2 other, an object's first own instance, or an instance by id.
CGameInstance* Resolve(int32_t n, CGameInstance* self, CGameInstance* other)
{
    if (n == -1)
        return self;
    if (n == -2)
        return other;
    if (n < kFirstInstanceId) {
        CObjectType* type = Object_GetObject(n);
        return type && type->instances.head ? type->instances.head->item : nullptr;
    }
    return Instance_Find(n);
}

bool HasBody(const CGameInstance* i)
{
    return i->physicsObject && i->physicsObject->body;
}

// The two instances with bodies in a room with a world, or false after the report.
struct JointEnds {
    CPhysicsObject* a;
    CPhysicsObject* b;
    CPhysicsWorld* world;
};

bool Ends(const char* name, const DynValue* args, CGameInstance* self, CGameInstance* other, JointEnds* ends,
          bool gear = false)
{
    char text[256];
    CGameInstance* instances[2] = {};
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t n = QVGI32(args, k);
        instances[k] = Resolve(n, self, other);
        if (!instances[k]) {
            std::snprintf(text, sizeof text, "Unable to find instance: %d", n);
            Error_ShowRuntime(text, false);
            return false;
        }
    }
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!HasBody(instances[0]) || !HasBody(instances[1])) {
        if (world) {
            std::snprintf(text, sizeof text, "%s: An instance does not have an associated physics representation",
                          name);
            Error_ShowRuntime(text, false);
        } else {
            Error_ShowRuntime(kPhysicsNoWorld, false);
        }
        return false;
    }
    if (gear && (!PhysicsJoint_Find(QVGI32(args, 2)) || !PhysicsJoint_Find(QVGI32(args, 3)))) {
        Error_ShowRuntime(kPhysicsNoJoint, false);
        return false;
    }
    if (!world) {
        Error_ShowRuntime(kPhysicsNoWorld, false);
        return false;
    }
    *ends = JointEnds{instances[0]->physicsObject, instances[1]->physicsObject, world};
    return true;
}

BUILTIN(F_PhysicsJointDistanceCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_distance_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreateDistanceJoint(e.a, e.b, QVGB(args, 6), QVGF(args, 2) * s, QVGF(args, 3) * s,
                                                        QVGF(args, 4) * s, QVGF(args, 5) * s));
}

BUILTIN(F_PhysicsJointRopeCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_rope_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreateRopeJoint(e.a, e.b, QVGB(args, 7), QVGF(args, 2) * s, QVGF(args, 3) * s,
                                                    QVGF(args, 4) * s, QVGF(args, 5) * s, QVGF(args, 6) * s));
}

BUILTIN(F_PhysicsJointRevoluteCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_revolute_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreateRevoluteJoint(e.a, e.b, QVGB(args, 6), QVGB(args, 9), QVGB(args, 10),
                                                        QVGF(args, 2) * s, QVGF(args, 3) * s,
                                                        QVGF(args, 4) * kDegreesToRadians,
                                                        QVGF(args, 5) * kDegreesToRadians, QVGF(args, 7),
                                                        QVGF(args, 8)));
}

BUILTIN(F_PhysicsJointPrismaticCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_prismatic_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreatePrismaticJoint(e.a, e.b, QVGB(args, 8), QVGB(args, 11), QVGB(args, 12),
                                                         QVGF(args, 2) * s, QVGF(args, 3) * s, QVGF(args, 4),
                                                         QVGF(args, 5), QVGF(args, 6) * s, QVGF(args, 7) * s,
                                                         QVGF(args, 9), QVGF(args, 10)));
}

BUILTIN(F_PhysicsJointPulleyCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_pulley_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreatePulleyJoint(e.a, e.b, QVGB(args, 11), QVGF(args, 2) * s, QVGF(args, 3) * s,
                                                      QVGF(args, 4) * s, QVGF(args, 5) * s, QVGF(args, 6),
                                                      QVGF(args, 7), QVGF(args, 8), QVGF(args, 9), QVGF(args, 10)));
}

BUILTIN(F_PhysicsJointWheelCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_wheel_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreateWheelJoint(e.a, e.b, QVGB(args, 6), QVGB(args, 11), QVGF(args, 2) * s,
                                                     QVGF(args, 3) * s, QVGF(args, 4), QVGF(args, 5), QVGF(args, 7),
                                                     QVGF(args, 8), QVGF(args, 9), QVGF(args, 10)));
}

BUILTIN(F_PhysicsJointGearCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_gear_create", args, self, other, &e, true))
        return;
    Result_SetReal(result, e.world->CreateGearJoint(e.a, e.b, PhysicsJoint_Find(QVGI32(args, 2)),
                                                    PhysicsJoint_Find(QVGI32(args, 3)), QVGF(args, 4)));
}

BUILTIN(F_PhysicsJointWeldCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_weld_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreateWeldJoint(e.a, e.b, QVGB(args, 7), QVGF(args, 2) * s, QVGF(args, 3) * s,
                                                    QVGF(args, 4), QVGF(args, 5), QVGF(args, 6)));
}

BUILTIN(F_PhysicsJointFrictionCreate)
{
    Result_SetReal(result, -1);
    JointEnds e;
    if (!Ends("physics_joint_friction_create", args, self, other, &e))
        return;
    const float s = e.world->scale;
    Result_SetReal(result, e.world->CreateFrictionJoint(e.a, e.b, QVGB(args, 6), QVGF(args, 2) * s, QVGF(args, 3) * s,
                                                        QVGF(args, 4), QVGF(args, 5)));
}

CPhysicsJoint* JointOrReport(const DynValue* args)
{
    CPhysicsJoint* joint = PhysicsJoint_Find(QVGI32(args, 0));
    if (!joint)
        Error_ShowRuntime(kPhysicsNoJoint, false);
    return joint;
}

BUILTIN(F_PhysicsJointEnableMotor)
{
    if (CPhysicsJoint* joint = JointOrReport(args))
        joint->EnableMotor(QVGB(args, 1));
}

BUILTIN(F_PhysicsJointGetValue)
{
    Result_SetReal(result, 0);
    if (CPhysicsJoint* joint = JointOrReport(args))
        Result_SetReal(result, joint->GetValue(QVGI32(args, 1)));
}

BUILTIN(F_PhysicsJointSetValue)
{
    if (CPhysicsJoint* joint = JointOrReport(args))
        joint->SetValue(QVGI32(args, 1), QVGF(args, 2));
}

BUILTIN(F_PhysicsJointDelete)
{
    if (CPhysicsWorld* world = Physics_WorldOrReport())
        world->DeleteJoint(QVGI32(args, 0));
}

} // namespace

void Builtins_RegisterPhysicsJoints()
{
    Code_Function_Add("physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7);
    Code_Function_Add("physics_joint_rope_create", F_PhysicsJointRopeCreate, 8);
    Code_Function_Add("physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11);
    Code_Function_Add("physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13);
    Code_Function_Add("physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12);
    Code_Function_Add("physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12);
    Code_Function_Add("physics_joint_gear_create", F_PhysicsJointGearCreate, 5);
    Code_Function_Add("physics_joint_weld_create", F_PhysicsJointWeldCreate, 8);
    Code_Function_Add("physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7);
    Code_Function_Add("physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2);
    Code_Function_Add("physics_joint_get_value", F_PhysicsJointGetValue, 2);
    Code_Function_Add("physics_joint_set_value", F_PhysicsJointSetValue, 3);
    Code_Function_Add("physics_joint_delete", F_PhysicsJointDelete, 1);
}
