// Particles: what the frame and the room changes call.
// TODO: placeholder until particles exist.
#pragma once

// Removes every particle of the effect systems.
void Effect_Clear();
// At room start / end: puts the particle systems on / takes them off the room's layers (the
// latter destroys the non-persistent systems).
void ParticleSystem_AddAllToLayers();
void ParticleSystem_RemoveAllFromLayers();
// Advances every automatically updated particle system by one step.
void ParticleSystem_UpdateAll();
