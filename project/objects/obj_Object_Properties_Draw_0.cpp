// obj_Object_Properties: Draw event (code 75). The properties panel at its place.
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

// Draws the panel from the sprite, sub-image and colour that the Create event stored in the
// instance.
void qsl_Object_obj_Object_Properties_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Object_Properties_Draw_0", -1);
    trace.line = 1;
    // Scale, angle and alpha are constants here, so the instance's built-in image settings don't
    // affect the panel.
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_spriteIndex)),
                          (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                          (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)), 1.0f, 1.0f, 0.0f,
                          (int)QSL_Real(QSL_Self(self, slot_color)), 1.0f);
}
