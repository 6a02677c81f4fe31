// room0: creation code 11 (code 124).
#include "QSLCode.h"

void qsl_RoomCC_room0_11_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_11_Create", -1);
}
