// room0: creation code 4 (code 117).
#include "QSLCode.h"

void qsl_RoomCC_room0_4_Create(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_RoomCC_room0_4_Create", -1);
}
