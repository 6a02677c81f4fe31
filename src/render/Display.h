// The display: graphics start-up on the OpenGL host's context, what the probe finds the
// context can do, the frame bracket the game loop runs every frame in, the drawing region,
// viewport and 2D view area with their projection, the room extents used for culling, and
// screen read-back. The host (platform/GLHost.h) presents a frame when g_fFlip is set.
#pragma once

#include "core/KZRect.h"

#include <cstdint>

class CDS_Map;
class IBitmap;
struct STextureEntry;

// ---------------------------------------------------------------------------------------------
// What the context can do: set only by the probe, which only ever sets them.
// ---------------------------------------------------------------------------------------------

extern bool g_SupportVBOs;                   // true before the probe
extern bool g_SupportNPOT;                   // true before the probe
extern bool g_Support24bitDepth;             // true before the probe
extern bool g_SupportPackedDepthStencil;     // true before the probe
extern bool g_SupportSeparate8bitStencil;    // false before the probe
extern bool g_SupportDepthStencilAttachment; // true, never changed
// The recorded version (1.0 before the probe; only OpenGL ES strings change it).
extern int g_GLVersionMajor;
extern int g_GLVersionMinor;
// An owned copy of the shading-language version, or "0".
extern const char* g_GLSLVersionString;

// ---------------------------------------------------------------------------------------------
// Frame state
// ---------------------------------------------------------------------------------------------

// Set when the window opens: setters and frames take effect from then on.
extern bool g_GraphicsInitialised;
// A frame is open.
extern bool begin_end;
// Frames begun; flips every frame; vertices of the last frame (zeroed per frame).
extern int g_SceneBegin;
extern bool FrameToggle;
extern int g_LastVerts;
// The host presents the frame when it finds this set.
extern bool g_fFlip;
// From the window flags: filter textures linearly; keep the aspect ratio.
extern bool g_InterpolatePixels;
extern bool g_KeepAspectRatio;
// Wait for the vertical blank when presenting (default true).
extern bool g_Sync;

// ---------------------------------------------------------------------------------------------
// Region, viewport and view
// ---------------------------------------------------------------------------------------------

// The drawing region (at most the display size).
extern int region_width;
extern int region_height;
extern int g_ViewPortX, g_ViewPortY, g_ViewPortW, g_ViewPortH;
// The 2D view: a room rectangle and its angle in degrees.
extern float g_ViewAreaX, g_ViewAreaY, g_ViewAreaW, g_ViewAreaH, g_ViewAreaA;
// The last projection.
extern bool g_ProjIsOrtho;
extern float g_ProjNear;
extern float g_ProjFar;
// The room area the view shows, and the same area taken back through the world matrix
// (recomputed by UpdateTransRoomExtents while marked dirty).
extern tagKZRECT g_roomExtents;
extern tagKZRECT g_transRoomExtents;
extern bool g_transRoomExtentsDirty;

// The solid white 1 x 1 texture untextured drawing uses: its id (-1: none) and table entry.
extern int g_SolidWhiteTexture;
extern STextureEntry* g_SolidWhiteTexturePtr;

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown
// ---------------------------------------------------------------------------------------------

// Opens the graphics on the host's context for a window of width x height with the window
// flags (bit 3 interpolation, bit 4 keep aspect ratio): initial OpenGL and render states,
// viewport and view over the drawable, the solid white texture. False when the context is
// missing or cannot be used.
bool GR_D3D_Init(void* window, int width, int height, uint32_t flags);
// Full reset: every surface freed, the host's reset, a clear and the initial states. True.
bool GR_D3D_Reset();
// A window size update (nothing on this back end).
void GR_D3D_PartialReset();
// Releases the solid white texture, every surface and the frozen vertex buffers.
void GR_D3D_End();
// Makes the solid white texture; frees it (g_SolidWhiteTexture back to -1).
void _CreateBlankTexture();
void _DestroyBlankTexture();
// At program quit: the OpenGL resources invalidated, then deleted.
void FINALIZE_Graphics_Display();

