// The splash image and the full-view blits. Both blits draw one textured strip in clip space
// with a small program of their own, built once per process; the bindings they change are put
// back afterwards (GLBindingGuard), and the caller sets the render states (the view does, through
// the render-state cache).
#include "platform/SplashImage.h"

#include "platform/GLBindingGuard.h"
#include "platform/Shell.h"
#include "render/ImageCodec.h"
#include "render/ShaderManager.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Decodes a PNG into an OpenGL texture and draws such a texture over the view. Loading runs from
// loadTextureFile through loadTexturePath; the two drawing methods choose how much of clip space
// to cover and leave the rest to DrawStrip, which has the shared program built at the first draw
// that needs it. A failed load still returns true and leaves tid at 0, which DrawStrip and
// freeTexture take as nothing to do. Uploading, drawing and deleting need a current OpenGL
// context.
const char* const kVertexSource = "#version 120\n"
                                  "attribute vec2 i_vPosition;\n"
                                  "attribute vec2 i_vTexcoord;\n"
                                  "varying vec2 o_vTexcoord;\n"
                                  "void main() {\n"
                                  "    gl_Position = vec4(i_vPosition, 0.0, 1.0);\n"
                                  "    o_vTexcoord = i_vTexcoord;\n"
                                  "}\n";
const char* const kFragmentSource = "#version 120\n"
                                    "varying vec2 o_vTexcoord;\n"
                                    "uniform sampler2D s_TexSampler;\n"
                                    "void main() { gl_FragColor = texture2D(s_TexSampler, o_vTexcoord); }\n";

// The splash program and its locations.
struct SplashProgram {
    GLuint vertexShader = 0, fragmentShader = 0, program = 0;
    GLint linked = 0;
    GLint position = -1, texcoord = -1, sampler = -1;
};
SplashProgram s_program;

// Builds the program on first use, and again after a failed link; false while it does not link.
bool BuildProgram()
{
    SplashProgram& p = s_program;
    if (p.linked)
        return true;
    // A shader made earlier is kept through a failed link, so a retry compiles only one whose name
    // is still 0.
    if (!p.vertexShader)
        p.vertexShader = LoadShader(GL_VERTEX_SHADER, kVertexSource, nullptr);
    if (!p.fragmentShader)
        p.fragmentShader = LoadShader(GL_FRAGMENT_SHADER, kFragmentSource, nullptr);
    p.program = g_GL.CreateProgram();
    g_GL.AttachShader(p.program, p.vertexShader);
    g_GL.AttachShader(p.program, p.fragmentShader);
    g_GL.LinkProgram(p.program);
    g_GL.GetProgramiv(p.program, GL_LINK_STATUS, &p.linked);
    // The program name goes back to 0 and linked stays false, so the next draw tries again from
    // CreateProgram.
    if (!p.linked) {
        g_GL.DeleteProgram(p.program);
        p.program = 0;
        return false;
    }
    p.position = g_GL.GetAttribLocation(p.program, "i_vPosition");
    p.texcoord = g_GL.GetAttribLocation(p.program, "i_vTexcoord");
    p.sampler = g_GL.GetUniformLocation(p.program, "s_TexSampler");
    return true;
}

// Draws the texture as a strip from (-sx, sy) to (sx, -sy) in clip space; flipRows puts its
// first row at the bottom.
void DrawStrip(const _tTexture& texture, float sx, float sy, bool flipRows)
{
    if (g_UsingGL2 != 1 || !texture.tid || !BuildProgram())
        return;
    const SplashProgram& p = s_program;
    // TexImage2D puts the first row it is given at t = 0, so t = 0 on the upper edge shows that
    // row at the top; flipRows swaps the two edges.
    const float top = flipRows ? 1.0f : 0.0f, bottom = 1.0f - top;
    // Each vertex is x, y, s, t, in the order top left, top right, bottom left, bottom right,
    // which the strip joins into two triangles.
    const float strip[16] = {-sx, sy, 0, top, sx, sy, 1, top, -sx, -sy, 0, bottom, sx, -sy, 1, bottom};
    GLBindingGuard guard;
    g_GL.UseProgram(p.program);
    g_GL.BindTexture(GL_TEXTURE_2D, texture.tid);
    g_GL.Uniform1i(p.sampler, 0);
    // With no buffer bound the pointers below are read as addresses in memory; with one bound they
    // would count as offsets into it.
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
    g_GL.EnableVertexAttribArray((GLuint)p.position);
    g_GL.EnableVertexAttribArray((GLuint)p.texcoord);
    // One vertex is four floats, hence the stride of 16 bytes, and its texture coordinates begin
    // two floats in.
    g_GL.VertexAttribPointer((GLuint)p.position, 2, GL_FLOAT, GL_FALSE, 16, strip);
    g_GL.VertexAttribPointer((GLuint)p.texcoord, 2, GL_FLOAT, GL_FALSE, 16, strip + 2);
    g_GL.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    g_GL.DisableVertexAttribArray((GLuint)p.position);
    g_GL.DisableVertexAttribArray((GLuint)p.texcoord);
}

} // namespace

bool KZOpenGLUtility::loadTextureFile(const char* name, _tTexture* texture)
{
    // "/opt/app/run" is cut to "/opt/app/", giving "/opt/app/assets/" and the name. Without a '/'
    // rfind gives npos, npos + 1 is 0, and the path becomes relative to the current directory.
    const std::string exe = GetExeName();
    return loadTexturePath((exe.substr(0, exe.rfind('/') + 1) + "assets/" + name).c_str(), texture);
}

// The texture passed in is overwritten, not deleted, so one that still holds a name must go
// through freeTexture first.
bool KZOpenGLUtility::loadTexturePath(const char* path, _tTexture* texture)
{
    *texture = _tTexture{};
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.empty())
        return true;
    int width = 0, height = 0;
    const uint8_t* pixels = ReadPNGFile(data.data(), data.size(), &width, &height, false);
    if (pixels) {
        texture->width = width;
        texture->height = height;
        GLBindingGuard guard;
        g_GL.GenTextures(1, &texture->tid);
        g_GL.BindTexture(GL_TEXTURE_2D, texture->tid);
        g_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Only level 0 is uploaded, while the default minifying filter expects mipmaps; without
        // GL_LINEAR the texture would be incomplete.
        g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    FreePNGFile();
    return true;
}

void KZOpenGLUtility::renderFullScreenProportional(const _tTexture& texture, int viewWidth, int viewHeight)
{
    // This keeps the divisions below from a zero height, and a texture that failed to load, 0 x 0,
    // ends here.
    if (texture.width <= 0 || texture.height <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return;
    const float a = (float)texture.width / (float)texture.height, v = (float)viewWidth / (float)viewHeight;
    // The axis with room to spare shrinks. A 400 x 300 image in a 1600 x 900 view has a = 1.33 and
    // v = 1.78, so sx = 0.75 and sy = 1: it covers 1200 x 900 pixels with 200 left free on either
    // side.
    const float sx = a < v ? a / v : 1.0f;
    const float sy = a > v ? v / a : 1.0f;
    DrawStrip(texture, sx, sy, false);
}

void KZOpenGLUtility::renderFullScreen(const _tTexture& texture, int, int) { DrawStrip(texture, 1.0f, 1.0f, true); }

void KZOpenGLUtility::freeTexture(_tTexture* texture)
{
    if (texture->tid)
        g_GL.DeleteTextures(1, &texture->tid);
    *texture = _tTexture{};
}
