// The OpenGL view's frame side: it owns the runner's OpenGL context (the platform's window and
// context), brackets every frame (beginRender before the engine draws, endRender after, which
// presents), keeps the render size with its primary render target, writes the device, client
// and display sizes the graphics pipeline reads (the OpenGL host's globals, GLHost.h), and draws
// the splash. The input side of the view is its own module.
#pragma once

#include "platform/GLHost.h"
#include "platform/SplashImage.h"

#include <memory>

class GLRenderTarget;

class KZGLViewRender {
public:
    KZGLViewRender();
    ~KZGLViewRender();

    // Opens the context on a window of width x height points (once; later calls do nothing),
    // then initOpenGL.
    void initWithFrame(int width, int height);
    // The render size and the window sizes from the frame, the splash drawn over the whole
    // window, and the view marked ready for frames.
    void initOpenGL();
    // Opens the context (a hidden surface for a headless run) and loads the splash image.
    void prepareGL();

    // Before the engine draws: the device size from the drawable, viewport, scissor and clear
    // values for the whole window, a clear when one is due, and with splash the window cleared
    // and the splash drawn keeping its proportions. Nothing without a context.
    void beginRender(bool splash);
    // After the engine drew: the window's framebuffer bound again, with flip the viewport reset
    // to the whole window; then the frame is presented. Nothing without a context.
    void endRender(bool flip);
    // Clears the colour and depth buffers to opaque black and depth 1.0.
    void clearBuffers();

    // Accepts a new render size in points: a new primary render target of that size times the
    // backing scale, the device and display sizes updated. Without a context it only logs; the
    // same size changes nothing.
    void setRenderSize(float width, float height);
    float renderWidth() const { return m_renderWidth; }
    float renderHeight() const { return m_renderHeight; }
    // The rectangle of the view in which an image of the primary target's aspect fits centred
    // (the whole view with bTrackWindowSize).
    void getTrackingFillRect(float* x, float* y, float* width, float* height) const;
    // The vertical-blank wait of presenting.
    void setWaitForVBlank(bool wait);

    bool bContextCreated = false; // initOpenGL has run: the delegate presents only then
    bool bRequiresClear = false;  // the next beginRender clears colour and depth
    bool bTrackWindowSize = false;
    _tTexture splash;

private:
    bool m_hasContext = false;
    int m_frameWidth = 0, m_frameHeight = 0; // the window's size when the view was made
    float m_renderWidth = 0, m_renderHeight = 0;
    std::unique_ptr<GLRenderTarget> m_primaryRenderTarget;
};

// The main window's view.
extern KZGLViewRender g_GLViewRender;

// Plain entry points: the vertical-blank wait of the view.
void setWaitForVBlank(bool wait);
