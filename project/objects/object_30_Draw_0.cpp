// object_30: Draw event (code 84). Empty: it runs no statement and links no stack-trace record;
// having it keeps the instance's own sprite from being drawn.
#include "QSLCode.h"

void qsl_Object_object_30_Draw_0(CInstance* self, CInstance* other) {}
