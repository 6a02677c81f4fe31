// The object list's shared steps (see QSLList.h). Statements keep the buttons' order:
// the list and its size are read afresh at every use, since a swap or a destroy in between
// may have changed them.
#include "QSLList.h"

#include "ProjectAssets.h"
#include "QSLEach.h"
#include "QSLWith.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "gameplay/GameFunctionsInstance.h"

// Returns the list's handle, not a copy of its entries, so a replace or delete made through it is
// seen by every later read.
KZRValue QSL_ObjectList()
{
    return QSL_Get(Asset::con_ObjectList, slot_object_list);
}

double QSL_ObjectListSize(CInstance* self, CInstance* other)
{
    return QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_ObjectList()));
}

KZRValue QSL_ObjectListEntry(CInstance* self, CInstance* other, double i)
{
    return QSL_Call(self, other, g_FUNC_ds_list_find_value, QSL_ObjectList(), i);
}

// Two lookups: the entry is an instance id, and active is then read from that instance.
bool QSL_ObjectListActive(CInstance* self, CInstance* other, double i)
{
    return QSL_True(QSL_Get(QSL_ObjectListEntry(self, other, i), slot_active));
}

// Testing against self's own id, not its object index, keeps another button of the same object
// from answering for this one.
KZRValue QSL_PointerOnSelf(CInstance* self, CInstance* other)
{
    const float mx = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x));
    const float my = (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y));
    const int id = (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_id));
    return QSL_Flag(KZQSL_position_meeting(self, other, mx, my, id) != 0);
}

// Gives rot and subImage numbers before the first Draw reads them.
void QSL_OrderButtonCreate(CInstance* self, double rot)
{
    QSL_Self(self, slot_rot) = KZRValue(rot);
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    QSL_Self(self, slot_mouseCollision) = KZRValue(0.0);
    QSL_Self(self, slot_buttonPressed) = KZRValue(0.0);
}

void QSL_OrderButtonDraw(CInstance* self)
{
    KZQSL_draw_sprite_ext(self, (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_sprite_index)),
                          (int)QSL_Real(QSL_Self(self, slot_subImage)), (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_x)),
                          (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)), 1, 1, (float)QSL_Real(QSL_Self(self, slot_rot)),
                          QSL_WHITE, 1);
}

// The return value is the one to test: when the pointer is elsewhere the early return leaves
// buttonPressed as the last hover set it.
bool QSL_HoverPressed(CInstance* self, CInstance* other)
{
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
    if (!QSL_True(QSL_Self(self, slot_mouseCollision)))
        return false;
    QSL_Self(self, slot_subImage) = KZRValue(1.0);
    QSL_Self(self, slot_buttonPressed) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
    return QSL_True(QSL_Self(self, slot_buttonPressed));
}

bool QSL_OrderButtonClicked(CInstance* self, CInstance* other)
{
    if (!QSL_HoverPressed(self, other))
        return false;
    // Lasts for this step only, since the next call starts again from 0; a button held down then
    // shows 1.
    QSL_Self(self, slot_subImage) = KZRValue(2.0);
    return true;
}

void QSL_ObjectListSwap(CInstance* self, CInstance* other, double a, double b)
{
    // Position b must be saved before the first replace overwrites it. With a = 2, b = 3 and
    // entries p, q, r, s, swap_inst takes s, position 3 becomes r, then position 2 becomes s.
    QSL_Self(self, slot_swap_inst) = QSL_ObjectListEntry(self, other, b);
    const KZRValue moved = QSL_ObjectListEntry(self, other, a);
    QSL_Call(self, other, g_FUNC_ds_list_replace, QSL_ObjectList(), b,
             QSL_GetBuiltIn((int)QSL_Real(moved), g_VAR_id));
    QSL_Call(self, other, g_FUNC_ds_list_replace, QSL_ObjectList(), a,
             QSL_GetBuiltIn((int)QSL_Real(QSL_Self(self, slot_swap_inst)), g_VAR_id));
}

void QSL_ObjectListLayout(CInstance* controller, CInstance* other, SKZStackTrace& trace)
{
    CInstance* self = controller;
    for (double i = QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_object_list))) - 1;
         QSL_Ge(i, 0); i -= 1) {
        // The line numbers belong to the calling event's code, whose record this is.
        trace.line = 2;
        const int entry = (int)QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_find_value, QSL_Self(self, slot_object_list), i));
        trace.line = 3;
        QSL_SetBuiltIn(entry, g_VAR_x, QSL_GetBuiltIn(self, g_VAR_x));
        trace.line = 4;
        const double size = QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_object_list)));
        // With three entries and a gap of 40, i = 2 lands 40 below the controller, i = 1 at 80 and
        // i = 0 at 120.
        const double y = QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)) + (size - i) * QSL_Real(QSL_Self(self, slot_gap));
        QSL_SetBuiltIn(entry, g_VAR_y, KZRValue(y));
        trace.line = 5;
        // The depth goes to the shape the entry refers to, not to the entry. Lower depths draw in
        // front, so position 2 (depth -2) covers position 0.
        QSL_SetBuiltIn((int)QSL_Real(QSL_Get(entry, slot_object)), g_VAR_depth, KZRValue(-i));
    }
}

void QSL_DestroyEvery(CInstance* self, CInstance* other, int object)
{
    // The index rises while the count falls, so this walk alone can stop early: of four instances,
    // two are destroyed before i = 2 meets a count of 2. The with-statement below takes the rest.
    QSL_EachInstance(self, other, object, [&](const KZRValue& inst) { QSL_WithDestroy(self, other, inst); });
    if (KZQSL_instance_exists(self, other, object))
        QSL_WithDestroy(self, other, KZRValue((double)object));
}

void QSL_EmptyCanvas(CInstance* self, CInstance* other)
{
    // Shapes go first, so the entries' Destroy events run after the shapes' own.
    QSL_DestroyEvery(self, other, Asset::obj_Canvas_Object);
    QSL_DestroyEvery(self, other, Asset::obj_List_Object);
}
