// The display: graphics start-up and shutdown, the frame bracket, the region, viewport and 2D
// view with the room extents used for culling, and screen read-back. The OpenGL side of the
// start-up (initial state, the probe) is in gl/DisplayGL.cpp; the host opens the context and
// presents what a flipped frame drew.
#include "render/Display.h"

#include "core/Errors.h"
#include "core/Matrix.h"
#include "core/MemoryManager.h"
#include "core/RValue.h"
#include "core/Timing.h"
#include "platform/GLHost.h"
#include "platform/WindowServices.h"
#include "render/Bitmap.h"
#include "render/BuiltinShaders.h"
#include "render/Draw3D.h"
#include "render/Graphics.h"
#include "render/ProfileHooks.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/RenderTarget.h"
#include "render/ShaderManager.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/VertexBuffer.h"
#include "render/ViewState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool g_SupportVBOs = true;
bool g_SupportNPOT = true;
bool g_Support24bitDepth = true;
bool g_SupportPackedDepthStencil = true;
bool g_SupportSeparate8bitStencil = false;
bool g_SupportDepthStencilAttachment = true;
int g_GLVersionMajor = 1;
int g_GLVersionMinor = 0;
const char* g_GLSLVersionString = "0";

bool g_GraphicsInitialised = false;
bool begin_end = false;
int g_SceneBegin = 0;
bool FrameToggle = false;
int g_LastVerts = 0;
bool g_fFlip = false;
bool g_InterpolatePixels = false;
bool g_KeepAspectRatio = false;
bool g_Sync = true;

int region_width = 0;
int region_height = 0;
int g_ViewPortX = 0, g_ViewPortY = 0, g_ViewPortW = 0, g_ViewPortH = 0;
float g_ViewAreaX = 0, g_ViewAreaY = 0, g_ViewAreaW = 0, g_ViewAreaH = 0, g_ViewAreaA = 0;
bool g_ProjIsOrtho = true;
float g_ProjNear = 1.0f;
float g_ProjFar = 32000.0f;
tagKZRECT g_roomExtents;
tagKZRECT g_transRoomExtents;
bool g_transRoomExtentsDirty = true;

int g_SolidWhiteTexture = -1;
STextureEntry* g_SolidWhiteTexturePtr = nullptr;

