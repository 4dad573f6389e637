// The render-state cache, its snapshot stack and the fixed-index state setters.
#include "engine/Graphics/Graphics_GpuState.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Support/Support_Console.h"

#include <bit>
#include <cstring>

// The kept values come before the cache so that its static constructor finds them initialised.
uint8_t g_TextureInterpolation[kTextureStageCount] = {1, 1, 1, 1, 1, 1, 1, 1};
uint8_t g_TextureRepeat[kTextureStageCount] = {};
bool g_PerspectiveFlag = true;
bool g_HiddenFlag = true;
bool g_FogEnable = false;
uint32_t g_FogColour = 0;
float g_FogStart = 0.0f;
float g_FogEnd = 1.0f;
bool g_3DMode = false;

CGpuStateCache g_GpuState;

namespace {

const uint32_t kRenderDefaults[kRenderStateCount] = {
    0,                            // 0 reserved (never written by Reset)
    0,                            // 1 ztestenable
    3,                            // 2 reserved
    2,                            // 3 shading
    1,                            // 4 zwriteenable
    0,                            // 5 alphatestenable
    5,                            // 6 srcblend
    6,                            // 7 destblend
    0,                            // 8 cullmode
    4,                            // 9 zfunc
    0,                            // 10 alphatestref
    5,                            // 11 alphatestfunc
    1,                            // 12 blendenable
    0,                            // 13 fogenable
    0,                            // 14 reserved
    0,                            // 15 fogcolor
    1,                            // 16 fog mode
    std::bit_cast<uint32_t>(0.0f),  // 17 fogstart
    std::bit_cast<uint32_t>(1.0f),  // 18 fogend
    0,                            // 19 reserved
    0,                            // 20 reserved
    0,                            // 21 lighting
    0,                            // 22 reserved
    3,                            // 23 reserved
    15,                           // 24 colorwriteenable
    0,                            // 25 stencil enable
    1,                            // 26 stencil fail
    1,                            // 27 depth fail
    1,                            // 28 stencil pass
    8,                            // 29 stencil compare
    0,                            // 30 stencil reference
    0xFFFFFFFFu,                  // 31 stencil read mask
    0xFFFFFFFFu,                  // 32 stencil write mask
    0,                            // 33 sepalphaenable
    5,                            // 34 srcblendalpha
    6,                            // 35 destblendalpha
};

const uint32_t kSamplerDefaults[kSamplerStateCount] = {
    1,                              // magfilter
    1,                              // minfilter
    0,                              // addressu
    0,                              // addressv
    1,                              // mipfilter
    std::bit_cast<uint32_t>(0.0f),  // mipmip
    std::bit_cast<uint32_t>(16.0f), // maxmip
    std::bit_cast<uint32_t>(0.0f),  // mipbias
    16,                             // maxaniso
    2,                              // mipenable
};

constexpr uint64_t kAllRenderDirty = (uint64_t(1) << kRenderStateCount) - 1;
constexpr uint16_t kAllStageDirty = (1u << kSamplerStateCount) - 1;

bool ValidStage(int stage, int index)
{
    return stage >= 0 && stage < kTextureStageCount && index >= 0 && index < kSamplerStateCount;
}

} // namespace

CGpuStateCache::CGpuStateCache()
{
    Reset();
}

void CGpuStateCache::Reset()
{
    for (int i = 1; i < kRenderStateCount; ++i) {
        m_applied[i] = kRenderDefaults[i];
        m_pending[i] = kRenderDefaults[i];
    }
    m_pending[0] = m_applied[0];
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        for (int i = 0; i < kSamplerStateCount; ++i) {
            m_appliedStage[stage][i] = kSamplerDefaults[i];
            m_pendingStage[stage][i] = kSamplerDefaults[i];
        }
        m_dirtyStage[stage] = kAllStageDirty;
    }
    m_dirtyRender = kAllRenderDirty;
    m_depth = 0;

    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        g_TextureInterpolation[stage] = 1;
        g_TextureRepeat[stage] = 0;
    }
    g_PerspectiveFlag = true;
    g_HiddenFlag = true;
    g_FogEnable = false;
    g_FogColour = 0;
    g_FogStart = 0.0f;
    g_FogEnd = 1.0f;
}

