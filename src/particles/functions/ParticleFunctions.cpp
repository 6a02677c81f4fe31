// The particle script functions: thin adapters over the particle types, systems, emitters and
// effect presets. Index errors are the operations' own (silent, or their messages); the layer
// functions exist only in the new-format mode.

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/GameFlags.h"
#include "gameloop/QSLFunctions.h"
#include "particles/Effects.h"
#include "particles/ParticleDraw.h"
#include "particles/ParticleSystems.h"
#include "rooms/functions/LayerFunctionFrame.h"

namespace {

// Short readers that convert script argument i to the type an operation takes. They do not compare
// i with the argument count, so each adapter relies on the count registered for it in the tables
// below.
int I(RValue* a, int i) { return KZGetInt32(a, i); }
float F(RValue* a, int i) { return KZGetFloat(a, i); }
bool B(RValue* a, int i) { return KZGetBool(a, i); }
// Colours are read as signed integers and reinterpreted without changing the bits, so -1 becomes
// 0xFFFFFFFF.
uint32_t C(RValue* a, int i) { return (uint32_t)KZGetInt32(a, i); }

// Gives each adapter the one signature the tables need. Both instance parameters are unnamed, so
// no adapter can depend on who called it; the bodies use only result, argc and a. An adapter that
// does not set result leaves it as the caller prepared it.
#define PART_FN(name) void name(RValue& result, CInstance*, CInstance*, int argc, RValue* a)

// ---- Types ----

PART_FN(F_PartTypeCreate) { Result_SetReal(result, ParticleType_Create()); }
PART_FN(F_PartTypeDestroy) { ParticleType_Destroy(I(a, 0)); }
// Script results are reals, so the truth value is returned as 1.0 or 0.0. The other existence
// tests do the same.
PART_FN(F_PartTypeExists) { Result_SetReal(result, ParticleType_Exists(I(a, 0)) ? 1.0 : 0.0); }
PART_FN(F_PartTypeClear) { ParticleType_Clear(I(a, 0)); }
PART_FN(F_PartTypeShape) { ParticleType_Shape(I(a, 0), I(a, 1)); }
// The two integers are the type and the sprite; the three flags after them are converted to
// booleans by the reader.
PART_FN(F_PartTypeSprite) { ParticleType_Sprite(I(a, 0), I(a, 1), B(a, 2), B(a, 3), B(a, 4)); }
PART_FN(F_PartTypeSize) { ParticleType_Size(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
PART_FN(F_PartTypeScale) { ParticleType_Scale(I(a, 0), F(a, 1), F(a, 2)); }
PART_FN(F_PartTypeLife) { ParticleType_Life(I(a, 0), I(a, 1), I(a, 2)); }
PART_FN(F_PartTypeStep) { ParticleType_Step(I(a, 0), I(a, 1), I(a, 2)); }
PART_FN(F_PartTypeDeath) { ParticleType_Death(I(a, 0), I(a, 1), I(a, 2)); }
PART_FN(F_PartTypeSpeed) { ParticleType_Speed(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
PART_FN(F_PartTypeDirection) { ParticleType_Direction(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
// The sixth argument is a flag, unlike in the speed and direction adapters, which stop after four
// floats.
PART_FN(F_PartTypeOrientation)
{
    ParticleType_Orientation(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), B(a, 5));
}
PART_FN(F_PartTypeGravity) { ParticleType_Gravity(I(a, 0), F(a, 1), F(a, 2)); }
// Colours go through C and not I, because the operation takes them as packed values.
PART_FN(F_PartTypeColorMix) { ParticleType_Color_Mix(I(a, 0), C(a, 1), C(a, 2)); }
PART_FN(F_PartTypeColorRGB)
{
    // Here the components arrive as six separate integers after the type index, so they use the
    // plain integer reader and not the colour one.
    ParticleType_Color_RGB(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6));
}
PART_FN(F_PartTypeColorHSV)
{
    ParticleType_Color_HSV(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6));
}
PART_FN(F_PartTypeColor1) { ParticleType_Color1(I(a, 0), C(a, 1)); }
PART_FN(F_PartTypeColor2) { ParticleType_Color2(I(a, 0), C(a, 1), C(a, 2)); }
// Also serves the unnumbered part_type_color and part_type_colour, which therefore expect three
// colours.
PART_FN(F_PartTypeColor3) { ParticleType_Color3(I(a, 0), C(a, 1), C(a, 2), C(a, 3)); }
PART_FN(F_PartTypeAlpha1) { ParticleType_Alpha1(I(a, 0), F(a, 1)); }
PART_FN(F_PartTypeAlpha2) { ParticleType_Alpha2(I(a, 0), F(a, 1), F(a, 2)); }
// Also serves the unnumbered part_type_alpha, which therefore expects three values.
PART_FN(F_PartTypeAlpha3) { ParticleType_Alpha3(I(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
PART_FN(F_PartTypeBlend) { ParticleType_Blend(I(a, 0), B(a, 1)); }

// ---- Systems ----

PART_FN(F_PartSystemCreate) { Result_SetReal(result, ParticleSystem_Create(-1, true)); }
PART_FN(F_PartSystemDestroy) { ParticleSystem_Destroy(I(a, 0)); }
PART_FN(F_PartSystemExists) { Result_SetReal(result, ParticleSystem_Exists(I(a, 0)) ? 1.0 : 0.0); }
PART_FN(F_PartSystemClear) { ParticleSystem_Clear(I(a, 0)); }
PART_FN(F_PartSystemDrawOrder) { ParticleSystem_DrawOrder(I(a, 0), B(a, 1)); }
// Depth is read as a float, so fractional depths reach the system.
PART_FN(F_PartSystemDepth) { ParticleSystem_Depth(I(a, 0), F(a, 1)); }
PART_FN(F_PartSystemPosition) { ParticleSystem_Position(I(a, 0), F(a, 1), F(a, 2)); }
PART_FN(F_PartSystemAutomaticUpdate) { ParticleSystem_AutomaticUpdate(I(a, 0), B(a, 1)); }
PART_FN(F_PartSystemAutomaticDraw) { ParticleSystem_AutomaticDraw(I(a, 0), B(a, 1)); }
PART_FN(F_PartSystemUpdate) { ParticleSystem_Update(I(a, 0)); }
PART_FN(F_PartSystemDrawit) { ParticleSystem_Draw(I(a, 0)); }

// A layer by name or id in the target room; a name the room lacks gives no system.
PART_FN(F_PartSystemCreateLayer)
{
    // The failure value is set first and replaced only when a layer is found, so a script can test
    // for -1.
    Result_SetReal(result, -1.0);
    // Argument 0 is resolved within the room that LayerFn_Room supplies, so the same layer name
    // can lead to different layers as that room changes.
    const CLayer* layer = LayerFn_Layer(LayerFn_Room(), a, 0);
    // From here on the system is tied to the layer's id, not to the pointer. The second argument
    // is read only when it was supplied; with one argument the flag is false. The plain create
    // function passes -1 in place of a layer id and fixes the flag at true.
    if (layer)
        Result_SetReal(result, ParticleSystem_Create(layer->m_id, argc >= 2 && B(a, 1)));
}
PART_FN(F_PartSystemGetLayer) { Result_SetReal(result, ParticleSystem_GetLayer(I(a, 0))); }
PART_FN(F_PartSystemLayer)
{
    // The result stays -1 whether or not the layer is found, so it does not tell a script if the
    // system moved.
    Result_SetReal(result, -1.0);
    const int system = I(a, 0);
    // The layer is argument 1 here, after the system, whereas the create function takes it first.
    // When none is found the system keeps its present layer.
    if (const CLayer* layer = LayerFn_Layer(LayerFn_Room(), a, 1))
        ParticleSystem_Layer(system, layer->m_id);
}

// ---- Particles and emitters ----

PART_FN(F_PartParticlesCreate) { ParticleSystem_Particles_Create(I(a, 0), F(a, 1), F(a, 2), I(a, 3), I(a, 4)); }
PART_FN(F_PartParticlesCreateColor)
{
    // The colour sits at index 4 and pushes the final integer to index 5; in the plain version
    // that integer is at index 4. Keep this order in step with the script call.
    ParticleSystem_Particles_Create_Color(I(a, 0), F(a, 1), F(a, 2), I(a, 3), C(a, 4), I(a, 5));
}
PART_FN(F_PartParticlesClear) { ParticleSystem_Particles_Clear(I(a, 0)); }
PART_FN(F_PartParticlesCount) { Result_SetReal(result, ParticleSystem_Particles_Count(I(a, 0))); }
// The returned number is meaningful only together with its system, which is why the emitter
// functions below take the system first and, apart from destroy_all, the emitter second.
PART_FN(F_PartEmitterCreate) { Result_SetReal(result, ParticleSystem_Emitter_Create(I(a, 0))); }
PART_FN(F_PartEmitterDestroy) { ParticleSystem_Emitter_Destroy(I(a, 0), I(a, 1)); }
PART_FN(F_PartEmitterDestroyAll) { ParticleSystem_Emitter_DestroyAll(I(a, 0)); }
PART_FN(F_PartEmitterExists)
{
    Result_SetReal(result, ParticleSystem_Emitter_Exists(I(a, 0), I(a, 1)) ? 1.0 : 0.0);
}
PART_FN(F_PartEmitterClear) { ParticleSystem_Emitter_Clear(I(a, 0), I(a, 1)); }
PART_FN(F_PartEmitterRegion)
{
    // The four middle arguments are floats and the last two are integers, which makes this the
    // longest argument list here: indices 0 to 7, registered as 8.
    ParticleSystem_Emitter_Region(I(a, 0), I(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), I(a, 6), I(a, 7));
}
PART_FN(F_PartEmitterBurst) { ParticleSystem_Emitter_Burst(I(a, 0), I(a, 1), I(a, 2), I(a, 3)); }
// Reads the same four integers as the burst adapter; the two differ only in the operation they
// call.
PART_FN(F_PartEmitterStream) { ParticleSystem_Emitter_Stream(I(a, 0), I(a, 1), I(a, 2), I(a, 3)); }

// ---- Effects ----

PART_FN(F_EffectCreateBelow) { Effect_Create(true, I(a, 0), F(a, 1), F(a, 2), I(a, 3), C(a, 4)); }
// The leading false is the only difference from the below version, which passes true, so both must
// keep the same argument order.
PART_FN(F_EffectCreateAbove) { Effect_Create(false, I(a, 0), F(a, 1), F(a, 2), I(a, 3), C(a, 4)); }
PART_FN(F_EffectClear) { Effect_Clear(); }

#undef PART_FN

// Each row pairs a script name with its adapter and argument count. The count is one more than the
// highest index the adapter reads: part_type_orientation reads indices 0 to 5 and is registered
// with 6. Change both together. The color and colour spellings are separate rows sharing one
// adapter, so a change to the adapter reaches both but a change of count must be made in each.
const SFunctionEntry s_types[] = {
    {"part_type_create", F_PartTypeCreate, 0, true},
    {"part_type_destroy", F_PartTypeDestroy, 1, true},
    {"part_type_exists", F_PartTypeExists, 1, true},
    {"part_type_clear", F_PartTypeClear, 1, true},
    {"part_type_shape", F_PartTypeShape, 2, true},
    {"part_type_sprite", F_PartTypeSprite, 5, true},
    {"part_type_size", F_PartTypeSize, 5, true},
    {"part_type_scale", F_PartTypeScale, 3, true},
    {"part_type_life", F_PartTypeLife, 3, true},
    {"part_type_step", F_PartTypeStep, 3, true},
    {"part_type_death", F_PartTypeDeath, 3, true},
    {"part_type_speed", F_PartTypeSpeed, 5, true},
    {"part_type_direction", F_PartTypeDirection, 5, true},
    {"part_type_orientation", F_PartTypeOrientation, 6, true},
    {"part_type_gravity", F_PartTypeGravity, 3, true},
    {"part_type_color_mix", F_PartTypeColorMix, 3, true},
    {"part_type_colour_mix", F_PartTypeColorMix, 3, true},
    {"part_type_color_rgb", F_PartTypeColorRGB, 7, true},
    {"part_type_colour_rgb", F_PartTypeColorRGB, 7, true},
    {"part_type_color_hsv", F_PartTypeColorHSV, 7, true},
    {"part_type_colour_hsv", F_PartTypeColorHSV, 7, true},
    {"part_type_color1", F_PartTypeColor1, 2, true},
    {"part_type_colour1", F_PartTypeColor1, 2, true},
    {"part_type_color2", F_PartTypeColor2, 3, true},
    {"part_type_colour2", F_PartTypeColor2, 3, true},
    {"part_type_color3", F_PartTypeColor3, 4, true},
    {"part_type_colour3", F_PartTypeColor3, 4, true},
    {"part_type_color", F_PartTypeColor3, 4, true},
    {"part_type_colour", F_PartTypeColor3, 4, true},
    {"part_type_alpha1", F_PartTypeAlpha1, 2, true},
    {"part_type_alpha2", F_PartTypeAlpha2, 3, true},
    {"part_type_alpha3", F_PartTypeAlpha3, 4, true},
    {"part_type_alpha", F_PartTypeAlpha3, 4, true},
    {"part_type_blend", F_PartTypeBlend, 2, true},
    {"part_system_create", F_PartSystemCreate, 0, true},
    {"part_system_destroy", F_PartSystemDestroy, 1, true},
    {"part_system_exists", F_PartSystemExists, 1, true},
    {"part_system_clear", F_PartSystemClear, 1, true},
    {"part_system_draw_order", F_PartSystemDrawOrder, 2, true},
    {"part_system_depth", F_PartSystemDepth, 2, true},
    {"part_system_position", F_PartSystemPosition, 3, true},
    {"part_system_automatic_update", F_PartSystemAutomaticUpdate, 2, true},
    {"part_system_automatic_draw", F_PartSystemAutomaticDraw, 2, true},
    {"part_system_update", F_PartSystemUpdate, 1, true},
    {"part_system_drawit", F_PartSystemDrawit, 1, true},
};

// Registered in the new-format mode only, between the system and particle functions.
const SFunctionEntry s_layers[] = {
    {"part_system_create_layer", F_PartSystemCreateLayer, 2, true},
    {"part_system_get_layer", F_PartSystemGetLayer, 1, true},
    {"part_system_layer", F_PartSystemLayer, 2, true},
};

// Kept apart from the first table so that the layer rows can be registered between them. The rule
// that the count covers the highest index read holds here too: the plain create takes 5 and the
// coloured one 6.
const SFunctionEntry s_particles[] = {
    {"part_particles_create", F_PartParticlesCreate, 5, true},
    {"part_particles_create_color", F_PartParticlesCreateColor, 6, true},
    {"part_particles_create_colour", F_PartParticlesCreateColor, 6, true},
    {"part_particles_clear", F_PartParticlesClear, 1, true},
    {"part_particles_count", F_PartParticlesCount, 1, true},
    {"part_emitter_create", F_PartEmitterCreate, 1, true},
    {"part_emitter_destroy", F_PartEmitterDestroy, 2, true},
    {"part_emitter_destroy_all", F_PartEmitterDestroyAll, 1, true},
    {"part_emitter_exists", F_PartEmitterExists, 2, true},
    {"part_emitter_clear", F_PartEmitterClear, 2, true},
    {"part_emitter_region", F_PartEmitterRegion, 8, true},
    {"part_emitter_burst", F_PartEmitterBurst, 4, true},
    {"part_emitter_stream", F_PartEmitterStream, 4, true},
    {"effect_create_below", F_EffectCreateBelow, 5, true},
    {"effect_create_above", F_EffectCreateAbove, 5, true},
    {"effect_clear", F_EffectClear, 0, true},
};

} // namespace

// Makes the particle functions known to scripts. The mode flag is tested once, during this call,
// so it must already have its final value; setting it later does not add the layer functions.
void InitParticlesFunctions()
{
    // The row count is worked out from the array's size, so a new row is picked up without
    // changing this call.
    Family_Register(s_types, sizeof s_types / sizeof s_types[0]);
    // In the other mode these three rows are skipped, and the remaining two tables are registered
    // just the same.
    if (g_isTolvar)
        Family_Register(s_layers, sizeof s_layers / sizeof s_layers[0]);
    Family_Register(s_particles, sizeof s_particles / sizeof s_particles[0]);
}
