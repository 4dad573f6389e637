// The physics particle built-ins: each needs the room's world and reports its own name when there
// is none; results are preset to -1 before that test.
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Physics.h"
#include "engine/Function/Function_PhysicsCommon.h"
#include "engine/Physics/Physics_Particles.h"

#include <cstdio>
#include <vector>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;

// The world, or null after "<name>() The current room does not have a physics world representation".
CPhysicsWorld* WorldFor(const char* name)
{
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) {
        char text[256];
        std::snprintf(text, sizeof text, "%s() %s", name, kPhysicsNoWorld);
        Error_ShowRuntime(text, false);
    }
    return world;
}

IBuffer* BufferOrReport(int32_t index)
{
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer)
        Error_ShowRuntime("Illegal Buffer Index", false);
    return buffer;
}

#define PARTICLE_BUILTIN(Name, Script)                                                                             \
    BUILTIN(Name)                                                                                                  \
    {                                                                                                              \
        CPhysicsWorld* world = WorldFor(Script);                                                                   \
        if (world)                                                                                                 \
            Name##_Body(world, result, args);                                                                      \
    }

// Built-ins with a real result: -1 stays when there is no world.
#define PARTICLE_REAL(Name, Script)                                                                                \
    BUILTIN(Name)                                                                                                  \
    {                                                                                                              \
        Result_SetReal(result, -1);                                                                                \
        CPhysicsWorld* world = WorldFor(Script);                                                                   \
        if (world)                                                                                                 \
            Name##_Body(world, result, args);                                                                      \
    }

using Args = const DynValue*;

void F_ParticleCreate_Body(CPhysicsWorld* w, DynValue* result, Args args)
{
    Result_SetReal(result, w->CreateParticle(QVGU32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3),
                                             QVGF(args, 4), uint32_t(QVGI32(args, 5)), QVGF(args, 6),
                                             QVGI32(args, 7)));
}
PARTICLE_REAL(F_ParticleCreate, "physics_particle_create")

void F_ParticleDelete_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->DeleteParticle(QVGI32(args, 0));
}
PARTICLE_BUILTIN(F_ParticleDelete, "physics_particle_delete")

void F_ParticleDeleteRegionCircle_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->DeleteParticlesInCircle(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}
PARTICLE_BUILTIN(F_ParticleDeleteRegionCircle, "physics_particle_delete_region_circle")

void F_ParticleDeleteRegionBox_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->DeleteParticlesInBox(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}
PARTICLE_BUILTIN(F_ParticleDeleteRegionBox, "physics_particle_delete_region_box")

void F_ParticleDeleteRegionPoly_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    std::vector<float> points;
    DsMutex_Lock();
    CDsList* list = DsList_GetList(QVGI32(args, 0));
    if (list) {
        // x, y pairs; an odd last value is left out.
        const int32_t n = list->Size() / 2 * 2;
        for (int32_t i = 0; i < n; ++i) {
            const DynValue* item = list->GetItem(i);
            points.push_back(item ? float(DynValue_ToReal(*item)) : 0.0f);
        }
    }
    DsMutex_Unlock();
    // A missing list has been reported by the lookup.
    if (!points.empty())
        w->DeleteParticlesInPolygon(points.data(), int32_t(points.size() / 2));
}
PARTICLE_BUILTIN(F_ParticleDeleteRegionPoly, "physics_particle_delete_region_poly")

void F_ParticleSetFlags_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->SetParticleFlags(QVGI32(args, 0), QVGU32(args, 1));
}
PARTICLE_BUILTIN(F_ParticleSetFlags, "physics_particle_set_flags")

void F_ParticleSetCategoryFlags_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->SetParticleCategoryFlags(QVGI32(args, 0), QVGU32(args, 1));
}
PARTICLE_BUILTIN(F_ParticleSetCategoryFlags, "physics_particle_set_category_flags")

void F_ParticleSetGroupFlags_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->SetParticleGroupFlags(QVGI32(args, 0), QVGU32(args, 1));
}
PARTICLE_BUILTIN(F_ParticleSetGroupFlags, "physics_particle_set_group_flags")

