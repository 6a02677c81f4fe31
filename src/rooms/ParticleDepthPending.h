// What room drawing asks of the particle systems: the depths they draw at and drawing them.
// TODO(particles): placeholder until particle systems draw: there are none.
#pragma once

// The largest depth of a particle system; -100000000 or less when there is none.
float ParticleSystem_LargestDepth();
// The largest depth below depth; -100000000 or less when there is none.
float ParticleSystem_NextDepth(float depth);
// Draws the particle systems at depth.
void ParticleSystem_DrawDepth(float depth);
// Draws one particle system of a layer element.
void ParticleSystem_AutoDraw(int system);
