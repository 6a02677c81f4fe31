// The player script functions: the next game to run when this one ends.
// TODO: placeholder until platform services exist: nothing sets them yet.
#pragma once

// Another game to run next and the game to run after that (memory-manager copies; null: none).
extern char* g_pExecuteGame;
extern char* g_pExitGame;
