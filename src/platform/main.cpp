// The runner's entry point.
#include "core/Version.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Version_PrintBanner();
    printf("No game loaded yet.\n");
    return 0;
}
