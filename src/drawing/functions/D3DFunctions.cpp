// The legacy d3d script functions: 3D mode and the 3D render states, primitives, vertices and
// shapes, the world-matrix edits and their stack, the alpha-blend switch and the batch flushes.
// Thin adapters over the 3D core and the render-state API.
#include "drawing/functions/Functions3D.h"

#include "core/ArgReaders.h"
#include "render/Draw3D.h"
#include "render/Light3D.h"
#include "drawing/Prim3D.h"
#include "drawing/functions/ArrayResult.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/Texture.h"
#include "render/VertexBatcher.h"

#include <cmath>

namespace {

using Args = RValue*;

// ---- Mode and render states ----

void F_D3DStart(RValue& result, CInstance*, CInstance*, int, Args)
{
    // The answer is 1 whatever mode was set before. Apart from the flushes, which answer 0, the
    // other setters of this group leave the result untouched.
    GR_3D_Set_Mode(true);
    Result_SetReal(result, 1);
}

void F_D3DEnd(RValue& result, CInstance*, CInstance*, int, Args)
{
    GR_3D_Set_Mode(false);
    Result_SetReal(result, 1);
}

void F_D3DSetPerspective(RValue&, CInstance*, CInstance*, int, Args args) { GR_D3D_Set_Perspective(KZGetBool(args, 0)); }

void F_D3DSetHidden(RValue&, CInstance*, CInstance*, int, Args args) { SetZBuffer(KZGetBool(args, 0)); }

void F_D3DSetDepth(RValue&, CInstance*, CInstance*, int, Args args) { GR_3D_Set_Depth(KZGetFloat(args, 0)); }

void F_D3DSetShading(RValue&, CInstance*, CInstance*, int, Args args) { GR_D3D_Set_Shading(KZGetBool(args, 0)); }

void F_D3DSetFog(RValue&, CInstance*, CInstance*, int, Args args)
{
    const bool on = KZGetBool(args, 0);
    // The colour is read as a real and rounded before the conversion, unlike the vertex colours,
    // which go straight through KZGetInt32. In the default rounding mode ties go to the even
    // number: 2.5 gives 2 and 3.5 gives 4.
    const uint32_t colour = (uint32_t)KZDoubleToInt32(std::nearbyint(KZGetReal(args, 1)));
    // Both distances are handed on as 16-bit values, so whole numbers from -32768 to 32767 arrive
    // unchanged.
    const int32_t start = KZGetInt32(args, 2), end = KZGetInt32(args, 3);
    GR_D3D_Set_Fog(on, colour, (int16_t)start, (int16_t)end);
}

void F_D3DSetCulling(RValue&, CInstance*, CInstance*, int, Args args) { GR_D3D_Set_Culling(KZGetBool(args, 0)); }

void F_D3DSetZWriteEnable(RValue&, CInstance*, CInstance*, int, Args args)
{
    GR_D3D_Set_Z_Write_Enable(KZGetBool(args, 0));
}

void F_Zumo_EnableAlphaBlend(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Read as a whole number, not as a bool: the script's value becomes the render state's value
    // as it is, without being reduced to 0 or 1.
    g_States.SetRenderState(eRS_AlphaBlendEnable, (uint32_t)KZGetInt32(args, 0));
}

void F_Zumo_DrawFlush(RValue& result, CInstance*, CInstance*, int, Args)
{
    Graphics::Flush();
    Result_SetReal(result, 0);
}

void F_Zumo_DrawTextureFlush(RValue& result, CInstance*, CInstance*, int, Args)
{
    // The vertex batch goes out before the texture flush, so geometry already queued is handed
    // over before the textures are touched. Keep this order.
    Graphics::Flush();
    Graphics::TextureFlush();
    Result_SetReal(result, 0);
}

// ---- Primitives and vertices ----

void F_D3DPrimitiveBegin(RValue&, CInstance*, CInstance*, int, Args args)
{
    // The -1 takes the place of the texture argument: this is the untextured form of
    // d3d_primitive_begin_texture, which passes the script's value there.
    GR_3D_Primitive_Begin(KZGetInt32(args, 0), -1);
}

void F_D3DPrimitiveBeginTexture(RValue&, CInstance*, CInstance*, int, Args args)
{
    // KZGetPtrOrInt accepts a texture given either as a pointer or as a number, so it must not be
    // read with KZGetInt32, which could cut a 64-bit pointer.
    GR_3D_Primitive_Begin(KZGetInt32(args, 0), KZGetPtrOrInt(args, 1));
}

void F_D3DPrimitiveEnd(RValue&, CInstance*, CInstance*, int, Args) { GR_3D_Primitive_End(); }

// The vertex adapters hold no state of their own. The open primitive belongs to the 3D core,
// started by GR_3D_Primitive_Begin and closed by GR_3D_Primitive_End, so the script's call order
// is passed straight through.
void F_D3DVertex(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<3> f(args, 0);
    GR_3D_Vertex(f.v[0], f.v[1], f.v[2]);
}

void F_D3DVertexColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    // The float block covers arguments 0 to 2, so the colour follows at 3 and the last float at 4.
    // The other coloured forms work the same way: the colour's index equals the size of the float
    // block.
    const SFloatArgs<3> f(args, 0);
    GR_3D_Vertex_Color(f.v[0], f.v[1], f.v[2], (uint32_t)KZGetInt32(args, 3), KZGetFloat(args, 4));
}

