// room0: creation code 1 (code 114).
#include "QSLCode.h"

void qsl_RoomCC_room0_1_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_1_Create", -1);
}
