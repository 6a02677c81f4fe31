// obj_SeaDaddy: Draw event (code 97). The exported drawing of one frame of 30 shapes, drawn while
// floor(frame) is 0; see enemies/SeaDaddyShapes.h.
#include "EnemyDraw.h"
#include "QSLCode.h"
#include "enemies/SeaDaddyShapes.h"

KZRValue gs_ret98;

void qsl_Object_obj_SeaDaddy_Draw_0(CInstance* self, CInstance* other)
{
    EnemyDraw_Run(kSeaDaddyDraw, gs_ret98, self, other);
}
