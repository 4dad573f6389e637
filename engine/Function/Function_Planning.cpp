// The path-planning built-ins: straight-line and potential steps and paths, and motion grids.
#include "engine/Function/Function_Game.h"

#include "engine/Code/Code_Error.h"
#include "engine/Motion/Motion_Grid.h"
#include "engine/Motion/Motion_Planning.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Path/Path_Main.h"

namespace {

// The path argument, or null after reporting that there is none.
CPath* PathArgument(const DynValue* args, int32_t n)
{
    const int32_t index = QVGI32(args, n);
    if (!Path_Exists(index)) {
        Error_ShowRuntime("Trying to assign to a non-existing path.", false);
        return nullptr;
    }
    return Path_GetPath(index);
}

MotionObstacles CheckAll(const DynValue* args, int32_t n)
{
    return {-1, QVGB(args, n)};
}

MotionObstacles Object(const DynValue* args, int32_t n)
{
    return {QVGI32(args, n), false};
}

BUILTIN(F_MpLinearStep)
{
    if (self)
        Result_SetReal(result, Motion_LinearStep(self, QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), CheckAll(args, 3)));
}

BUILTIN(F_MpLinearStepObject)
{
    if (self)
        Result_SetReal(result, Motion_LinearStep(self, QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), Object(args, 3)));
}

BUILTIN(F_MpPotentialStep)
{
    if (self)
        Result_SetReal(result,
                       Motion_PotentialStep(self, QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), CheckAll(args, 3)));
}

BUILTIN(F_MpPotentialStepObject)
{
    if (self)
        Result_SetReal(result, Motion_PotentialStep(self, QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), Object(args, 3)));
}

BUILTIN(F_MpPotentialSettings)
{
    Motion_PotentialSettings(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGB(args, 3));
}

BUILTIN(F_MpLinearPath)
{
    CPath* path = PathArgument(args, 0);
    if (path && self)
        Result_SetReal(result,
                       Motion_LinearPath(self, path, QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), CheckAll(args, 4)));
}

BUILTIN(F_MpLinearPathObject)
{
    CPath* path = PathArgument(args, 0);
    if (path && self)
        Result_SetReal(result,
                       Motion_LinearPath(self, path, QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), Object(args, 4)));
}

BUILTIN(F_MpPotentialPath)
{
    CPath* path = PathArgument(args, 0);
    if (path && self)
        Result_SetReal(result, Motion_PotentialPath(self, path, QVGF(args, 1), QVGF(args, 2), QVGF(args, 3),
                                                    QVGF(args, 4), CheckAll(args, 5)));
}

BUILTIN(F_MpPotentialPathObject)
{
    CPath* path = PathArgument(args, 0);
    if (path && self)
        Result_SetReal(result, Motion_PotentialPath(self, path, QVGF(args, 1), QVGF(args, 2), QVGF(args, 3),
                                                    QVGF(args, 4), Object(args, 5)));
}

BUILTIN(F_MpGridCreate)
{
    Result_SetReal(result, MotionGrid_Create(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3),
                                             QVGI32(args, 4), QVGI32(args, 5)));
}

BUILTIN(F_MpGridDestroy)
{
    MotionGrid_Destroy(QVGI32(args, 0));
}

BUILTIN(F_MpGridClearAll)
{
    MotionGrid_ClearAll(QVGI32(args, 0));
}

BUILTIN(F_MpGridClearCell)
{
    MotionGrid_ClearCell(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2));
}

BUILTIN(F_MpGridClearRectangle)
{
    MotionGrid_ClearRectangle(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4));
}

BUILTIN(F_MpGridAddCell)
{
    MotionGrid_AddCell(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2));
}

BUILTIN(F_MpGridGetCell)
{
    Result_SetReal(result, MotionGrid_GetCell(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2)));
}

BUILTIN(F_MpGridAddRectangle)
{
    MotionGrid_AddRectangle(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4));
}

BUILTIN(F_MpGridAddInstances)
{
    const int32_t grid = QVGI32(args, 0);
    const bool precise = QVGB(args, 2);
    InstanceIterator it;
    for (it.Begin(QVGI32(args, 1), self, other); CGameInstance* i = it.Current(); it.Next()) {
        if (i->Usable())
            MotionGrid_AddInstances(grid, i, precise);
    }
}

BUILTIN(F_MpGridPath)
{
    CPath* path = PathArgument(args, 1);
    if (path)
        Result_SetReal(result, MotionGrid_Path(QVGI32(args, 0), path, QVGI32(args, 2), QVGI32(args, 3),
                                               QVGI32(args, 4), QVGI32(args, 5), QVGB(args, 6)));
}

BUILTIN(F_MpGridDraw)
{
    MotionGrid_Draw(QVGI32(args, 0));
}

BUILTIN(F_MpGridToDsGrid)
{
    MotionGrid_ToDsGrid(QVGI32(args, 0), argc > 1 ? QVGI32(args, 1) : -1);
}

} // namespace

void Builtins_RegisterPlanning()
{
    Code_Function_Add("mp_linear_step", F_MpLinearStep, 4);
    Code_Function_Add("mp_linear_path", F_MpLinearPath, 5);
    Code_Function_Add("mp_linear_step_object", F_MpLinearStepObject, 4);
    Code_Function_Add("mp_linear_path_object", F_MpLinearPathObject, 5);
    Code_Function_Add("mp_potential_settings", F_MpPotentialSettings, 4);
    Code_Function_Add("mp_potential_step", F_MpPotentialStep, 4);
    Code_Function_Add("mp_potential_path", F_MpPotentialPath, 6);
    Code_Function_Add("mp_potential_step_object", F_MpPotentialStepObject, 4);
    Code_Function_Add("mp_potential_path_object", F_MpPotentialPathObject, 6);
    Code_Function_Add("mp_grid_create", F_MpGridCreate, 6);
    Code_Function_Add("mp_grid_destroy", F_MpGridDestroy, 1);
    Code_Function_Add("mp_grid_clear_all", F_MpGridClearAll, 1);
    Code_Function_Add("mp_grid_clear_cell", F_MpGridClearCell, 3);
    Code_Function_Add("mp_grid_clear_rectangle", F_MpGridClearRectangle, 5);
    Code_Function_Add("mp_grid_add_cell", F_MpGridAddCell, 3);
    Code_Function_Add("mp_grid_get_cell", F_MpGridGetCell, 3);
    Code_Function_Add("mp_grid_add_rectangle", F_MpGridAddRectangle, 5);
    Code_Function_Add("mp_grid_add_instances", F_MpGridAddInstances, 3);
    Code_Function_Add("mp_grid_path", F_MpGridPath, 7);
    Code_Function_Add("mp_grid_draw", F_MpGridDraw, 1);
    Code_Function_Add("mp_grid_to_ds_grid", F_MpGridToDsGrid, 1);
}