void F_D3DVertexTexture(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Position and texture coordinates are read as one block of five floats, arguments 0 to 4.
    const SFloatArgs<5> f(args, 0);
    GR_3D_Vertex_Texture(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4]);
}

void F_D3DVertexTextureColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<5> f(args, 0);
    GR_3D_Vertex_Texture_Color(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], (uint32_t)KZGetInt32(args, 5),
                               KZGetFloat(args, 6));
}

void F_D3DVertexNormal(RValue&, CInstance*, CInstance*, int, Args args)
{
    // Three floats of position, then three of the normal, in the script's order.
    const SFloatArgs<6> f(args, 0);
    GR_3D_Vertex_N(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5]);
}

void F_D3DVertexNormalColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<6> f(args, 0);
    GR_3D_Vertex_N_Color(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], (uint32_t)KZGetInt32(args, 6),
                         KZGetFloat(args, 7));
}

void F_D3DVertexNormalTexture(RValue&, CInstance*, CInstance*, int, Args args)
{
    // The longest block: position (0 to 2), normal (3 to 5) and texture coordinates (6 and 7).
    const SFloatArgs<8> f(args, 0);
    GR_3D_Vertex_N_Texture(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7]);
}

void F_D3DVertexNormalTextureColor(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<8> f(args, 0);
    GR_3D_Vertex_N_Texture_Color(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7],
                                 (uint32_t)KZGetInt32(args, 8), KZGetFloat(args, 9));
}

// ---- Shapes: six corner numbers, the texture, the two repeats ----

struct SShapeArgs {
    SFloatArgs<6> corners;
    intptr_t texture;
    float hrepeat, vrepeat;
    // Reads arguments 0 to 8, so a function that builds this must be registered with at least nine
    // arguments. Arguments beyond the ninth are left to the caller.
    explicit SShapeArgs(const RValue* args)
        : corners(args, 0), texture(KZGetPtrOrInt(args, 6)), hrepeat(KZGetFloat(args, 7)), vrepeat(KZGetFloat(args, 8))
    {
    }
};

using ShapeFn = void (*)(float, float, float, float, float, float, intptr_t, float, float);

// Shared body of the shapes whose core function has exactly the nine parameters of ShapeFn: block,
// wall and floor. Shapes with further parameters unpack SShapeArgs themselves.
void DrawShape(ShapeFn draw, const RValue* args)
{
    const SShapeArgs s(args);
    const float* c = s.corners.v;
    draw(c[0], c[1], c[2], c[3], c[4], c[5], s.texture, s.hrepeat, s.vrepeat);
}

void F_D3DDrawBlock(RValue&, CInstance*, CInstance*, int, Args args) { DrawShape(GR_3D_Draw_Block, args); }

void F_D3DDrawWall(RValue&, CInstance*, CInstance*, int, Args args) { DrawShape(GR_3D_Draw_Wall, args); }

void F_D3DDrawFloor(RValue&, CInstance*, CInstance*, int, Args args) { DrawShape(GR_3D_Draw_Floor, args); }

// Two more arguments follow the common nine, a flag at 9 and a whole number at 10, so the core
// function does not fit ShapeFn and cannot go through DrawShape.
void F_D3DDrawCylinder(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SShapeArgs s(args);
    const float* c = s.corners.v;
    GR_3D_Draw_Cylinder(c[0], c[1], c[2], c[3], c[4], c[5], s.texture, s.hrepeat, s.vrepeat, KZGetBool(args, 9),
                        KZGetInt32(args, 10));
}

void F_D3DDrawCone(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SShapeArgs s(args);
    const float* c = s.corners.v;
    GR_3D_Draw_Cone(c[0], c[1], c[2], c[3], c[4], c[5], s.texture, s.hrepeat, s.vrepeat, KZGetBool(args, 9),
                    KZGetInt32(args, 10));
}

