// con_Canvas: Draw event (code 9). Shows the chosen shape under the pointer while it is over
// the canvas, as a newly placed shape looks (sub-image 0, half scale, white fill under the
// outline in the current colour), and the shape counter at the room's lower right corner.
#include "CanvasArea.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "gameplay/GameFunctionsInstance.h"
#include "render/DrawColour.h"

void qsl_Object_con_Canvas_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Canvas_Draw_0", -1);
    trace.line = 1;
    if (Canvas_PointerInside(self)) {
        trace.line = 2;
        if (!(QSL_Self(self, slot_sprite_to_draw) == QSL_NOONE)) {
            trace.line = 3;
            KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_sprite_to_draw)), 0,
                                  (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x)),
                                  (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y)), 0.5f, 0.5f, 0.0f, QSL_WHITE, 1.0f);
        }
        trace.line = 4;
        if (!(QSL_Self(self, slot_outline_to_draw) == QSL_NOONE)) {
            trace.line = 5;
            KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_outline_to_draw)), 0,
                                  (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x)),
                                  (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y)), 0.5f, 0.5f, 0.0f,
                                  (int)QSL_Real(QSL_Self(self, slot_color)), 1.0f);
        }
    }

    trace.line = 6;
    KZQSL_draw_set_font(Asset::fnt_main);
    trace.line = 7;
    KZQSL_draw_set_colour(QSL_WHITE);
    trace.line = 8;
    KZStrBuilder counter;
    counter << QSL_Call(self, other, g_FUNC_string, (double)KZQSL_instance_number(self, other, Asset::obj_Canvas_Object))
            << "/" << QSL_Call(self, other, g_FUNC_string, QSL_Self(self, slot_max_objects));
    KZRValue text;
    text = counter.m_pText;
    QSL_Call(self, other, g_FUNC_draw_text, QSL_GetBuiltIn(self, g_VAR_room_width) - 30,
             QSL_GetBuiltIn(self, g_VAR_room_height) - 15, text);
}
