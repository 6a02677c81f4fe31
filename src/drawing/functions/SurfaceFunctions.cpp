// The surface script functions: creating, resizing, freeing and querying surfaces, redirecting
// drawing into them and back, drawing them, reading their pixels, saving them as PNG files and
// copying rectangles between them; and shader_enable_corner_id, which switches the corner marks
// of textured quads. Thin adapters over the surfaces of the rendering pipeline.
//
// Reads, saves and copies clip their rectangle to the surface: a pixel outside it reads 0, and a
// rectangle left empty does nothing (no file is written).

#include "drawing/functions/SurfaceFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "drawing/functions/GraphicFunctions.h"
#include "gameloop/Run.h"
#include "render/DrawColour.h"
#include "render/ImageCodec.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/TexturePageDraw.h"
#include "render/TextureTable.h"
#include "rooms/Room.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The largest surface side surface_resize accepts.
constexpr int kMaxSurfaceSize = 8192;

const char* const kNoSurface = "Trying to use non-existing surface.";

// True when the surface exists; otherwise the report.
bool SurfaceArg(int id)
{
    if (GR_Surface_Exists(id))
        return true;
    Error_Show_Action(kNoSurface, false);
    return false;
}

// A rectangle clipped to the surface's size; empty when nothing of it is inside.
struct SClipRect {
    int x, y, width, height;
    bool Empty() const { return width <= 0 || height <= 0; }
};

SClipRect ClipToSurface(int id, int x, int y, int width, int height)
{
    const int64_t left = std::max(x, 0), top = std::max(y, 0);
    const int64_t right = std::min<int64_t>((int64_t)x + width, GR_Surface_Get_Width(id));
    const int64_t bottom = std::min<int64_t>((int64_t)y + height, GR_Surface_Get_Height(id));
    return {(int)left, (int)top, (int)std::max<int64_t>(right - left, 0), (int)std::max<int64_t>(bottom - top, 0)};
}

// A new block of the rectangle's pixels (rows top first, 4 bytes R, G, B, A each), or null.
uint8_t* GrabRect(int id, const SClipRect& r)
{
    if (r.Empty())
        return nullptr;
    return Graphics::Surface_GrabRect(GR_Texture_Get_Surface(GR_Surface_Get_Texture(id)), r.x, r.y, r.width, r.height);
}

// ---- Management ----

void F_SurfaceCreate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int64_t width = KZGetInt64(args, 0), height = KZGetInt64(args, 1);
    if (!GR_Target_Size_Check("surface_create", width, height)) {
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, GR_Surface_Create((int)width, (int)height, -1));
}

void F_SurfaceCreateSpecial(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int64_t width = KZGetInt64(args, 0), height = KZGetInt64(args, 1);
    const int format = KZGetInt32(args, 2);
    if (!GR_Target_Size_Check("surface_create_special", width, height)) {
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, GR_Surface_Create_Special((int)width, (int)height, -1, format));
}

void F_SurfaceCreateEmpty(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Error_Show_Action("surface_create_ext() not supported", false);
    Result_SetReal(result, -1.0);
}

void F_SurfaceResize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0), width = KZGetInt32(args, 1), height = KZGetInt32(args, 2);
    // NOTE: a width of 0 is accepted, a height of 0 is not.
    if (width < 0 || width > kMaxSurfaceSize || height < 1 || height > kMaxSurfaceSize) {
        Error_Show_Action("Invalid surface dimensions", false);
        return;
    }
    if (id == g_ApplicationSurface) {
        // The room drawing resizes the application surface before the next frame.
        g_NewApplicationSize = true;
        g_NewApplicationWidth = width;
        g_NewApplicationHeight = height;
        Result_SetReal(result, 1.0);
        return;
    }
    if (!GR_Surface_Exists(id)) {
        Error_Show_Action("Surface does not exist", false);
        return;
    }
    if (GR_Surface_Resize(id, width, height))
        Result_SetReal(result, 1.0);
}

void F_SurfaceFree(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Surface_Free(KZGetInt32(args, 0), false); }

void F_SurfaceExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Surface_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_SurfaceGetWidth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Surface_Get_Width(KZGetInt32(args, 0)));
}

void F_SurfaceGetHeight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Surface_Get_Height(KZGetInt32(args, 0)));
}

void F_SurfaceGetTexture(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // A texture id is a texture handle as the texture functions take them.
    const intptr_t texture = GR_Surface_Get_Texture(KZGetInt32(args, 0));
    FREE_RValue(&result);
    RV_SetPtr(&result, (void*)texture);
}

void F_SurfaceSetTarget(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, KZQSL_surface_set_target_ext(0, KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_SurfaceSetTargetExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0), id = KZGetInt32(args, 1);
    Result_SetReal(result, KZQSL_surface_set_target_ext(index, id) ? 1.0 : 0.0);
}

