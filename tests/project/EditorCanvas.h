// The canvas and its shapes driven through the input fixture: arming the canvas controller,
// placing shapes with a click, selecting one, and reading variables back.
#pragma once

#include "EditorInput.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include <algorithm>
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

    // Chooses the pair (fill, outline) for placing, as a shape button does; noone disarms.
    void Arm(int fill = Asset::spr_circle, int outline = Asset::spr_circle_outline)
    {
        SetVar(Canvas(), slot_sprite_to_draw, fill);
        SetVar(Canvas(), slot_outline_to_draw, outline);
    }
    void Disarm() { Arm(QSL_NOONE, QSL_NOONE); }
    // A click at room position (x, y) (two steps); the shape made last afterwards.
    CInstance* Place(int x, int y)
    {
        this->Click(x, y);
        return Newest("obj_Canvas_Object");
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
