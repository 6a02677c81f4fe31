// Built-in variables: the names scripts read and write like variables but that the engine
// answers itself (instance state such as x and sprite_index, room and view settings, input,
// the running script's arguments, dates, physics body properties). Each is a getter and
// setter pair in the built-in registry (core/Variables.h); its id is its registry index. The
// subsystems that own them register them at start-up (gameloop/BuiltinVariableLists.h).
#pragma once

// The working directory: the folder of the game file with its trailing separator; null
// before the game loads.
extern char* g_pWorkingDirectory;

// Writes "vnames.txt" in the current folder: one registered name per line, read-only ones
// followed by '*'. Nothing when the file cannot be opened.
void CreateNameFile();
// Once per run: the working directory becomes the game file's folder (up to and including
// its last '/', else its last '\'; empty when there is none or it is the first character)
// and is announced on the start-up console.
void SetWorkingDirectory(const char* gameFileName);
