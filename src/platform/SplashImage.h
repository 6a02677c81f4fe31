// The splash image and the full-view blits: the application's "splash.png" loaded into an
// OpenGL texture, and a texture drawn over the whole view, stretched or centred with its
// aspect ratio kept.
#pragma once

// A texture of the view: size in pixels and the OpenGL name (0 when none).
struct _tTexture {
    int width = 0;
    int height = 0;
    unsigned tid = 0;
};

class KZOpenGLUtility {
public:
    // Loads the image file of the application's folder ("assets/" beside the executable) into a
    // new texture; a missing or unreadable file gives a 0 x 0 texture without a name. True.
    static bool loadTextureFile(const char* name, _tTexture* texture);
    // The same for the PNG file at path.
    static bool loadTexturePath(const char* path, _tTexture* texture);
    // Draws the texture centred in a view of width x height pixels, scaled to fit with its
    // aspect ratio kept, its first row at the top.
    static void renderFullScreenProportional(const _tTexture& texture, int viewWidth, int viewHeight);
    // Draws the texture stretched over the view, its first row at the bottom.
    static void renderFullScreen(const _tTexture& texture, int viewWidth, int viewHeight);
    // Deletes the texture's OpenGL name.
    static void freeTexture(_tTexture* texture);
};
