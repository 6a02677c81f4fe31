// Particles.
// TODO: placeholder until particles exist.

#include "particles/Particles.h"

void INITIALIZE_Particle_Main() {}
void FINALIZE_Particle_Main() {}
void Part_CreateTextures() {}
void Part_SetupEmbeddedImages() {}
