// The render-state and sampler-state cache: every GPU state change is pending until a batch flush.
#pragma once

#include <cstdint>

class IBuffer;

constexpr int kRenderStateCount = 36;
constexpr int kTextureStageCount = 8;
constexpr int kSamplerStateCount = 10;
constexpr int kGpuStateStackSize = 32;

// Render-state indices (the reserved ones have no name).
enum RenderState {
    RenderState_ZTestEnable = 1,
    RenderState_Shading = 3,
    RenderState_ZWriteEnable = 4,
    RenderState_AlphaTestEnable = 5,
    RenderState_SrcBlend = 6,
    RenderState_DestBlend = 7,
    RenderState_CullMode = 8,
    RenderState_ZFunc = 9,
    RenderState_AlphaTestRef = 10,
    RenderState_AlphaTestFunc = 11,
    RenderState_BlendEnable = 12,
    RenderState_FogEnable = 13,
    RenderState_FogColour = 15,
    RenderState_FogMode = 16,
    RenderState_FogStart = 17,
    RenderState_FogEnd = 18,
    RenderState_Lighting = 21,
    RenderState_ColourWriteEnable = 24,
    RenderState_StencilEnable = 25,
    RenderState_StencilFail = 26,
    RenderState_StencilZFail = 27,
    RenderState_StencilPass = 28,
    RenderState_StencilFunc = 29,
    RenderState_StencilRef = 30,
    RenderState_StencilReadMask = 31,
    RenderState_StencilWriteMask = 32,
    RenderState_SepAlphaEnable = 33,
    RenderState_SrcBlendAlpha = 34,
    RenderState_DestBlendAlpha = 35,
};

// Sampler-state indices within a stage.
enum SamplerState {
    SamplerState_MagFilter = 0,
    SamplerState_MinFilter = 1,
    SamplerState_AddressU = 2,
    SamplerState_AddressV = 3,
    SamplerState_MipFilter = 4,
    SamplerState_MinMip = 5,
    SamplerState_MaxMip = 6,
    SamplerState_MipBias = 7,
    SamplerState_MaxAniso = 8,
    SamplerState_MipEnable = 9,
};

// Values are 32-bit words; float states hold a float's bit pattern and are never interpreted here.
class CGpuStateCache {
public:
    CGpuStateCache();

    void Reset();
    void SetState(int index, uint32_t value);
    void SetStageState(int stage, int index, uint32_t value);
    uint32_t GetState(int index) const;
    uint32_t GetStageState(int stage, int index) const;
    uint32_t GetAppliedStageState(int stage, int index) const;
    void PushStates();
    void PopStates();
    void ApplyDirty();
    void ApplyAll();
    // Pending render states 1..35 as 35 consecutive words at the buffer's cursor (the remote
    // debugger's state report).
    void WriteStates(IBuffer* buffer) const;

    // Any render or sampler state waiting for the next flush (the batch cuts on this).
    bool IsDirty() const;
    int Depth() const { return m_depth; }

private:
    uint32_t m_applied[kRenderStateCount] = {};
    uint32_t m_pending[kRenderStateCount] = {};
    uint32_t m_appliedStage[kTextureStageCount][kSamplerStateCount] = {};
    uint32_t m_pendingStage[kTextureStageCount][kSamplerStateCount] = {};
    uint64_t m_dirtyRender = 0;
    uint16_t m_dirtyStage[kTextureStageCount] = {}; // one bit per sampler state
    uint32_t m_stack[kGpuStateStackSize][kRenderStateCount + kTextureStageCount * kSamplerStateCount] = {};
    int m_depth = 0;
};

extern CGpuStateCache g_GpuState;

// Values kept beside the cache: the last arguments of the texture, perspective, hidden and fog setters.
extern uint8_t g_TextureInterpolation[kTextureStageCount];
extern uint8_t g_TextureRepeat[kTextureStageCount];
extern bool g_PerspectiveFlag;
extern bool g_HiddenFlag;
extern bool g_FogEnable;
extern uint32_t g_FogColour;
extern float g_FogStart;
extern float g_FogEnd;

// The 3-D mode switch (d3d_start / d3d_end); the hidden-surface setter reads it.
extern bool g_3DMode;

// Fixed-index setters behind the drawing, 3-D and texture built-ins.
void Gfx_SetBlendMode(int mode);
void Gfx_SetBlendModeExt(int src, int dst);
void Gfx_SetColourWriteEnable(bool r, bool g, bool b, bool a);
void Gfx_SetCulling(bool on);
void Gfx_SetHidden(bool on);
void Gfx_SetLighting(bool on);
void Gfx_SetShading(bool smooth);
void Gfx_SetFog(bool enable, uint32_t colour, int start, int end);
void Gfx_SetZWriteEnable(bool on);
void Gfx_SetAlphaTest(bool on);
bool Gfx_GetAlphaTest();
void Gfx_SetAlphaTestRef(int value);
int Gfx_GetAlphaTestRef();
void Gfx_SetTextureInterpolation(int on);
void Gfx_SetTextureInterpolationExt(int stage, int on);
void Gfx_SetTextureRepeat(int on);
void Gfx_SetTextureRepeatExt(int stage, int on);
int Gfx_GetInterpolationSetting();
int Gfx_GetTextureRepeat();
void Gfx_SetTextureBlending(bool on);
void Gfx_SetPerspectiveFlag(bool on);
