// Events: the current-event globals and the event names the error report prints.
// TODO(issue 6): placeholder; only the names that need no other module are given here.

#include "gameloop/Event.h"

#include <cstdio>

int Current_Object = 0;
int Current_Event_Type = 0;
int Current_Event_Number = 0;
int Current_Action_Index = 0;

const char* Get_Event_Name(int type, int subtype)
{
    static char s_name[512];
    switch (type) {
    case 0:
        return "Create Event";
    case 1:
        return "Destroy Event";
    case 2:
        snprintf(s_name, sizeof s_name, "Alarm Event for alarm %d", subtype);
        return s_name;
    case 3:
        snprintf(s_name, sizeof s_name, " Step Event%d", subtype);
        return s_name;
    case 8:
        return "Draw Event";
    default:
        return "<Unknown Event>";
    }
}
