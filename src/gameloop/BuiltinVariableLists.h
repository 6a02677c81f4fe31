// The registration of every built-in variable into the core's registry, in the fixed order
// that gives each its id. The accessors are the subsystems' (instances and the game here,
// rooms and views in src/rooms, physics bodies in src/physics).
#pragma once

// Empties the registry and registers every built-in variable: the instance variables, then
// the game-wide ones, then the platform's.
void INITIALIZE_Variable_BuiltIn();
// Registers the instance variables (writable ones, then read-only ones).
void InitLocalVariables();
// Registers the game-wide variables (writable, then read-only), then the platform's.
void InitGlobalVariables();
