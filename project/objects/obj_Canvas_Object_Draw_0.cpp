// obj_Canvas_Object: Draw event (code 15). The fill in white under the outline in the shape's
// colour, both at the same sub-image, scale, angle and opacity; while selected, the selection
// marker at full size over them.
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"

// Paints two or three layers at the instance's position, each later one over the earlier. Fill and
// outline read the same variables, so a change to scale, rotation, opacity or sub-image reaches
// both in the same draw. The event only reads the shape's state, which Step and the creator set.
void qsl_Object_obj_Canvas_Object_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_Object_Draw_0", -1);
    trace.line = 1;
    // At a subImage of 1.98 the cast picks image 1; the outline needs the same cast to stay on the
    // fill's image.
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_spriteIndex)), (int)QSL_Real(QSL_Self(self, slot_subImage)),
                          (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)),
                          (float)QSL_Real(QSL_Self(self, slot_xScale)), (float)QSL_Real(QSL_Self(self, slot_yScale)),
                          (float)QSL_Real(QSL_Self(self, slot_rot)), QSL_WHITE, (float)QSL_Real(QSL_Self(self, slot_alpha)));
    trace.line = 2;
    // Blending with white leaves the fill's own colours unchanged, so a new shape colour shows in
    // this layer alone.
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_Self(self, slot_outlineIndex)), (int)QSL_Real(QSL_Self(self, slot_subImage)),
                          (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)),
                          (float)QSL_Real(QSL_Self(self, slot_xScale)), (float)QSL_Real(QSL_Self(self, slot_yScale)),
                          (float)QSL_Real(QSL_Self(self, slot_rot)), (int)QSL_Real(QSL_Self(self, slot_color)),
                          (float)QSL_Real(QSL_Self(self, slot_alpha)));
    trace.line = 3;
    if (QSL_True(QSL_Self(self, slot_selected))) {
        trace.line = 4;
        // Scale and opacity are fixed at 1, so the marker stays visible on a shape that is tiny or
        // has alpha 0; only position and rotation follow the shape.
        KZQSL_draw_sprite_ext(self, Asset::spr_selection, 0, (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                              (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)), 1.0f, 1.0f,
                              (float)QSL_Real(QSL_Self(self, slot_rot)), QSL_WHITE, 1.0f);
    }
}