void F_SurfaceResetTarget(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, KZQSL_surface_reset_target() ? 1.0 : 0.0);
}

void F_DrawEnableCornerID(RValue&, CInstance*, CInstance*, int, RValue* args) { g_MarkVerts = KZGetBool(args, 0); }

// ---- Drawing ----
// The part-drawing functions leave the existence test to KZQSL_draw_surface_part_ext; the others
// test the surface before reading the rest.

void F_DrawSurface(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (SurfaceArg(id))
        GR_Surface_DrawSimple(id, KZGetFloat(args, 1), KZGetFloat(args, 2));
}

void F_DrawSurfaceExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (SurfaceArg(id))
        GR_Surface_Draw(id, KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetFloat(args, 3), KZGetFloat(args, 4),
                        KZGetFloat(args, 5), (uint32_t)KZGetInt32(args, 6), KZGetFloat(args, 7));
}

void F_DrawSurfaceStretched(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (SurfaceArg(id))
        GR_Surface_DrawStretched(id, KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetFloat(args, 3),
                                 KZGetFloat(args, 4), kWhite, GR_Draw_Get_Alpha());
}

void F_DrawSurfaceStretchedExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (SurfaceArg(id))
        GR_Surface_DrawStretched(id, KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetFloat(args, 3),
                                 KZGetFloat(args, 4), (uint32_t)KZGetInt32(args, 5), KZGetFloat(args, 6));
}

void F_DrawSurfacePart(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const float left = KZGetFloat(args, 1), top = KZGetFloat(args, 2), width = KZGetFloat(args, 3);
    const float height = KZGetFloat(args, 4), x = KZGetFloat(args, 5), y = KZGetFloat(args, 6);
    KZQSL_draw_surface_part_ext(id, left, top, width, height, x, y, 1.0f, 1.0f, kWhite, GR_Draw_Get_Alpha());
}

void F_DrawSurfacePartExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const float left = KZGetFloat(args, 1), top = KZGetFloat(args, 2), width = KZGetFloat(args, 3);
    const float height = KZGetFloat(args, 4), x = KZGetFloat(args, 5), y = KZGetFloat(args, 6);
    const float xscale = KZGetFloat(args, 7), yscale = KZGetFloat(args, 8);
    const uint32_t colour = (uint32_t)KZGetInt32(args, 9);
    const float alpha = KZGetFloat(args, 10);
    KZQSL_draw_surface_part_ext(id, left, top, width, height, x, y, xscale, yscale, colour, alpha);
}

void F_DrawSurfaceGeneral(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (!SurfaceArg(id))
        return;
    float f[9]; // left, top, width, height, x, y, xscale, yscale, angle
    for (int i = 0; i < 9; ++i)
        f[i] = KZGetFloat(args, 1 + i);
    uint32_t c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = (uint32_t)KZGetInt32(args, 10 + i);
    GR_Surface_DrawGeneral(id, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c[0], c[1], c[2], c[3],
                           KZGetFloat(args, 14));
}

// Tiles the surface over the whole room.
void DrawTiled(int id, float x, float y, float xscale, float yscale, uint32_t colour, float alpha)
{
    const float width = Run_Room ? (float)Run_Room->m_width : 0.0f;
    const float height = Run_Room ? (float)Run_Room->m_height : 0.0f;
    GR_Surface_DrawTiled(id, x, y, xscale, yscale, true, true, 0.0f, 0.0f, width, height, colour, alpha);
}

void F_DrawSurfaceTiled(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (SurfaceArg(id))
        DrawTiled(id, KZGetFloat(args, 1), KZGetFloat(args, 2), 1.0f, 1.0f, kWhite, GR_Draw_Get_Alpha());
}

void F_DrawSurfaceTiledExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (SurfaceArg(id))
        DrawTiled(id, KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetFloat(args, 3), KZGetFloat(args, 4),
                  (uint32_t)KZGetInt32(args, 5), KZGetFloat(args, 6));
}

// ---- Reading, saving, copying ----

// The pixel word 0xAABBGGRR at (x, y) of an existing surface; 0 outside it or when it cannot be
// read.
uint32_t PixelWord(int id, int x, int y)
{
    uint8_t* p = GrabRect(id, ClipToSurface(id, x, y, 1, 1));
    const uint32_t word = p ? (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24 : 0;
    MemoryManager::Free(p);
    return word;
}

void F_SurfaceGetPixelExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (!SurfaceArg(id))
        return;
    Result_SetReal(result, 0.0);
    const int x = KZGetInt32(args, 1), y = KZGetInt32(args, 2);
    Result_SetReal(result, PixelWord(id, x, y));
}

void F_SurfaceGetPixel(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    Result_SetReal(result, 0.0);
    if (!SurfaceArg(id))
        return;
    const int x = KZGetInt32(args, 1), y = KZGetInt32(args, 2);
    Result_SetReal(result, PixelWord(id, x, y) & 0xFFFFFF);
}

