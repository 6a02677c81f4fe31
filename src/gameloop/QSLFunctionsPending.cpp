// The built-in function families whose subsystems are not built yet: each registers nothing
// until its subsystem replaces it here (remove the line when the family is built).

#include "gameloop/QSLFunctions.h"

// TODO(gameplay functions): action family.
void InitActionFunctions() {}
