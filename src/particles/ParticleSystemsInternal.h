// What the particle module's own files share about systems: element placement, particle
// storage and the table's release without touching any room.
#pragma once

#include "particles/ParticleSystems.h"

#include <cstdint>

class CLayer;

// Removes the system's element from the running room; its element id becomes -1.
void ParticleSystem_DetachElement(RParticleSystem* system);
// Gives the system a new element in the running room: on the layer when given, else on the
// dynamic layer at the depth (truncated). Nothing without a running room.
void ParticleSystem_AttachElement(int index, CLayer* layer, float depth);
// Frees every system and the table without touching any room (start-up and shutdown, when the
// rooms are gone or not there yet).
void ParticleSystem_FreeTable();
// Room for n more particles within the system's cap (the array grows geometrically); false
// when it cannot be had.
bool ParticleSystem_Reserve(RParticleSystem* system, int64_t n);
// Moves particles [from, from + n) to [to, to + n) (the ranges may overlap).
void ParticleSystem_MoveParticles(RParticleSystem* system, int to, int from, int n);
// Appends number particles of an existing type at (x, y), with a colour when given; nothing
// when they do not all fit; silent.
void ParticleSystem_AddParticles(RParticleSystem* system, float x, float y, int type, int number,
                                 const uint32_t* colour);
// Steps particles in lanes of at most width (4 or 8; the processor may offer fewer), so that
// tests can compare the narrower lanes with the wider; the lane width in use.
int ParticleSystem_LimitLanes(int width);
