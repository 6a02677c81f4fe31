// obj_Play_Frames: Draw event (code 70). The button's sprite: 0 normal, 1 under the pointer,
// 2 playing.
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_obj_Play_Frames_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Play_Frames_Draw_0", 1);
    KZQSL_draw_sprite(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                      (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                      (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)));
}