void CGpuStateCache::SetState(int index, uint32_t value)
{
    if (index < 0 || index >= kRenderStateCount)
        return;
    if (value == m_pending[index])
        return;
    const uint64_t bit = uint64_t(1) << index;
    if (value == m_applied[index])
        m_dirtyRender &= ~bit;
    else
        m_dirtyRender |= bit;
    m_pending[index] = value;
}

void CGpuStateCache::SetStageState(int stage, int index, uint32_t value)
{
    if (!ValidStage(stage, index))
        return;
    if (value == m_pendingStage[stage][index])
        return;
    const uint16_t bit = uint16_t(1u << index);
    if (value == m_appliedStage[stage][index])
        m_dirtyStage[stage] &= uint16_t(~bit);
    else
        m_dirtyStage[stage] |= bit;
    m_pendingStage[stage][index] = value;
}

uint32_t CGpuStateCache::GetState(int index) const
{
    if (index < 0 || index >= kRenderStateCount)
        return 0;
    return m_pending[index];
}

uint32_t CGpuStateCache::GetStageState(int stage, int index) const
{
    return ValidStage(stage, index) ? m_pendingStage[stage][index] : 0;
}

uint32_t CGpuStateCache::GetAppliedStageState(int stage, int index) const
{
    return ValidStage(stage, index) ? m_appliedStage[stage][index] : 0;
}

void CGpuStateCache::PushStates()
{
    if (m_depth >= kGpuStateStackSize) {
        DebugOutput("GPU state stack has run out of space\n");
        return;
    }
    uint32_t* snapshot = m_stack[m_depth];
    std::memcpy(snapshot, m_pending, sizeof m_pending);
    std::memcpy(snapshot + kRenderStateCount, m_pendingStage, sizeof m_pendingStage);
    ++m_depth;
}

void CGpuStateCache::PopStates()
{
    // A pop with nothing pushed keeps the current state: restoring a snapshot that was never
    // taken would set every state to 0 and hide all later drawing.
    if (m_depth == 0) {
        DebugOutput("Attempting to drop below bottom of GPU state stack\n");
        return;
    }
    --m_depth;
    const uint32_t* snapshot = m_stack[m_depth];
    for (int i = 0; i < kRenderStateCount; ++i)
        SetState(i, snapshot[i]);
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        for (int i = 0; i < kSamplerStateCount; ++i)
            SetStageState(stage, i, snapshot[kRenderStateCount + stage * kSamplerStateCount + i]);
}

void CGpuStateCache::ApplyDirty()
{
    if (m_dirtyRender) {
        for (int i = 0; i < kRenderStateCount; ++i) {
            if (m_dirtyRender & (uint64_t(1) << i)) {
                GL_ApplyRenderState(i, m_pending[i]);
                m_applied[i] = m_pending[i];
            }
        }
        m_dirtyRender = 0;
    }
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        if (!m_dirtyStage[stage])
            continue;
        for (int i = 0; i < kSamplerStateCount; ++i) {
            if (m_dirtyStage[stage] & (1u << i)) {
                GL_ApplySamplerState(stage, i, m_pendingStage[stage][i]);
                m_appliedStage[stage][i] = m_pendingStage[stage][i];
            }
        }
        m_dirtyStage[stage] = 0;
    }
}

void CGpuStateCache::ApplyAll()
{
    m_dirtyRender = kAllRenderDirty;
    m_dirtyStage[0] = kAllStageDirty;
    ApplyDirty();
}

void CGpuStateCache::WriteStates(IBuffer* buffer) const
{
    buffer->WriteBytes(&m_pending[1], 4, kRenderStateCount - 1);
}

bool CGpuStateCache::IsDirty() const
{
    if (m_dirtyRender)
        return true;
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        if (m_dirtyStage[stage])
            return true;
    return false;
}

void Gfx_SetBlendMode(int mode)
{
    uint32_t src = 5, dst = 6;
    switch (mode) {
    case 1: src = 5; dst = 2; break;
    case 2: src = 5; dst = 4; break;
    case 3: src = 1; dst = 4; break;
    default: break;
    }
    Gfx_SetBlendModeExt(int(src), int(dst));
}

void Gfx_SetBlendModeExt(int src, int dst)
{
    g_GpuState.SetState(RenderState_SrcBlend, uint32_t(src));
    g_GpuState.SetState(RenderState_DestBlend, uint32_t(dst));
    g_GpuState.SetState(RenderState_SrcBlendAlpha, uint32_t(src));
    g_GpuState.SetState(RenderState_DestBlendAlpha, uint32_t(dst));
}

