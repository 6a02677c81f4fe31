// The pointer tests of the editor's frame-row, export and save buttons, and the frame order
// arrows. An arrow swaps the active frame with its neighbour in con_Frames.frames; it moves
// nothing on the screen, as the frames controller lays the frames out by list position.

#include "FrameButtons.h"

#include "ProjectAssets.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "gameplay/GameFunctionsInstance.h"

KZRValue FrameButton_MouseOver(CInstance* self, CInstance* other)
{
    const float mx = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x));
    const float my = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y));
    const int id = (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_id));
    return QSL_Flag(KZQSL_position_meeting(self, other, mx, my, id) != 0);
}

KZRValue FrameButton_LeftPressed(CInstance* self, CInstance* other)
{
    return QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, (double)QSL_MOUSE_LEFT)));
}

bool FrameButton_Clicked(CInstance* self, CInstance* other, SKZStackTrace& trace, double hoverImage)
{
    trace.line = 2;
    QSL_Self(self, slot_mouseCollision) = FrameButton_MouseOver(self, other);
    trace.line = 3;
    if (!QSL_True(QSL_Self(self, slot_mouseCollision)))
        return false;
    trace.line = 4;
    QSL_Self(self, slot_subImage) = KZRValue(hoverImage);
    trace.line = 5;
    QSL_Self(self, slot_buttonPressed) = FrameButton_LeftPressed(self, other);
    return QSL_True(QSL_Self(self, slot_buttonPressed));
}

void FrameButton_Draw(CInstance* self, SKZStackTrace& trace)
{
    trace.line = 1;
    KZQSL_draw_sprite(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                      (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                      (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)));
}

namespace {

KZRValue Frames() { return QSL_Get(Asset::con_Frames, slot_frames); }

// The size of con_Frames.frames, read anew at every use as the compiled loop does.
double FrameCount(CInstance* self, CInstance* other)
{
    return QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, Frames()));
}

} // namespace

void FrameArrow_Create(CInstance* self, SKZStackTrace& trace, double rot)
{
    trace.line = 1;
    QSL_Self(self, slot_rot) = KZRValue(rot);
    trace.line = 2;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 3;
    QSL_Self(self, slot_mouseCollision) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_buttonPressed) = KZRValue(0.0);
}

void FrameArrow_Step(CInstance* self, CInstance* other, SKZStackTrace& trace, int direction)
{
    trace.line = 1;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    if (!FrameButton_Clicked(self, other, trace, 1))
        return;
    trace.line = 7;
    QSL_Self(self, slot_subImage) = KZRValue(2.0);
    // From the end down to index 0; the end has no right neighbour and index 0 no left one.
    // The right arrow goes on after a swap but never meets the moved frame again.
    trace.line = 8;
    for (double i = FrameCount(self, other) - 1; QSL_Ge(i, 0); i -= 1) {
        trace.line = 9;
        const double skipped = direction > 0 ? FrameCount(self, other) - 1 : 0;
        if (QSL_Eq(KZRValue(i), KZRValue(skipped)))
            continue;
        trace.line = 10;
        const KZRValue frame = QSL_Call(self, other, g_FUNC_ds_list_find_value, Frames(), i);
        trace.line = 11;
        if (!QSL_True(QSL_Get(frame, slot_active)))
            continue;
        const double neighbour = i + direction;
        trace.line = 12;
        QSL_Self(self, slot_swap_inst) = QSL_Call(self, other, g_FUNC_ds_list_find_value, Frames(), neighbour);
        trace.line = 13;
        QSL_Call(self, other, g_FUNC_ds_list_replace, Frames(), neighbour,
                 QSL_GetBuiltIn((int)QSL_Real(frame), g_VAR_id));
        trace.line = 14;
        QSL_Call(self, other, g_FUNC_ds_list_replace, Frames(), i,
                 QSL_GetBuiltIn((int)QSL_Real(QSL_Self(self, slot_swap_inst)), g_VAR_id));
        if (direction < 0)
            break;
    }
}

void FrameArrow_Draw(CInstance* self, CInstance* other, SKZStackTrace& trace)
{
    (void)other;
    trace.line = 1;
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                          (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                          (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)), 1.0f, 1.0f,
                          (float)QSL_Real(QSL_Self(self, slot_rot)), QSL_WHITE, 1.0f);
}
