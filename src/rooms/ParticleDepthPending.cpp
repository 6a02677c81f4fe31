// The particle depth queries of room drawing.
// TODO(particles): placeholder until particle systems draw: there are none.

#include "rooms/ParticleDepthPending.h"

namespace {
constexpr float kNoDepth = -1000000000.0f;
}

float ParticleSystem_LargestDepth() { return kNoDepth; }

float ParticleSystem_NextDepth(float) { return kNoDepth; }

void ParticleSystem_DrawDepth(float) {}

void ParticleSystem_AutoDraw(int) {}
