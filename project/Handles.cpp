// The steps that the rotation and the scale handle share; see Handles.h.
#include "Handles.h"

#include "QSLList.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "gameplay/GameFunctionsInstance.h"

namespace {

// The window cursor while a drag is under way.
constexpr int kCursorDrag = -12;

} // namespace

bool Handle_FollowShape(CInstance* self)
{
    // The noone test comes first, so the built-in reads below are given a shape's id; with no
    // shape, x and y stay where they were.
    if (QSL_Self(self, slot_obj_id) == QSL_NOONE)
        return false;
    const int shape = (int)QSL_Real(QSL_Self(self, slot_obj_id));
    QSL_SetBuiltIn(self, g_VAR_x, QSL_GetBuiltIn(shape, g_VAR_x));
    QSL_SetBuiltIn(self, g_VAR_y, QSL_GetBuiltIn(shape, g_VAR_y));
    return true;
}

bool Handle_Grabbed(CInstance* self, CInstance* other, int dragSlot)
{
    if (!QSL_HoverPressed(self, other))
        return false;
    // Set in the step of the press and left alone otherwise, so a drag goes on when the pointer
    // slips off the handle.
    QSL_Self(self, dragSlot) = KZRValue(1.0);
    return true;
}

bool Handle_Dragging(CInstance* self, CInstance* other, int dragSlot)
{
    if (!QSL_True(QSL_Self(self, dragSlot)))
        return false;
    // Replaces the sub-image that Handle_Grabbed set to 0 or 1, so in a step the grab test has to
    // run before this one.
    QSL_Self(self, slot_subImage) = KZRValue(2.0);
    QSL_Call(self, other, g_FUNC_window_set_cursor, kCursorDrag);
    return true;
}

void Handle_EndOnRelease(CInstance* self, CInstance* other, int dragSlot)
{
    QSL_Self(self, slot_buttonReleased) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_released, QSL_MOUSE_LEFT)));
    if (QSL_True(QSL_Self(self, slot_buttonReleased)))
        QSL_Self(self, dragSlot) = KZRValue(0.0);
}

void Handle_Draw(CInstance* self)
{
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                          (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                          (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)), 1.0f, 1.0f,
                          (float)QSL_Real(QSL_Self(self, slot_rot)), QSL_WHITE, 1.0f);
}

void Handle_Forget(CInstance* self, CInstance* other, int shapeSlot)
{
    const KZRValue shape = QSL_Self(self, slot_obj_id);
    // The slot obj_id can still hold noone or the id of a shape already destroyed; the existence
    // test keeps the write to shapes that are still there.
    if (KZQSL_instance_exists(self, other, (int)QSL_Real(shape)))
        QSL_Set(shape, shapeSlot, KZRValue(QSL_NOONE));
}
