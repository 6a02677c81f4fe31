// The editor run with injected input and one placed shape made the selected one, as the tests
// of the selected shape's editors (handles, animate checkbox, property preview) need it; with
// helpers to read instances' variables.
#pragma once

#include "EditorInput.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "gameplay/GameFunctionsInstance.h"

template <class Base>
class EditorSelectionOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->m_loaded)
            this->Load();
        StartRoom();
        this->Step();
    }
    // Starts the run; the room's instances exist from here on.
    void StartRoom()
    {
        Run_Start();
        this->m_started = true;
        // TODO(editor): the object list controller makes its list once it is on main.
        CInstance* list = One("con_ObjectList");
        if (list && (QSL_Self(list, slot_object_list).kind & KIND_MASK) != KIND_NUMBER)
            QSL_Self(list, slot_object_list) = QSL_Call(list, list, g_FUNC_ds_list_create);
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
    // A new instance of object at (x, y) and depth, made as compiled code makes one.
    static CInstance* Make(int object, double x, double y, double depth)
    {
        RValue args[4] = {};
        const double values[4] = {x, y, depth, (double)object};
        for (int i = 0; i < 4; ++i)
            args[i] = KZRValue(values[i]);
        RValue id = KZRValue();
        F_InstanceCreateDepth(id, nullptr, nullptr, 4, args);
        return Instance_Find((int)REAL_RValue(&id));
    }

    // A shape placed at (x, y) and selected; its handles are made by its next step.
    // TODO(editor): through the palette, the canvas and the list entry once they are on main.
    CInstance* PlaceSelected(double x, double y)
    {
        CInstance* shape = Make(Asset::obj_Canvas_Object, x, y, 0);
        if (!shape)
            return nullptr;
        QSL_Self(shape, slot_color) = KZRValue(QSL_WHITE);
        QSL_Self(shape, slot_spriteIndex) = KZRValue((double)Asset::spr_circle);
        QSL_Self(shape, slot_outlineIndex) = KZRValue((double)Asset::spr_circle_outline);
        QSL_Self(shape, slot_xScale) = KZRValue(0.5);
        QSL_Self(shape, slot_yScale) = KZRValue(0.5);
        QSL_Self(shape, slot_rot) = KZRValue(0.0);
        QSL_Self(shape, slot_alpha) = KZRValue(1.0);
        QSL_Self(shape, slot_animate) = KZRValue(0.0);
        QSL_Self(shape, slot_selected) = KZRValue(1.0);
        const KZRValue id((double)shape->i_id);
        CInstance* rotator = Make(Asset::obj_ObjectRotator, x, y, -1000);
        QSL_Self(rotator, slot_obj_id) = id;
        QSL_Self(rotator, slot_rot) = QSL_Self(shape, slot_rot);
        CInstance* resizer = Make(Asset::obj_ObjectResizer, x, y, -1000);
        QSL_Self(resizer, slot_obj_id) = id;
        QSL_Self(shape, slot_rotator) = KZRValue((double)rotator->i_id);
        QSL_Self(shape, slot_resizer) = KZRValue((double)resizer->i_id);
        // Its list entry.
        CInstance* list = One("con_ObjectList");
        CInstance* entry = Make(Asset::obj_List_Object, 0, 0, 0);
        QSL_Self(entry, slot_object) = id;
        QSL_Call(list, list, g_FUNC_ds_list_add, QSL_Self(list, slot_object_list), KZRValue((double)entry->i_id));
        QSL_Self(shape, slot_list_id) = KZRValue((double)entry->i_id);
        return shape;
    }
};

// The editor with input and a selected shape; the same with drawn frames read back.
using EditorSelection = EditorSelectionOn<EditorInput>;
using EditorSelectionPixels = EditorSelectionOn<EditorInputPixels>;
