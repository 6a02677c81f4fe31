// The click test of the editor's frame-row, export and save buttons, and the move of the frame
// order arrows. An arrow swaps the active frame with its neighbour in con_Frames.frames; it moves
// nothing on the screen, as the frames controller lays the frames out by list position.

#include "FrameButtons.h"

#include "ProjectAssets.h"
#include "QSLList.h"

#include "drawing/functions/SpriteTextFunctions.h"

bool FrameButton_Clicked(CInstance* self, CInstance* other, SKZStackTrace& trace, double hoverImage)
{
    trace.line = 2;
    QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
    trace.line = 3;
    if (!QSL_True(QSL_Self(self, slot_mouseCollision)))
        return false;
    trace.line = 4;
    QSL_Self(self, slot_subImage) = KZRValue(hoverImage);
    trace.line = 5;
    QSL_Self(self, slot_buttonPressed) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, (double)QSL_MOUSE_LEFT)));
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

void FrameArrow_Step(CInstance* self, CInstance* other, SKZStackTrace& trace, int direction)
{
    trace.line = 1;
    if (!QSL_OrderButtonClicked(self, other))
        return;
    // From the end down to index 0; the end has no right neighbour and index 0 no left one.
    // The right arrow goes on after a swap but never meets the moved frame again.
    trace.line = 2;
    for (double i = FrameCount(self, other) - 1; QSL_Ge(i, 0); i -= 1) {
        trace.line = 3;
        const double skipped = direction > 0 ? FrameCount(self, other) - 1 : 0;
        if (QSL_Eq(KZRValue(i), KZRValue(skipped)))
            continue;
        trace.line = 4;
        const KZRValue frame = QSL_Call(self, other, g_FUNC_ds_list_find_value, Frames(), i);
        trace.line = 5;
        if (!QSL_True(QSL_Get(frame, slot_active)))
            continue;
        const double neighbour = i + direction;
        trace.line = 6;
        QSL_Self(self, slot_swap_inst) = QSL_Call(self, other, g_FUNC_ds_list_find_value, Frames(), neighbour);
        trace.line = 7;
        QSL_Call(self, other, g_FUNC_ds_list_replace, Frames(), neighbour,
                 QSL_GetBuiltIn((int)QSL_Real(frame), g_VAR_id));
        trace.line = 8;
        QSL_Call(self, other, g_FUNC_ds_list_replace, Frames(), i,
                 QSL_GetBuiltIn((int)QSL_Real(QSL_Self(self, slot_swap_inst)), g_VAR_id));
        if (direction < 0)
            break;
    }
}
