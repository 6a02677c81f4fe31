// Depth and stencil clears that nothing could see are left out. The depth and stencil buffers
// of a framebuffer are read and written only by draws with the depth or the stencil test on;
// until such a draw reaches a framebuffer, clearing them changes nothing anyone can tell. Such a
// clear is then only owed: the first draw there that tests depth or stencil makes it (over the
// whole framebuffer) before it draws, and from then on every clear of that framebuffer clears
// them at once. A 2D game therefore never clears them at all.
#pragma once

#include "render/BackendStates.h"

// Records that framebuffer (0: the window's) is now bound.
void DepthStencil_Bound(int framebuffer);
// A framebuffer made anew (its buffers cleared when made) or deleted: its record goes.
void DepthStencil_Forget(int framebuffer);
// The display starts: every record goes (forgetting a use only makes later clears owed, and an
// owed clear is made before anything could see its absence).
void DepthStencil_ForgetAll();
// Whether a clear of the bound framebuffer's depth and stencil (to 1 and stencil) must reach
// OpenGL now; false when it is owed instead.
bool DepthStencil_ClearNow(int stencil);
// The draw's side: called before every draw call.
void DepthStencil_UsedByDraw();
inline void DepthStencil_BeforeDraw()
{
    if (g_ZEnable || g_StencilEnable)
        DepthStencil_UsedByDraw();
}
