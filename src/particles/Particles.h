// Particles: what the start-up and the loader call.
// TODO: placeholder until particles exist.
#pragma once

// Module start and shutdown.
void INITIALIZE_Particle_Main();
void FINALIZE_Particle_Main();
// Makes the particle shape textures (second start-up pass).
void Part_CreateTextures();
// Finds the particle shape images among the embedded images (after "EMBI").
void Part_SetupEmbeddedImages();
