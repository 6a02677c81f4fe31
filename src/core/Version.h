// The runner's version, printed in the start-up banner.
#pragma once

extern const int g_RunnerMajor;
extern const int g_RunnerMinor;
extern const int g_RunnerBuild;
extern const int g_RunnerRevision;

// Prints the start-up banner on standard output.
void Version_PrintBanner();