// Writes the rectangle of the surface as a PNG file, alpha as it is; no file for an empty
// rectangle or a failed read.
void SaveRect(int id, const char* name, int x, int y, int width, int height)
{
    const SClipRect r = ClipToSurface(id, x, y, width, height);
    uint8_t* pixels = name ? GrabRect(id, r) : nullptr;
    if (pixels)
        WritePNG32(name, pixels, r.width, r.height);
    MemoryManager::Free(pixels);
}

void F_SurfaceSave(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (SurfaceArg(id))
        SaveRect(id, KZGetString(args, 1), 0, 0, GR_Surface_Get_Width(id), GR_Surface_Get_Height(id));
}

void F_SurfaceSavePart(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (!SurfaceArg(id))
        return;
    const char* name = KZGetString(args, 1);
    SaveRect(id, name, KZGetInt32(args, 2), KZGetInt32(args, 3), KZGetInt32(args, 4), KZGetInt32(args, 5));
}

// Draws the source rectangle, clipped to the source, into the destination with its top-left at
// (x, y) (moved by what the clip cut off the left and top).
void CopyRect(int destination, int x, int y, int source, int sx, int sy, int width, int height)
{
    const SClipRect r = ClipToSurface(source, sx, sy, width, height);
    if (r.Empty())
        return;
    // In 64 bits: x and sx may lie anywhere in the int range. A rectangle landing wholly outside
    // the destination draws nothing; one that reaches it lies within a surface's size of it.
    const int64_t dx = (int64_t)x + (r.x - (int64_t)sx), dy = (int64_t)y + (r.y - (int64_t)sy);
    if (dx + r.width <= 0 || dy + r.height <= 0 || dx >= GR_Surface_Get_Width(destination) ||
        dy >= GR_Surface_Get_Height(destination))
        return;
    Graphics::SurfaceCopy(GR_Texture_Get_Surface(GR_Surface_Get_Texture(destination)), (int)dx, (int)dy,
                          GR_Texture_Get_Surface(GR_Surface_Get_Texture(source)), r.x, r.y, r.width, r.height);
}

void F_SurfaceCopy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int destination = KZGetInt32(args, 0);
    if (!SurfaceArg(destination))
        return;
    const int x = KZGetInt32(args, 1), y = KZGetInt32(args, 2), source = KZGetInt32(args, 3);
    if (SurfaceArg(source))
        CopyRect(destination, x, y, source, 0, 0, GR_Surface_Get_Width(source), GR_Surface_Get_Height(source));
}

void F_SurfaceCopyPart(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int destination = KZGetInt32(args, 0);
    if (!SurfaceArg(destination))
        return;
    const int x = KZGetInt32(args, 1), y = KZGetInt32(args, 2), source = KZGetInt32(args, 3);
    if (!SurfaceArg(source))
        return;
    CopyRect(destination, x, y, source, KZGetInt32(args, 4), KZGetInt32(args, 5), KZGetInt32(args, 6),
             KZGetInt32(args, 7));
}

const SFunctionEntry s_cornerId[] = {
    {"shader_enable_corner_id", F_DrawEnableCornerID, 1, true},
};

const SFunctionEntry s_functions[] = {
    {"surface_create", F_SurfaceCreate, 2, true},
    {"surface_create_special", F_SurfaceCreateSpecial, 3, true},
    {"surface_create_ext", F_SurfaceCreateEmpty, 3, true},
    {"surface_resize", F_SurfaceResize, 3, true},
    {"surface_free", F_SurfaceFree, 1, true},
    {"surface_exists", F_SurfaceExists, 1, true},
    {"surface_get_width", F_SurfaceGetWidth, 1, true},
    {"surface_get_height", F_SurfaceGetHeight, 1, true},
    {"surface_get_texture", F_SurfaceGetTexture, 1, true},
    {"surface_set_target", F_SurfaceSetTarget, 1, true},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2, true},
    {"surface_reset_target", F_SurfaceResetTarget, 0, true},
    {"draw_surface", F_DrawSurface, 3, true},
    {"draw_surface_ext", F_DrawSurfaceExt, 8, true},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5, true},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7, true},
    {"draw_surface_part", F_DrawSurfacePart, 7, true},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11, true},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15, true},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3, true},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7, true},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3, true},
    {"surface_getpixel", F_SurfaceGetPixel, 3, true},
    {"surface_save", F_SurfaceSave, 2, true},
    {"surface_save_part", F_SurfaceSavePart, 6, true},
    {"surface_copy", F_SurfaceCopy, 4, true},
    {"surface_copy_part", F_SurfaceCopyPart, 8, true},
};

} // namespace

void InitCornerIdFunction() { Family_Register(s_cornerId, 1); }

void InitSurfaceFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

bool KZQSL_surface_set_target(int id) { return KZQSL_surface_set_target_ext(0, id); }
