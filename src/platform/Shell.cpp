// The platform shell.
// TODO: placeholder until the platform shell exists.

#include "platform/Shell.h"

#include <unistd.h>

const char* GetExeName()
{
    static char s_exe[2048];
    if (!s_exe[0]) {
        ssize_t n = readlink("/proc/self/exe", s_exe, sizeof s_exe - 1);
        s_exe[n > 0 ? n : 0] = '\0';
    }
    return s_exe;
}
