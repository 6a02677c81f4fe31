// An off-screen render target: a framebuffer object with a colour texture and a combined depth
// and stencil buffer of a given size in pixels. The OpenGL view keeps one sized to its render
// size, and asks it only for its aspect ratio: binding it for drawing does nothing, so frames
// are drawn into the window's own framebuffer.
#pragma once

class GLRenderTarget {
public:
    // Makes the three objects (create) for a size in pixels (the fractions are dropped).
    GLRenderTarget(float width, float height);
    // Deletes the framebuffer, the texture and the render buffer.
    ~GLRenderTarget();
    GLRenderTarget(const GLRenderTarget&) = delete;
    GLRenderTarget& operator=(const GLRenderTarget&) = delete;

    // Makes the objects; false (after a line on standard output) when the framebuffer is not
    // complete. The bindings in force before are restored.
    bool create();
    // Nothing: frames are drawn into the window's framebuffer.
    void bindRenderTarget() {}
    // The window's framebuffer bound (when the target is complete).
    void unbindRenderTarget();
    // The colour texture, or none, bound to the 2D target (when the target is complete).
    void bindTexture();
    void unbindTexture();
    // The size given at creation, and width / height (not a number for 0 x 0).
    float width() const { return m_width; }
    float height() const { return m_height; }
    float aspectWbyH() const { return m_width / m_height; }
    bool isOk() const { return m_bOk; }
    unsigned textureName() const { return m_textureName; }
    unsigned depthTextureName() const { return m_depthTextureName; }
    unsigned renderBuffer() const { return m_renderBuffer; }

private:
    float m_width, m_height;
    unsigned m_textureName = 0;
    unsigned m_depthTextureName = 0; // the depth and stencil render buffer
    unsigned m_renderBuffer = 0;     // the framebuffer object
    bool m_bOk = false;
};
