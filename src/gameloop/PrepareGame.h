// Preparing the loaded game: every resource module finishes its set-up (extensions,
// constants, scripts, timelines, objects, rooms, sounds), each step announced on the start-up
// console; the first failure shows its message and the game does not start.
#pragma once

// The preparation; false at the first failure (after showing its message).
bool PrepareGame();
