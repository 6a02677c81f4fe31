// Surfaces: off-screen render targets that scripts create, draw into, draw from and read back,
// named by an integer id. A surface's pixels live in a render-target texture of the texture
// table (render/TextureTable.h). The surface target stack keeps the viewport, view and targets
// of each surface_set_target so that the matching reset restores them; it moves together with
// the back end's render-buffer stack (render/RenderTarget.h).
#pragma once

#include <vector>

#include <cstdint>

class IBitmap;

// One surface.
struct RSurface {
    int id;
    int texture; // texture id; -1 while the texture is freed
    int width;   // as requested (the texture may be larger)
    int height;
};

// Ints per surface-stack entry and the stack's size in ints: at most 36 entries.
constexpr int kSurfaceStackEntry = 14;
constexpr int kSurfaceStackInts = 512;
// The next surface id to try (ids are never given out twice).
extern int g_currSurfID;
// The surface target stack and its top in ints.
extern int SurfaceStack[kSurfaceStackInts];
extern int StackSP;
// The surface bound to render targets 0 to 3 (-1: none).
extern int currenttargets[4];
// The view a reset of target 0 restored last.
extern int g_PrevViewPortX, g_PrevViewPortY, g_PrevViewPortW, g_PrevViewPortH;
extern float g_PrevViewAreaX, g_PrevViewAreaY, g_PrevViewAreaW, g_PrevViewAreaH, g_PrevViewAreaA;

// The record of an id; null when the id has none.
RSurface* GR_Surface_Get(int id);
// True when the id has a record.
bool GR_Surface_Exists(int id);
// The ids of every existing surface, in the surface table's order.
std::vector<int> GR_Surface_AllIds();
// Creates a surface of width x height (id < 0: a new id), or gives the existing record of id a
// new texture; the id, or -1 when the texture cannot be made (the record is then removed) or
// id names no record.
int GR_Surface_Create(int width, int height, int id);
// The same with the special render-target flag and a format type (1 and 2: the back end's two
// extra formats, else 8-bit RGBA).
int GR_Surface_Create_Special(int width, int height, int id, int formatType);
// True when the graphics can draw into a target of width x height (a surface, or the window the
// application surface follows): each side from 1 to Graphics::GetMaxTargetSize(). Otherwise
// reports a script error naming function and the size, and false.
bool GR_Target_Size_Check(const char* function, int64_t width, int64_t height);
// Frees the surface's texture and keeps its record (size 0 x 0); false without a record.
bool GR_Texture_Free_Only(int id);
// Frees texture and record; the application surface only with force.
void GR_Surface_Free(int id, bool force);
// Frees the texture only, then makes the same id again at the new size; false when either fails.
bool GR_Surface_Resize(int id, int width, int height);
// Frees every surface, the application surface too.
void GR_Surface_FreeAll();
// Frees the record's texture (resetting the target first where it is bound) and returns the
// record, or null.
RSurface* _FreeSurfaceData(int id);
// The size (the application surface's recorded size for it); -1 without a record.
int GR_Surface_Get_Width(int id);
int GR_Surface_Get_Height(int id);
// The texture id; -1 without a record.
int GR_Surface_Get_Texture(int id);

// Binds the surface as render target index (0 to 3); target 0 saves the view and targets and
// sets the viewport and view over the surface. False for a bad index, no graphics, an unknown
// id, a freed texture or a full stack.
bool KZQSL_surface_set_target_ext(int index, int id);
// Takes back the last set of target 0: the render target below, the saved targets and view.
// False when nothing was set.
bool KZQSL_surface_reset_target();

// Drawing a surface (nothing for an id without a record); colours are script colours, alphas
// 0 to 1, angles in degrees.
void GR_Surface_DrawSimple(int id, float x, float y);
void GR_Surface_Draw(int id, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
void GR_Surface_DrawStretched(int id, float x, float y, float width, float height, uint32_t colour, float alpha);
// A rectangle of the surface at angle 0; false (with an error report) for an unknown id.
bool KZQSL_draw_surface_part_ext(int id, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, uint32_t colour, float alpha);
void GR_Surface_DrawGeneral(int id, float left, float top, float width, float height, float x, float y, float xscale,
                            float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                            uint32_t colour4, float alpha);
void GR_Surface_DrawTiled(int id, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                          float left, float top, float width, float height, uint32_t colour, float alpha);
// A new 32-bit bitmap of a rectangle of the surface (the caller owns it); null when the id,
// its texture or the read fails, or before graphics are initialised.
IBitmap* GR_Surface_Screenshot_Part(int id, int x, int y, int width, int height);
