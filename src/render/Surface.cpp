// Surfaces: the table of surfaces by id, the application surface's recorded size, the surface
// target stack behind surface_set_target and surface_reset_target, drawing surfaces through the
// texture drawing, and reading a surface rectangle back into a bitmap.
#include "render/Surface.h"

#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/HashMap.h"
#include "core/MemoryManager.h"
#include "render/Display.h"
#include "render/Draw3D.h"
#include "render/RenderTarget.h"
#include "render/Texture.h"
#include "render/TexturePageDraw.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/ViewState.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Keeps each surface as a small record in a hash map, while its pixels live in a texture that the
// record names by id. Creation runs through CreateSurface; removal frees the texture with
// _FreeSurfaceData and then drops the record with Forget. Setting target 0 pushes the current view
// and targets onto SurfaceStack and has the back end save its own target, and a reset takes back
// both, so sets and resets must pair up. Drawing and read-back look up the record and work on its
// texture.
int g_currSurfID = 0;
int SurfaceStack[kSurfaceStackInts] = {};
int StackSP = 0;
int currenttargets[4] = {-1, -1, -1, -1};
int g_PrevViewPortX = 0, g_PrevViewPortY = 0, g_PrevViewPortW = 0, g_PrevViewPortH = 0;
float g_PrevViewAreaX = 0, g_PrevViewAreaY = 0, g_PrevViewAreaW = 0, g_PrevViewAreaH = 0, g_PrevViewAreaA = 0;