void F_ParticleGetGroupFlags_Body(CPhysicsWorld* w, DynValue* result, Args args)
{
    Result_SetReal(result, w->GetParticleGroupFlags(QVGI32(args, 0)));
}
PARTICLE_REAL(F_ParticleGetGroupFlags, "physics_particle_get_group_flags")

void F_ParticleDraw_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->DrawParticles(QVGU32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3));
}
PARTICLE_BUILTIN(F_ParticleDraw, "physics_particle_draw")

void F_ParticleDrawExt_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->DrawParticlesExt(QVGU32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGF(args, 4),
                        QVGF(args, 5), QVGF(args, 6) * kDegreesToRadians, uint32_t(QVGI32(args, 7)), QVGF(args, 8));
}
PARTICLE_BUILTIN(F_ParticleDrawExt, "physics_particle_draw_ext")

void F_ParticleCount_Body(CPhysicsWorld* w, DynValue* result, Args)
{
    Result_SetReal(result, double(w->particles->particles.size()));
}
PARTICLE_REAL(F_ParticleCount, "physics_particle_count")

void F_ParticleGetData_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    if (IBuffer* buffer = BufferOrReport(QVGI32(args, 0)))
        w->GetParticleData(buffer, QVGU32(args, 1));
}
PARTICLE_REAL(F_ParticleGetData, "physics_particle_get_data")

void F_ParticleGetDataParticle_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    if (IBuffer* buffer = BufferOrReport(QVGI32(args, 1)))
        w->GetParticleDataOfParticle(QVGI32(args, 0), buffer, QVGU32(args, 2));
}
PARTICLE_REAL(F_ParticleGetDataParticle, "physics_particle_get_data_particle")

void F_ParticleGroupBegin_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->BeginParticleGroup(QVGU32(args, 0), QVGU32(args, 1), uint32_t(QVGI32(args, 8)), QVGI32(args, 11),
                          QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5), QVGF(args, 6), QVGF(args, 7),
                          QVGF(args, 9), QVGF(args, 10));
}
PARTICLE_BUILTIN(F_ParticleGroupBegin, "physics_particle_group_begin")

void F_ParticleGroupCircle_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->ParticleGroupCircle(QVGF(args, 0));
}
PARTICLE_BUILTIN(F_ParticleGroupCircle, "physics_particle_group_circle")

void F_ParticleGroupBox_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->ParticleGroupBox(QVGF(args, 0), QVGF(args, 1));
}
PARTICLE_BUILTIN(F_ParticleGroupBox, "physics_particle_group_box")

void F_ParticleGroupPolygon_Body(CPhysicsWorld* w, DynValue*, Args)
{
    w->ParticleGroupPolygon();
}
PARTICLE_BUILTIN(F_ParticleGroupPolygon, "physics_particle_group_polygon")

void F_ParticleGroupAddPoint_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->ParticleGroupAddPoint(QVGF(args, 0), QVGF(args, 1));
}
PARTICLE_BUILTIN(F_ParticleGroupAddPoint, "physics_particle_group_add_point")

void F_ParticleGroupEnd_Body(CPhysicsWorld* w, DynValue* result, Args)
{
    Result_SetReal(result, w->EndParticleGroup());
}
PARTICLE_REAL(F_ParticleGroupEnd, "physics_particle_group_end")

void F_ParticleGroupJoin_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->JoinParticleGroups(QVGI32(args, 0), QVGI32(args, 1));
}
PARTICLE_BUILTIN(F_ParticleGroupJoin, "physics_particle_group_join")

void F_ParticleGroupDelete_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->DeleteParticleGroup(QVGI32(args, 0));
}
PARTICLE_BUILTIN(F_ParticleGroupDelete, "physics_particle_group_delete")

void F_ParticleGroupCount_Body(CPhysicsWorld* w, DynValue* result, Args args)
{
    Result_SetReal(result, w->GetParticleGroupCount(QVGI32(args, 0)));
}
PARTICLE_REAL(F_ParticleGroupCount, "physics_particle_group_count")

void F_ParticleGroupGetData_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    if (IBuffer* buffer = BufferOrReport(QVGI32(args, 1)))
        w->GetParticleGroupData(QVGI32(args, 0), buffer, QVGU32(args, 2));
}
PARTICLE_REAL(F_ParticleGroupGetData, "physics_particle_group_get_data")

