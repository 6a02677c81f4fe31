// obj_ColorSelector: Draw event (code 12). The swatch sprite tinted with the swatch's colour
// (its frame 1 while hovered), and the ring over the active swatch.
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_obj_ColorSelector_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ColorSelector_Draw_0", 1);
    const float x = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x));
    const float y = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_spriteIndex)),
                          (int)QSL_Real(QSL_Self(self, slot_subImage)), x, y, 1.0f, 1.0f, 0.0f,
                          (int)QSL_Real(QSL_Self(self, slot_color)), 1.0f);
    trace.line = 2;
    if (QSL_True(QSL_Self(self, slot_active))) {
        trace.line = 3;
        KZQSL_draw_sprite(self, Asset::spr_swatch_active, 0, x, y);
    }
}
