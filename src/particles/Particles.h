// Particles: what the start-up, the loader, the frame and the room changes call.
#pragma once

#include "particles/Effects.h"
#include "particles/ParticleDraw.h"

// Module start: destroys every type and system. Shutdown: also frees the textures.
void INITIALIZE_Particle_Main();
void FINALIZE_Particle_Main();
// At room start / end (new format): puts every system without an element onto the running
// room's layers / takes every system's element off them and destroys the non-persistent
// systems.
void ParticleSystem_AddAllToLayers();
void ParticleSystem_RemoveAllFromLayers();
// Steps every system whose automatic update is on, in index order (after the end-step events).
void ParticleSystem_UpdateAll();
