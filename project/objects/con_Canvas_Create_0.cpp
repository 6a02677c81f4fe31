// con_Canvas: Create event (code 7). The canvas controller starts armed with no shape chosen,
// the next shape white at depth 0, and room for 33 shapes.
#include "QSLCode.h"

#include "drawing/functions/ColourFunctions.h"

// Seeds the instance variables that the Step and Draw events read on each run. Step recomputes the
// active flag and the swatch flag itself, so those values only hold until its first run.
void qsl_Object_con_Canvas_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Canvas_Create_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_active) = KZRValue(1.0);
    trace.line = 2;
    QSL_Self(self, slot_sprite_to_draw) = KZRValue((double)QSL_NOONE);
    trace.line = 3;
    QSL_Self(self, slot_outline_to_draw) = KZRValue((double)QSL_NOONE);
    trace.line = 4;
    QSL_Self(self, slot_red) = KZRValue(255.0);
    trace.line = 5;
    QSL_Self(self, slot_green) = KZRValue(255.0);
    trace.line = 6;
    QSL_Self(self, slot_blue) = KZRValue(255.0);
    trace.line = 7;
    // The three channels must be set before this reads them back; 255, 255, 255 packs to 16777215.
    QSL_Self(self, slot_color) = KZRValue((double)KZQSL_make_color_rgb((int)QSL_Real(QSL_Self(self, slot_red)),
                                                                       (int)QSL_Real(QSL_Self(self, slot_green)),
                                                                       (int)QSL_Real(QSL_Self(self, slot_blue))));
    trace.line = 8;
    // Step subtracts 1 before taking the absolute value as ID Number, so starting at 0 makes the
    // first ID 1.
    QSL_Self(self, slot_inst_depth) = KZRValue(0.0);
    trace.line = 9;
    QSL_Self(self, slot_max_objects) = KZRValue(33.0);
    trace.line = 10;
    QSL_Self(self, slot_has_color) = KZRValue(0.0);
}
