// room0: creation code 8 (code 121).
#include "QSLCode.h"

void qsl_RoomCC_room0_8_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_8_Create", -1);
}
