// Particles.
// TODO: placeholder until particles exist.

#include "particles/Particles.h"

void INITIALIZE_Particle_Main() {}
void FINALIZE_Particle_Main() {}
void Part_CreateTextures() {}
void Part_SetupEmbeddedImages() {}

void Effect_Clear() {}

void ParticleSystem_AddAllToLayers() {}

void ParticleSystem_RemoveAllFromLayers() {}

void ParticleSystem_UpdateAll() {}
