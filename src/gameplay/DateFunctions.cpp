// Date and time script functions.
// TODO: placeholder until the date functions exist; the time zone is always local.

#include "gameplay/DateFunctions.h"

struct tm CurrentTimeToTM()
{
    time_t now = time(nullptr);
    struct tm out = {};
    localtime_r(&now, &out);
    return out;
}
