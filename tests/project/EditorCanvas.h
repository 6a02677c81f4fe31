// The canvas and its shapes driven through the input fixture: arming the canvas controller,
// placing shapes with a click, selecting one, and reading variables back.
#pragma once

#include "EditorInput.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include <algorithm>
#include <type_traits>
#include <vector>

template <class Base>
class EditorCanvasOn : public Base {
protected:
    // Loads the editor (unless the fixture has) and runs its first step.
    void Start()
    {
        if (!this->m_loaded)
            this->Load();
        this->Step();
    }
    CInstance* Canvas() { return this->Instances("con_Canvas").at(0); }
    // The live instance of the object made last (the highest id); null when there is none.
    CInstance* Newest(const char* object)
    {
        const std::vector<CInstance*> all = this->Instances(object);
        auto it = std::max_element(all.begin(), all.end(), [](CInstance* a, CInstance* b) { return a->i_id < b->i_id; });
        return it == all.end() ? nullptr : *it;
    }
    static double Var(CInstance* inst, int slot) { return QSL_Real(QSL_Self(inst, slot)); }
    static void SetVar(CInstance* inst, int slot, double value) { QSL_Self(inst, slot) = KZRValue(value); }

    // Chooses the pair (fill, outline) for placing, as a shape button does; noone disarms.
    void Arm(int fill = Asset::spr_circle, int outline = Asset::spr_circle_outline)
    {
        SetVar(Canvas(), slot_sprite_to_draw, fill);
        SetVar(Canvas(), slot_outline_to_draw, outline);
    }
    void Disarm() { Arm(QSL_NOONE, QSL_NOONE); }
    // The pointer at room position (x, y). NOTE: with drawn frames the pointer arrives in
    // pixels of the 64 x 64 headless drawable, one for every 16 x 12 room pixels, so room
    // positions there must lie on that grid; without a window they are the room's own.
    void PointTo(int x, int y) { this->MoveTo(WindowX(x), WindowY(y)); }
    void PressAt(int x, int y) { this->Press(WindowX(x), WindowY(y)); }
    void ReleaseAt(int x, int y) { this->Release(WindowX(x), WindowY(y)); }
    void ClickAt(int x, int y) { this->Click(WindowX(x), WindowY(y)); }
    // A click at room position (x, y) (two steps); the shape made last afterwards.
    CInstance* Place(int x, int y)
    {
        ClickAt(x, y);
        return Newest("obj_Canvas_Object");
    }
    static constexpr bool kDrawn = std::is_base_of_v<EditorPixels, Base>;
    static int WindowX(int x) { return ToWindow(x, 1024 / kHeadlessWidth); }
    static int WindowY(int y) { return ToWindow(y, 768 / kHeadlessHeight); }
    static int ToWindow(int v, int roomPixels)
    {
        if (!kDrawn)
            return v;
        EXPECT_EQ(v % roomPixels, 0) << v << " is off the drawable's grid";
        return v / roomPixels;
    }

    // Selects the shape as its object-list entry does: the entry active, the shape selected.
    void Select(CInstance* shape)
    {
        SetVar(shape, slot_selected, 1);
        QSL_Set(QSL_Self(shape, slot_list_id), slot_active, KZRValue(1.0));
    }
};

using EditorCanvas = EditorCanvasOn<EditorInput>;
using EditorCanvasPixels = EditorCanvasOn<EditorInputPixels>;
