// Particles.
// TODO: placeholder until particles exist.

#include "particles/Particles.h"

void Effect_Clear() {}

void ParticleSystem_AddAllToLayers() {}

void ParticleSystem_RemoveAllFromLayers() {}

void ParticleSystem_UpdateAll() {}
