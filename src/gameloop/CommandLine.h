// The command line: its tokens and the settings its words change. The shell hands over the
// process arguments as words (or one text, which is cut into tokens: blanks separate, double
// quotes group and are dropped).
#pragma once

#include "platform/StartOptions.h"

// Cuts text into tokens and acts on them (see ProcessCommandArguments). Null: only the reset.
void ProcessCommandLine(const char* text);
// Acts on the words in order (each word one token, never cut again): resets the switches,
// records every word in g_pArgV and applies the known switches.
void ProcessCommandArguments(int argc, const char* const* argv);
// Reads one token of text from position pos, appends a copy to g_pArgV and returns the
// position after it.
int GetNextCmd(int pos, const char* text);
// Frees the recorded tokens and the names the command line set.
void CommandLine_Free();
// Called right after the first room's creation code: in headless mode the process ends there
// with status 0.
void CommandLine_AfterFirstRoomCreationCode();