void Gfx_SetColourWriteEnable(bool r, bool g, bool b, bool a)
{
    g_GpuState.SetState(RenderState_ColourWriteEnable, uint32_t(r) | uint32_t(g) << 1 | uint32_t(b) << 2 |
                                                           uint32_t(a) << 3);
}

void Gfx_SetCulling(bool on)
{
    g_GpuState.SetState(RenderState_CullMode, on ? 2 : 0);
}

void Gfx_SetHidden(bool on)
{
    g_HiddenFlag = on;
    g_GpuState.SetState(RenderState_ZTestEnable, (g_HiddenFlag && g_3DMode) ? 1 : 0);
}

void Gfx_SetLighting(bool on)
{
    g_GpuState.SetState(RenderState_Lighting, on ? 1 : 0);
}

void Gfx_SetShading(bool smooth)
{
    g_GpuState.SetState(RenderState_Shading, smooth ? 2 : 1);
}

void Gfx_SetFog(bool enable, uint32_t colour, int start, int end)
{
    g_FogEnable = enable;
    g_FogColour = colour | 0xFF000000u;
    g_FogStart = float(start);
    g_FogEnd = float(end);
    if (enable) {
        g_GpuState.SetState(RenderState_FogEnable, 1);
        // Linear fog computed per vertex: the only fog this platform has.
        g_GpuState.SetState(RenderState_FogMode, 3);
        g_GpuState.SetState(RenderState_FogColour, g_FogColour);
        g_GpuState.SetState(RenderState_FogStart, std::bit_cast<uint32_t>(g_FogStart));
        g_GpuState.SetState(RenderState_FogEnd, std::bit_cast<uint32_t>(g_FogEnd));
    } else {
        g_GpuState.SetState(RenderState_FogEnable, 0);
    }
}

void Gfx_SetZWriteEnable(bool on)
{
    g_GpuState.SetState(RenderState_ZWriteEnable, on ? 1 : 0);
}

void Gfx_SetAlphaTest(bool on)
{
    if (!g_DeviceInitialised)
        return;
    g_GpuState.SetState(RenderState_AlphaTestEnable, on ? 1 : 0);
}

bool Gfx_GetAlphaTest()
{
    return g_GpuState.GetState(RenderState_AlphaTestEnable) != 0;
}

void Gfx_SetAlphaTestRef(int value)
{
    g_GpuState.SetState(RenderState_AlphaTestRef, uint32_t(value));
}

int Gfx_GetAlphaTestRef()
{
    return int(g_GpuState.GetState(RenderState_AlphaTestRef));
}

namespace {

void SetStageInterpolation(int stage, bool linear)
{
    g_GpuState.SetStageState(stage, SamplerState_MagFilter, linear ? 1 : 0);
    g_GpuState.SetStageState(stage, SamplerState_MinFilter, linear ? 1 : 0);
}

void SetStageRepeat(int stage, bool repeat)
{
    g_GpuState.SetStageState(stage, SamplerState_AddressU, repeat ? 0 : 1);
    g_GpuState.SetStageState(stage, SamplerState_AddressV, repeat ? 0 : 1);
}

} // namespace

void Gfx_SetTextureInterpolation(int on)
{
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        g_TextureInterpolation[stage] = uint8_t(on);
        SetStageInterpolation(stage, (on & 1) != 0);
    }
}

void Gfx_SetTextureInterpolationExt(int stage, int on)
{
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    g_TextureInterpolation[stage] = uint8_t(on);
    SetStageInterpolation(stage, on != 0);
}

void Gfx_SetTextureRepeat(int on)
{
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        g_TextureRepeat[stage] = uint8_t(on);
        SetStageRepeat(stage, (on & 1) != 0);
    }
}

void Gfx_SetTextureRepeatExt(int stage, int on)
{
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    g_TextureRepeat[stage] = uint8_t(on);
    SetStageRepeat(stage, on != 0);
}

int Gfx_GetInterpolationSetting()
{
    return g_TextureInterpolation[0];
}

int Gfx_GetTextureRepeat()
{
    return g_TextureRepeat[0];
}

void Gfx_SetTextureBlending(bool)
{
    Batch_Flush();
}

void Gfx_SetPerspectiveFlag(bool on)
{
    g_PerspectiveFlag = on;
}
