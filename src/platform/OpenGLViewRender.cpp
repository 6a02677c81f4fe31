// The OpenGL view's frame side (see OpenGLViewRender.h). The view's own drawing (clears and the
// splash) sets its render states through the render-state cache between a save and a restore,
// so the engine's requested states are what the next batch finds.
#include "platform/OpenGLViewRender.h"

#include "core/Console.h"
#include "platform/AppDelegate.h"
#include "platform/GLHost.h"
#include "platform/GLRenderTarget.h"
#include "platform/Platform.h"
#include "platform/StartOptions.h"
#include "platform/WindowServices.h"
#include "render/RenderStateManager.h"
#include "render/RenderTarget.h"
#include "render/gl/GLApi.h"

#include <cmath>

KZGLViewRender g_GLViewRender;

namespace {

// The device and client sizes from the drawable.
void ReadDeviceSize()
{
    GLHost_UpdateDeviceSize();
    g_ClientWidth = g_DeviceWidth;
    g_ClientHeight = g_DeviceHeight;
}

// Opens the colour and depth writes and turns off blending and the depth test for the view's
// own clears and blits; Restore gives the engine's requested states back.
void OpenStates()
{
    g_States.SaveStates();
    g_States.SetRenderState(eRS_ColourWriteEnable, 15);
    g_States.SetRenderState(eRS_ZWriteEnable, 1);
    g_States.SetRenderState(eRS_ZEnable, 0);
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    g_States.Flush();
}

void RestoreStates() { g_States.RestoreStates(); }

void WholeViewport()
{
    g_GL.Viewport(0, 0, g_DeviceWidth, g_DeviceHeight);
    g_GL.Scissor(0, 0, g_DeviceWidth, g_DeviceHeight);
}

void ClearColourAndDepth()
{
    g_GL.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g_GL.ClearDepth(1.0);
    g_GL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

KZGLViewRender::KZGLViewRender() = default;

KZGLViewRender::~KZGLViewRender() = default;

void KZGLViewRender::initWithFrame(int width, int height)
{
    if (m_hasContext)
        return;
    m_frameWidth = width;
    m_frameHeight = height;
    g_WindowWidth = g_ClientWidth = width;
    g_WindowHeight = g_ClientHeight = height;
    bRequiresClear = true;
    bContextCreated = false;
    initOpenGL();
}

void KZGLViewRender::initOpenGL()
{
    prepareGL();
    if (!m_hasContext)
        return;
    setRenderSize((float)m_frameWidth, (float)m_frameHeight);
    bContextCreated = true;
    g_WindowWidth = g_ClientWidth = m_frameWidth;
    g_WindowHeight = g_ClientHeight = m_frameHeight;
    ReadDeviceSize();
    OpenStates();
    WholeViewport();
    KZOpenGLUtility::renderFullScreen(splash, g_DeviceWidth, g_DeviceHeight);
    RestoreStates();
    g_GL.Finish();
}

void KZGLViewRender::prepareGL()
{
    const ePlatformSurface surface = g_fHeadless ? ePlatformSurface_Headless : ePlatformSurface_Window;
    // The window shows once the game's display options are applied.
    m_hasContext = GLHost_Open(macRunnerDelegate->gameName(), m_frameWidth, m_frameHeight, surface) && GLApi_Load();
    if (!m_hasContext)
        return;
    KZOpenGLUtility::loadTextureFile("splash.png", &splash);
    bRequiresClear = true;
}

void KZGLViewRender::beginRender(bool showSplash)
{
    if (!m_hasContext)
        return;
    ReadDeviceSize();
    // The frame's own level of the render-buffer stack; the primary target binds nothing, so the
    // frame is drawn into the window's framebuffer.
    pushRenderBufferStack();
    if (m_primaryRenderTarget)
        m_primaryRenderTarget->bindRenderTarget();
    OpenStates();
    WholeViewport();
    if (bRequiresClear) {
        bRequiresClear = false;
        ClearColourAndDepth();
    }
    if (showSplash) {
        ClearColourAndDepth();
        KZOpenGLUtility::renderFullScreenProportional(splash, g_DeviceWidth, g_DeviceHeight);
    }
    RestoreStates();
}

void KZGLViewRender::endRender(bool flip)
{
    if (!m_hasContext)
        return;
    popRenderBufferStack();
    bindFBO(0);
    if (flip)
        WholeViewport();
    g_GL.Finish();
    Platform_Present();
}

void KZGLViewRender::clearBuffers()
{
    if (!m_hasContext)
        return;
    OpenStates();
    ClearColourAndDepth();
    RestoreStates();
}

void KZGLViewRender::setRenderSize(float width, float height)
{
    if (!m_hasContext) {
        dbg_csol->Output("Nil context detected \n");
        return;
    }
    // A size that is not a number counts as equal.
    const bool sameW = width == m_renderWidth || std::isnan(width);
    const bool sameH = height == m_renderHeight || std::isnan(height);
    if (sameW && sameH)
        return;
    bRequiresClear = true;
    m_primaryRenderTarget.reset();
    m_renderWidth = width;
    m_renderHeight = height;
    const float scaledW = width * g_backingScaleFactor, scaledH = height * g_backingScaleFactor;
    ReadDeviceSize();
    int dw = 0, dh = 0;
    Platform_GetDisplayBounds(0, nullptr, nullptr, &dw, &dh);
    g_DisplayWidth = dw;
    g_DisplayHeight = dh;
    dbg_csol->Output("!!!!########  rendersize=(%f,%f) - displayWidthHeight(%d,%d)\n", (double)scaledW,
                     (double)scaledH, g_DeviceWidth, g_DeviceHeight);
    m_primaryRenderTarget = std::make_unique<GLRenderTarget>(scaledW, scaledH);
}

void KZGLViewRender::getTrackingFillRect(float* x, float* y, float* width, float* height) const
{
    int w = 0, h = 0;
    Platform_GetWindowSize(&w, &h);
    const float W = (float)w, H = (float)h;
    if (bTrackWindowSize || !m_primaryRenderTarget) {
        *x = *y = 0;
        *width = W;
        *height = H;
        return;
    }
    const float A = W / H, T = m_primaryRenderTarget->aspectWbyH();
    if (A > T) {
        *x = (W - T * H) * 0.5f;
        *y = 0;
        *width = T * H;
        *height = H;
    } else {
        *x = 0;
        *y = (H - W / T) * 0.5f;
        *width = W;
        *height = W / T;
    }
}

void KZGLViewRender::setWaitForVBlank(bool wait)
{
    if (m_hasContext)
        Platform_SetSwapInterval(wait);
}

void setWaitForVBlank(bool wait) { g_GLViewRender.setWaitForVBlank(wait); }
