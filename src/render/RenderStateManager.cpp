// The render-state cache. Setters only record pending values and keep one dirty bit per state
// (set exactly while pending differs from applied); Flush hands the dirty ones to the back end
// in ascending order. The batcher reads the combined dirty words to decide whether a batch
// must be cut, so a set that returns a state to its applied value costs no batch.
#include "render/RenderStateManager.h"

#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/RValue.h"
#include "render/BackendStates.h"

#include <cstring>

namespace {

const uint32_t kRenderDefaults[eRS_Count] = {
    0,          // 0 reserved
    0,          // 1 z test off
    3,          // 2 reserved
    2,          // 3 smooth shading
    1,          // 4 z write on
    0,          // 5 alpha test off
    eBlend_SrcAlpha,
    eBlend_InvSrcAlpha,
    eCull_None,
    eCmp_LessEqual,
    0,          // 10 alpha reference
    eCmp_Greater,
    1,          // 12 blending on
    0,          // 13 fog off
    0,          // 14 reserved
    0,          // 15 fog colour
    1,          // 16 fog mode (type 1)
    0x00000000, // 17 fog start 0.0f
    0x3F800000, // 18 fog end 1.0f
    0,          // 19 reserved
    0,          // 20 fog word (type 2)
    0,          // 21 lighting off
    0,          // 22 reserved
    3,          // 23 fog mode (type 2)
    15,         // 24 colour write mask
    0,          // 25 stencil off
    eStencil_Keep,
    eStencil_Keep,
    eStencil_Keep,
    eCmp_Always,
    0,          // 30 stencil reference
    0xFFFFFFFF, // 31 stencil read mask
    0xFFFFFFFF, // 32 stencil write mask
    0,          // 33 separate alpha blend off
    eBlend_SrcAlpha,
    eBlend_InvSrcAlpha,
};

} // namespace

RenderStateManager g_States;

bool set_zbuffer = true;
bool set_perspective = true;
bool set_texlinear[8] = {true, true, true, true, true, true, true, true};
bool set_texrepeat[8] = {};
bool set_fog = false;
uint32_t set_fog_color = 0;
float set_fog_near = 0.0f;
float set_fog_far = 1.0f;

RenderStateManager::RenderStateManager() { Reset(); }

void RenderStateManager::Reset()
{
    memcpy(m_appliedRender, kRenderDefaults, sizeof(m_appliedRender));
    memcpy(m_pendingRender, kRenderDefaults, sizeof(m_pendingRender));
    memset(m_appliedSampler, 0, sizeof(m_appliedSampler));
    memset(m_pendingSampler, 0, sizeof(m_pendingSampler));
    m_stackDepth = 0;
    m_renderDirty[0] = m_renderDirty[1] = 0xFFFFFFFF;
    m_samplerDirty[0] = m_samplerDirty[1] = 0xFFFFFFFF;
    UpdateCombined();

    set_zbuffer = true;
    set_perspective = true;
    for (int stage = 0; stage < 8; ++stage) {
        set_texlinear[stage] = true;
        set_texrepeat[stage] = false;
    }
    set_fog = false;
    set_fog_color = 0;
    set_fog_near = 0.0f;
    set_fog_far = 1.0f;
}

void RenderStateManager::SetBit(uint32_t* mask, int bit, bool on)
{
    if (on)
        mask[bit >> 5] |= 1u << (bit & 31);
    else
        mask[bit >> 5] &= ~(1u << (bit & 31));
}

void RenderStateManager::UpdateCombined()
{
    m_combinedDirty[0] = m_renderDirty[0] | m_samplerDirty[0];
    m_combinedDirty[1] = m_renderDirty[1] | m_samplerDirty[1];
}

void RenderStateManager::SetRenderState(eRenderState state, uint32_t value)
{
    if (state < 0 || state >= eRS_Count || m_pendingRender[state] == value)
        return;
    m_pendingRender[state] = value;
    SetBit(m_renderDirty, state, value != m_appliedRender[state]);
    UpdateCombined();
}

void RenderStateManager::SetSamplerState(int stage, eSamplerState state, uint32_t value)
{
    const int i = stage * eSS_PerStage + state;
    if (stage < 0 || stage > 7 || state < 0 || state >= eSS_PerStage || m_pendingSampler[i] == value)
        return;
    m_pendingSampler[i] = value;
    SetBit(m_samplerDirty, i, value != m_appliedSampler[i]);
    UpdateCombined();
}

uint32_t RenderStateManager::GetRenderState(int state) const
{
    return state >= 0 && state < eRS_Count ? m_pendingRender[state] : 0;
}

uint32_t RenderStateManager::GetSamplerState(int stage, int state) const
{
    if (stage < 0 || stage > 7 || state < 0 || state > 3)
        return 0;
    return m_pendingSampler[stage * eSS_PerStage + state];
}

void RenderStateManager::SaveStates()
{
    if (m_stackDepth >= kStackDepth) {
        dbg_csol->Output("GPU state stack has run out of space\n");
        return;
    }
    uint32_t* entry = m_stack[m_stackDepth++];
    memcpy(entry, m_pendingRender, sizeof(m_pendingRender));
    memcpy(entry + eRS_Count, m_pendingSampler, sizeof(m_pendingSampler));
}

void RenderStateManager::RestoreStates()
{
    if (m_stackDepth >= 1)
        --m_stackDepth;
    else
        dbg_csol->Output("Attempting to drop below bottom of GPU state stack\n");
    const uint32_t* entry = m_stack[m_stackDepth];
    for (int i = 0; i < eRS_Count; ++i)
        SetRenderState((eRenderState)i, entry[i]);
    for (int i = 0; i < kSamplerStates; ++i)
        SetSamplerState(i / eSS_PerStage, (eSamplerState)(i % eSS_PerStage), entry[eRS_Count + i]);
}

void RenderStateManager::Flush()
{
    if (m_renderDirty[0] | m_renderDirty[1]) {
        for (int i = 0; i < eRS_Count; ++i) {
            if (m_renderDirty[i >> 5] & (1u << (i & 31))) {
                Graphics::SetRenderState((eRenderState)i, m_pendingRender[i]);
                m_appliedRender[i] = m_pendingRender[i];
            }
        }
        m_renderDirty[0] = m_renderDirty[1] = 0;
    }
    if (m_samplerDirty[0] | m_samplerDirty[1]) {
        for (int i = 0; i < kSamplerStates; ++i) {
            if (m_samplerDirty[0] & (1u << i)) {
                Graphics::SetSamplerState(i / eSS_PerStage, (eSamplerState)(i % eSS_PerStage), m_pendingSampler[i]);
                m_appliedSampler[i] = m_pendingSampler[i];
            }
        }
        m_samplerDirty[0] = m_samplerDirty[1] = 0;
    }
    m_combinedDirty[0] = m_combinedDirty[1] = 0;
}

void RenderStateManager::Force()
{
    // NOTE: all 32 sampler states are re-sent, not only the first ten: code that changed
    // OpenGL directly may have touched any stage.
    m_renderDirty[0] = m_renderDirty[1] = 0xFFFFFFFF;
    m_samplerDirty[0] = 0xFFFFFFFF;
    m_combinedDirty[0] = m_combinedDirty[1] = 0xFFFFFFFF;
    Flush();
}

int RenderStateManager::WriteStatesToBuffer(IBuffer* buffer)
{
    for (int i = 1; i < eRS_Count; ++i) {
        RValue word;
        RV_SetReal(&word, m_pendingRender[i]);
        buffer->Write(eBuffer_U32, &word);
    }
    return eRS_Count - 1;
}
