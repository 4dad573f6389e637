// GPU render-state built-ins: the pending blend, depth, fog, cull, colour-write and alpha-test
// states, the per-stage sampler states, the state stack, the state map, and the lighting
// read-back. Everything is stored in and read from the renderer's state cache.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Lights.h"
#include "engine/Support/Support_Console.h"

#include <cstdlib>
#include <cstring>

namespace {

struct StateKey {
    const char* key;
    int index;
    bool isFloat;
};

const StateKey kGpuStateKeyTable[] = {
    {"blendenable", RenderState_BlendEnable, false},     {"ztestenable", RenderState_ZTestEnable, false},
    {"zfunc", RenderState_ZFunc, false},                 {"zwriteenable", RenderState_ZWriteEnable, false},
    {"fogenable", RenderState_FogEnable, false},         {"fogcolor", RenderState_FogColour, false},
    {"fogstart", RenderState_FogStart, true},            {"fogend", RenderState_FogEnd, true},
    {"cullmode", RenderState_CullMode, false},           {"srcblend", RenderState_SrcBlend, false},
    {"destblend", RenderState_DestBlend, false},         {"srcblendalpha", RenderState_SrcBlendAlpha, false},
    {"destblendalpha", RenderState_DestBlendAlpha, false}, {"sepalphaenable", RenderState_SepAlphaEnable, false},
    {"colorwriteenable", RenderState_ColourWriteEnable, false}, {"alphatestenable", RenderState_AlphaTestEnable, false},
    {"alphatestref", RenderState_AlphaTestRef, false},   {"alphatestfunc", RenderState_AlphaTestFunc, false},
};

const StateKey kGpuSamplerKeyTable[] = {
    {"magfilter", SamplerState_MagFilter, false}, {"minfilter", SamplerState_MinFilter, false},
    {"mipfilter", SamplerState_MipFilter, false}, {"addressu", SamplerState_AddressU, false},
    {"addressv", SamplerState_AddressV, false},   {"mipmip", SamplerState_MinMip, true},
    {"maxmip", SamplerState_MaxMip, true},        {"mipbias", SamplerState_MipBias, true},
    {"maxaniso", SamplerState_MaxAniso, false},   {"mipenable", SamplerState_MipEnable, false},
};

uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double WordValue(uint32_t word, bool isFloat)
{
    return isFloat ? double(BitsFloat(word)) : double(word);
}

uint32_t ValueWord(const DynValue& value, bool isFloat)
{
    return isFloat ? FloatBits(float(DynValue_ToReal(value))) : uint32_t(int32_t(DynValue_ToReal(value)));
}

void Report(const char* message)
{
    Error_ShowRuntime(message, false);
}

bool ArgCount(int32_t argc, int32_t expected, const char* message)
{
    if (argc == expected)
        return true;
    Report(message);
    return false;
}

// The entries of row 0 of an array argument, or -1 when it is not an array.
int32_t RowLength(const DynValue& value)
{
    if (value.Kind() != KIND_ARRAY || !value.arr)
        return -1;
    return value.arr->rowCount > 0 ? value.arr->rows[0].length : 0;
}

// n values, from n arguments or from one array argument of `arrayLength` entries (at least
// `arrayLength` when atLeast). False after reporting a wrong form.
bool ReadValues(int32_t argc, const DynValue* args, int n, bool atLeast, const char* badArray, const char* badCount,
                const DynValue** out)
{
    if (argc == n) {
        for (int i = 0; i < n; ++i)
            out[i] = &args[i];
        return true;
    }
    if (argc == 1) {
        const int32_t length = RowLength(args[0]);
        if (length == n || (atLeast && length > n)) {
            for (int i = 0; i < n; ++i)
                out[i] = &args[0].arr->rows[0].elements[i];
            return true;
        }
        Report(badArray);
        return false;
    }
    Report(badCount);
    return false;
}

int32_t ToInt(const DynValue& v)
{
    return int32_t(DynValue_ToReal(v));
}

void SetBlend(uint32_t src, uint32_t dst, uint32_t srcAlpha, uint32_t dstAlpha, uint32_t separate)
{
    g_GpuState.SetState(RenderState_SrcBlend, src);
    g_GpuState.SetState(RenderState_DestBlend, dst);
    g_GpuState.SetState(RenderState_SrcBlendAlpha, srcAlpha);
    g_GpuState.SetState(RenderState_DestBlendAlpha, dstAlpha);
    g_GpuState.SetState(RenderState_SepAlphaEnable, separate);
}

// ---- render-state setters

template <int Index, bool Bool>
void SetOne(DynValue* result, int32_t argc, const DynValue* args, const char* message)
{
    Result_SetReal(result, -1.0);
    if (!ArgCount(argc, 1, message))
        return;
    g_GpuState.SetState(Index, Bool ? uint32_t(QVGB(args, 0)) : uint32_t(QVGI32(args, 0)));
}

BUILTIN(F_SetBlendEnable)
{
    SetOne<RenderState_BlendEnable, false>(
        result, argc, args, "gpu_set_blendenable() - wrong number of parameters (takes a single true/false parameter)");
}

BUILTIN(F_SetZTestEnable)
{
    SetOne<RenderState_ZTestEnable, false>(
        result, argc, args, "gpu_set_ztestenable() - wrong number of parameters (takes a single true/false parameter)");
}

BUILTIN(F_SetZFunc)
{
    SetOne<RenderState_ZFunc, false>(result, argc, args, "gpu_set_zfunc() - should be passed a single parameter");
}

BUILTIN(F_SetZWriteEnable)
{
    SetOne<RenderState_ZWriteEnable, true>(
        result, argc, args, "gpu_set_zwriteenable() - wrong number of parameters (takes a single true/false parameter)");
}

BUILTIN(F_SetCullMode)
{
    SetOne<RenderState_CullMode, false>(result, argc, args, "gpu_set_cullmode() - should be passed a single parameter");
}

BUILTIN(F_SetAlphaTestEnable)
{
    SetOne<RenderState_AlphaTestEnable, true>(
        result, argc, args,
        "gpu_set_alphatestenable() - wrong number of parameters (takes a single true/false parameter)");
}

BUILTIN(F_SetAlphaTestRef)
{
    SetOne<RenderState_AlphaTestRef, false>(
        result, argc, args,
        "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)");
}

BUILTIN(F_SetAlphaTestFunc)
{
    SetOne<RenderState_AlphaTestFunc, false>(result, argc, args,
                                             "gpu_set_alphatestfunc() - should be passed a single parameter");
}

BUILTIN(F_SetBlendMode)
{
    Result_SetReal(result, -1.0);
    if (!ArgCount(argc, 1, "gpu_set_blendmode() - should be passed a single parameter"))
        return;
    switch (QVGI32(args, 0)) {
    case 3: SetBlend(1, 4, 1, 4, 0); break;
    case 1: SetBlend(5, 2, 5, 2, 0); break;
    case 2: SetBlend(5, 4, 5, 4, 0); break;
    default: SetBlend(5, 6, 5, 6, 0); break;
    }
}

BUILTIN(F_SetBlendModeExt)
{
    Result_SetReal(result, -1.0);
    const DynValue* v[2];
    if (!ReadValues(argc, args, 2, true, "gpu_set_blendmode_ext() - invalid array (must be 2 values)",
                    "gpu_set_blendmode_ext() - should be passed two parameters", v))
        return;
    const uint32_t src = uint32_t(ToInt(*v[0])), dst = uint32_t(ToInt(*v[1]));
    SetBlend(src, dst, src, dst, 0);
}

BUILTIN(F_SetBlendModeExtSepAlpha)
{
    Result_SetReal(result, -1.0);
    const DynValue* v[4];
    if (!ReadValues(argc, args, 4, false, "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)",
                    "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters", v))
        return;
    SetBlend(uint32_t(ToInt(*v[0])), uint32_t(ToInt(*v[1])), uint32_t(ToInt(*v[2])), uint32_t(ToInt(*v[3])), 1);
}

BUILTIN(F_SetColourWriteEnable)
{
    Result_SetReal(result, -1.0);
    const DynValue* v[4];
    if (!ReadValues(argc, args, 4, false, "gpu_set_colourwriteenable() - invalid array (must be 4 values)",
                    "gpu_set_colourwriteenable() - should be passed four parameters", v))
        return;
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (ToInt(*v[i]) != 0)
            mask |= 1u << i;
    g_GpuState.SetState(RenderState_ColourWriteEnable, mask);
}

BUILTIN(F_SetFog)
{
    Result_SetReal(result, -1.0);
    const DynValue* v[4];
    if (!ReadValues(argc, args, 4, false, "gpu_set_fog() - invalid array (must be 4 values)",
                    "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))", v))
        return;
    const int32_t enable = ToInt(*v[0]);
    g_GpuState.SetState(RenderState_FogEnable, uint32_t(enable));
    if (enable == 0)
        return;
    g_GpuState.SetState(RenderState_FogColour, (uint32_t(ToInt(*v[1])) & 0xFFFFFF) | 0xFF000000u);
    g_GpuState.SetState(RenderState_FogStart, FloatBits(float(DynValue_ToReal(*v[2]))));
    g_GpuState.SetState(RenderState_FogEnd, FloatBits(float(DynValue_ToReal(*v[3]))));
}

// ---- render-state getters

bool NoArgs(int32_t argc, const char* name)
{
    if (argc == 0)
        return true;
    char message[128];
    std::snprintf(message, sizeof message, "%s() - shouldn't take any arguments", name);
    Report(message);
    return false;
}

template <int Index, bool Flag>
void GetOne(DynValue* result, int32_t argc, const char* name)
{
    Result_SetReal(result, 0.0);
    if (!NoArgs(argc, name))
        return;
    const uint32_t word = g_GpuState.GetState(Index);
    Result_SetReal(result, Flag ? (word != 0 ? 1.0 : 0.0) : double(word));
}

BUILTIN(F_GetBlendEnable) { GetOne<RenderState_BlendEnable, true>(result, argc, "gpu_get_blendenable"); }
BUILTIN(F_GetZTestEnable) { GetOne<RenderState_ZTestEnable, true>(result, argc, "gpu_get_ztestenable"); }
BUILTIN(F_GetZWriteEnable) { GetOne<RenderState_ZWriteEnable, true>(result, argc, "gpu_get_zwriteenable"); }
BUILTIN(F_GetAlphaTestEnable) { GetOne<RenderState_AlphaTestEnable, true>(result, argc, "gpu_get_alphatestenable"); }
BUILTIN(F_GetZFunc) { GetOne<RenderState_ZFunc, false>(result, argc, "gpu_get_zfunc"); }
BUILTIN(F_GetCullMode) { GetOne<RenderState_CullMode, false>(result, argc, "gpu_get_cullmode"); }
BUILTIN(F_GetAlphaTestRef) { GetOne<RenderState_AlphaTestRef, false>(result, argc, "gpu_get_alphatestref"); }
BUILTIN(F_GetAlphaTestFunc) { GetOne<RenderState_AlphaTestFunc, false>(result, argc, "gpu_get_alphatestfunc"); }
BUILTIN(F_GetBlendSrc) { GetOne<RenderState_SrcBlend, false>(result, argc, "gpu_get_blendmode_src"); }
BUILTIN(F_GetBlendDest) { GetOne<RenderState_DestBlend, false>(result, argc, "gpu_get_blendmode_dest"); }
BUILTIN(F_GetBlendSrcAlpha) { GetOne<RenderState_SrcBlendAlpha, false>(result, argc, "gpu_get_blendmode_srcalpha"); }
BUILTIN(F_GetBlendDestAlpha)
{
    GetOne<RenderState_DestBlendAlpha, false>(result, argc, "gpu_get_blendmode_destalpha");
}

BUILTIN(F_GetBlendMode)
{
    Result_SetReal(result, -1.0);
    if (!NoArgs(argc, "gpu_get_blendmode"))
        return;
    const uint32_t src = g_GpuState.GetState(RenderState_SrcBlend), dst = g_GpuState.GetState(RenderState_DestBlend);
    if (g_GpuState.GetState(RenderState_SrcBlendAlpha) != src || g_GpuState.GetState(RenderState_DestBlendAlpha) != dst)
        return;
    double mode = -1;
    if (src == 1 && dst == 4)
        mode = 3;
    else if (src == 5 && dst == 2)
        mode = 1;
    else if (src == 5 && dst == 4)
        mode = 2;
    else if (src == 5 && dst == 6)
        mode = 0;
    Result_SetReal(result, mode);
}

BUILTIN(F_GetBlendModeExt)
{
    Result_SetReal(result, -1.0);
    if (!NoArgs(argc, "gpu_get_blendmode_ext"))
        return;
    const double v[2] = {double(g_GpuState.GetState(RenderState_SrcBlend)),
                         double(g_GpuState.GetState(RenderState_DestBlend))};
    LayerArgs_SetRealArray(result, v, 2);
}

BUILTIN(F_GetBlendModeExtSepAlpha)
{
    Result_SetReal(result, -1.0);
    if (!NoArgs(argc, "gpu_get_blendmode_ext_sepalpha"))
        return;
    const double v[4] = {
        double(g_GpuState.GetState(RenderState_SrcBlend)), double(g_GpuState.GetState(RenderState_DestBlend)),
        double(g_GpuState.GetState(RenderState_SrcBlendAlpha)), double(g_GpuState.GetState(RenderState_DestBlendAlpha))};
    LayerArgs_SetRealArray(result, v, 4);
}

BUILTIN(F_GetColourWriteEnable)
{
    Result_SetReal(result, 0.0);
    if (!NoArgs(argc, "gpu_get_colorwriteenable_r"))
        return;
    const uint32_t mask = g_GpuState.GetState(RenderState_ColourWriteEnable);
    const double v[4] = {double((mask >> 0) & 1), double((mask >> 1) & 1), double((mask >> 2) & 1),
                         double((mask >> 3) & 1)};
    LayerArgs_SetRealArray(result, v, 4);
}

BUILTIN(F_GetFog)
{
    const double v[4] = {g_GpuState.GetState(RenderState_FogEnable) ? 1.0 : 0.0,
                         double(g_GpuState.GetState(RenderState_FogColour)),
                         double(BitsFloat(g_GpuState.GetState(RenderState_FogStart))),
                         double(BitsFloat(g_GpuState.GetState(RenderState_FogEnd)))};
    LayerArgs_SetRealArray(result, v, 4);
}

// ---- sampler setters and getters

enum class Store { Filter, Repeat, Int, Float, Aniso };

void StoreStage(int stage, int index, Store how, const DynValue* value)
{
    switch (how) {
    case Store::Filter: {
        const uint32_t on = QVGB(value, 0) ? 1 : 0;
        g_GpuState.SetStageState(stage, SamplerState_MagFilter, on);
        g_GpuState.SetStageState(stage, SamplerState_MinFilter, on);
        break;
    }
    case Store::Repeat: {
        const uint32_t clamp = QVGB(value, 0) ? 0 : 1;
        g_GpuState.SetStageState(stage, SamplerState_AddressU, clamp);
        g_GpuState.SetStageState(stage, SamplerState_AddressV, clamp);
        break;
    }
    case Store::Int:
    case Store::Aniso: g_GpuState.SetStageState(stage, index, uint32_t(QVGI32(value, 0))); break;
    case Store::Float: g_GpuState.SetStageState(stage, index, FloatBits(QVGF(value, 0))); break;
    }
}

struct SamplerSetter {
    const char* plain;
    const char* ext;
    int index;
    Store how;
    const char* plainMessage;
    const char* extMessage;
};

bool AnisoInRange(Store how, const DynValue* value)
{
    if (how != Store::Aniso)
        return true;
    const int32_t v = QVGI32(value, 0);
    if (v >= 1 && v <= 16)
        return true;
    DebugOutput("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return false;
}

void SetSampler(const SamplerSetter& s, DynValue* result, int32_t argc, const DynValue* args)
{
    Result_SetReal(result, -1.0);
    if (!ArgCount(argc, 1, s.plainMessage) || !AnisoInRange(s.how, &args[0]))
        return;
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        StoreStage(stage, s.index, s.how, &args[0]);
}

void SetSamplerExt(const SamplerSetter& s, DynValue* result, int32_t argc, const DynValue* args)
{
    Result_SetReal(result, -1.0);
    if (!ArgCount(argc, 2, s.extMessage))
        return;
    const int32_t stage = QVGI32(args, 0);
    if (!AnisoInRange(s.how, &args[1]) || stage < 0 || stage >= kTextureStageCount)
        return;
    StoreStage(stage, s.index, s.how, &args[1]);
}

const SamplerSetter kSamplerSetters[] = {
    {"gpu_set_texfilter", "gpu_set_texfilter_ext", 0, Store::Filter,
     "gpu_set_texfilter() - should be passed a single parameter",
     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)"},
    {"gpu_set_texrepeat", "gpu_set_texrepeat_ext", 2, Store::Repeat,
     "gpu_set_texrepeat() - should be passed a single parameter",
     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)"},
    {"gpu_set_tex_mip_filter", "gpu_set_tex_mip_filter_ext", SamplerState_MipFilter, Store::Int,
     "gpu_set_texmipfilter() - should be passed a single parameter",
     "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)"},
    {"gpu_set_tex_mip_bias", "gpu_set_tex_mip_bias_ext", SamplerState_MipBias, Store::Float,
     "gpu_set_texmipbias() - should be passed a single parameter",
     "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)"},
    {"gpu_set_tex_min_mip", "gpu_set_tex_min_mip_ext", SamplerState_MinMip, Store::Float,
     "gpu_set_texminmip() - should be passed a single parameter",
     "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)"},
    {"gpu_set_tex_max_mip", "gpu_set_tex_max_mip_ext", SamplerState_MaxMip, Store::Float,
     "gpu_set_texmaxmip() - should be passed a single parameter",
     "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)"},
    {"gpu_set_tex_max_aniso", "gpu_set_tex_max_aniso_ext", SamplerState_MaxAniso, Store::Aniso,
     "gpu_set_texmaxaniso() - should be passed a single parameter",
     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)"},
    {"gpu_set_tex_mip_enable", "gpu_set_tex_mip_enable_ext", SamplerState_MipEnable, Store::Int,
     "gpu_set_texmipenable() - should be passed a single parameter",
     "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)"},
};

enum class Read { Filter, Repeat, Int, Float };

struct SamplerGetter {
    int index;
    Read how;
    double preset;
    const char* plainMessage;
    const char* extMessage;
};

const SamplerGetter kSamplerGetters[] = {
    {SamplerState_MagFilter, Read::Filter, 0, "gpu_get_texfilter() - shouldn't take any arguments",
     "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index"},
    {SamplerState_AddressU, Read::Repeat, 0, "gpu_get_texrepeat() - shouldn't take any arguments",
     "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index"},
    {SamplerState_MipFilter, Read::Int, -1, "gpu_get_texmipfilter() - shouldn't take any arguments",
     "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index"},
    {SamplerState_MipBias, Read::Float, -1, "gpu_get_texmipbias() - shouldn't take any parameters",
     "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index"},
    {SamplerState_MinMip, Read::Float, -1, "gpu_get_texminmip() - shouldn't take any parameters",
     "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index"},
    {SamplerState_MaxMip, Read::Float, -1, "gpu_get_texmaxmip() - shouldn't take any parameters",
     "gpu_get_texmaxmip_ext() - should take stage index"},
    {SamplerState_MaxAniso, Read::Int, -1, "gpu_get_texmaxaniso() - shouldn't take any parameters",
     "gpu_get_texmaxaniso_ext() - should take stage index"},
    {SamplerState_MipEnable, Read::Int, -1, "gpu_get_texmipenable() - shouldn't take any parameters",
     "gpu_get_texmipenable_ext() - should take stage index"},
};

double ReadStage(const SamplerGetter& g, int stage)
{
    const uint32_t word = g_GpuState.GetStageState(stage, g.index);
    switch (g.how) {
    case Read::Filter: return word == 1 ? 1.0 : 0.0;
    case Read::Repeat: return word == 0 ? 1.0 : 0.0;
    case Read::Int: return double(word);
    case Read::Float: return double(BitsFloat(word));
    }
    return 0.0;
}

void GetSampler(const SamplerGetter& g, DynValue* result, int32_t argc)
{
    Result_SetReal(result, g.preset);
    if (ArgCount(argc, 0, g.plainMessage))
        Result_SetReal(result, ReadStage(g, 0));
}

void GetSamplerExt(const SamplerGetter& g, DynValue* result, int32_t argc, const DynValue* args)
{
    Result_SetReal(result, g.preset);
    if (!ArgCount(argc, 1, g.extMessage))
        return;
    const int32_t stage = QVGI32(args, 0);
    if (stage >= 0 && stage < kTextureStageCount)
        Result_SetReal(result, ReadStage(g, stage));
}

#define SAMPLER_BUILTINS(n)                                                                             \
    BUILTIN(F_SetSampler##n) { SetSampler(kSamplerSetters[n], result, argc, args); }                   \
    BUILTIN(F_SetSamplerExt##n) { SetSamplerExt(kSamplerSetters[n], result, argc, args); }             \
    BUILTIN(F_GetSampler##n) { GetSampler(kSamplerGetters[n], result, argc); }                         \
    BUILTIN(F_GetSamplerExt##n) { GetSamplerExt(kSamplerGetters[n], result, argc, args); }

SAMPLER_BUILTINS(0)
SAMPLER_BUILTINS(1)
SAMPLER_BUILTINS(2)
SAMPLER_BUILTINS(3)
SAMPLER_BUILTINS(4)
SAMPLER_BUILTINS(5)
SAMPLER_BUILTINS(6)
SAMPLER_BUILTINS(7)

// ---- stack and map

BUILTIN(F_PushState)
{
    g_GpuState.PushStates();
}

BUILTIN(F_PopState)
{
    g_GpuState.PopStates();
}

BUILTIN(F_GetState)
{
    Result_SetReal(result, -1.0);
    DsMutexGuard lock;
    const int32_t index = DsMap_CreateWithValues(0, nullptr);
    CDsMap* map = DsMap_GetMap(index);
    if (!map)
        return;
    for (const StateKey& k : kGpuStateKeyTable)
        map->AddKeyValue(k.key, nullptr, WordValue(g_GpuState.GetState(k.index), k.isFloat));
    char key[32];
    for (const StateKey& k : kGpuSamplerKeyTable) {
        for (int stage = 0; stage < kTextureStageCount; ++stage) {
            std::snprintf(key, sizeof key, "%s%d", k.key, stage);
            map->AddKeyValue(key, nullptr, WordValue(g_GpuState.GetStageState(stage, k.index), k.isFloat));
        }
    }
    Result_SetReal(result, double(index));
}

void ApplyKey(const char* key, const DynValue& value)
{
    for (const StateKey& k : kGpuStateKeyTable) {
        if (std::strcmp(key, k.key) == 0) {
            g_GpuState.SetState(k.index, ValueWord(value, k.isFloat));
            return;
        }
    }
    for (const StateKey& k : kGpuSamplerKeyTable) {
        const size_t n = std::strlen(k.key);
        if (std::strncmp(key, k.key, n) != 0)
            continue;
        const int stage = std::atoi(key + n);
        if (stage >= 0 && stage < kTextureStageCount)
            g_GpuState.SetStageState(stage, k.index, ValueWord(value, k.isFloat));
        return;
    }
}

BUILTIN(F_SetState)
{
    Result_SetReal(result, -1.0);
    if (!ArgCount(argc, 1, "gpu_set_state() - wrong number of arguments - should take ds_map"))
        return;
    DsMutexGuard lock;
    CDsMap* map = DsMap_GetMap(QVGI32(args, 0));
    if (!map) {
        Report("gpu_set_state() - ds_map index is invalid");
        return;
    }
    for (const DsMapEntry* e = map->FindFirst(); e; e = map->FindNext(e->key)) {
        if (e->key.Kind() == KIND_STRING && e->key.str && e->key.str->text)
            ApplyKey(e->key.str->text, e->value);
    }
}

// ---- lighting read-back

BUILTIN(F_LightGetAmbient)
{
    Result_SetReal(result, double(g_ShaderLights.ambientColour));
}

BUILTIN(F_GetLighting)
{
    Result_SetReal(result, g_ShaderLights.lightingEnabled != 0 ? 1.0 : 0.0);
}

BUILTIN(F_LightGet)
{
    if (argc != 1) {
        Report("draw_light_get() - wrong number of arguments - should take light index");
        return;
    }
    const uint32_t index = uint32_t(QVGI32(args, 0));
    if (index >= uint32_t(kD3DLightCount)) {
        Report("draw_light_get() - light index out of range");
        return;
    }
    const bool point = g_ShaderLights.type[index] == D3DLight_Point;
    const float* place = point ? g_ShaderLights.position[index] : g_ShaderLights.direction[index];
    const float* c = g_ShaderLights.colour[index];
    // Rounded, not truncated: 255 x (1/255 in single precision) falls just short of 255.
    uint32_t colour = 0;
    for (int k = 0; k < 4; ++k)
        colour |= (uint32_t(c[k] * 255.0f + 0.5f) & 0xFFu) << (8 * k);
    const double v[7] = {double(g_ShaderLights.enabled[index]), double(g_ShaderLights.type[index]),
                         double(place[0]), double(place[1]), double(place[2]), double(place[3]), double(colour)};
    LayerArgs_SetRealArray(result, v, 7);
}

} // namespace

void Gpu_RegisterFunctions()
{
    Code_Function_Add("gpu_set_blendenable", F_SetBlendEnable, 1);
    Code_Function_Add("gpu_set_ztestenable", F_SetZTestEnable, 1);
    Code_Function_Add("gpu_set_zfunc", F_SetZFunc, 1);
    Code_Function_Add("gpu_set_zwriteenable", F_SetZWriteEnable, 1);
    Code_Function_Add("gpu_set_cullmode", F_SetCullMode, 1);
    Code_Function_Add("gpu_set_blendmode", F_SetBlendMode, 1);
    Code_Function_Add("gpu_set_alphatestenable", F_SetAlphaTestEnable, 1);
    Code_Function_Add("gpu_set_alphatestref", F_SetAlphaTestRef, 1);
    Code_Function_Add("gpu_set_alphatestfunc", F_SetAlphaTestFunc, 1);
    Code_Function_Add("gpu_set_fog", F_SetFog, -1);
    Code_Function_Add("gpu_set_blendmode_ext", F_SetBlendModeExt, -1);
    Code_Function_Add("gpu_set_blendmode_ext_sepalpha", F_SetBlendModeExtSepAlpha, -1);
    Code_Function_Add("gpu_set_colorwriteenable", F_SetColourWriteEnable, -1);
    Code_Function_Add("gpu_set_colourwriteenable", F_SetColourWriteEnable, -1);
    // The ten sampler names each way: spelling variants share a function.
    const BuiltinFunction setters[10] = {F_SetSampler0, F_SetSampler0, F_SetSampler1, F_SetSampler1, F_SetSampler2,
                                         F_SetSampler3, F_SetSampler4, F_SetSampler5, F_SetSampler6, F_SetSampler7};
    const BuiltinFunction setExt[10] = {F_SetSamplerExt0, F_SetSamplerExt0, F_SetSamplerExt1, F_SetSamplerExt1,
                                        F_SetSamplerExt2, F_SetSamplerExt3, F_SetSamplerExt4, F_SetSamplerExt5,
                                        F_SetSamplerExt6, F_SetSamplerExt7};
    const BuiltinFunction getters[10] = {F_GetSampler0, F_GetSampler0, F_GetSampler1, F_GetSampler1, F_GetSampler2,
                                         F_GetSampler3, F_GetSampler4, F_GetSampler5, F_GetSampler6, F_GetSampler7};
    const BuiltinFunction getExt[10] = {F_GetSamplerExt0, F_GetSamplerExt0, F_GetSamplerExt1, F_GetSamplerExt1,
                                        F_GetSamplerExt2, F_GetSamplerExt3, F_GetSamplerExt4, F_GetSamplerExt5,
                                        F_GetSamplerExt6, F_GetSamplerExt7};
    const char* stems[10] = {"texfilter",     "tex_filter",  "texrepeat",   "tex_repeat",    "tex_mip_filter",
                             "tex_mip_bias",  "tex_min_mip", "tex_max_mip", "tex_max_aniso", "tex_mip_enable"};
    char name[48];
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "gpu_set_%s", stems[i]);
        Code_Function_Add(name, setters[i], 1);
    }
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "gpu_set_%s_ext", stems[i]);
        Code_Function_Add(name, setExt[i], 2);
    }
    Code_Function_Add("gpu_get_blendenable", F_GetBlendEnable, 0);
    Code_Function_Add("gpu_get_ztestenable", F_GetZTestEnable, 0);
    Code_Function_Add("gpu_get_zfunc", F_GetZFunc, 0);
    Code_Function_Add("gpu_get_zwriteenable", F_GetZWriteEnable, 0);
    Code_Function_Add("gpu_get_fog", F_GetFog, 0);
    Code_Function_Add("gpu_get_cullmode", F_GetCullMode, 0);
    Code_Function_Add("gpu_get_blendmode", F_GetBlendMode, 0);
    Code_Function_Add("gpu_get_blendmode_ext", F_GetBlendModeExt, 0);
    Code_Function_Add("gpu_get_blendmode_ext_sepalpha", F_GetBlendModeExtSepAlpha, 0);
    Code_Function_Add("gpu_get_blendmode_src", F_GetBlendSrc, 0);
    Code_Function_Add("gpu_get_blendmode_dest", F_GetBlendDest, 0);
    Code_Function_Add("gpu_get_blendmode_srcalpha", F_GetBlendSrcAlpha, 0);
    Code_Function_Add("gpu_get_blendmode_destalpha", F_GetBlendDestAlpha, 0);
    Code_Function_Add("gpu_get_colorwriteenable", F_GetColourWriteEnable, 0);
    Code_Function_Add("gpu_get_colourwriteenable", F_GetColourWriteEnable, 0);
    Code_Function_Add("gpu_get_alphatestenable", F_GetAlphaTestEnable, 0);
    Code_Function_Add("gpu_get_alphatestref", F_GetAlphaTestRef, 0);
    Code_Function_Add("gpu_get_alphatestfunc", F_GetAlphaTestFunc, 0);
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "gpu_get_%s", stems[i]);
        Code_Function_Add(name, getters[i], 0);
    }
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "gpu_get_%s_ext", stems[i]);
        Code_Function_Add(name, getExt[i], 1);
    }
    Code_Function_Add("gpu_push_state", F_PushState, 0);
    Code_Function_Add("gpu_pop_state", F_PopState, 0);
    Code_Function_Add("gpu_get_state", F_GetState, 0);
    Code_Function_Add("gpu_set_state", F_SetState, 1);
    Code_Function_Add("draw_light_get_ambient", F_LightGetAmbient, 0);
    Code_Function_Add("draw_get_lighting", F_GetLighting, 0);
    Code_Function_Add("draw_light_get", F_LightGet, 1);
}