namespace {

constexpr float kDegToRad = 0.017453292f;
// Below this many degrees a view counts as unrotated.
constexpr float kRotationThreshold = 0.001f;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The stored viewport and the one in OpenGL change together here, so the globals can be read in
// place of asking OpenGL. Callers run Graphics::Flush() first, because vertices still queued under
// the old viewport would otherwise be drawn with the new one.
void SetViewPortStored(int x, int y, int w, int h)
{
    g_ViewPortX = x;
    g_ViewPortY = y;
    g_ViewPortW = w;
    g_ViewPortH = h;
    Graphics::SetViewPort(x, y, w, h);
}

// The dirty mark matters even for a view or projection change: GR_D3D_Set_View_Area has just
// rewritten g_roomExtents by then, and g_transRoomExtents is derived from it.
void SetMatrixAndDirty(eMatrix m, const kzMatrix& value)
{
    Graphics::SetMatrix(m, value.m);
    DirtyRoomExtents();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown
// ---------------------------------------------------------------------------------------------

bool GR_D3D_Init(void* window, int width, int height, uint32_t flags)
{
    region_width = std::min(width, g_DisplayWidth);
    region_height = std::min(height, g_DisplayHeight);
    // DisplayColorDepth() is a constant 32 on this back end, so this check passes here and the
    // message is not shown.
    const int depth = DisplayColorDepth();
    if (depth != 16 && depth != 32) {
        ShowMessage("This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in "
                    "your display properties and run again.");
        return false;
    }
    // NOTE: without the host's context nothing below could reach OpenGL: the start ends here.
    if (!Graphics::OpenWindow(window, region_width, region_height, flags))
        return false;
    // The world matrix is set directly, without marking the transformed extents stale. That is
    // enough here because GR_D3D_Set_View_Area further down marks them through both matrices it
    // sets.
    Graphics::SetMatrix(eMatrix_World, kIdentity);
    GR_Texture_Init();
    g_States.Reset();
    GR_D3D_Settings_Init();
    Graphics::Clear(0, 1.0f, 0, 7);
    if (g_GraphicsInitialised) {
        Graphics::Flush();
        SetViewPortStored(0, 0, g_DeviceWidth, g_DeviceHeight);
    }
    // View and viewport cover the drawable (g_DeviceWidth x g_DeviceHeight), which can differ from
    // the region taken from the window size above.
    GR_D3D_Set_View_Area(0, 0, (float)g_DeviceWidth, (float)g_DeviceHeight, 0);
    Graphics::Init();
    // The id doubles as the "already made" flag: a second start without GR_D3D_End in between
    // keeps the existing texture instead of making another.
    if (g_SolidWhiteTexture == -1)
        _CreateBlankTexture();
    return true;
}

void _CreateBlankTexture()
{
    const uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    g_SolidWhiteTexture = GR_Texture_Create_And_Fill(1, 1, white, sizeof(white));
    // The table entry is cached only when the id is really in the table. The pointer is valid no
    // longer than the entry, so whoever frees the texture must clear both, as _DestroyBlankTexture
    // does.
    if (GR_Texture_Exists(g_SolidWhiteTexture))
        g_SolidWhiteTexturePtr = tex_textures[g_SolidWhiteTexture];
}

void _DestroyBlankTexture()
{
    GR_Texture_Free(g_SolidWhiteTexture);
    // NOTE: forgotten too, so that a restarted game's start-up makes a new one.
    g_SolidWhiteTexture = -1;
    g_SolidWhiteTexturePtr = nullptr;
}

bool GR_D3D_Reset()
{
    GR_Surface_FreeAll();
    Graphics::GraphicsReset();
    Graphics::Clear(0, 1.0f, 0, 7);
    GR_D3D_Settings_Init();
    return true;
}

void GR_D3D_PartialReset() { Graphics::UpdateWindowSize(); }

void GR_D3D_End()
{
    _DestroyBlankTexture();
    GR_Surface_FreeAll();
    InvalidateFrozenVBs();
    Graphics::Quit();
}

void FINALIZE_Graphics_Display()
{
    InvalidateOGLResources();
    DeleteOGLResources();
}

void InitOGLResources()
{
    InitTextureResources();
    InitShaderManagerResources();
    InitVertexBuilderResources();
}

void InvalidateOGLResources()
{
    FreeShaderManagerResources();
    FreeTextureResources();
    // The flag is raised for the span of this one flush, so that render targets are released with
    // the other textures. It has to drop again straight after, or later ordinary flushes would run
    // forced too.
    g_bForceSurfaceFlush = true;
    Graphics::TextureFlush();
    g_bForceSurfaceFlush = false;
}

void DeleteOGLResources()
{
    DeleteVertexBuilderResources();
    DeleteShaderManagerResources();
}

bool CheckGLVersion(int major, int minor)
{
    // The major number decides first and the minor counts only on a tie. With 3.1 recorded, 2.5
    // passes (2 < 3), 3.1 passes (1 >= 1) and 3.2 fails. With the initial 1.0, a request for 2.0
    // fails.
    return major < g_GLVersionMajor || (major == g_GLVersionMajor && g_GLVersionMinor >= minor);
}

// The null tests must come first, since strstr may not be given a null pointer. A missing
// extension list therefore reads as "not supported".
bool HasExtension(const char* list, const char* name) { return list && name && strstr(list, name); }

// ---------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------

bool GR_D3D_Start_Frame()
{
    if (!g_GraphicsInitialised)
        return false;
    // The early return stands before the push, so it leaves the hook stack balanced. g_bProfile
    // must keep its value until the pop below, otherwise a push or a pop is left without its
    // partner.
    if (g_bProfile)
        g_ProfileHooks.push(PROFILE_HOOK_ENGINE, 25);
    Graphics::SceneBegin();
    if (g_bProfile)
        g_ProfileHooks.pop();
    return true;
}

bool GR_D3D_Finish_Frame(bool flip)
{
    if (!g_GraphicsInitialised)
        return false;
    if (g_bProfile)
        g_ProfileHooks.push(PROFILE_HOOK_ENGINE, 26);
    Graphics::SceneEnd();
    // The clock starts after SceneEnd, so flushing the last batch is not counted, only the flip.
    // Without a flip the difference is close to zero.
    const int64_t before = Timing_Time();
    if (flip)
        Graphics::Flip();
    GraphicsPerf::ms_TimingOverflow = Timing_Time() - before;
    if (g_bProfile)
        g_ProfileHooks.pop();
    return true;
}

bool GR_D3D_Refresh()
{
    // The flip has to come last because SceneBegin clears g_fFlip. If a frame is already open,
    // SceneBegin does nothing and SceneEnd closes that frame instead of an empty one.
    Graphics::SceneBegin();
    Graphics::SceneEnd();
    Graphics::Flip();
    return true;
}

void Graphics::SceneBegin()
{
    // Frames do not nest: a second begin before SceneEnd is ignored, so the frame counter and
    // FrameToggle advance once per opened frame.
    if (begin_end || !g_GraphicsInitialised)
        return;
    ++g_SceneBegin;
    FrameToggle = !FrameToggle;
    g_LastVerts = 0;
    begin_end = true;
    GraphicsPerf::BeginFrame();
    // Cleared at each opening, so a frame finished without flip is not presented because of an
    // earlier frame's mark.
    g_fFlip = false;
    _InvalidateTextureState();
}

void Graphics::SceneEnd()
{
    if (!begin_end)
        return;
    GraphicsPerf::EndFrame();
    if (!g_GraphicsInitialised)
        return;
    // Flush before reset: the batch still holds vertices, the overlay's among them, and
    // ResetVBuffers would drop them undrawn.
    Flush();
    ResetVBuffers();
    // Stage 0 made active again (its settings re-applied on the way).
    if (g_UsingGL2 == 1)
        UpdateCurrentTextureSettings(0);
    begin_end = false;
}

bool Graphics::Flip()
{
    g_fFlip = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Region, viewport, view
// ---------------------------------------------------------------------------------------------

void GR_D3D_Set_Region(int width, int height)
{
    width = std::min(width, g_DisplayWidth);
    height = std::min(height, g_DisplayHeight);
    // The comparison uses the clamped size. With a 1920 wide display and region, asking for 2500
    // becomes 1920 and counts as no change. Returning here also leaves the viewport and a view
    // area set by the caller as they are.
    if (width == region_width && height == region_height)
        return;
    region_width = width;
    region_height = height;
    // The window's region follows, so that screen grabs take the size drawn.
    wind_regionwidth = width;
    wind_regionheight = height;
    if (g_GraphicsInitialised) {
        Graphics::Flush();
        SetViewPortStored(0, 0, width, height);
    }
    GR_D3D_Set_View_Area(0, 0, (float)width, (float)height, 0);
}

void GR_D3D_Get_Region(int& width, int& height)
{
    width = region_width;
    height = region_height;
}

void GR_D3D_Set_View_Port(int x, int y, int width, int height)
{
    if (!g_GraphicsInitialised)
        return;
    Graphics::Flush();
    SetViewPortStored(x, y, width, height);
}

void SetViewExtents(float x, float y, float width, float height, float angle)
{
    // Doubles, so that the sums keep the float inputs exact before truncating.
    double left, top, right, bottom;
    if (std::fabs(angle) >= kRotationThreshold) {
        const double a = (double)(angle * kDegToRad);
        const double s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
        // Size of the box around the turned rectangle, which keeps the same centre. For 640 x 480
        // at (0, 0) turned by 90 degrees, s is 1 and c about 0, so bw is 480 and bh is 640. That
        // gives left 80, right 560, top -80 and bottom 560, up to rounding.
        const double bw = s * height + c * width, bh = s * width + c * height;
        left = (width - bw) * 0.5 + x;
        right = (bw + width) * 0.5 + x;
        top = (height - bh) * 0.5 + y;
        bottom = (bh + height) * 0.5 + y;
    } else {
        // Nearly a whole unit is added on each side so that truncating does not cut off a partly
        // covered column or row. For x = 10.5 and width 100, left is 9.501, stored as 9, and right
        // is 111.499, stored as 111.
        left = (double)x - 0.999;
        top = (double)y - 0.999;
        right = (double)x + 0.999 + width;
        bottom = (double)y + 0.999 + height;
    }
    g_roomExtents = {KZDoubleToInt32(left), KZDoubleToInt32(top), KZDoubleToInt32(right), KZDoubleToInt32(bottom)};
}

void GR_D3D_Set_View_Area(float x, float y, float width, float height, float angle)
{
    g_ViewAreaX = x;
    g_ViewAreaY = y;
    g_ViewAreaW = width;
    g_ViewAreaH = height;
    g_ViewAreaA = angle;
    SetViewExtents(x, y, width, height, angle);

    // The camera looks along z at the centre of the rectangle, and the view turns about that
    // point. The angle goes into the up vector: 0 degrees gives (0, 1, 0), 90 degrees gives about
    // (-1, 0, 0).
    const float cx = x + width / 2, cy = y + height / 2;
    const float a = -angle * kDegToRad;
    const kzVector3 up = {std::sin(a), std::cos(a), 0};
    const kzVector3 at = {cx, cy, 0};
    kzMatrix view, projection;
    g_ProjNear = 1.0f;
    g_ProjFar = 32000.0f;
    if (GR_3DMode && set_perspective) {
        // The eye stands width units before the z = 0 plane, and the projection is 1 by height /
        // width at near distance 1. Scaled up to distance width, that is width by height, so the
        // rectangle just fills the view at z = 0. For 640 x 480 the near size is 1 x 0.75.
        kzMatrix::LookAtLH(view, {cx, cy, -width}, at, up);
        g_ProjIsOrtho = false;
        kzMatrix::PerspectiveLH(projection, 1.0f, (float)g_RenderTargetActive * (height / width), g_ProjNear, g_ProjFar);
    } else {
        // With near 1 and far 32000, an eye at -16000 puts z = 0 in the middle of the range:
        // depths from -15999 to 16000 are visible.
        kzMatrix::LookAtLH(view, {cx, cy, -16000.0f}, at, up);
        g_ProjIsOrtho = true;
        // 2D drawing has y growing downwards: the window's projection turns it over, and a
        // render target (sign -1) is stored the other way up.
        const float h = (float)g_RenderTargetActive * height;
        // For a height of 480, the window gets -480 in 2D and a render target gets 480. In 3D mode
        // the signs are the other way round.
        kzMatrix::OrthoLH(projection, width, GR_3DMode ? h : -h, g_ProjNear, g_ProjFar);
    }
    SetMatrixAndDirty(eMatrix_View, view);
    SetMatrixAndDirty(eMatrix_Projection, projection);
}

void DirtyRoomExtents() { g_transRoomExtentsDirty = true; }

void UpdateTransRoomExtents()
{
    if (!g_transRoomExtentsDirty)
        return;
    // The inverse is made on a copy, so the current world matrix stays untouched. If the world
    // matrix moves everything by (100, 0), extents of 0 to 640 become -100 to 540, the range in
    // which untransformed coordinates end up in view.
    kzMatrix inverse = Graphics::m_CurrentMatrix[eMatrix_World];
    inverse.Invert();
    const float* m = inverse.m;
    const tagKZRECT& r = g_roomExtents;
    const float corners[4][2] = {{(float)r.left, (float)r.top},
                                 {(float)r.right, (float)r.top},
                                 {(float)r.right, (float)r.bottom},
                                 {(float)r.left, (float)r.bottom}};
    // Starts inside out, so the first corner replaces all four sides. All four corners are needed
    // because a rotating or mirroring world matrix can make a different one the outermost on each
    // side.
    tagKZRECT out = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const auto& c : corners) {
        const int32_t x = KZDoubleToInt32((double)(m[0] * c[0] + m[4] * c[1] + m[12]));
        const int32_t y = KZDoubleToInt32((double)(m[1] * c[0] + m[5] * c[1] + m[13]));
        out.left = std::min(out.left, x);
        out.right = std::max(out.right, x);
        out.top = std::min(out.top, y);
        out.bottom = std::max(out.bottom, y);
    }
    g_transRoomExtents = out;
    // Later calls return at once until DirtyRoomExtents is called. Code that changes the world
    // matrix or g_roomExtents must therefore mark them stale, or culling keeps using the old area.
    g_transRoomExtentsDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Read-back
// ---------------------------------------------------------------------------------------------

IBitmap* GR_D3D_Screenshot_Part(int x, int y, int width, int height)
{
    const int64_t roomW = (int64_t)g_roomExtents.right - g_roomExtents.left;
    const int64_t roomH = (int64_t)g_roomExtents.bottom - g_roomExtents.top;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Only the part from x to the extents' width remains: with extents 640 wide, x = 600 and width
    // = 100 leave 40. A start beyond the extents gives zero or less and ends in the null return
    // below.
    const int64_t w = std::min<int64_t>(width, roomW - x);
    const int64_t h = std::min<int64_t>(height, roomH - y);
    if (w <= 0 || h <= 0)
        return nullptr;
    int32_t readW = (int32_t)w, readH = (int32_t)h;
    // The sizes go in by value and again by address, so the bitmap is built with the size the grab
    // reports back, not the one requested. The pixels are a separate block, copied into the bitmap
    // and then freed here.
    uint8_t* pixels = Graphics::GrabScreenRect(readW, readH, x, y, &readW, &readH);
    IBitmap* bitmap = GR_Bitmap_From_Pixels(pixels, readW, readH);
    MemoryManager::Free(pixels);
    return bitmap;
}

IBitmap* GR_Bitmap_From_Pixels(const uint8_t* pixels, int width, int height)
{
    if (!pixels)
        return nullptr;
    IBitmap* bitmap = IBitmap::Create();
    // The copy below moves 4 bytes per pixel, so the format must be the 32-bit one. Format and
    // size are set before LockBits, which hands out the row memory and stride for them.
    bitmap->SetPixelFormat(7);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    uint8_t* rows = nullptr;
    int stride = 0;
    void* token = bitmap->LockBits(0, &rows, &stride);
    // Copied row by row because the bitmap's stride need not equal width * 4, while the source
    // rows are tightly packed. The size_t casts keep the offsets of large images from overflowing
    // int.
    for (int i = 0; i < height; ++i)
        memcpy(rows + (size_t)i * stride, pixels + (size_t)i * width * 4, (size_t)width * 4);
    bitmap->UnlockBits(token);
    return bitmap;
}

IBitmap* GR_D3D_Screenshot_Full() { return GR_D3D_Screenshot_Part(0, 0, region_width, region_height); }

uint32_t GR_D3D_GetPixel(int x, int y)
{
    int32_t w = 1, h = 1;
    uint8_t* pixel = Graphics::GrabScreenRect(1, 1, x, y, &w, &h);
    if (!pixel)
        return 0;
    // Red ends up in the lowest byte: bytes 10, 20, 30, FF (hex) give 0xFF302010. The casts come
    // before the shifts because a byte of 0x80 or more shifted by 24 would not fit a signed int. A
    // transparent black pixel also yields 0, the same as a failed read.
    const uint32_t rgba = (uint32_t)pixel[0] | (uint32_t)pixel[1] << 8 | (uint32_t)pixel[2] << 16 |
                          (uint32_t)pixel[3] << 24;
    MemoryManager::Free(pixel);
    return rgba;
}

// ---------------------------------------------------------------------------------------------
// Display answers
// ---------------------------------------------------------------------------------------------

int Graphics_DisplayWidth() { return g_DisplayWidth; }
int Graphics_DisplayHeight() { return g_DisplayHeight; }
int DisplayFrequency() { return 60; }
int DisplayColorDepth() { return 32; }
// The display setters report success without doing anything, so callers cannot tell from the
// result whether a mode really changed.
bool DisplayTest(int, int, int, int) { return true; }
bool DisplaySet(int, int, int, int) { return true; }
bool DisplaySetSize(int, int) { return true; }
bool DisplaySetFrequency(int) { return true; }
bool DisplaySetColorDepth(int) { return true; }
void DisplayReset() {}
void DisplaySetMouse(int, int) {}
void ExitFullScreen() {}
int DisplayGetMouseX() { return 0; }
int DisplayGetMouseY() { return 0; }

void Graphics::EndInit() {}
void Graphics::SetMultiSample(int) {}
void Graphics::Quit() {}
void Graphics::UpdateWindowSize() {}
int Graphics::PickResolution(int, int) { return 0; }
int Graphics::CheckDoFrameFirst() { return 0; }
void Graphics::SetVSync(bool sync) { g_Sync = sync; }
bool Graphics::ShadersSupported() { return g_UsingGL2 == 1; }

bool Graphics::GraphicsReset()
{
    // Success is reported whatever the host's reset did, and GR_D3D_Reset carries on without
    // looking at the result.
    GraphicsResetM();
    return true;
}
