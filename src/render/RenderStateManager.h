// The render-state cache: every fixed-function state of the back end (depth, blending,
// culling, alpha test, fog, lighting, colour mask, stencil, per-stage texture filtering and
// wrapping) is set here as a pending value and reaches OpenGL only when the cache is flushed,
// which the vertex batcher does right after drawing each batch. A dirty state also cuts the
// batch, so every batch is drawn with the states in force while it was built.
#pragma once

#include <cstdint>

class IBuffer;

// Render states by number. Those marked "no effect" are stored, saved and reported only.
enum eRenderState : int {
    eRS_Reserved0 = 0,          // no effect
    eRS_ZEnable = 1,            // depth test
    eRS_Reserved2 = 2,          // no effect
    eRS_ShadeMode = 3,          // 2 smooth, 1 flat; no effect
    eRS_ZWriteEnable = 4,       // depth writes
    eRS_AlphaTestEnable = 5,    // read when a shader is chosen
    eRS_SrcBlend = 6,           // eBlend
    eRS_DestBlend = 7,          // eBlend
    eRS_CullMode = 8,           // eCull
    eRS_ZFunc = 9,              // eCmpFunc
    eRS_AlphaRef = 10,          // 0 to 255
    eRS_AlphaFunc = 11,         // no effect
    eRS_AlphaBlendEnable = 12,  // blending
    eRS_FogEnable = 13,         // read when a shader is chosen
    eRS_Reserved14 = 14,        // no effect
    eRS_FogColour = 15,         // red in the low byte
    eRS_FogMode = 16,           // fog mode for fog type 1; no effect
    eRS_FogStart = 17,          // float bits
    eRS_FogEnd = 18,            // float bits
    eRS_Reserved19 = 19,        // no effect
    eRS_FogVertexWord = 20,     // fog word for fog type 2; no effect
    eRS_Lighting = 21,          // read when a shader is chosen
    eRS_Reserved22 = 22,        // no effect
    eRS_FogVertexMode = 23,     // fog mode for fog type 2; no effect
    eRS_ColourWriteEnable = 24, // bit 0 red, 1 green, 2 blue, 3 alpha
    eRS_StencilEnable = 25,
    eRS_StencilFail = 26,       // eStencilOp
    eRS_StencilZFail = 27,      // eStencilOp
    eRS_StencilPass = 28,       // eStencilOp
    eRS_StencilFunc = 29,       // eCmpFunc
    eRS_StencilRef = 30,
    eRS_StencilReadMask = 31,
    eRS_StencilWriteMask = 32,
    eRS_SepAlphaBlendEnable = 33, // no effect on this back end
    eRS_SrcBlendAlpha = 34,       // no effect on this back end
    eRS_DestBlendAlpha = 35,      // no effect on this back end
    eRS_Count = 36,
};

// Sampler states, four per texture stage (value 0 is the default of each).
enum eSamplerState : int {
    eSS_MagFilter = 0, // 0 linear, any other value nearest
    eSS_MinFilter = 1, // 0 linear, any other value nearest
    eSS_AddressU = 2,  // 1 clamps to the edge, any other value repeats
    eSS_AddressV = 3,
    eSS_PerStage = 4,
};

// Blend factors; 12 to 17 are accepted and give zero.
enum eBlend : int {
    eBlend_Zero = 1,
    eBlend_One = 2,
    eBlend_SrcColour = 3,
    eBlend_InvSrcColour = 4,
    eBlend_SrcAlpha = 5,
    eBlend_InvSrcAlpha = 6,
    eBlend_DestAlpha = 7,
    eBlend_InvDestAlpha = 8,
    eBlend_DestColour = 9,
    eBlend_InvDestColour = 10,
    eBlend_SrcAlphaSat = 11,
};

// Comparison functions; every other value compares as always.
enum eCmpFunc : int {
    eCmp_Never = 1,
    eCmp_Less = 2,
    eCmp_Equal = 3,
    eCmp_LessEqual = 4,
    eCmp_Greater = 5,
    eCmp_NotEqual = 6,
    eCmp_GreaterEqual = 7,
    eCmp_Always = 8,
};

