// room0: creation code 20 (code 133).
#include "QSLCode.h"

void qsl_RoomCC_room0_20_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_20_Create", -1);
}
