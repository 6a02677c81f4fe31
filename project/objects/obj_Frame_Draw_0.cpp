// obj_Frame: Draw event (code 65). A thumbnail of the frame's maps at scale_dif (shapes whose
// offsets lie outside the box are left out; image 0 at alpha 1 whatever the animation flag and
// alpha), then the box sprite over it.
#include "QSLCode.h"

#include "containers/functions/NumberFunctions.h"
#include "drawing/functions/SpriteTextFunctions.h"

void qsl_Object_obj_Frame_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Draw_0", 1);
    const double x = QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)), y = QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
    const double scale = QSL_Real(QSL_Self(self, slot_scale_dif));
    for (int i = 0; QSL_Lt(i, QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_object_list))));
         ++i) {
        const KZRValue m = QSL_Call(self, other, g_FUNC_ds_list_find_value, QSL_Self(self, slot_object_list), (double)i);
        auto value = [&](const char* key) { return QSL_Real(QSL_Call(self, other, g_FUNC_ds_map_find_value, m, key)); };
        const double color = value("Color"), sprite = value("Sprite Index"), outline = value("Outline Index");
        const double xDif = value("X Dif"), yDif = value("Y Dif"), xScale = value("X Scale"), yScale = value("Y Scale");
        const double rot = value("Rotation");
        if (QSL_Le(KZQSL_abs(xDif), 115) && QSL_Le(KZQSL_abs(yDif), 100)) {
            const float dx = (float)(x + xDif * scale), dy = (float)(y + yDif * scale);
            const float sx = (float)(xScale * scale), sy = (float)(yScale * scale);
            KZQSL_draw_sprite_ext(self, (int)sprite, 0, dx, dy, sx, sy, (float)rot, QSL_WHITE, 1.0f);
            KZQSL_draw_sprite_ext(self, (int)outline, 0, dx, dy, sx, sy, (float)rot, (int)color, 1.0f);
        }
    }

    trace.line = 2;
    KZQSL_draw_sprite(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                      (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)x, (float)y);
}