// Culling: which winding (as seen on the window) is culled.
enum eCull : int {
    eCull_None = 0,
    eCull_Clockwise = 1,
    eCull_CounterClockwise = 2,
};

// Stencil operations; 7 and 8 behave as 4 and 5, every other value keeps.
enum eStencilOp : int {
    eStencil_Keep = 1,
    eStencil_Zero = 2,
    eStencil_Replace = 3,
    eStencil_IncrementClamp = 4,
    eStencil_DecrementClamp = 5,
    eStencil_Invert = 6,
    eStencil_Increment = 7,
    eStencil_Decrement = 8,
};

// Fog modes: 0 none, anything else linear.
enum eFog : int {
    eFog_None = 0,
    eFog_Linear = 3,
};

class RenderStateManager {
public:
    static constexpr int kSamplerStates = 32; // 8 stages x 4
    static constexpr int kStackDepth = 32;

    // Loads the defaults: everything dirty, the stack empty.
    RenderStateManager();

    // Reloads every applied and pending value with the defaults, empties the stack, marks
    // everything dirty and resets the requested-setting mirrors (the end of a game).
    void Reset();
    // Makes value pending; the state is dirty exactly while pending differs from applied.
    // Numbers outside 0 to 35 are ignored.
    void SetRenderState(eRenderState state, uint32_t value);
    // The same for sampler state stage x 4 + state (stages 0 to 7, states 0 to 3; others are
    // ignored).
    void SetSamplerState(int stage, eSamplerState state, uint32_t value);
    // The pending value; 0 for numbers above 35.
    uint32_t GetRenderState(int state) const;
    // The pending value; 0 for a stage above 7 or a state above 3.
    uint32_t GetSamplerState(int stage, int state) const;
    // Pushes the pending values; at depth 32 nothing is pushed and the debug console says so.
    void SaveStates();
    // Pops the pending values back (entry 0, with a message, when the stack is empty); nothing
    // reaches OpenGL until the next flush.
    void RestoreStates();
    // Hands every dirty state to the back end in ascending order and marks all clean.
    void Flush();
    // Marks everything dirty and flushes: re-sends the whole state after other code changed
    // OpenGL directly.
    void Force();
    // Writes the pending values of render states 1 to 35 as 35 u32 words; returns 35.
    int WriteStatesToBuffer(IBuffer* buffer);
    // True when any render or sampler state is dirty (a batch must be cut).
    bool IsDirty() const { return (m_combinedDirty[0] | m_combinedDirty[1]) != 0; }
    // The stack depth (0 to 32).
    int StackDepth() const { return m_stackDepth; }

private:
    void UpdateCombined();
    static void SetBit(uint32_t* mask, int bit, bool on);

    uint32_t m_renderDirty[2];  // bit i: render state i is dirty
    uint32_t m_samplerDirty[2]; // bit i: sampler index i is dirty (word 1 unused)
    uint32_t m_appliedRender[eRS_Count];
    uint32_t m_appliedSampler[kSamplerStates];
    uint32_t m_pendingRender[eRS_Count];
    uint32_t m_pendingSampler[kSamplerStates];
    uint32_t m_combinedDirty[2]; // render OR sampler words
    uint32_t m_stack[kStackDepth][eRS_Count + kSamplerStates];
    int m_stackDepth;
};

// The one cache of the back end.
extern RenderStateManager g_States;

// Settings as requested, kept beside the cache because their effect depends on other state.
extern bool set_zbuffer;      // z-buffer wanted (default true)
extern bool set_perspective;  // perspective projection in 3D mode (default true)
extern bool set_texlinear[8]; // per stage linear filtering (default true)
extern bool set_texrepeat[8]; // per stage repeat (default false)
extern bool set_fog;          // default false
extern uint32_t set_fog_color;
extern float set_fog_near; // default 0
extern float set_fog_far;  // default 1
