// obj_List_Object: Draw event (code 22). The entry's row: the active marker left of it, a small
// icon of its shape, its own instance id as the label in the shape's colour, and the hover
// overlay on top.
#include "QSLCode.h"

#include "ProjectAssets.h"

#include "drawing/functions/SpriteTextFunctions.h"

namespace {
constexpr int FA_MIDDLE = 1;
constexpr float ICON_SCALE = 0.2f;
} // namespace

void qsl_Object_obj_List_Object_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Draw_0", 1);
    const double x = QSL_Real(QSL_GetBuiltIn(self, g_VAR_x));
    const double y = QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
    if (QSL_True(QSL_Self(self, slot_active))) {
        trace.line = 2;
        KZQSL_draw_sprite(self, Asset::spr_entry_active, 0, (float)(x - 22), (float)y);
    }
    trace.line = 3;
    KZQSL_draw_set_valign(FA_MIDDLE);
    trace.line = 4;
    KZQSL_draw_set_font(Asset::fnt_main);
    trace.line = 5;
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_spriteIndex)), 0, (float)x, (float)y, ICON_SCALE, ICON_SCALE, 0,
                          QSL_WHITE, 1);
    trace.line = 6;
    const int color = (int)QSL_Real(QSL_Self(self, slot_color));
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_outlineIndex)), 0, (float)x, (float)y, ICON_SCALE, ICON_SCALE, 0,
                          color, 1);
    trace.line = 7;
    const KZRValue label = QSL_Call(self, other, g_FUNC_string, QSL_GetBuiltIn(self, g_VAR_id));
    QSL_Call(self, other, g_FUNC_draw_text_color, x + 20, y, label, color, color, color, color, 1);
    trace.line = 8;
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        trace.line = 9;
        KZQSL_draw_sprite(self, Asset::spr_entry_hover, 0, (float)x, (float)y);
    }
}