namespace {

constexpr float kDegToRad = 0.017453292f;
// A push is refused when the stack holds 36 entries already.
constexpr int kSurfaceStackLimit = kSurfaceStackInts - 16;
// The texture format type of plain surfaces: 8-bit RGBA.
constexpr int kSurfaceFormatRGBA = 4;

// The surfaces by id (128 slots to start with).
CHashMap<int, RSurface*, 7> g_surfaces;

// Copies the bit pattern instead of converting the value, so a view area survives the int stack
// exactly: 0.5 comes back as 0.5, where a conversion to int would store 0.
int FloatBits(float f)
{
    int bits;
    memcpy(&bits, &f, sizeof(bits));
    return bits;
}

float BitsFloat(int bits)
{
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
}

// The map entry goes first because its key is read from the record. The texture is not touched
// here, so a caller that still has one must free it beforehand.
void Forget(RSurface* s)
{
    if (!s)
        return;
    g_surfaces.Delete(s->id);
    delete s;
}

// A negative id makes a new record; any other id must already have one, which is how a resize
// keeps its id. Both paths then share the texture creation and its failure handling.
int CreateSurface(int width, int height, int id, bool special, int formatType)
{
    RSurface* s = nullptr;
    if (id < 0) {
        // Ids are never given out twice: the counter skips ids in use and never goes back.
        id = g_currSurfID;
        while (GR_Surface_Get(id))
            g_currSurfID = ++id;
        // The record starts without a texture and with size 0 x 0, and enters the map before the
        // texture is attempted; a failure below takes it out again.
        s = new RSurface{id, -1, 0, 0};
        g_currSurfID = id + 1;
        g_surfaces.Insert(id, s);
    } else if (!(s = GR_Surface_Get(id))) {
        return -1;
    }
    const int texture = GR_Texture_Create_Empty(width, height, true, special, formatType);
    if (texture < 0) {
        // This must be settled before the record is dropped: the recorded size falls back to 1 x
        // 1, so code that reads it does not get the size of a surface that is gone.
        if (id == g_ApplicationSurface)
            g_ApplicationWidth = g_ApplicationHeight = 1;
        Forget(s);
        return -1;
    }
    s->texture = texture;
    s->width = width;
    s->height = height;
    if (id == g_ApplicationSurface) {
        g_ApplicationWidth = width;
        g_ApplicationHeight = height;
    }
    return id;
}

bool IsBound(int id)
{
    for (int target : currenttargets)
        if (target == id)
            return true;
    return false;
}

// The back-end texture of a surface; null without a record or with its texture freed.
Texture* SurfaceTexture(int id)
{
    const RSurface* s = GR_Surface_Get(id);
    return s ? GR_Texture_Get_Surface(s->texture) : nullptr;
}

// Sets the 2D view over a room area: through the default camera in the new format.
void SetViewArea(float x, float y, float width, float height, float angle)
{
    if (g_isTolvar)
        g_ViewHooks.updateDefaultCamera(x, y, width, height, angle);
    else
        GR_D3D_Set_View_Area(x, y, width, height, angle);
}

// Saves the state as it is before the new target is bound. The order of the 14 ints is a contract
// with PopTargetEntry: viewport in 0 to 3, view area in 4 to 8, cull flag in 9, targets in 10 to
// 13. The caller checks for room first.
void PushTargetEntry()
{
    int* e = SurfaceStack + StackSP;
    const int entry[kSurfaceStackEntry] = {
        g_ViewPortX,
        g_ViewPortY,
        g_ViewPortW,
        g_ViewPortH,
        FloatBits(g_ViewAreaX),
        FloatBits(g_ViewAreaY),
        FloatBits(g_ViewAreaW),
        FloatBits(g_ViewAreaH),
        FloatBits(g_ViewAreaA),
        g_SpriteIgnoreCull ? 1 : 0,
        currenttargets[0],
        currenttargets[1],
        currenttargets[2],
        currenttargets[3],
    };
    memcpy(e, entry, sizeof(entry));
    StackSP += kSurfaceStackEntry;
}

// Puts the cull flag and the four targets back directly, but only copies the viewport and view
// area into the g_PrevView variables; the caller decides whether to apply them. StackSP must be
// above 0 on entry.
void PopTargetEntry()
{
    StackSP -= kSurfaceStackEntry;
    const int* e = SurfaceStack + StackSP;
    g_PrevViewPortX = e[0];
    g_PrevViewPortY = e[1];
    g_PrevViewPortW = e[2];
    g_PrevViewPortH = e[3];
    g_PrevViewAreaX = BitsFloat(e[4]);
    g_PrevViewAreaY = BitsFloat(e[5]);
    g_PrevViewAreaW = BitsFloat(e[6]);
    g_PrevViewAreaH = BitsFloat(e[7]);
    g_PrevViewAreaA = BitsFloat(e[8]);
    g_SpriteIgnoreCull = e[9] != 0;
    memcpy(currenttargets, e + 10, sizeof(currenttargets));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------------------------

RSurface* GR_Surface_Get(int id)
{
    RSurface** s = g_surfaces.Find(id);
    return s ? *s : nullptr;
}

bool GR_Surface_Exists(int id) { return GR_Surface_Get(id) != nullptr; }

int GR_Surface_Create(int width, int height, int id)
{
    return CreateSurface(width, height, id, false, kSurfaceFormatRGBA);
}

int GR_Surface_Create_Special(int width, int height, int id, int formatType)
{
    return CreateSurface(width, height, id, true, formatType);
}

// The sides are 64-bit so that a huge request is compared at its true value instead of wrapping
// into the accepted range.
bool GR_Target_Size_Check(const char* function, int64_t width, int64_t height)
{
    // NOTE: a driver asked for a side past its largest may abort the process rather than fail.
    const int64_t largest = Graphics::GetMaxTargetSize();
    if (width >= 1 && width <= largest && height >= 1 && height <= largest)
        return true;
    char message[160];
    snprintf(message, sizeof message, "%s: a size of %lld x %lld cannot be drawn into (each side from 1 to %lld)",
             function, (long long)width, (long long)height, (long long)largest);
    Error_Show_Action(message, false);
    return false;
}

// Leaves the record in the map with its old width and height; the callers either zero the size or
// remove the record.
RSurface* _FreeSurfaceData(int id)
{
    RSurface* s = GR_Surface_Get(id);
    if (!s)
        return nullptr;
    // The reset comes before the free, so the target is switched away while its texture still
    // exists.
    if (IsBound(id))
        KZQSL_surface_reset_target();
    GR_Texture_Free(s->texture);
    s->texture = -1;
    return s;
}

bool GR_Texture_Free_Only(int id)
{
    Graphics::Flush();
    RSurface* s = _FreeSurfaceData(id);
    if (!s)
        return false;
    // The record of a freed surface reads 0 x 0, while the application surface's separately
    // recorded size becomes 1 x 1. The size getters therefore return 0 for an ordinary surface in
    // this state and 1 for the application surface.
    s->width = s->height = 0;
    if (id == g_ApplicationSurface)
        g_ApplicationWidth = g_ApplicationHeight = 1;
    return true;
}

void GR_Surface_Free(int id, bool force)
{
    if (id == g_ApplicationSurface && !force)
        return;
    Graphics::Flush();
    if (RSurface* s = _FreeSurfaceData(id))
        Forget(s);
}

bool GR_Surface_Resize(int id, int width, int height)
{
    // The first call must succeed before the second runs: with id -1 there is no record, so the
    // resize fails instead of creating a new surface. If the new texture cannot be made, the
    // record is removed and the id no longer exists.
    return GR_Texture_Free_Only(id) && GR_Surface_Create(width, height, id) >= 0;
}

// The result is a snapshot, so surfaces can be created or freed while walking it.
std::vector<int> GR_Surface_AllIds()
{
    std::vector<int> ids;
    for (auto entry : g_surfaces)
        ids.push_back(entry.key);
    return ids;
}

void GR_Surface_FreeAll()
{
    // NOTE: the ids are collected first: freeing a bound surface resets its target, and the
    // map must not change under its iterator.
    std::vector<int> ids;
    for (auto entry : g_surfaces)
        ids.push_back(entry.key);
    // Textures go in one pass and records in a second, so every record can still be looked up
    // while targets are being reset.
    for (int id : ids)
        _FreeSurfaceData(id);
    for (int id : ids)
        Forget(GR_Surface_Get(id));
    // As a 32-bit int this value is negative, so it matches no id handed out by the counter, which
    // starts at 0. The counter itself is not rewound here.
    g_ApplicationSurface = (int)0xFEEEDEAD;
}

int GR_Surface_Get_Width(int id)
{
    const RSurface* s = GR_Surface_Get(id);
    if (!s)
        return -1;
    return id == g_ApplicationSurface ? g_ApplicationWidth : s->width;
}

int GR_Surface_Get_Height(int id)
{
    const RSurface* s = GR_Surface_Get(id);
    if (!s)
        return -1;
    return id == g_ApplicationSurface ? g_ApplicationHeight : s->height;
}

int GR_Surface_Get_Texture(int id)
{
    const RSurface* s = GR_Surface_Get(id);
    return s ? s->texture : -1;
}

// ---------------------------------------------------------------------------------------------
// Targets
// ---------------------------------------------------------------------------------------------

bool KZQSL_surface_set_target_ext(int index, int id)
{
    // The unsigned cast rejects negative indexes in the same test, since -1 becomes a very large
    // number.
    if ((unsigned)index > 3 || !g_GraphicsInitialised)
        return false;
    Graphics::Flush();
    Texture* t = SurfaceTexture(id);
    // StackSP moves in steps of 14 and the limit is 496: with 35 entries it is 490 and one more
    // fits, ending at 504 of 512 ints; with 36 it is 504 and the call is refused.
    if (!t || StackSP > kSurfaceStackLimit)
        return false;
    if (index != 0) {
        // Extra targets are neither pushed nor popped: the reset of target 0 restores them.
        currenttargets[index] = id;
        return Graphics::SetRenderTarget(index, t);
    }
    PushTargetEntry();
    if (!Graphics::SaveRenderTarget()) {
        Error_Show("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().",
                   false);
        return false;
    }
    if (!Graphics::SetRenderTarget(0, t))
        return false;
    // The view covers the requested size from the record, not the texture's size, which may be
    // larger.
    const RSurface* s = GR_Surface_Get(id);
    GR_D3D_Set_View_Port(0, 0, s->width, s->height);
    SetViewArea(0, 0, (float)s->width, (float)s->height, 0);
    // Recorded only after the push, so the saved entry holds the previous target and not this one.
    currenttargets[0] = id;
    DirtyRoomExtents();
    return true;
}

bool KZQSL_surface_reset_target()
{
    if (!g_GraphicsInitialised)
        return false;
    // Pending drawing is flushed while the surface is still the target, so that it does not land
    // in the one below.
    Graphics::Flush();
    if (!Graphics::RestoreRenderTarget())
        return false;
    // With no saved entry there is no view to restore, so target 0 is just marked as unbound.
    if (StackSP <= 0) {
        currenttargets[0] = -1;
        return false;
    }
    PopTargetEntry();
    // Inside the GUI zone the hook sets up the view, and the popped viewport and view area stay
    // unused in the g_PrevView variables.
    if (g_InGUI_Zone) {
        g_ViewHooks.setGuiView();
    } else {
        GR_D3D_Set_View_Port(g_PrevViewPortX, g_PrevViewPortY, g_PrevViewPortW, g_PrevViewPortH);
        SetViewArea(g_PrevViewAreaX, g_PrevViewAreaY, g_PrevViewAreaW, g_PrevViewAreaH, g_PrevViewAreaA);
    }
    DirtyRoomExtents();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void GR_Surface_DrawSimple(int id, float x, float y)
{
    if (const RSurface* s = GR_Surface_Get(id))
        GR_Texture_Draw_Simple(s->texture, x, y);
}

// The angle arrives in degrees and is passed on in radians, so 90 becomes about 1.5708.
void GR_Surface_Draw(int id, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha)
{
    if (const RSurface* s = GR_Surface_Get(id))
        GR_Texture_Draw(s->texture, 0, 0, x, y, xscale, yscale, angle * kDegToRad, colour, alpha);
}

void GR_Surface_DrawStretched(int id, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    const RSurface* s = GR_Surface_Get(id);
    // The test on the record's size also guards the divisions below, as a surface whose texture
    // was freed has size 0 x 0.
    if (!s || width <= 0 || height <= 0 || s->width <= 0 || s->height <= 0)
        return;
    // The wanted size becomes a scale: drawing a 100 wide surface at width 250 gives 2.5.
    GR_Texture_Draw(s->texture, 0, 0, x, y, width / (float)s->width, height / (float)s->height, 0, colour, alpha);
}

// Unlike the other drawing functions here, this one reports an unknown id as an error instead of
// silently drawing nothing.
bool KZQSL_draw_surface_part_ext(int id, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, uint32_t colour, float alpha)
{
    const RSurface* s = GR_Surface_Get(id);
    if (!s) {
        Error_Show_Action("Trying to use non-existing surface.", false);
        return false;
    }
    GR_Texture_Draw_Part(s->texture, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
    return true;
}

void GR_Surface_DrawGeneral(int id, float left, float top, float width, float height, float x, float y, float xscale,
                            float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                            uint32_t colour4, float alpha)
{
    if (const RSurface* s = GR_Surface_Get(id))
        GR_Texture_Draw_Part_Color(s->texture, left, top, width, height, x, y, xscale, yscale, angle * kDegToRad,
                                   colour1, colour2, colour3, colour4, alpha);
}

void GR_Surface_DrawTiled(int id, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                          float left, float top, float width, float height, uint32_t colour, float alpha)
{
    if (const RSurface* s = GR_Surface_Get(id))
        GR_Texture_Draw_Tiled(s->texture, 0, 0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour,
                              alpha);
}

// ---------------------------------------------------------------------------------------------
// Read-back
// ---------------------------------------------------------------------------------------------

IBitmap* GR_Surface_Screenshot_Part(int id, int x, int y, int width, int height)
{
    if (!g_GraphicsInitialised)
        return nullptr;
    // Drawing still waiting in the batch has to reach the texture before its pixels are read.
    Graphics::Flush();
    Texture* t = SurfaceTexture(id);
    uint8_t* pixels = t ? Graphics::Surface_GrabRect(t, x, y, width, height) : nullptr;
    IBitmap* bitmap = GR_Bitmap_From_Pixels(pixels, width, height);
    // The grabbed pixels are released here once the bitmap has been made from them; the caller
    // receives only the bitmap.
    MemoryManager::Free(pixels);
    return bitmap;
}
