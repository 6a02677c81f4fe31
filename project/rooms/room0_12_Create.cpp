// room0: creation code 12 (code 125).
#include "QSLCode.h"

void qsl_RoomCC_room0_12_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_12_Create", -1);
}
