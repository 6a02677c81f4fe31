// obj_FramePreview: Draw event (code 56). The slot's sprite at the image its step chose; the
// runner skips this event while the slot is hidden.
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_obj_FramePreview_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_FramePreview_Draw_0", 1);
    KZQSL_draw_sprite(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                      (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                      (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)));
}
