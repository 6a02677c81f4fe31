// room0: creation code 2 (code 115).
#include "QSLCode.h"

void qsl_RoomCC_room0_2_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_2_Create", -1);
}