// The probe of the context: version, vendor, maximum texture size, GLSL version and the
// capability flags, each logged on the debug console.
void GetOpenGLInfo();
// True when the recorded version is at least major.minor.
bool CheckGLVersion(int major, int minor);
// Both non-null and name occurs in list.
bool HasExtension(const char* list, const char* name);
// Adds the context's strings and maximum texture size to a ds map (nothing for null).
void AddGraphicsInfo(CDS_Map* map);
// After a context loss: the blank texture, the program manager's and the built-in programs
// made again; before it, their release (render targets too); at quit, the program numbers
// forgotten and the programs deleted.
void InitOGLResources();
void InvalidateOGLResources();
void DeleteOGLResources();

// ---------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------

// Opens the frame; false before graphics are initialised.
bool GR_D3D_Start_Frame();
// Closes the frame and, with flip, marks it for presenting; false before graphics are
// initialised.
bool GR_D3D_Finish_Frame(bool flip);
// An empty frame, flipped. True.
bool GR_D3D_Refresh();

// ---------------------------------------------------------------------------------------------
// Region, viewport, view
// ---------------------------------------------------------------------------------------------

// Sets the drawing region (clamped to the display size) and, when it changed, the window's
// region, the viewport and the view area over it.
void GR_D3D_Set_Region(int width, int height);
void GR_D3D_Get_Region(int& width, int& height);
// Flushes and sets the viewport (only once graphics are initialised).
void GR_D3D_Set_View_Port(int x, int y, int width, int height);
// Sets the 2D view over a room rectangle turned by angle degrees: the room extents, then the
// view and projection matrices (perspective in 3D mode when asked for, else orthographic).
void GR_D3D_Set_View_Area(float x, float y, float width, float height, float angle);
// Sets g_roomExtents to the bounding box of the rectangle turned by angle degrees.
void SetViewExtents(float x, float y, float width, float height, float angle);
// Marks g_transRoomExtents stale (after every world, view or projection change).
void DirtyRoomExtents();
// Recomputes g_transRoomExtents when stale.
void UpdateTransRoomExtents();

// ---------------------------------------------------------------------------------------------
// Read-back
// ---------------------------------------------------------------------------------------------

// A new 32-bit bitmap of a rectangle of the frame (cut to the room extents' size), null when
// nothing is left of it or nothing could be read; the caller owns it.
IBitmap* GR_D3D_Screenshot_Part(int x, int y, int width, int height);
// The same for the whole region.
IBitmap* GR_D3D_Screenshot_Full();
// The pixel at (x, y) of the frame as 0xAABBGGRR; 0 when nothing could be read.
uint32_t GR_D3D_GetPixel(int x, int y);
// A new 32-bit bitmap of width x height RGBA pixels (rows top first); null for no pixels.
IBitmap* GR_Bitmap_From_Pixels(const uint8_t* pixels, int width, int height);

// ---------------------------------------------------------------------------------------------
// Display answers of this back end (no display mode changes here)
// ---------------------------------------------------------------------------------------------

int Graphics_DisplayWidth();
int Graphics_DisplayHeight();
int DisplayFrequency();  // 60
int DisplayColorDepth(); // 32
// True, nothing changed.
bool DisplayTest(int width, int height, int depth, int frequency);
bool DisplaySet(int width, int height, int depth, int frequency);
bool DisplaySetSize(int width, int height);
bool DisplaySetFrequency(int frequency);
bool DisplaySetColorDepth(int depth);
// Nothing.
void DisplayReset();
void DisplaySetMouse(int x, int y);
void ExitFullScreen();
// 0.
int DisplayGetMouseX();
int DisplayGetMouseY();

namespace Graphics {
// Called by GR_D3D_Init: marks graphics initialised, sets the initial OpenGL state, probes the
// context and builds the texture and program resources. False without a usable context.
bool OpenWindow(void* window, int width, int height, uint32_t flags);
// Opens the frame: counters, the overlay's frame and the texture state of the active stage.
void SceneBegin();
// Closes the frame: the overlay drawn, the last batch flushed and dropped.
void SceneEnd();
// Marks the frame for presenting. True.
bool Flip();
// Completes the graphics set-up after the resource textures were made (nothing here).
void EndInit();
// Nothing on this back end.
void SetMultiSample(int samples);
void Quit();
void UpdateWindowSize();
// 0.
int PickResolution(int width, int height);
int CheckDoFrameFirst();
// Records g_Sync.
void SetVSync(bool sync);
// True while the programmable path is in use.
bool ShadersSupported();
// The host's reset of full-screen state and vertical-blank waiting. True.
bool GraphicsReset();
} // namespace Graphics