template <CPhysicsWorld::GroupQuery Query>
void GroupValue(CPhysicsWorld* w, DynValue* result, Args args)
{
    Result_SetReal(result, w->GetParticleGroupValue(QVGI32(args, 0), Query));
}

#define PARTICLE_GROUP_VALUE(Name, Script, Query)                                                                  \
    BUILTIN(Name)                                                                                                  \
    {                                                                                                              \
        Result_SetReal(result, -1);                                                                                \
        if (CPhysicsWorld* world = WorldFor(Script))                                                               \
            GroupValue<CPhysicsWorld::Query>(world, result, args);                                                 \
    }
PARTICLE_GROUP_VALUE(F_ParticleGroupGetMass, "physics_particle_group_get_mass", GROUP_MASS)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetInertia, "physics_particle_group_get_inertia", GROUP_INERTIA)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetCentreX, "physics_particle_group_get_centre_x", GROUP_CENTRE_X)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetCentreY, "physics_particle_group_get_centre_y", GROUP_CENTRE_Y)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetVelX, "physics_particle_group_get_vel_x", GROUP_VEL_X)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetVelY, "physics_particle_group_get_vel_y", GROUP_VEL_Y)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetAngVel, "physics_particle_group_get_ang_vel", GROUP_ANG_VEL)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetX, "physics_particle_group_get_x", GROUP_X)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetY, "physics_particle_group_get_y", GROUP_Y)
PARTICLE_GROUP_VALUE(F_ParticleGroupGetAngle, "physics_particle_group_get_angle", GROUP_ANGLE)

// The system's settings: lengths in pixels to scripts, metres inside.
void F_ParticleGetMaxCount_Body(CPhysicsWorld* w, DynValue* result, Args)
{
    Result_SetReal(result, w->particles->maxCount);
}
PARTICLE_REAL(F_ParticleGetMaxCount, "physics_particle_get_max_count")

void F_ParticleGetRadius_Body(CPhysicsWorld* w, DynValue* result, Args)
{
    Result_SetReal(result, w->particles->radius / w->scale);
}
PARTICLE_REAL(F_ParticleGetRadius, "physics_particle_get_radius")

void F_ParticleGetDensity_Body(CPhysicsWorld* w, DynValue* result, Args)
{
    Result_SetReal(result, w->particles->density);
}
PARTICLE_REAL(F_ParticleGetDensity, "physics_particle_get_density")

void F_ParticleGetDamping_Body(CPhysicsWorld* w, DynValue* result, Args)
{
    Result_SetReal(result, w->particles->damping);
}
PARTICLE_REAL(F_ParticleGetDamping, "physics_particle_get_damping")

void F_ParticleGetGravityScale_Body(CPhysicsWorld* w, DynValue* result, Args)
{
    Result_SetReal(result, w->particles->gravityScale);
}
PARTICLE_REAL(F_ParticleGetGravityScale, "physics_particle_get_gravity_scale")

void F_ParticleSetMaxCount_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->particles->maxCount = QVGI32(args, 0);
}
PARTICLE_BUILTIN(F_ParticleSetMaxCount, "physics_particle_set_max_count")

void F_ParticleSetRadius_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->particles->radius = QVGF(args, 0) * w->scale;
}
PARTICLE_BUILTIN(F_ParticleSetRadius, "physics_particle_set_radius")

void F_ParticleSetDensity_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->particles->density = QVGF(args, 0);
}
PARTICLE_BUILTIN(F_ParticleSetDensity, "physics_particle_set_density")

void F_ParticleSetDamping_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->particles->damping = QVGF(args, 0);
}
PARTICLE_BUILTIN(F_ParticleSetDamping, "physics_particle_set_damping")

void F_ParticleSetGravityScale_Body(CPhysicsWorld* w, DynValue*, Args args)
{
    w->particles->gravityScale = QVGF(args, 0);
}
PARTICLE_BUILTIN(F_ParticleSetGravityScale, "physics_particle_set_gravity_scale")

} // namespace

