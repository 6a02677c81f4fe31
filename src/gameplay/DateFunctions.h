// Date and time script functions and the calendar reading of the current time.
// TODO: placeholder until the date functions exist: local time only.
#pragma once

#include <ctime>

// The current time as a calendar record (local time, or UTC by the time-zone setting).
struct tm CurrentTimeToTM();
