// The surface script functions' direct entry for compiled code.
#pragma once

// surface_set_target without argument reading: binds the surface as render target 0; false for
// a missing surface or a full target stack.
bool KZQSL_surface_set_target(int id);
