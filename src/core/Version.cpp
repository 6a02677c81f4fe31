// The runner's version and its start-up banner.
#include "core/Version.h"

#include <cstdio>

// Defines the four version numbers and prints them in a starred box; the header's extern
// declarations are what give these constants external linkage.
const int g_RunnerMajor = 1;
const int g_RunnerMinor = 0;
const int g_RunnerBuild = 49;
const int g_RunnerRevision = 32908;

void Version_PrintBanner()
{
    printf("\n***************************************\n*     Zumo Games Runner v%d.%d(%d)[r%d]    *\n"
           "***************************************\t \n",
           g_RunnerMajor, g_RunnerMinor, g_RunnerBuild, g_RunnerRevision);
}
