// room0: creation code 6 (code 119).
#include "QSLCode.h"

void qsl_RoomCC_room0_6_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_6_Create", -1);
}
