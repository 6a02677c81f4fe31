// obj_ColorSelector: Step event (code 11). The swatch shows its hover frame while the pointer
// is over it; a press there toggles its colour as the canvas controller's colour and gives the
// selected shape that colour (white when toggled off); either way the other swatches go off.
#include "ProjectAssets.h"
#include "QSLCode.h"
#include "QSLEach.h"
#include "QSLList.h"

void qsl_Object_obj_ColorSelector_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ColorSelector_Step_0", 1);
    const KZRValue id = QSL_GetBuiltIn(self, g_VAR_id);
    if (!QSL_HoverPressed(self, other))
        return;
    // The colour the canvas and the selected shape take: this swatch's, or white when the press
    // turns it off.
    KZRValue color;
    trace.line = 8;
    if (QSL_True(QSL_Self(self, slot_active))) {
        trace.line = 9;
        QSL_Self(self, slot_active) = KZRValue(0.0);
        color = KZRValue(QSL_WHITE);
    } else {
        trace.line = 11;
        QSL_Self(self, slot_active) = KZRValue(1.0);
        color = QSL_Self(self, slot_color);
    }
    trace.line = 13;
    QSL_Set(Asset::con_Canvas, slot_color, color);
    trace.line = 14;
    QSL_EachInstance(self, other, Asset::obj_Canvas_Object, [&](const KZRValue& shape) {
        trace.line = 15;
        if (QSL_True(QSL_Get(shape, slot_selected)))
            QSL_Set(shape, slot_color, color);
    });
    trace.line = 17;
    QSL_EachInstance(self, other, Asset::obj_ColorSelector, [&](const KZRValue& swatch) {
        trace.line = 18;
        if (!QSL_Eq(swatch, id))
            QSL_Set(swatch, slot_active, KZRValue(0.0));
    });
}
