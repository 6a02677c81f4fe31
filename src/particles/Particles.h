// Particles: what the start-up, the loader, the frame and the room changes call.
// TODO: placeholder until particles exist.
#pragma once

// Module start and shutdown.
void INITIALIZE_Particle_Main();
void FINALIZE_Particle_Main();
// Makes the particle shape textures (second start-up pass).
void Part_CreateTextures();
// Finds the particle shape images among the embedded images (after "EMBI").
void Part_SetupEmbeddedImages();
// Removes every particle of the effect systems.
void Effect_Clear();
// At room start / end: puts the particle systems on / takes them off the room's layers (the
// latter destroys the non-persistent systems).
void ParticleSystem_AddAllToLayers();
void ParticleSystem_RemoveAllFromLayers();
// Advances every automatically updated particle system by one step.
void ParticleSystem_UpdateAll();
