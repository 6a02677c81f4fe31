// obj_Canvas_FramePreview: Draw event (code 67). Image 0 of its sprite where the room put it.
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_obj_Canvas_FramePreview_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_FramePreview_Draw_0", 1);
    KZQSL_draw_sprite(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)), 0,
                      (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)));
}
