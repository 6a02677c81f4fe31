// The editor run with injected input, with shapes placed and selected as the user does it (a
// shape button, a click on the canvas, a click on the shape's list entry), for the tests of
// the selected shape's editors (handles, animate checkbox, property preview); with helpers to
// read instances' variables.
#pragma once

#include "EditorInput.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include <algorithm>

template <class Base>
class EditorSelectionOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->m_loaded)
            this->Load();
        this->MoveTo(0, 0);
        this->Step();
    }

    // Project variable slot of an instance, as a number.
    static double Num(CInstance* inst, int slot) { return QSL_Real(QSL_Self(inst, slot)); }
    // The one live instance of the named object (null, with a failure, unless exactly one).
    CInstance* One(const char* object)
    {
        const std::vector<CInstance*> all = this->Instances(object);
        EXPECT_EQ(all.size(), 1u) << object;
        return all.size() == 1 ? all[0] : nullptr;
    }
    // A shape placed at (x, y) as the user places one: the circle button, then a click on the
    // canvas; then selected by a click on its list entry. Null, with a failure, when none.
    CInstance* PlaceSelected(int x, int y)
    {
        const std::vector<CInstance*> before = this->Instances("obj_Canvas_Object");
        this->Click(kCircleButtonX, kCircleButtonY);
        this->Click(x, y);
        CInstance* shape = nullptr;
        for (CInstance* s : this->Instances("obj_Canvas_Object"))
            if (std::find(before.begin(), before.end(), s) == before.end())
                shape = s;
        EXPECT_NE(shape, nullptr) << "no shape placed at " << x << "," << y;
        if (shape)
            ClickEntryOf(shape);
        return shape;
    }
    // A click on the shape's list entry, which selects the shape or, when selected, deselects it.
    void ClickEntryOf(CInstance* shape)
    {
        CInstance* entry = Instance_Find((int)Num(shape, slot_list_id));
        ASSERT_NE(entry, nullptr);
        this->Click((int)entry->i_x + 20, (int)entry->i_y);
    }

    // The circle's shape button.
    static constexpr int kCircleButtonX = 48, kCircleButtonY = 146;
};

// The editor with input and a selected shape; the same with drawn frames read back.
using EditorSelection = EditorSelectionOn<EditorInput>;
using EditorSelectionPixels = EditorSelectionOn<EditorInputPixels>;
