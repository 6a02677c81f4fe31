// The gpu script functions: setters and getters of the render states kept in the render-state
// cache (blending, depth, fog, culling, colour writes, alpha test, per-stage filter and repeat),
// pushing and popping the whole set, copying it to and from a ds_map, and the light getters of
// the new format. Setters write pending values and give -1; argument-count errors are reported
// (not fatal) and change nothing.
#include "drawing/functions/Functions3D.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "render/Light3D.h"
#include "drawing/functions/ArrayResult.h"
#include "render/DrawColour.h"
#include "render/RenderStateManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Args = RValue*;

// The number of texture stages the script functions reach. It bounds the loops over all stages,
// the range checks of the _ext functions and the sampler keys of the ds_map, so valid stages are 0
// to 7.
constexpr int kStages = 8;

// Each render state is one 32-bit word in g_States. Values that are really floats must therefore
// pass through BitsOf on the way in and FloatBits on the way out.
uint32_t State(eRenderState s) { return g_States.GetRenderState(s); }
void SetState(eRenderState s, uint32_t v) { g_States.SetRenderState(s, v); }

// Reinterprets the word instead of converting its value: 0x3F800000 gives 1.0. The memcpy does
// this without breaking the language's aliasing rules.
float FloatBits(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// The inverse of FloatBits: 1.0 gives 0x3F800000. A plain cast would store the integer 1, which
// read back as float bits is a number very close to zero.
uint32_t BitsOf(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

// True when argc is wanted; otherwise the report.
bool CountIs(int argc, int wanted, const char* message)
{
    // The result is not touched here, so a caller that wants a defined answer after a wrong count
    // has to write it before calling.
    if (argc == wanted)
        return true;
    Error_Show_Action(message, false);
    return false;
}

// The n values of a setter that takes them as n arguments or as one array of exactly n: their
// holders (the arguments, or the array's first row), or null after the report.
const RValue* ValuesOf(int argc, const RValue* args, int n, const char* countMessage, const char* arrayMessage)
{
    // The array form is recognised only when the array is the sole argument. One plain number
    // given to a four-value setter falls through to the count check and gets countMessage.
    if (argc == 1 && RV_Kind(&args[0]) == KIND_ARRAY) {
        const RefDynamicArrayOfRValue* array = args[0].pRefArray;
        // A null array and an array without rows both leave row null, and are reported with the
        // same message as a wrong length. Rows after the first are ignored.
        const DynamicArrayOfRValue* row = array && array->m_rowCount > 0 ? &array->m_pRows[0] : nullptr;
        if (!row || row->length != n) {
            Error_Show_Action(arrayMessage, false);
            return nullptr;
        }
        // Points into the array's own storage, with no copy made, so the values have to be read
        // before anything can change the array. The setters here read them straight away.
        return row->items;
    }
    return CountIs(argc, n, countMessage) ? args : nullptr;
}

// ---- Setters ----

// A setter of one state from one argument, read as an integer or as a bool.
template <eRenderState S, bool AsBool>
void SetOne(int argc, const RValue* args, const char* message)
{
    // The bool form stores exactly 0 or 1. The integer form stores the number unchanged, so 5
    // stays 5 and -1 becomes 0xFFFFFFFF; range checks are not made here.
    if (CountIs(argc, 1, message))
        SetState(S, AsBool ? (KZGetBool(args, 0) ? 1u : 0u) : (uint32_t)KZGetInt32(args, 0));
}

// Builds a complete script function around SetOne. The -1 is written first, so the script gets -1
// whether the value was stored or the count was wrong.
#define GPU_SETTER(fn, state, asBool, message)                                                                        \
    void fn(RValue& result, CInstance*, CInstance*, int argc, Args args)                                             \
    {                                                                                                                 \
        Result_SetReal(result, -1);                                                                                   \
        SetOne<state, asBool>(argc, args, message);                                                                   \
    }

// The third macro argument picks the reading. Blend enable and depth test are read as integers, so
// a value such as 2 reaches the cache as it is, and their getters reduce it to 1.
GPU_SETTER(F_GPUSetBlendEnable, eRS_AlphaBlendEnable, false,
           "gpu_set_blendenable() - wrong number of parameters (takes a single true\\false parameter)")
GPU_SETTER(F_GPUSetZTestEnable, eRS_ZEnable, false,
           "gpu_set_ztestenable() - wrong number of parameters (takes a single true\\false parameter)")
GPU_SETTER(F_GPUSetZFunc, eRS_ZFunc, false, "gpu_set_zfunc() - should be passed a single parameter")
GPU_SETTER(F_GPUSetZWriteEnable, eRS_ZWriteEnable, true,
           "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\\false parameter)")
GPU_SETTER(F_GPUSetCullmode, eRS_CullMode, false, "gpu_set_cullmode() - should be passed a single parameter")
GPU_SETTER(F_GPUSetAlphaTestEnable, eRS_AlphaTestEnable, true,
           "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\\false parameter)")
GPU_SETTER(F_GPUSetAlphaTestRef, eRS_AlphaRef, false, "gpu_set_alphatestref() - should be passed a single parameter")
GPU_SETTER(F_GPUSetAlphaTestFunc, eRS_AlphaFunc, false, "gpu_set_alphatestfunc() - should be passed a single parameter")

#undef GPU_SETTER

void F_GPUSetFog(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    const RValue* v = ValuesOf(argc, args, 4,
                               "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                               "gpu_set_fog() - invalid array (must be 4 values)");
    if (!v)
        return;
    // All four values are required even when fog is being switched off, because ValuesOf has
    // already checked the count.
    const uint32_t enable = (uint32_t)KZGetInt32(v, 0);
    SetState(eRS_FogEnable, enable);
    // Fog off keeps the last colour and distances.
    if (enable == 0)
        return;
    SetState(eRS_FogColour, GR_Color_To_D3DColor((uint32_t)KZGetInt32(v, 1), 255));
    // The distances are stored as float bits, so a start of 100 is held as 0x42C80000. F_GPUGetFog
    // and the float rows of g_SaveRenderStates depend on this form.
    SetState(eRS_FogStart, BitsOf(KZGetFloat(v, 2)));
    SetState(eRS_FogEnd, BitsOf(KZGetFloat(v, 3)));
}

// The single place where the blend setters write their factors. All five states are written each
// time, so a plain blend mode also replaces the alpha factors and clears the separate flag left by
// an earlier sepalpha call.
void SetBlend(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha, bool separate)
{
    SetState(eRS_SrcBlend, src);
    SetState(eRS_DestBlend, dest);
    SetState(eRS_SrcBlendAlpha, srcAlpha);
    SetState(eRS_DestBlendAlpha, destAlpha);
    SetState(eRS_SepAlphaBlendEnable, separate ? 1 : 0);
}

// The factors of blend modes 0 to 3 (normal, add, max, subtract).
const uint32_t kBlendModes[4][2] = {{5, 6}, {5, 2}, {5, 4}, {1, 4}};

void F_GPUSetBlendMode(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    if (!CountIs(argc, 1, "gpu_set_blendmode() - should be passed a single parameter"))
        return;
    int mode = KZGetInt32(args, 0);
    // A mode outside 0 to 3 becomes 0, normal blending, without a message. This also keeps the
    // table index below in range.
    if (mode < 0 || mode > 3)
        mode = 0;
    // The same pair is used for colour and alpha: mode 1 writes 5 and 2 to both.
    SetBlend(kBlendModes[mode][0], kBlendModes[mode][1], kBlendModes[mode][0], kBlendModes[mode][1], false);
}

void F_GPUSetBlendModeExt(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    const RValue* v = ValuesOf(argc, args, 2, "gpu_set_blendmode_ext() - should be passed two parameters",
                               "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    if (!v)
        return;
    // Both factors are repeated for alpha, which is what F_GPUGetBlendMode looks for: factors 5
    // and 6 set here are read back as mode 0.
    const uint32_t src = (uint32_t)KZGetInt32(v, 0), dest = (uint32_t)KZGetInt32(v, 1);
    SetBlend(src, dest, src, dest, false);
}

void F_GPUSetBlendModeExtSepAlpha(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    const RValue* v = ValuesOf(argc, args, 4, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                               "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
    if (!v)
        return;
    // The order is source, destination, source alpha, destination alpha. The separate flag is set
    // even when the alpha pair equals the colour pair.
    SetBlend((uint32_t)KZGetInt32(v, 0), (uint32_t)KZGetInt32(v, 1), (uint32_t)KZGetInt32(v, 2),
             (uint32_t)KZGetInt32(v, 3), true);
}

void F_GPUSetColourWriteEnable(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    const RValue* v = ValuesOf(argc, args, 4, "gpu_set_colourwriteenable() - should be passed four parameters",
                               "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
    if (!v)
        return;
    // Value i sets bit i when it is not zero, so (1, 1, 1, 0) gives 7 and (1, 0, 0, 1) gives 9.
    // F_GPUGetColourWriteEnable unpacks the bits in the same order.
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (KZGetInt32(v, i) != 0)
            mask |= 1u << i;
    SetState(eRS_ColourWriteEnable, mask);
}

// In the cache 0 means linear and 1 means not linear. Magnification and minification are set
// together, and the getters look only at magnification, so setting one alone would make their
// answer incomplete.
void SetStageFilter(int stage, bool linear)
{
    g_States.SetSamplerState(stage, eSS_MagFilter, linear ? 0 : 1);
    g_States.SetSamplerState(stage, eSS_MinFilter, linear ? 0 : 1);
}

// 0 stands for repeating and 1 for not repeating, on both axes. The getters read only the U axis.
void SetStageRepeat(int stage, bool repeat)
{
    g_States.SetSamplerState(stage, eSS_AddressU, repeat ? 0 : 1);
    g_States.SetSamplerState(stage, eSS_AddressV, repeat ? 0 : 1);
}

void F_GPUSetTexFilter(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    if (!CountIs(argc, 1, "gpu_set_texfilter() - should be passed a single parameter"))
        return;
    const bool linear = KZGetBool(args, 0);
    // Sets all eight stages, while gpu_get_texfilter reads stage 0 alone. A later
    // gpu_set_texfilter_ext on stage 3 therefore does not show in that getter.
    for (int stage = 0; stage < kStages; ++stage)
        SetStageFilter(stage, linear);
}

void F_GPUSetTexFilterExt(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    if (!CountIs(argc, 2, "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)"))
        return;
    const int32_t stage = KZGetInt32(args, 0);
    // A stage outside 0 to 7 is ignored without a message, and the result is -1 in either case.
    // The check has to come before the sampler states are indexed.
    if (stage >= 0 && stage < kStages)
        SetStageFilter(stage, KZGetBool(args, 1));
}

void F_GPUSetTexRepeat(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    if (!CountIs(argc, 1, "gpu_set_texrepeat() - should be passed a single parameter"))
        return;
    const bool repeat = KZGetBool(args, 0);
    for (int stage = 0; stage < kStages; ++stage)
        SetStageRepeat(stage, repeat);
}

void F_GPUSetTexRepeatExt(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    if (!CountIs(argc, 2, "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)"))
        return;
    const int32_t stage = KZGetInt32(args, 0);
    // The same silent range rule as for the filter; the repeat argument is read only when the
    // stage is valid.
    if (stage >= 0 && stage < kStages)
        SetStageRepeat(stage, KZGetBool(args, 1));
}

// ---- Getters ----

// True when a getter of no arguments got none; otherwise "<name>() - shouldn't take any
// arguments".
bool NoArguments(int argc, const char* name)
{
    if (argc == 0)
        return true;
    char message[128];
    // The name is passed without brackets, as the format adds them. snprintf cuts the text at 127
    // characters and always ends it with a zero.
    snprintf(message, sizeof message, "%s() - shouldn't take any arguments", name);
    Error_Show_Action(message, false);
    return false;
}

// The value is an expression that is evaluated only after the count check passes; a wrong count
// leaves the 0 written first. The brackets around it make the cast cover a whole conditional
// expression instead of its first operand.
#define GPU_GETTER(fn, name, value)                                                                                  \
    void fn(RValue& result, CInstance*, CInstance*, int argc, Args)                                                  \
    {                                                                                                                 \
        Result_SetReal(result, 0);                                                                                    \
        if (NoArguments(argc, name))                                                                                  \
            Result_SetReal(result, (double)(value));                                                                  \
    }

// On/off states are reduced to 0 or 1 because their setters may have stored another nonzero
// number. Modes, factors and references come back as stored. The filter and repeat getters read
// stage 0, and any address mode other than 1 counts as repeating.
GPU_GETTER(F_GPUGetBlendEnable, "gpu_get_blendenable", State(eRS_AlphaBlendEnable) != 0 ? 1 : 0)
GPU_GETTER(F_GPUGetZTestEnable, "gpu_get_ztestenable", State(eRS_ZEnable) != 0 ? 1 : 0)
GPU_GETTER(F_GPUGetZFunc, "gpu_get_zfunc", State(eRS_ZFunc))
GPU_GETTER(F_GPUGetZWriteEnable, "gpu_get_zwriteenable", State(eRS_ZWriteEnable) != 0 ? 1 : 0)
GPU_GETTER(F_GPUGetCullmode, "gpu_get_cullmode", State(eRS_CullMode))
GPU_GETTER(F_GPUGetBlendModeSrc, "gpu_get_blendmode_src", State(eRS_SrcBlend))
GPU_GETTER(F_GPUGetBlendModeDest, "gpu_get_blendmode_dest", State(eRS_DestBlend))
GPU_GETTER(F_GPUGetBlendModeSrcAlpha, "gpu_get_blendmode_srcalpha", State(eRS_SrcBlendAlpha))
GPU_GETTER(F_GPUGetBlendModeDestAlpha, "gpu_get_blendmode_destalpha", State(eRS_DestBlendAlpha))
GPU_GETTER(F_GPUGetAlphaTestEnable, "gpu_get_alphatestenable", State(eRS_AlphaTestEnable) != 0 ? 1 : 0)
GPU_GETTER(F_GPUGetAlphaTestRef, "gpu_get_alphatestref", State(eRS_AlphaRef))
GPU_GETTER(F_GPUGetAlphaTestFunc, "gpu_get_alphatestfunc", State(eRS_AlphaFunc))
GPU_GETTER(F_GPUGetTexFilter, "gpu_get_texfilter", g_States.GetSamplerState(0, eSS_MagFilter) == 0 ? 1 : 0)
GPU_GETTER(F_GPUGetTexRepeat, "gpu_get_texrepeat", g_States.GetSamplerState(0, eSS_AddressU) != 1 ? 1 : 0)

#undef GPU_GETTER

void F_GPUGetFog(RValue& result, CInstance*, CInstance*, int, Args)
{
    // Arguments are not counted here, so extra ones are ignored. The elements follow the order of
    // gpu_set_fog: enable, colour, start, end, with the two distances turned back from bits to
    // numbers.
    CreateArray(result, 4, State(eRS_FogEnable) != 0 ? 1.0 : 0.0, (double)State(eRS_FogColour),
                (double)FloatBits(State(eRS_FogStart)), (double)FloatBits(State(eRS_FogEnd)));
}

void F_GPUGetBlendMode(RValue& result, CInstance*, CInstance*, int argc, Args)
{
    Result_SetReal(result, -1);
    if (!NoArguments(argc, "gpu_get_blendmode"))
        return;
    const uint32_t src = State(eRS_SrcBlend), dest = State(eRS_DestBlend);
    // A mode is named only when alpha uses the same factors as colour; otherwise the answer stays
    // -1. The factors are compared, not the separate flag, so a sepalpha call with equal pairs can
    // still match a mode.
    if (State(eRS_SrcBlendAlpha) != src || State(eRS_DestBlendAlpha) != dest)
        return;
    // The four pairs in the table differ, so at most one can match and the loop needs no break: 5
    // and 4 give 2, while 5 and 5 match nothing and leave -1.
    for (int mode = 0; mode < 4; ++mode)
        if (kBlendModes[mode][0] == src && kBlendModes[mode][1] == dest)
            Result_SetReal(result, mode);
}

void F_GPUGetBlendModeExt(RValue& result, CInstance*, CInstance*, int argc, Args)
{
    Result_SetReal(result, -1);
    // The array replaces the -1 only when the count is right, so a script can take a plain number
    // as the sign of failure.
    if (NoArguments(argc, "gpu_get_blendmode_ext"))
        CreateArray(result, 2, (double)State(eRS_SrcBlend), (double)State(eRS_DestBlend));
}

void F_GPUGetBlendModeExtSepAlpha(RValue& result, CInstance*, CInstance*, int argc, Args)
{
    Result_SetReal(result, -1);
    // The elements are in the order in which gpu_set_blendmode_ext_sepalpha reads its array form.
    if (NoArguments(argc, "gpu_get_blendmode_ext_sepalpha"))
        CreateArray(result, 4, (double)State(eRS_SrcBlend), (double)State(eRS_DestBlend),
                    (double)State(eRS_SrcBlendAlpha), (double)State(eRS_DestBlendAlpha));
}

void F_GPUGetColourWriteEnable(RValue& result, CInstance*, CInstance*, int argc, Args)
{
    Result_SetReal(result, 0);
    if (!NoArguments(argc, "gpu_get_colourwriteenable"))
        return;
    // Splits the mask into four values of 0 or 1, lowest bit first: 7 gives 1, 1, 1, 0.
    const uint32_t mask = State(eRS_ColourWriteEnable);
    CreateArray(result, 4, (double)(mask & 1), (double)(mask >> 1 & 1), (double)(mask >> 2 & 1),
                (double)(mask >> 3 & 1));
}

// A getter of one stage: 0 for a wrong count (after the report) or a stage outside 0 to 7.
void GetStage(RValue& result, int argc, const RValue* args, const char* message, bool (*test)(int))
{
    // The test is a plain function pointer, so the lambdas passed in must not capture anything. It
    // is called only with a stage from 0 to 7, and an invalid stage gives 0 without a message.
    Result_SetReal(result, 0);
    if (!CountIs(argc, 1, message))
        return;
    const int32_t stage = KZGetInt32(args, 0);
    if (stage >= 0 && stage < kStages)
        Result_SetReal(result, test(stage) ? 1 : 0);
}

void F_GPUGetTexFilterExt(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    GetStage(result, argc, args, "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index",
             [](int stage) { return g_States.GetSamplerState(stage, eSS_MagFilter) == 0; });
}

void F_GPUGetTexRepeatExt(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    // Uses the same rule as gpu_get_texrepeat: any address mode but 1 counts as repeating.
    GetStage(result, argc, args, "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index",
             [](int stage) { return g_States.GetSamplerState(stage, eSS_AddressU) != 1; });
}

// ---- The whole state ----

void F_GPUPushState(RValue&, CInstance*, CInstance*, int, Args) { g_States.SaveStates(); }

// Like the push, this neither counts its arguments nor writes a result; the saved sets are kept by
// g_States.
void F_GPUPopState(RValue&, CInstance*, CInstance*, int, Args) { g_States.RestoreStates(); }

// The ds_map keys of the render states (a float flag for those held as float bits) and the
// prefixes of the sampler states, in map order.
const struct {
    // F_GPUGetState writes this key and SetStateByKey matches it. Renaming one makes maps filled
    // under the old name lose that state without a message, since unknown keys are ignored.
    const char* key;
    eRenderState state;
    // Must be true for states held as float bits. Without it a fog start of 100 would appear in
    // the map as 1120403456, and a value read from a map would be stored as an integer.
    bool isFloat;
} g_SaveRenderStates[] = {
    {"blendenable", eRS_AlphaBlendEnable, false}, {"ztestenable", eRS_ZEnable, false},
    {"zfunc", eRS_ZFunc, false},                  {"zwriteenable", eRS_ZWriteEnable, false},
    {"fogenable", eRS_FogEnable, false},          {"fogcolor", eRS_FogColour, false},
    {"fogstart", eRS_FogStart, true},             {"fogend", eRS_FogEnd, true},
    {"cullmode", eRS_CullMode, false},            {"srcblend", eRS_SrcBlend, false},
    {"destblend", eRS_DestBlend, false},          {"srcblendalpha", eRS_SrcBlendAlpha, false},
    {"destblendalpha", eRS_DestBlendAlpha, false}, {"sepalphaenable", eRS_SepAlphaBlendEnable, false},
    {"colorwriteenable", eRS_ColourWriteEnable, false}, {"alphatestenable", eRS_AlphaTestEnable, false},
    {"alphatestref", eRS_AlphaRef, false},        {"alphatestfunc", eRS_AlphaFunc, false},
};
// The position in this list is used directly as the sampler state number, so the order must follow
// eSamplerState. No name is the beginning of another, which SetStateByKey needs for its prefix
// test.
const char* const g_SaveSamplerStates[eSS_PerStage] = {"magfilter", "minfilter", "addressu", "addressv"};

void F_GPUGetState(RValue& result, CInstance*, CInstance*, int, Args)
{
    // Held until the function returns, so creating the map, looking it up and filling it happen
    // under one lock.
    DS_AutoMutex lock;
    const int id = CreateDsMap(0);
    CDS_Map* map = GetDsMap(id);
    if (!map) {
        Result_SetReal(result, -1);
        return;
    }
    for (const auto& row : g_SaveRenderStates) {
        const uint32_t value = State(row.state);
        // A double holds any 32-bit word exactly, so the integer states lose nothing in the map.
        map->Add(row.key, row.isFloat ? (double)FloatBits(value) : (double)value, nullptr);
    }
    // One key for each name and stage, grouped by name: magfilter0 to magfilter7, then minfilter0
    // and so on. The longest key has 10 characters, well within the buffer.
    for (int s = 0; s < eSS_PerStage; ++s) {
        for (int stage = 0; stage < kStages; ++stage) {
            char key[32];
            snprintf(key, sizeof key, "%s%d", g_SaveSamplerStates[s], stage);
            map->Add(key, (double)g_States.GetSamplerState(stage, s), nullptr);
        }
    }
    // The map is not freed here. The script receives its id and has to destroy it when done, or
    // each call leaves another map behind.
    Result_SetReal(result, id);
}

// Writes the state a map key names (others are ignored).
void SetStateByKey(const char* key, const RValue* value)
{
    // Render-state keys must match in full, so srcblendalpha is not taken for srcblend and the
    // order of the rows does not affect the result.
    for (const auto& row : g_SaveRenderStates) {
        if (strcmp(key, row.key) == 0) {
            // Mirrors the conversion in F_GPUGetState. The single value is read as argument 0 of a
            // list of one.
            SetState(row.state, row.isFloat ? BitsOf(KZGetFloat(value, 0)) : (uint32_t)KZGetInt32(value, 0));
            return;
        }
    }
    for (int s = 0; s < eSS_PerStage; ++s) {
        // Sampler keys are matched by prefix and the rest is read as the stage: addressu3 leaves
        // 3, and magfilter9 is dropped by the range check.
        const size_t length = strlen(g_SaveSamplerStates[s]);
        if (strncmp(key, g_SaveSamplerStates[s], length) != 0)
            continue;
        // A missing or non-numeric stage counts as 0; a stage outside 0 to 7 is skipped.
        const long stage = strtol(key + length, nullptr, 10);
        if (stage >= 0 && stage < kStages)
            g_States.SetSamplerState((int)stage, (eSamplerState)s, (uint32_t)KZGetInt32(value, 0));
        // Once a prefix has matched, no other name can match, so the search ends even when the
        // stage was out of range.
        return;
    }
}

void F_GPUSetState(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    Result_SetReal(result, -1);
    if (!CountIs(argc, 1, "gpu_set_state() - wrong number of arguments - should take ds_map"))
        return;
    // Taken before the map is looked up and held through the whole walk, since the loop follows
    // pointers into the map's own entries.
    DS_AutoMutex lock;
    const CDS_Map* map = GetDsMap(KZGetInt32(args, 0));
    if (!map) {
        Error_Show_Action("gpu_set_state() - ds_map index is invalid", false);
        return;
    }
    // Only keys present in the map are applied, so a partly filled map changes just the states it
    // names. Keys that are not strings, or have null text, are skipped before strcmp could see
    // them. The result is -1 after success too.
    for (const MapStore* e = map->First(); e; e = map->Next(e)) {
        if (RV_Kind(&e->m_key) == KIND_STRING && RV_Text(&e->m_key))
            SetStateByKey(RV_Text(&e->m_key), &e->m_value);
    }
}

// ---- Light getters ----

void F_D3DLightGetAmbient(RValue& result, CInstance*, CInstance*, int, Args)
{
    Result_SetReal(result, (double)g_AmbientColour);
}

uint32_t PackColour(const float* c)
{
    uint32_t word = 0;
    // Channel i goes to byte i, the first one lowest, and the fraction is cut off rather than
    // rounded: (1, 0.5, 0, 1) gives bytes 255, 127, 0, 255, which is 0xFF007FFF.
    for (int i = 0; i < 4; ++i)
        word |= ((uint32_t)(c[i] * 255.0f) & 0xFF) << (8 * i);
    return word;
}

void F_D3DLightGet(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    // No default result is written in this function, so both error exits leave the caller's value
    // untouched.
    if (!CountIs(argc, 1, "draw_light_get() - wrong number of arguments - should take light index"))
        return;
    const int32_t light = KZGetInt32(args, 0);
    // The light arrays below are indexed directly with this number, so the check must stay ahead
    // of them.
    if (light < 0 || light > 7) {
        Error_Show_Action("draw_light_get() - light index out of range", false);
        return;
    }
    // Type 1 takes its four numbers from the point record; every other type takes them from the
    // direction record.
    const float* record = g_Light_Type[light] == 1 ? g_Light_Point[light] : g_Light_Direction[light];
    // The seven elements are the enable flag, the type, the four numbers of the chosen record and
    // the packed colour.
    CreateArray(result, 7, (double)g_Light_Enable[light], (double)g_Light_Type[light], (double)record[0],
                (double)record[1], (double)record[2], (double)record[3], (double)PackColour(g_Light_Colours[light]));
}

void F_D3DGetLighting(RValue& result, CInstance*, CInstance*, int, Args)
{
    Result_SetReal(result, g_LightingEnabled ? 1 : 0);
}

} // namespace

// The functions check argc themselves, and the number here is the count of the plain form:
// gpu_set_fog is listed with 4 but also accepts one array. Both spellings of the colour-write
// names lead to the same function.
const SFunctionEntry g_GPUEntries[] = {
    {"gpu_set_blendenable", F_GPUSetBlendEnable, 1, true},
    {"gpu_set_ztestenable", F_GPUSetZTestEnable, 1, true},
    {"gpu_set_zfunc", F_GPUSetZFunc, 1, true},
    {"gpu_set_zwriteenable", F_GPUSetZWriteEnable, 1, true},
    {"gpu_set_fog", F_GPUSetFog, 4, true},
    {"gpu_set_cullmode", F_GPUSetCullmode, 1, true},
    {"gpu_set_blendmode", F_GPUSetBlendMode, 1, true},
    {"gpu_set_blendmode_ext", F_GPUSetBlendModeExt, 2, true},
    {"gpu_set_blendmode_ext_sepalpha", F_GPUSetBlendModeExtSepAlpha, 4, true},
    {"gpu_set_colorwriteenable", F_GPUSetColourWriteEnable, 4, true},
    {"gpu_set_colourwriteenable", F_GPUSetColourWriteEnable, 4, true},
    {"gpu_set_alphatestenable", F_GPUSetAlphaTestEnable, 1, true},
    {"gpu_set_alphatestref", F_GPUSetAlphaTestRef, 1, true},
    {"gpu_set_alphatestfunc", F_GPUSetAlphaTestFunc, 1, true},
    {"gpu_set_texfilter", F_GPUSetTexFilter, 1, true},
    {"gpu_set_texfilter_ext", F_GPUSetTexFilterExt, 2, true},
    {"gpu_set_texrepeat", F_GPUSetTexRepeat, 1, true},
    {"gpu_set_texrepeat_ext", F_GPUSetTexRepeatExt, 2, true},
    {"gpu_get_blendenable", F_GPUGetBlendEnable, 0, true},
    {"gpu_get_ztestenable", F_GPUGetZTestEnable, 0, true},
    {"gpu_get_zfunc", F_GPUGetZFunc, 0, true},
    {"gpu_get_zwriteenable", F_GPUGetZWriteEnable, 0, true},
    {"gpu_get_fog", F_GPUGetFog, 0, true},
    {"gpu_get_cullmode", F_GPUGetCullmode, 0, true},
    {"gpu_get_blendmode", F_GPUGetBlendMode, 0, true},
    {"gpu_get_blendmode_ext", F_GPUGetBlendModeExt, 0, true},
    {"gpu_get_blendmode_ext_sepalpha", F_GPUGetBlendModeExtSepAlpha, 0, true},
    {"gpu_get_blendmode_src", F_GPUGetBlendModeSrc, 0, true},
    {"gpu_get_blendmode_dest", F_GPUGetBlendModeDest, 0, true},
    {"gpu_get_blendmode_srcalpha", F_GPUGetBlendModeSrcAlpha, 0, true},
    {"gpu_get_blendmode_destalpha", F_GPUGetBlendModeDestAlpha, 0, true},
    {"gpu_get_colorwriteenable", F_GPUGetColourWriteEnable, 0, true},
    {"gpu_get_colourwriteenable", F_GPUGetColourWriteEnable, 0, true},
    {"gpu_get_alphatestenable", F_GPUGetAlphaTestEnable, 0, true},
    {"gpu_get_alphatestref", F_GPUGetAlphaTestRef, 0, true},
    {"gpu_get_alphatestfunc", F_GPUGetAlphaTestFunc, 0, true},
    {"gpu_get_texfilter", F_GPUGetTexFilter, 0, true},
    {"gpu_get_texfilter_ext", F_GPUGetTexFilterExt, 1, true},
    {"gpu_get_texrepeat", F_GPUGetTexRepeat, 0, true},
    {"gpu_get_texrepeat_ext", F_GPUGetTexRepeatExt, 1, true},
    {"gpu_push_state", F_GPUPushState, 0, true},
    {"gpu_pop_state", F_GPUPopState, 0, true},
    {"gpu_get_state", F_GPUGetState, 0, true},
    {"gpu_set_state", F_GPUSetState, 1, true},
};
// Computed from the table, so it follows when rows are added or removed.
const size_t g_GPUEntryCount = sizeof g_GPUEntries / sizeof g_GPUEntries[0];

// Init3DFunctions registers this table last, and only for the new format.
const SFunctionEntry g_DrawLightGetterEntries[] = {
    {"draw_light_get_ambient", F_D3DLightGetAmbient, 0, true},
    {"draw_light_get", F_D3DLightGet, 1, true},
    {"draw_get_lighting", F_D3DGetLighting, 0, true},
};
// Written by hand, unlike g_GPUEntryCount. It must be raised with each new row, or the added
// function is not registered.
const size_t g_DrawLightGetterEntryCount = 3;