// There is no flag here: the whole number moves up to argument 9, and the function is registered
// with ten arguments instead of the cylinder's eleven.
void F_D3DDrawEllipsoid(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SShapeArgs s(args);
    const float* c = s.corners.v;
    GR_3D_Draw_Ellipsoid(c[0], c[1], c[2], c[3], c[4], c[5], s.texture, s.hrepeat, s.vrepeat, KZGetInt32(args, 9));
}

// ---- World transform ----

void F_D3DTransformSetIdentity(RValue&, CInstance*, CInstance*, int, Args) { GR_3D_Transform_Set_Identity(); }

// The core edit is a template argument, so each instantiation is a plain function with the handler
// signature and can stand directly in the table. A new three-number edit needs only a new row.
template <void (*Edit)(float, float, float)>
void F_Transform3(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<3> f(args, 0);
    Edit(f.v[0], f.v[1], f.v[2]);
}

template <void (*Edit)(float)>
void F_Transform1(RValue&, CInstance*, CInstance*, int, Args args)
{
    Edit(KZGetFloat(args, 0));
}

// Used for the rotations about an axis. The four numbers are forwarded in script order, without
// normalising the axis or converting the angle here.
template <void (*Edit)(float, float, float, float)>
void F_Transform4(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<4> f(args, 0);
    Edit(f.v[0], f.v[1], f.v[2], f.v[3]);
}

void F_D3DTransformStackClear(RValue&, CInstance*, CInstance*, int, Args) { GR_3D_Transform_Stack_Clear(); }

// Turns the bool of a stack operation into 1 or 0 for the script. The same wrapper serves the
// question (empty) and the operations that change the stack, whose answer is passed on in the same
// way.
template <bool (*Op)()>
void F_TransformStack(RValue& result, CInstance*, CInstance*, int, Args)
{
    Result_SetReal(result, Op() ? 1 : 0);
}

void F_D3DTransformVertex(RValue& result, CInstance*, CInstance*, int, Args args)
{
    // Not const, unlike the other float blocks: the core writes the transformed point back into
    // these three floats, and they are then returned.
    SFloatArgs<3> f(args, 0);
    GR_3D_TransformVertex(f.v[0], f.v[1], f.v[2]);
    // The script gets a new array of three reals in x, y, z order, widened from float, so they
    // carry only float precision.
    CreateArray(result, 3, (double)f.v[0], (double)f.v[1], (double)f.v[2]);
}

} // namespace

// Outside the unnamed namespace because the light tables in D3DLightModelFunctions.cpp register
// it, under both d3d_set_lighting and draw_set_lighting.
void F_D3DSetLighting(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const bool on = KZGetBool(args, 0);
    // The switch is kept twice, in this global and in the 3D core. Both are set from the same
    // value; a change made to one alone would let them disagree.
    g_LightingEnabled = on;
    GR_D3D_Set_Lighting(on);
}

// Each row gives the script name, the handler and the argument count. The count must be one more
// than the highest index the handler reads: d3d_vertex_normal_texture_color reads eight floats,
// then 8 and 9, hence 10. The color and colour spellings share one handler, so keep their rows
// alike.
const SFunctionEntry g_D3DDrawEntries[] = {
    {"d3d_start", F_D3DStart, 0, true},
    {"d3d_end", F_D3DEnd, 0, true},
    {"d3d_set_perspective", F_D3DSetPerspective, 1, true},
    {"d3d_set_hidden", F_D3DSetHidden, 1, true},
    {"d3d_set_depth", F_D3DSetDepth, 1, true},
    {"d3d_set_shading", F_D3DSetShading, 1, true},
    {"d3d_set_fog", F_D3DSetFog, 4, true},
    {"d3d_set_culling", F_D3DSetCulling, 1, true},
    {"d3d_set_zwriteenable", F_D3DSetZWriteEnable, 1, true},
    {"d3d_primitive_begin", F_D3DPrimitiveBegin, 1, true},
    {"d3d_primitive_begin_texture", F_D3DPrimitiveBeginTexture, 2, true},
    {"d3d_primitive_end", F_D3DPrimitiveEnd, 0, true},
    {"d3d_vertex", F_D3DVertex, 3, true},
    {"d3d_vertex_color", F_D3DVertexColor, 5, true},
    {"d3d_vertex_colour", F_D3DVertexColor, 5, true},
    {"d3d_vertex_texture", F_D3DVertexTexture, 5, true},
    {"d3d_vertex_texture_color", F_D3DVertexTextureColor, 7, true},
    {"d3d_vertex_texture_colour", F_D3DVertexTextureColor, 7, true},
    {"d3d_vertex_normal", F_D3DVertexNormal, 6, true},
    {"d3d_vertex_normal_color", F_D3DVertexNormalColor, 8, true},
    {"d3d_vertex_normal_colour", F_D3DVertexNormalColor, 8, true},
    {"d3d_vertex_normal_texture", F_D3DVertexNormalTexture, 8, true},
    {"d3d_vertex_normal_texture_color", F_D3DVertexNormalTextureColor, 10, true},
    {"d3d_vertex_normal_texture_colour", F_D3DVertexNormalTextureColor, 10, true},
    {"d3d_draw_block", F_D3DDrawBlock, 9, true},
    {"d3d_draw_cylinder", F_D3DDrawCylinder, 11, true},
    {"d3d_draw_cone", F_D3DDrawCone, 11, true},
    {"d3d_draw_ellipsoid", F_D3DDrawEllipsoid, 10, true},
    {"d3d_draw_wall", F_D3DDrawWall, 9, true},
    {"d3d_draw_floor", F_D3DDrawFloor, 9, true},
};
// Taken from the table itself, so added or removed rows are counted without an edit here.
const size_t g_D3DDrawEntryCount = sizeof g_D3DDrawEntries / sizeof g_D3DDrawEntries[0];

