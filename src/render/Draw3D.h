// 3D mode, the depth of 2D drawing, the view and projection setups of 3D scenes, the edits of
// the world matrix and a stack of saved world matrices. Angles are degrees. The matrices are the
// back end's (Graphics::GetMatrix / SetMatrix: row vectors, translation in elements 12 to 14),
// and every setter here does nothing to them before graphics are initialised.
#pragma once

#include "core/Matrix.h"
#include "render/Light3D.h"

// True while 3D mode is on (perspective view areas and depth testing).
extern bool GR_3DMode;
// The z of every 2D vertex.
extern float GR_Depth;
// While set, no sprite drawing culls (CSprite::ms_ignoreCull is this flag): the projections set
// it, room drawing and surfaces save and restore it.
extern bool g_SpriteIgnoreCull;

// The saved world matrices: entries 0 to mstacktop (-1: empty).
constexpr int kTransformStackSize = 51;
extern kzMatrix mstack[kTransformStackSize];
extern int mstacktop;

// Switches 3D mode: when it changes, flushes the batch, asks for perspective (on) or
// orthographic (off) view areas and re-applies the depth-buffer request. Always true.
bool GR_3D_Set_Mode(bool on);
// Places 2D drawing at depth d: in 3D mode or in the new format d clamped to -16000..16000 (the
// depth range the 2D projection shows), otherwise 0 whatever d is.
void GR_3D_Set_Depth(float d);

// The view looks from one point at another with an up vector; the projection stays.
void GR_3D_Projection_LookAt(float xFrom, float yFrom, float zFrom, float xTo, float yTo, float zTo, float xUp,
                             float yUp, float zUp);
// The same view with a perspective of a vertical field of view, aspect ratio and depth range.
void GR_3D_Projection_LookAt_Ext(float xFrom, float yFrom, float zFrom, float xTo, float yTo, float zTo, float xUp,
                                 float yUp, float zUp, float angle, float aspect, float znear, float zfar);
// An orthographic view of the room rectangle (x, y, w, h) turned by angle degrees, drawn the
// right way up on the window or a render target; sprite culling off.
void GR_3D_Projection_Ortho(float x, float y, float w, float h, float angle);
// A perspective view of the room rectangle from w in front of the plane z = 0, which it fills;
// sprite culling on.
void GR_3D_Projection_Perspective(float x, float y, float w, float h, float angle);

// The world matrix becomes a transform (Set) or has one applied after it, in world space (Add).
void GR_3D_Transform_Set_Identity();
void GR_3D_Transform_Set_Translation(float x, float y, float z);
void GR_3D_Transform_Add_Translation(float x, float y, float z);
void GR_3D_Transform_Set_Scaling(float x, float y, float z);
void GR_3D_Transform_Add_Scaling(float x, float y, float z);
void GR_3D_Transform_Set_Rotation_X(float angle);
void GR_3D_Transform_Set_Rotation_Y(float angle);
void GR_3D_Transform_Set_Rotation_Z(float angle);
void GR_3D_Transform_Add_Rotation_X(float angle);
void GR_3D_Transform_Add_Rotation_Y(float angle);
void GR_3D_Transform_Add_Rotation_Z(float angle);
// Rotation about an axis (normalised first; an axis of length 0 gives the identity).
void GR_3D_Transform_Set_Rotation_Axis(float x, float y, float z, float angle);
void GR_3D_Transform_Add_Rotation_Axis(float x, float y, float z, float angle);

// The stack of world matrices: push saves the world matrix (false when 51 are saved); pop
// restores and removes the newest, top restores it and keeps it, discard removes it (each false
// when empty, nothing changed).
void GR_3D_Transform_Stack_Clear();
bool GR_3D_Transform_Stack_Empty();
bool GR_3D_Transform_Stack_Push();
bool GR_3D_Transform_Stack_Pop();
bool GR_3D_Transform_Stack_Top();
bool GR_3D_Transform_Stack_Discard();

// Transforms the point in place by the world matrix (no division by w).
void GR_3D_TransformVertex(float& x, float& y, float& z);

// The reciprocal square root the 3D code normalises with: the processor's estimate refined by
// one Newton-Raphson step, so about single precision. Infinite or not a number for 0.
float GR_3D_RecipSqrt(float lengthSquared);