void Builtins_RegisterPhysicsParticles()
{
    Code_Function_Add("physics_particle_create", F_ParticleCreate, 8);
    Code_Function_Add("physics_particle_delete", F_ParticleDelete, 1);
    Code_Function_Add("physics_particle_delete_region_circle", F_ParticleDeleteRegionCircle, 3);
    Code_Function_Add("physics_particle_delete_region_box", F_ParticleDeleteRegionBox, 4);
    Code_Function_Add("physics_particle_delete_region_poly", F_ParticleDeleteRegionPoly, 1);
    Code_Function_Add("physics_particle_set_flags", F_ParticleSetFlags, 2);
    Code_Function_Add("physics_particle_set_category_flags", F_ParticleSetCategoryFlags, 2);
    Code_Function_Add("physics_particle_set_group_flags", F_ParticleSetGroupFlags, 2);
    Code_Function_Add("physics_particle_get_group_flags", F_ParticleGetGroupFlags, 1);
    Code_Function_Add("physics_particle_draw", F_ParticleDraw, 4);
    Code_Function_Add("physics_particle_draw_ext", F_ParticleDrawExt, 9);
    Code_Function_Add("physics_particle_count", F_ParticleCount, 0);
    Code_Function_Add("physics_particle_get_data", F_ParticleGetData, 2);
    Code_Function_Add("physics_particle_get_data_particle", F_ParticleGetDataParticle, 3);
    Code_Function_Add("physics_particle_group_begin", F_ParticleGroupBegin, 12);
    Code_Function_Add("physics_particle_group_circle", F_ParticleGroupCircle, 1);
    Code_Function_Add("physics_particle_group_box", F_ParticleGroupBox, 2);
    Code_Function_Add("physics_particle_group_polygon", F_ParticleGroupPolygon, 0);
    Code_Function_Add("physics_particle_group_add_point", F_ParticleGroupAddPoint, 2);
    Code_Function_Add("physics_particle_group_end", F_ParticleGroupEnd, 0);
    Code_Function_Add("physics_particle_group_join", F_ParticleGroupJoin, 2);
    Code_Function_Add("physics_particle_group_delete", F_ParticleGroupDelete, 1);
    Code_Function_Add("physics_particle_group_count", F_ParticleGroupCount, 1);
    Code_Function_Add("physics_particle_group_get_data", F_ParticleGroupGetData, 3);
    Code_Function_Add("physics_particle_group_get_mass", F_ParticleGroupGetMass, 1);
    Code_Function_Add("physics_particle_group_get_inertia", F_ParticleGroupGetInertia, 1);
    Code_Function_Add("physics_particle_group_get_centre_x", F_ParticleGroupGetCentreX, 1);
    Code_Function_Add("physics_particle_group_get_centre_y", F_ParticleGroupGetCentreY, 1);
    Code_Function_Add("physics_particle_group_get_vel_x", F_ParticleGroupGetVelX, 1);
    Code_Function_Add("physics_particle_group_get_vel_y", F_ParticleGroupGetVelY, 1);
    Code_Function_Add("physics_particle_group_get_ang_vel", F_ParticleGroupGetAngVel, 1);
    Code_Function_Add("physics_particle_group_get_x", F_ParticleGroupGetX, 1);
    Code_Function_Add("physics_particle_group_get_y", F_ParticleGroupGetY, 1);
    Code_Function_Add("physics_particle_group_get_angle", F_ParticleGroupGetAngle, 1);
    Code_Function_Add("physics_particle_get_max_count", F_ParticleGetMaxCount, 0);
    Code_Function_Add("physics_particle_get_radius", F_ParticleGetRadius, 0);
    Code_Function_Add("physics_particle_get_density", F_ParticleGetDensity, 0);
    Code_Function_Add("physics_particle_get_damping", F_ParticleGetDamping, 0);
    Code_Function_Add("physics_particle_get_gravity_scale", F_ParticleGetGravityScale, 0);
    Code_Function_Add("physics_particle_set_max_count", F_ParticleSetMaxCount, 1);
    Code_Function_Add("physics_particle_set_radius", F_ParticleSetRadius, 1);
    Code_Function_Add("physics_particle_set_density", F_ParticleSetDensity, 1);
    Code_Function_Add("physics_particle_set_damping", F_ParticleSetDamping, 1);
    Code_Function_Add("physics_particle_set_gravity_scale", F_ParticleSetGravityScale, 1);
}
