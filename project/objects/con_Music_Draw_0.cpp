// con_Music: Draw event (code 112). Empty: it runs no statement and links no stack-trace record;
// having it keeps the instance's own sprite from being drawn.
#include "QSLCode.h"

void qsl_Object_con_Music_Draw_0(CInstance* self, CInstance* other) {}
