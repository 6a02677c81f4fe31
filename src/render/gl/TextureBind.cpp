// Binding textures: what each of the 8 stages holds is recorded, so that binding the texture a
// stage already holds costs nothing; every real bind is counted. A texture is uploaded when it
// is first bound, and a texture that cannot be uploaded binds the blank texture.
#include "render/BackendStates.h"
#include "render/Graphics.h"
#include "render/ShaderManager.h"
#include "render/Texture.h"
#include "render/gl/GLApi.h"
#include "render/gl/GLTextures.h"

int g_CurrActiveTexture = 0;
bool g_ForceTextureSet = false;
int g_numTextureSwaps = 0;

namespace {

constexpr int kStages = 8;

// Stands in a stage's record when what the stage holds is not known (its texture was deleted):
// it is never bound, so the next SetTexture there always binds.
Texture s_unknown;

// The texture recorded on each stage (null: the blank texture).
Texture* s_stage[kStages] = {};

void MakeActive(int stage)
{
    if (g_CurrActiveTexture != stage) {
        g_GL.ActiveTexture(GL_TEXTURE0 + stage);
        g_CurrActiveTexture = stage;
    }
}

// The stage's filters and wraps, applied to the texture bound on the active stage.
void ApplySettings(int stage)
{
    const GLint mag = g_TextureFilterMag[stage] ? GL_NEAREST : GL_LINEAR;
    const GLint min = g_TextureFilterMin[stage] ? GL_NEAREST : GL_LINEAR;
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, g_TextureWrapModeU[stage] == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, g_TextureWrapModeV[stage] == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

bool Uploaded(const Texture* t) { return t && t->m_GLTexture != -1; }

// Binds the blank texture on the active stage, uploading it first if needed; false when there
// is none.
bool BindBlank()
{
    if (!g_pBlankTexture)
        return false;
    if (!Uploaded(g_pBlankTexture))
        _CreateTexture(g_pBlankTexture, false);
    g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)g_pBlankTexture->m_GLTexture);
    return true;
}

} // namespace

void GLTexture_Forget(Texture* t)
{
    for (Texture*& record : s_stage)
        if (record == t)
            record = &s_unknown;
}

void GLTexture_BindWithSettings(int name, int stage)
{
    g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)name);
    ApplySettings(stage);
}

void Graphics::SetTexture(int stage, Texture* t)
{
    if (stage < 0 || stage >= kStages || g_UsingGL2 != 1 || !g_GraphicsInitialised)
        return;
    if (!g_ForceTextureSet && t == s_stage[stage] && (t ? Uploaded(t) : Uploaded(g_pBlankTexture)))
        return;
    MakeActive(stage);
    if (t) {
        if (!Uploaded(t))
            _CreateTexture(t, true);
        if (Uploaded(t))
            g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)t->m_GLTexture);
        else
            BindBlank(); // data that cannot be uploaded draw as the blank texture
    } else if (!BindBlank())
        return;
    ++g_numTextureSwaps;
    s_stage[stage] = t;
    ApplySettings(stage);
}

Texture* Graphics::GetStageTexture(int stage)
{
    return stage >= 0 && stage < kStages && s_stage[stage] != &s_unknown ? s_stage[stage] : nullptr;
}

void Graphics::SetTextureBlending(bool) {}

void ResetCurrentTextures()
{
    const bool force = g_ForceTextureSet;
    g_ForceTextureSet = true;
    for (int stage = 0; stage < kStages; ++stage)
        Graphics::SetTexture(stage, s_stage[stage] == &s_unknown ? nullptr : s_stage[stage]);
    g_ForceTextureSet = force;
}

void UpdateCurrentTextureSettings(int stage)
{
    if (stage < 0 || stage >= kStages)
        return;
    MakeActive(stage);
    if (s_stage[stage] && s_stage[stage] != &s_unknown)
        ApplySettings(stage);
}

void _InvalidateTextureState()
{
    if (g_UsingGL2 != 1 || !g_GraphicsInitialised)
        return;
    Texture*& record = s_stage[g_CurrActiveTexture];
    if (record != nullptr)
        ++g_numTextureSwaps;
    record = nullptr;
    if (BindBlank())
        ApplySettings(g_CurrActiveTexture);
}
