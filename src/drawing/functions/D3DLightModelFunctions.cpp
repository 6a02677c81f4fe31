// The light and model script functions. The light setters write the script-side copy of each
// light (what user shaders receive) and then the light module of the built-in shaders; the
// model functions are adapters over the model table, with model files named as the file layer
// names them (save area first, then the bundle).
#include "drawing/functions/Functions3D.h"

#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "render/Draw3D.h"
#include "render/Light3D.h"
#include "drawing/Model3D.h"
#include "platform/LoadSave.h"

namespace {

using Args = RValue*;

// 1/255 as a float: a colour byte of 255 becomes 1.0, and 128 becomes about 0.502.
const float kByteToUnit = 0.003921569f;

// Light number argument 0 when it is 0 to 7; otherwise the report and -1.
int LightArg(const RValue* args)
{
    const int32_t light = KZGetInt32(args, 0);
    // The cast makes one comparison cover both ends: -1 becomes 4294967295, which is above 7, so
    // negative numbers are refused as well. The light arrays are indexed with the result, so each
    // caller must return on -1 before touching them.
    if ((uint32_t)light > 7) {
        Error_Show_Action("Light index out of range - must be between 0 and 7 (inclusive)", false);
        return -1;
    }
    return light;
}

void SetFour(float* out, float a, float b, float c, float d)
{
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

// The lowest byte goes to the first component, which is red in the order of make_colour_rgb. The
// top byte is ignored and the fourth component is fixed at 1. For example, 0x0080FF gives about
// (1.0, 0.502, 0.0, 1.0).
void SetScriptColour(int light, uint32_t colour)
{
    SetFour(g_Light_Colours[light], (float)(colour & 0xFF) * kByteToUnit, (float)((colour >> 8) & 0xFF) * kByteToUnit,
            (float)((colour >> 16) & 0xFF) * kByteToUnit, 1.0f);
}

void F_D3DLightSetAmbient(RValue&, CInstance*, CInstance*, int, Args args)
{
    // The ambient colour is stored and passed on exactly as given; unlike the light colours below,
    // no alpha bits are added.
    g_AmbientColour = (uint32_t)KZGetInt32(args, 0);
    GR_3D_Set_Ambient(g_AmbientColour);
}

void F_D3DLightDefineDirection(RValue&, CInstance*, CInstance*, int, Args args)
{
    // The check comes before anything is written, so a bad light number leaves both the
    // script-side arrays and the light module as they were.
    const int light = LightArg(args);
    if (light < 0)
        return;
    float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2), z = KZGetFloat(args, 3);
    const uint32_t colour = (uint32_t)KZGetInt32(args, 4);
    // NOTE: a zero vector has no direction; it stays zero instead of becoming NaN.
    const float squared = x * x + y * y + z * z;
    // Scales the vector to length 1. For (3, 0, 4) the square is 25 and the factor about 0.2,
    // which gives (0.6, 0, 0.8); the script side then stores (-0.6, 0, -0.8, 1).
    if (squared > 0.0f) {
        const float r = GR_3D_RecipSqrt(squared);
        x *= r;
        y *= r;
        z *= r;
    }
    // The script side points towards the light; the light module takes the light's direction.
    SetFour(g_Light_Direction[light], -x, -y, -z, 1.0f);
    // The point data is cleared so that nothing remains from an earlier definition of this light
    // as a point light. F_D3DLightDefinePoint clears the direction for the same reason.
    SetFour(g_Light_Point[light], 0, 0, 0, 0);
    SetScriptColour(light, colour);
    // Type 0 marks a directional light, 1 a point light. It has to agree with whichever of the two
    // arrays was filled.
    g_Light_Type[light] = 0;
    // The light module gets the normalised but not negated vector, and the colour with its top
    // byte forced to 255, whatever the script put there. Defining a light does not enable it:
    // g_Light_Enable is left alone.
    GR_3D_Light_Define_Direction(light, x, y, z, colour | 0xFF000000);
}

void F_D3DLightDefinePoint(RValue&, CInstance*, CInstance*, int, Args args)
{
    const int light = LightArg(args);
    if (light < 0)
        return;
    // Position and range are used as given: no scaling takes place, and the range is not checked.
    const float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2), z = KZGetFloat(args, 3), range = KZGetFloat(args, 4);
    const uint32_t colour = (uint32_t)KZGetInt32(args, 5);
    SetFour(g_Light_Direction[light], 0, 0, 0, 0);
    // The range travels in the fourth component, beside the position. A directional light has 0
    // there.
    SetFour(g_Light_Point[light], x, y, z, range);
    SetScriptColour(light, colour);
    g_Light_Type[light] = 1;
    GR_3D_Light_Define_Point(light, x, y, z, range, colour | 0xFF000000);
}

void F_D3DLightEnable(RValue&, CInstance*, CInstance*, int, Args args)
{
    const int light = LightArg(args);
    if (light < 0)
        return;
    const bool on = KZGetBool(args, 1);
    // Stored as a float, 1 or 0, in the script-side copy, while the light module takes the bool.
    // Both must be updated together, or user shaders and the built-in ones would light
    // differently.
    g_Light_Enable[light] = on ? 1.0f : 0.0f;
    GR_3D_Light_Enable(light, on);
}

