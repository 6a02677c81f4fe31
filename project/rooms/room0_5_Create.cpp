// room0: creation code 5 (code 118).
#include "QSLCode.h"

void qsl_RoomCC_room0_5_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_5_Create", -1);
}
