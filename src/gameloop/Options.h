// The game options of the options chunk.
// TODO(issue 7): placeholder until the options reader exists: only the fast-collision options.
#pragma once

// Collisions go through the collision tree; objects then get no collision pairs.
extern bool option_use_fast_collision;
// With fast collision: boxes are rounded as without it (else truncated).
extern bool option_fast_collision_compatibility;
