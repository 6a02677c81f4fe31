// Owed depth and stencil clears (see DepthStencilUse.h).
#include "render/gl/DepthStencilUse.h"

#include "render/gl/GLApi.h"

#include <unordered_map>

namespace {

struct SDepthStencilRecord {
    bool used = false;  // a draw here has tested depth or stencil
    bool owed = false;  // a clear of them was left out since
    int stencil = 0;    // the stencil value of the clear left out last
};

std::unordered_map<int, SDepthStencilRecord> s_records;
int s_bound = 0;

SDepthStencilRecord& Bound() { return s_records[s_bound]; }

// The owed clear, over the whole framebuffer whatever the scissor box, with the depth and
// stencil write masks opened for it; OpenGL's settings are put back after.
void ClearOwed(int stencil)
{
    GLint box[4] = {};
    g_GL.GetIntegerv(GL_SCISSOR_BOX, box);
    GLint largest[2] = {};
    g_GL.GetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    g_GL.Scissor(0, 0, largest[0], largest[1]);
    g_GL.DepthMask(GL_TRUE);
    g_GL.StencilMask(0xFFFFFFFF);
    g_GL.ClearDepth(1.0);
    g_GL.ClearStencil(stencil);
    g_GL.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_GL.DepthMask(g_ZWriteEnable);
    g_GL.StencilMask(g_StencilWriteMask);
    g_GL.Scissor(box[0], box[1], box[2], box[3]);
}

} // namespace

void DepthStencil_Bound(int framebuffer) { s_bound = framebuffer; }

void DepthStencil_Forget(int framebuffer) { s_records.erase(framebuffer); }

void DepthStencil_ForgetAll() { s_records.clear(); }

bool DepthStencil_ClearNow(int stencil)
{
    SDepthStencilRecord& record = Bound();
    if (record.used)
        return true;
    record.owed = true;
    record.stencil = stencil;
    return false;
}

void DepthStencil_UsedByDraw()
{
    SDepthStencilRecord& record = Bound();
    if (record.used)
        return;
    record.used = true;
    if (record.owed)
        ClearOwed(record.stencil);
    record.owed = false;
}