// ---- Models ----

int ModelArg(const RValue* args) { return KZGetInt32(args, 0); }

// The answer is the id of the new model. The script passes it back as argument 0 of the other
// model functions, where ModelArg reads it.
void F_D3DModelCreate(RValue& result, CInstance*, CInstance*, int, Args) { Result_SetReal(result, GR_3DM_Create()); }

void F_D3DModelDestroy(RValue&, CInstance*, CInstance*, int, Args args) { GR_3DM_Destroy(ModelArg(args)); }

void F_D3DModelClear(RValue&, CInstance*, CInstance*, int, Args args) { GR_3DM_Clear(ModelArg(args)); }

void F_D3DModelLoad(RValue& result, CInstance*, CInstance*, int, Args args)
{
    const int id = ModelArg(args);
    // A missing name is turned into an empty string, so the two lookups and the console message
    // below have a string to work with.
    const char* name = KZGetString(args, 1);
    if (!name)
        name = "";
    // The file layer resolves the name (save area, then bundle) and refuses names outside its
    // folders: such a name is not found.
    if (!LoadSave::SaveFileExists(name) && !LoadSave::BundleFileExists(name)) {
        // Not found: the script gets 0, the model is not touched and the name goes to the console.
        Result_SetReal(result, 0);
        dbg_csol->Output("d3d_model_load - unable to find file %s\n", name);
        return;
    }
    // Found: 1 whether or not the model loads.
    Result_SetReal(result, 1);
    GR_3DM_LoadFromFile(id, name);
}

void F_D3DModelSave(RValue&, CInstance*, CInstance*, int, Args args)
{
    const char* name = KZGetString(args, 1);
    // Without a name nothing is written. The function sets no result, so the script is not told.
    if (name)
        GR_3DM_SaveToFile(ModelArg(args), name);
}

void F_D3DModelLoadBuffer(RValue&, CInstance*, CInstance*, int, Args args)
{
    dbg_csol->Output("Calling d3d_model_load_buffer");
    GR_3DM_LoadFromBuffer(ModelArg(args), KZGetInt32(args, 1));
}

void F_D3DModelSaveBuffer(RValue&, CInstance*, CInstance*, int, Args args)
{
    GR_3DM_SaveToBuffer(ModelArg(args), KZGetInt32(args, 1));
}

void F_D3DModelDraw(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Argument 4 is read like the textures of the drawn shapes, as a pointer or a number. The
    // model shapes below take no texture of their own; it comes with the draw call.
    GR_3DM_Draw(ModelArg(args), KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetFloat(args, 3), KZGetPtrOrInt(args, 4));
}

void F_D3DModelPrimitiveBegin(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Several models can be built side by side, since the id goes along with each call; the
    // immediate d3d_primitive_begin has no such id.
    GR_3DM_Primitive_Begin(ModelArg(args), KZGetInt32(args, 1));
}

void F_D3DModelPrimitiveEnd(RValue&, CInstance*, CInstance*, int, Args args) { GR_3DM_Primitive_End(ModelArg(args)); }

void F_D3DModelVertex(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Argument 0 is the model id, so the floats start at 1 and each later index is one higher than
    // in the d3d_vertex functions. The colour, for example, is at 4 here and at 3 there.
    const SFloatArgs<3> f(args, 1);
    GR_3DM_Vertex(ModelArg(args), f.v[0], f.v[1], f.v[2]);
}

void F_D3DModelVertexColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<3> f(args, 1);
    GR_3DM_Vertex_Color(ModelArg(args), f.v[0], f.v[1], f.v[2], KZGetInt32(args, 4), KZGetFloat(args, 5));
}

void F_D3DModelVertexTexture(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<5> f(args, 1);
    GR_3DM_Vertex_Texture(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4]);
}

void F_D3DModelVertexTextureColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Floats from arguments 1 to 5, so the colour is at 6 and the last float at 7, eight arguments
    // in all.
    const SFloatArgs<5> f(args, 1);
    GR_3DM_Vertex_Texture_Color(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], KZGetInt32(args, 6),
                                KZGetFloat(args, 7));
}

void F_D3DModelVertexNormal(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<6> f(args, 1);
    GR_3DM_Vertex_N(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5]);
}

void F_D3DModelVertexNormalColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<6> f(args, 1);
    GR_3DM_Vertex_N_Color(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], KZGetInt32(args, 7),
                          KZGetFloat(args, 8));
}

void F_D3DModelVertexNormalTexture(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Position, normal and texture coordinates fill arguments 1 to 8; the coloured form continues
    // with 9 and 10.
    const SFloatArgs<8> f(args, 1);
    GR_3DM_Vertex_N_Texture(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7]);
}

void F_D3DModelVertexNormalTextureColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<8> f(args, 1);
    GR_3DM_Vertex_N_Texture_Color(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7],
                                  KZGetInt32(args, 9), KZGetFloat(args, 10));
}

using ModelShapeFn = void (*)(int, float, float, float, float, float, float, float, float);

