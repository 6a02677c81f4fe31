// obj_AnimateCheckbox: Draw event (code 78). The box (sprite 44) in its state, and the hover
// overlay (sprite 45) over it while the last look found the pointer on the box.
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_obj_AnimateCheckbox_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_AnimateCheckbox_Draw_0", -1);
    const int subImage = (int)QSL_Real(QSL_Self(self, slot_subImage));
    const float x = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x));
    const float y = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
    trace.line = 1;
    KZQSL_draw_sprite(self, Asset::spr_checkbox, subImage, x, y);
    trace.line = 2;
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        trace.line = 3;
        KZQSL_draw_sprite(self, Asset::spr_checkbox_hover, subImage, x, y);
    }
}
