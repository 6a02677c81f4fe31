// The convex outline the physics library makes of a set of points, for shapes the engine fills
// or tests itself (particle groups and regions). Implemented in physics/box2d/.
#pragma once

#include "physics/PhysicsFixture.h"

// The hull of the first min(count, 8) points as the library builds it (points welded, wrapped
// counter-clockwise in its frame) in out; its corner count, 0 when it has fewer than three
// corners or no area.
int Physics_ConvexHull(const SPhysicsPoint* points, int count, SPhysicsPoint (&out)[8]);