// The set and add rows differ only in the core function given to the template. Its parameter count
// must match the wrapper, otherwise the row does not compile, but the argument count beside it is
// not checked and has to be kept right by hand.
const SFunctionEntry g_D3DTransformEntries[] = {
    {"d3d_transform_set_identity", F_D3DTransformSetIdentity, 0, true},
    {"d3d_transform_set_translation", F_Transform3<GR_3D_Transform_Set_Translation>, 3, true},
    {"d3d_transform_set_scaling", F_Transform3<GR_3D_Transform_Set_Scaling>, 3, true},
    {"d3d_transform_set_rotation_x", F_Transform1<GR_3D_Transform_Set_Rotation_X>, 1, true},
    {"d3d_transform_set_rotation_y", F_Transform1<GR_3D_Transform_Set_Rotation_Y>, 1, true},
    {"d3d_transform_set_rotation_z", F_Transform1<GR_3D_Transform_Set_Rotation_Z>, 1, true},
    {"d3d_transform_set_rotation_axis", F_Transform4<GR_3D_Transform_Set_Rotation_Axis>, 4, true},
    {"d3d_transform_add_translation", F_Transform3<GR_3D_Transform_Add_Translation>, 3, true},
    {"d3d_transform_add_scaling", F_Transform3<GR_3D_Transform_Add_Scaling>, 3, true},
    {"d3d_transform_add_rotation_x", F_Transform1<GR_3D_Transform_Add_Rotation_X>, 1, true},
    {"d3d_transform_add_rotation_y", F_Transform1<GR_3D_Transform_Add_Rotation_Y>, 1, true},
    {"d3d_transform_add_rotation_z", F_Transform1<GR_3D_Transform_Add_Rotation_Z>, 1, true},
    {"d3d_transform_add_rotation_axis", F_Transform4<GR_3D_Transform_Add_Rotation_Axis>, 4, true},
    {"d3d_transform_stack_clear", F_D3DTransformStackClear, 0, true},
    {"d3d_transform_stack_empty", F_TransformStack<GR_3D_Transform_Stack_Empty>, 0, true},
    {"d3d_transform_stack_push", F_TransformStack<GR_3D_Transform_Stack_Push>, 0, true},
    {"d3d_transform_stack_pop", F_TransformStack<GR_3D_Transform_Stack_Pop>, 0, true},
    {"d3d_transform_stack_top", F_TransformStack<GR_3D_Transform_Stack_Top>, 0, true},
    {"d3d_transform_stack_discard", F_TransformStack<GR_3D_Transform_Stack_Discard>, 0, true},
    {"d3d_transform_vertex", F_D3DTransformVertex, 3, true},
};
const size_t g_D3DTransformEntryCount = sizeof g_D3DTransformEntries / sizeof g_D3DTransformEntries[0];

// Two names for one handler; scripts may use either.
const SFunctionEntry g_D3DAlphaBlendEntries[] = {
    {"Zumo_EnableAlphaBlend", F_Zumo_EnableAlphaBlend, 1, false},
    {"draw_enable_alphablend", F_Zumo_EnableAlphaBlend, 1, false},
};
// Written by hand, not derived from the table: change it together with the rows.
const size_t g_D3DAlphaBlendEntryCount = 2;

const SFunctionEntry g_D3DFlushEntries[] = {
    {"draw_texture_flush", F_Zumo_DrawTextureFlush, 0, false},
    {"draw_flush", F_Zumo_DrawFlush, 0, false},
};
// Also a literal that must follow the number of rows above.
const size_t g_D3DFlushEntryCount = 2;
