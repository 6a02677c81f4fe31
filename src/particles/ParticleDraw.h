// Particle drawing: each particle as a frame of its type's sprite, a shape image of the game data
// or a built-in 64 x 64 shape texture, scaled, turned, tinted and blended as its type says; the
// built-in textures; and what room drawing asks of the systems (the depths they draw at in the
// legacy drawing, one system per particle layer element in the new format).
#pragma once

class Texture;
struct KZTPageEntry;
struct RParticleSystem;

// Slots 0..13: the built-in shapes in shape order; 14: the flat white texture; 15 stays empty.
extern Texture* g_ParticleTextures[16];
extern Texture* g_pFlatTexture;
// The data file's shape images, one per shape (null: none).
extern KZTPageEntry* g_ParticleImages[14];

// Makes the built-in shape textures and the flat texture (start-up, before the data loads).
void Part_CreateTextures();
// Frees them.
void Part_FreeTextures();
// Finds the shape images among the embedded images ("pt_shape_*", partial match).
void Part_SetupEmbeddedImages();
// Forgets the shape images (their data file is going).
void Part_ForgetEmbeddedImages();

// Draws the particles first, first + step, ... up to, not including, end; the blend is normal
// afterwards.
void DrawParticles(RParticleSystem* system, int first, int end, int step);
// Draws a system in its draw order, whatever its automatic draw.
void ParticleSystem_Draw(int index);
// The same when its automatic draw is on (room drawing, per particle layer element).
void ParticleSystem_AutoDraw(int index);

// The depth below which room drawing has no systems to draw.
constexpr float kParticleNoDepth = -1000000000.0f;
// The largest depth of a system with automatic draw on, never below kParticleNoDepth.
float ParticleSystem_LargestDepth();
// The largest such depth strictly below depth; kParticleNoDepth when there is none.
float ParticleSystem_NextDepth(float depth);
// Draws, in index order, every system with automatic draw on whose depth is within 0.01 of
// depth.
void ParticleSystem_DrawDepth(float depth);
