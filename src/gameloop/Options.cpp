// The game options.
// TODO(issue 7): placeholder until the options reader exists.

#include "gameloop/Options.h"

bool option_use_fast_collision = false;
bool option_fast_collision_compatibility = false;
