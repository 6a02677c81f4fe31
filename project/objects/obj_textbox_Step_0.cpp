// obj_textbox: Step event (code 80).
// A numeric field of the selected shape. It shows the shape's value for its type; a click
// toggles its keyboard focus (only one field holds it) and clears its text and the shared
// typed-text buffer; while focused it keeps at most three characters of that buffer and Enter
// applies them as a number to every selected shape. Without a selected shape it shows 0 and
// has no focus.
#include "ProjectAssets.h"
#include "QSLCode.h"
#include "QSLEach.h"
#include "QSLList.h"

#include <cstring>

namespace {

constexpr int VK_ANYKEY = 1;
constexpr int VK_ENTER = 13;
// The typed text is taken only while it is shorter than this.
constexpr int TEXT_LIMIT = 4;

// A field type: the shape variable it shows, which Enter sets. The offsets are the exception:
// Enter sets the shape's position instead, the marker's plus the value.
struct SFieldType {
    const char* name;
    int slot;
    const SKZVar* position; // x or y, of the shape and of the marker; null for the others
};

const SFieldType s_fieldTypes[] = {
    {"X Dif", slot_xDif, &g_VAR_x},
    {"Y Dif", slot_yDif, &g_VAR_y},
    {"Rotation", slot_rot, nullptr},
    {"X Scale", slot_xScale, nullptr},
    {"Y Scale", slot_yScale, nullptr},
    {"Alpha", slot_alpha, nullptr},
};

// The field type named exactly by type, or null (no such type, or not a string).
const SFieldType* FieldType(const KZRValue& type)
{
    const char* text = RV_Text(&type);
    if (!text)
        return nullptr;
    for (const SFieldType& t : s_fieldTypes)
        if (std::strcmp(text, t.name) == 0)
            return &t;
    return nullptr;
}

// Calls visit(shape) for the shape of every entry of the object list whose shape is selected,
// in list order; the list and its size are read again on every pass.
template <class Visit>
void ForSelectedShapes(CInstance* self, CInstance* other, Visit visit)
{
    for (double i = 0; QSL_Lt(i, QSL_ObjectListSize(self, other)); i += 1) {
        const KZRValue shape = QSL_Get(QSL_ObjectListEntry(self, other, i), slot_object);
        if (QSL_True(QSL_Get(shape, slot_selected)))
            visit(shape);
    }
}

// What a field without a known type shows.
const char* const UNDEFINED_TEXT = "Undefined";

} // namespace

void qsl_Object_obj_textbox_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_textbox_Step_0", 1);
    QSL_Self(self, slot_has_active_object) = KZRValue(0.0);
    ForSelectedShapes(self, other, [&](const KZRValue&) { QSL_Self(self, slot_has_active_object) = KZRValue(1.0); });

    trace.line = 2;
    if (!QSL_True(QSL_Self(self, slot_has_active_object))) {
        // No shape to edit: the field shows 0 and drops the focus.
        QSL_Self(self, slot_selected) = KZRValue(0.0);
        QSL_Self(self, slot_subImage) = KZRValue(1.0);
        QSL_Self(self, slot_obj_value) = KZRValue(0.0);
        return;
    }

    trace.line = 3;
    QSL_Self(self, slot_key_pressed) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_keyboard_check_pressed, VK_ANYKEY)));
    QSL_Self(self, slot_enter_pressed) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_keyboard_check_pressed, VK_ENTER)));
    QSL_Self(self, slot_subImage) = KZRValue(1.0);

    // The shown value; with several selected shapes the last in list order wins.
    trace.line = 4;
    ForSelectedShapes(self, other, [&](const KZRValue& shape) {
        if (const SFieldType* t = FieldType(QSL_Self(self, slot_type)))
            QSL_Self(self, slot_obj_value) = QSL_Get(shape, t->slot);
        else
            QSL_Self(self, slot_obj_value) = UNDEFINED_TEXT;
    });

    // A click over the field toggles its focus; either way its text and the shared typed text
    // start empty, and no other field keeps the focus.
    trace.line = 5;
    QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        QSL_Self(self, slot_subImage) = KZRValue(2.0);
        QSL_Self(self, slot_buttonPressed) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
        if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
            trace.line = 6;
            if (QSL_True(QSL_Self(self, slot_selected))) {
                QSL_Self(self, slot_selected) = KZRValue(0.0);
                QSL_SetBuiltIn(self, g_VAR_keyboard_string, QSL_Arg(""));
                QSL_Self(self, slot_txt) = "";
            } else {
                QSL_Self(self, slot_selected) = KZRValue(1.0);
                QSL_Self(self, slot_txt) = "";
                QSL_SetBuiltIn(self, g_VAR_keyboard_string, QSL_Arg(""));
            }
            trace.line = 7;
            const KZRValue id = QSL_GetBuiltIn(self, g_VAR_id);
            QSL_EachInstance(self, other, Asset::obj_textbox, [&](const KZRValue& field) {
                if (!QSL_Eq(field, id) && QSL_True(QSL_Get(field, slot_selected)))
                    QSL_Set(field, slot_selected, KZRValue(0.0));
            });
        }
    }

    // Typing: a fourth character is taken back out of the typed text at once.
    trace.line = 8;
    if (QSL_True(QSL_Self(self, slot_key_pressed)) && QSL_True(QSL_Self(self, slot_selected))) {
        const KZRValue typed = QSL_GetBuiltIn(self, g_VAR_keyboard_string);
        if (QSL_Lt(QSL_Real(QSL_Call(self, other, g_FUNC_string_length, typed)), TEXT_LIMIT))
            QSL_Self(self, slot_txt) = typed;
        else
            QSL_SetBuiltIn(self, g_VAR_keyboard_string, QSL_Self(self, slot_txt));
    }

    // Applying: Enter sets the typed number on every selected shape. The focus and the text
    // stay, so the field keeps showing what was typed.
    trace.line = 9;
    if (QSL_True(QSL_Self(self, slot_selected))) {
        QSL_Self(self, slot_subImage) = KZRValue(0.0);
        if (QSL_True(QSL_Self(self, slot_enter_pressed))) {
            QSL_Self(self, slot_obj_value) = QSL_Call(self, other, g_FUNC_real, QSL_Self(self, slot_txt));
            trace.line = 10;
            ForSelectedShapes(self, other, [&](const KZRValue& shape) {
                const SFieldType* t = FieldType(QSL_Self(self, slot_type));
                const KZRValue value = QSL_Self(self, slot_obj_value);
                if (!t) {
                    QSL_Self(self, slot_obj_value) = UNDEFINED_TEXT;
                } else if (t->position) {
                    const double origin = QSL_Real(QSL_GetBuiltIn(Asset::obj_MiddleCrossHair, *t->position));
                    QSL_SetBuiltIn((int)QSL_Real(shape), *t->position, KZRValue(origin + QSL_Real(value)));
                } else {
                    QSL_Set(shape, t->slot, value);
                }
            });
        }
    }
}