// Shared by block, wall and floor, whose core functions have the same signature. The eight floats
// are six corner numbers and the two repeats; they lie next to each other because no texture
// stands between them as it does in the drawn shapes.
template <ModelShapeFn Add>
void F_ModelShape(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<8> f(args, 1);
    Add(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7]);
}

// The flag and the whole number are at 9 and 10, the same places as in d3d_draw_cylinder: the
// model id added in front makes up for the texture left out.
void F_D3DModelCylinder(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<8> f(args, 1);
    GR_3DM_Cylinder(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7], KZGetBool(args, 9),
                    KZGetInt32(args, 10));
}

void F_D3DModelCone(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<8> f(args, 1);
    GR_3DM_Cone(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7], KZGetBool(args, 9),
                KZGetInt32(args, 10));
}

// Without the flag, the whole number is at 9, as in d3d_draw_ellipsoid.
void F_D3DModelEllipsoid(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<8> f(args, 1);
    GR_3DM_Ellipsoid(ModelArg(args), f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7],
                     KZGetInt32(args, 9));
}

} // namespace

// The argument counts include the model id, so a vertex row is one higher than its d3d_vertex
// counterpart: d3d_model_vertex takes 4, d3d_vertex takes 3. A count must cover the highest index
// its handler reads.
const SFunctionEntry g_D3DModelEntries[] = {
    {"d3d_model_create", F_D3DModelCreate, 0, true},
    {"d3d_model_destroy", F_D3DModelDestroy, 1, true},
    {"d3d_model_clear", F_D3DModelClear, 1, true},
    {"d3d_model_load", F_D3DModelLoad, 2, true},
    {"d3d_model_save", F_D3DModelSave, 2, true},
    {"d3d_model_load_buffer", F_D3DModelLoadBuffer, 2, true},
    {"d3d_model_save_buffer", F_D3DModelSaveBuffer, 2, true},
    {"d3d_model_draw", F_D3DModelDraw, 5, true},
    {"d3d_model_primitive_begin", F_D3DModelPrimitiveBegin, 2, true},
    {"d3d_model_primitive_end", F_D3DModelPrimitiveEnd, 1, true},
    {"d3d_model_vertex", F_D3DModelVertex, 4, true},
    {"d3d_model_vertex_color", F_D3DModelVertexColor, 6, true},
    {"d3d_model_vertex_colour", F_D3DModelVertexColor, 6, true},
    {"d3d_model_vertex_texture", F_D3DModelVertexTexture, 6, true},
    {"d3d_model_vertex_texture_color", F_D3DModelVertexTextureColor, 8, true},
    {"d3d_model_vertex_texture_colour", F_D3DModelVertexTextureColor, 8, true},
    {"d3d_model_vertex_normal", F_D3DModelVertexNormal, 7, true},
    {"d3d_model_vertex_normal_color", F_D3DModelVertexNormalColor, 9, true},
    {"d3d_model_vertex_normal_colour", F_D3DModelVertexNormalColor, 9, true},
    {"d3d_model_vertex_normal_texture", F_D3DModelVertexNormalTexture, 9, true},
    {"d3d_model_vertex_normal_texture_color", F_D3DModelVertexNormalTextureColor, 11, true},
    {"d3d_model_vertex_normal_texture_colour", F_D3DModelVertexNormalTextureColor, 11, true},
    {"d3d_model_block", F_ModelShape<GR_3DM_Block>, 9, true},
    {"d3d_model_cylinder", F_D3DModelCylinder, 11, true},
    {"d3d_model_cone", F_D3DModelCone, 11, true},
    {"d3d_model_ellipsoid", F_D3DModelEllipsoid, 10, true},
    {"d3d_model_wall", F_ModelShape<GR_3DM_Wall>, 9, true},
    {"d3d_model_floor", F_ModelShape<GR_3DM_Floor>, 9, true},
};
// Derived from the table, so it follows added rows.
const size_t g_D3DModelEntryCount = sizeof g_D3DModelEntries / sizeof g_D3DModelEntries[0];

// The light setters under their legacy names, then the lighting switch.
const SFunctionEntry g_D3DLightEntries[] = {
    {"d3d_light_define_ambient", F_D3DLightSetAmbient, 1, true},
    {"d3d_light_define_direction", F_D3DLightDefineDirection, 5, true},
    {"d3d_light_define_point", F_D3DLightDefinePoint, 6, true},
    {"d3d_light_enable", F_D3DLightEnable, 2, true},
    {"d3d_set_lighting", F_D3DSetLighting, 1, true},
};
// The same under the new-format names.
const SFunctionEntry g_DrawLightEntries[] = {
    {"draw_light_define_ambient", F_D3DLightSetAmbient, 1, true},
    {"draw_light_define_direction", F_D3DLightDefineDirection, 5, true},
    {"draw_light_define_point", F_D3DLightDefinePoint, 6, true},
    {"draw_light_enable", F_D3DLightEnable, 2, true},
    {"draw_set_lighting", F_D3DSetLighting, 1, true},
};
// One literal serves both light tables. They must keep the same length, and a light function added
// to one needs its row in the other and a new number here.
const size_t g_LightEntryCount = 5;
