// obj_Export: Step event (code 34). A click turns every frame of con_Frames.frames into one case
// of a switch over floor(frame), two draw_sprite_ext lines per shape record (the fill in white,
// the outline in the record's colour), kept in output_string. Only where os_type is 0 is the
// text also shown, printed and put on the clipboard.
#include "FrameButtons.h"
#include "ProjectAssets.h"

#include "gameplay/EventFunctions.h"

namespace {

// The size of a ds_list, read anew before each pass of a loop over it.
double Size(CInstance* self, CInstance* other, const KZRValue& list)
{
    return QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, list));
}

// The record values a line reads, by key.
KZRValue Value(CInstance* self, CInstance* other, const KZRValue& map, const char* key)
{
    return QSL_Call(self, other, g_FUNC_ds_map_find_value, map, key);
}

// Appends the text form that string gives a value (whole numbers bare, others with two decimals).
void AppendString(KZStrBuilder& out, CInstance* self, CInstance* other, const KZRValue& v)
{
    out << QSL_Call(self, other, g_FUNC_string, v);
}

// The fill line (outline false) or the outline line of one record. The two kinds of shape and
// the two lines differ in their blanks; the text is kept as the exported code has it.
void AppendLine(KZStrBuilder& out, CInstance* self, CInstance* other, const KZRValue& map, bool outline)
{
    const bool animated = QSL_True(Value(self, other, map, "Animating"));
    out << "\t\t draw_sprite_ext(";
    const KZRValue sprite = Value(self, other, map, outline ? "Outline Index" : "Sprite Index");
    out << QSL_Call(self, other, g_FUNC_sprite_get_name, sprite);
    out << (animated ? ", subImage, x + (xScale * (" : ", 0, x + (xScale * (");
    AppendString(out, self, other, Value(self, other, map, "X Dif"));
    if (!animated)
        out << ")), y + (yScale *(";
    else
        out << (outline ? ")), y + ( yScale * (" : ")), y +  (yScale * (");
    AppendString(out, self, other, Value(self, other, map, "Y Dif"));
    out << ")), xScale * ";
    AppendString(out, self, other, Value(self, other, map, "X Scale"));
    out << ", yScale * ";
    AppendString(out, self, other, Value(self, other, map, "Y Scale"));
    out << ", rot + (";
    AppendString(out, self, other, Value(self, other, map, "Rotation"));
    if (outline) {
        out << "), ";
        AppendString(out, self, other, Value(self, other, map, "Color"));
        out << ", alpha * ";
    } else {
        out << "), c_white, alpha * ";
    }
    AppendString(out, self, other, Value(self, other, map, "Alpha"));
    out << (outline ? ");\n\n" : ");\n");
}

} // namespace

void qsl_Object_obj_Export_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Export_Step_0", -1);
    // Away from the pointer the button shows image 0.
    trace.line = 1;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    if (!FrameButton_Clicked(self, other, trace, 1))
        return;

    // Every click builds the text anew; list sizes are read again before each pass.
    trace.line = 7;
    KZStrBuilder out;
    out << "switch floor(frame) { \n";
    auto frames = [] { return QSL_Get(Asset::con_Frames, slot_frames); };
    for (int i = 0; QSL_Lt(i, Size(self, other, frames())); ++i) {
        trace.line = 8;
        const KZRValue frame = QSL_Call(self, other, g_FUNC_ds_list_find_value, frames(), (double)i);
        out << "\tcase ";
        AppendString(out, self, other, KZRValue((double)i));
        out << ":\n";
        for (int j = 0; QSL_Lt(j, Size(self, other, QSL_Get(frame, slot_object_list))); ++j) {
            trace.line = 9;
            const KZRValue map =
                QSL_Call(self, other, g_FUNC_ds_list_find_value, QSL_Get(frame, slot_object_list), (double)j);
            AppendLine(out, self, other, map, false);
            AppendLine(out, self, other, map, true);
        }
        out << "\tbreak;\n";
    }
    out << "}\n";
    trace.line = 10;
    KZCreateString(&QSL_Self(self, slot_output_string), out.m_pText ? out.m_pText : "");

    trace.line = 11;
    if (QSL_GetBuiltIn(self, g_VAR_os_type) == 0) {
        trace.line = 12;
        QSL_Call(self, other, g_FUNC_show_message, "Copied To Clipboard! (Ctr + V to paste)");
        trace.line = 13;
        KZQSL_show_debug_message(QSL_Self(self, slot_output_string));
        trace.line = 14;
        QSL_Call(self, other, g_FUNC_clipboard_set_text, QSL_Self(self, slot_output_string));
    }
}
