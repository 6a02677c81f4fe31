// obj_Canvas_Object: Create event (code 13). A placed shape starts white, unselected, without
// handles, at half scale, opaque and still; its creator sets sprites, colour, ID Number and
// list entry right after this event.
#include "ProjectAssets.h"
#include "QSLCode.h"

// Gives the Step and Draw events a value for each variable they read before anything else has
// written it. Step treats several of them as switches: the two handles, frame_inst_created and
// create decide what it still has to make. The creator's own values must be in place before the
// first Step, which makes the shape's record.
void qsl_Object_obj_Canvas_Object_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_Object_Create_0", -1);
    const KZRValue noone((double)QSL_NOONE), zero(0.0), one(1.0);
    trace.line = 1;
    QSL_Self(self, slot_color) = KZRValue((double)QSL_WHITE);
    trace.line = 2;
    QSL_Self(self, slot_spriteIndex) = zero;
    trace.line = 3;
    QSL_Self(self, slot_outlineIndex) = zero;
    trace.line = 4;
    QSL_Self(self, slot_selected) = zero;
    trace.line = 5;
    QSL_Self(self, slot_list_id) = noone;
    trace.line = 6;
    QSL_Self(self, slot_moveObject) = zero;
    trace.line = 7;
    QSL_Self(self, slot_deleteButton) = zero;
    trace.line = 8;
    // Step makes a handle only when it finds noone here; 0 would leave a selected shape without
    // one.
    QSL_Self(self, slot_rotator) = noone;
    trace.line = 9;
    QSL_Self(self, slot_resizer) = noone;
    trace.line = 10;
    QSL_Self(self, slot_xDif) = zero;
    trace.line = 11;
    QSL_Self(self, slot_yDif) = zero;
    trace.line = 12;
    QSL_Self(self, slot_id_number) = zero;
    trace.line = 13;
    QSL_Self(self, slot_subImage) = zero;
    trace.line = 14;
    // Added once per step while animate is set: 0.33, 0.66, 0.99, 1.32, so image 1 first shows on
    // the fourth step if the sprite has several.
    QSL_Self(self, slot_animationSpeed) = KZRValue(0.33);
    trace.line = 15;
    QSL_Self(self, slot_animate) = zero;
    trace.line = 16;
    QSL_Self(self, slot_xScale) = KZRValue(0.5);
    trace.line = 17;
    QSL_Self(self, slot_yScale) = KZRValue(0.5);
    trace.line = 18;
    QSL_Self(self, slot_rot) = zero;
    trace.line = 19;
    QSL_Self(self, slot_alpha) = one;
    trace.line = 20;
    QSL_Self(self, slot_frame_inst_created) = zero;
    trace.line = 21;
    // Step clears this once a frame's list already holds the ID Number, and does not set it again.
    QSL_Self(self, slot_create) = one;
    trace.line = 22;
    QSL_SetBuiltIn(self, g_VAR_mask_index, KZRValue((double)Asset::spr_shape_mask));
}
