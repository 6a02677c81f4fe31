// obj_ObjectRotator: Draw event (code 28). The handle's own sprite in its state's sub-image (idle,
// hover, dragging), at the shape's position, turned with the shape, untinted.
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_obj_ObjectRotator_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Draw_0", -1);
    trace.line = 1;
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                          (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                          (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)), 1.0f, 1.0f,
                          (float)QSL_Real(QSL_Self(self, slot_rot)), QSL_WHITE, 1.0f);
}
