// The OpenGL steps the texture code shares inside the back end: making, defining, releasing
// and binding OpenGL texture objects, and the record of what each stage holds.
#pragma once

class Texture;

// Generates the texture's OpenGL name and binds it on the active stage.
void GLTexture_Generate(Texture* t);
// Defines the whole bound texture at its size from pixels (null: no data), as RGBA bytes, or
// RGBA 4-4-4-4 shorts for format 11.
void GLTexture_Define(Texture* t, const void* pixels);
// Deletes the texture's OpenGL objects (with all, its framebuffer and render buffers too) and
// marks them -1.
void GLTexture_Release(Texture* t, bool all);
// Forgets a texture that is about to be deleted wherever a stage records it: such a stage binds
// for real at its next SetTexture, whatever is asked.
void GLTexture_Forget(Texture* t);
// Binds a texture's name on the active stage and applies that stage's filters and wraps.
void GLTexture_BindWithSettings(int name, int stage);
