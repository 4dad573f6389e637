// The CD-audio built-ins with their fixed answers; those that do nothing leave the result undefined.
#include "engine/Function/Function_CDAudio.h"

#include "engine/Code/Code_Function.h"

namespace {

void F_CD_Nothing(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*) {}

void F_CD_True(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(1.0);
}

void F_CD_Zero(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(0.0);
}

} // namespace

void Builtins_RegisterCDAudio()
{
    Code_Function_Add("cd_init", F_CD_Nothing, 0);
    Code_Function_Add("cd_present", F_CD_True, 0);
    Code_Function_Add("cd_number", F_CD_Zero, 0);
    Code_Function_Add("cd_playing", F_CD_Zero, 0);
    Code_Function_Add("cd_paused", F_CD_Zero, 0);
    Code_Function_Add("cd_track", F_CD_Zero, 0);
    Code_Function_Add("cd_length", F_CD_Zero, 0);
    Code_Function_Add("cd_track_length", F_CD_Zero, 1);
    Code_Function_Add("cd_position", F_CD_Zero, 0);
    Code_Function_Add("cd_track_position", F_CD_Zero, 0);
    Code_Function_Add("cd_play", F_CD_Nothing, 2);
    Code_Function_Add("cd_stop", F_CD_Nothing, 0);
    Code_Function_Add("cd_pause", F_CD_Nothing, 0);
    Code_Function_Add("cd_resume", F_CD_Nothing, 0);
    Code_Function_Add("cd_set_position", F_CD_Nothing, 1);
    Code_Function_Add("cd_set_track_position", F_CD_Nothing, 1);
    Code_Function_Add("cd_open_door", F_CD_Nothing, 0);
    Code_Function_Add("cd_close_door", F_CD_Nothing, 0);
}
