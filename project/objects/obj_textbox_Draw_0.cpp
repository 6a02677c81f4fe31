// obj_textbox: Draw event (code 81).
// The field's sprite in its current look with, centred on it, the typed text while it has the
// focus and the shape's value otherwise. Typed letters are kept in upper case from here on.
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "render/DrawColour.h"

namespace {

constexpr int FA_LEFT = 0, FA_CENTER = 1;
constexpr int FA_TOP = 0, FA_MIDDLE = 1;
constexpr int C_AQUA = 16776960;

} // namespace

void qsl_Object_obj_textbox_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_textbox_Draw_0", 1);
    KZQSL_draw_set_halign(FA_CENTER);
    KZQSL_draw_set_valign(FA_MIDDLE);
    trace.line = 2;
    QSL_Self(self, slot_txt) = QSL_Call(self, other, g_FUNC_string_upper, QSL_Self(self, slot_txt));
    // NOTE: the colour stays set after the field has drawn.
    trace.line = 3;
    KZQSL_draw_set_colour(C_AQUA);
    trace.line = 4;
    const double x = QSL_Real(QSL_GetBuiltIn(self, g_VAR_x));
    const double y = QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
    KZQSL_draw_sprite(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                      (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)x, (float)y);
    trace.line = 5;
    if (QSL_True(QSL_Self(self, slot_selected)))
        QSL_Call(self, other, g_FUNC_draw_text, x, y, QSL_Self(self, slot_txt));
    else
        QSL_Call(self, other, g_FUNC_draw_text, x, y,
                 QSL_Call(self, other, g_FUNC_string, QSL_Self(self, slot_obj_value)));
    trace.line = 6;
    KZQSL_draw_set_halign(FA_LEFT);
    KZQSL_draw_set_valign(FA_TOP);
}
