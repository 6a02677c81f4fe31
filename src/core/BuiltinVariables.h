// Built-in variables: the names scripts read and write like variables but that the engine
// answers itself (instance state such as x and sprite_index, room and view settings, input,
// the running script's arguments, dates, physics body properties). Each is a getter and
// setter pair in the built-in registry; its id is its registry index.
#pragma once

// The working directory: the folder of the game file with its trailing separator; null
// before the game loads.
extern char* g_pWorkingDirectory;

// Empties the registry and registers every built-in variable: the instance variables, then
// the game-wide ones, then the platform's.
void INITIALIZE_Variable_BuiltIn();
// Registers the instance variables (writable ones, then read-only ones).
void InitLocalVariables();
// Registers the game-wide variables (writable, then read-only), then the platform's.
void InitGlobalVariables();
// Writes "vnames.txt" in the current folder: one registered name per line, read-only ones
// followed by '*'. Nothing when the file cannot be opened.
void CreateNameFile();
// Once per run: the working directory becomes the game file's folder (up to and including
// its last '/', else its last '\'; empty when there is none or it is the first character)
// and is announced on the start-up console.
void SetWorkingDirectory(const char* gameFileName);
