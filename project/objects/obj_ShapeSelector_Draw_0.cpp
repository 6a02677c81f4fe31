// obj_ShapeSelector: Draw event (code 6). The pair at half size in white; the active button
// gets its outline again, one fifth larger, in red.
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

namespace {
constexpr int kRed = 255; // make_color_rgb(255, 0, 0)
}

void qsl_Object_obj_ShapeSelector_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ShapeSelector_Draw_0", 1);
    const float x = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x));
    const float y = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
    const int subImage = (int)QSL_Real(QSL_Self(self, slot_subImage));
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_spriteIndex)), subImage, x, y, 0.5f, 0.5f, 0.0f,
                          QSL_WHITE, 1.0f);
    trace.line = 2;
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_outlineIndex)), subImage, x, y, 0.5f, 0.5f, 0.0f,
                          QSL_WHITE, 1.0f);
    trace.line = 3;
    if (QSL_True(QSL_Self(self, slot_active))) {
        trace.line = 4;
        KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_outlineIndex)), subImage, x, y, 0.6f, 0.6f,
                              0.0f, kRed, 1.0f);
    }
}
