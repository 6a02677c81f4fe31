// The object list in the running editor: shapes placed with their entries, the list's order,
// and the instances' variables read back by instance id.
#pragma once

#include "EditorInput.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "containers/DsList.h"
#include "containers/DsTables.h"
#include "gameplay/GameFunctionsInstance.h"

#include <algorithm>
#include <vector>

template <class Base>
class EditorListOn : public Base {
protected:
    // Loads the editor (unless the fixture has), starts room0 before any input arrives and
    // runs its first step.
    void Start()
    {
        if (!this->m_loaded)
            this->Load();
        this->Frames(0);
        this->Step();
    }
    // A built-in variable of an instance.
    static double BuiltIn(int inst, const SKZVar& var) { return QSL_Real(QSL_GetBuiltIn(inst, var)); }
    // The entry ids of con_ObjectList's object_list, position 0 first.
    static std::vector<int> ObjectList()
    {
        std::vector<int> out;
        CDS_List* list = DS_GetList((int)Var(Asset::con_ObjectList, slot_object_list));
        EXPECT_NE(list, nullptr);
        for (int i = 0; list && i < list->Size(); ++i)
            out.push_back((int)REAL_RValue(list->GetValue(i)));
        return out;
    }
    // The ids of the live instances of an object (destroyed ones wait in its list until the
    // frame's end).
    std::vector<int> Ids(const char* object)
    {
        std::vector<int> out;
        for (CInstance* inst : this->Instances(object))
            if (!inst->i_destroyed)
                out.push_back(inst->i_id);
        return out;
    }
    // Makes a circle in the colour at (x, y) with its entry, as the canvas controller does (for
    // fixtures whose pointer does not reach the room); the shape's id.
    int Place(int x, int y, int color = QSL_WHITE)
    {
        const int shape = Create(x, y, Asset::obj_Canvas_Object);
        SetVar(shape, slot_color, color);
        SetVar(shape, slot_spriteIndex, Asset::spr_circle);
        SetVar(shape, slot_outlineIndex, Asset::spr_circle_outline);
        SetVar(shape, slot_id_number, ++m_placed);
        const int entry = Create(0, 0, Asset::obj_List_Object);
        SetVar(entry, slot_spriteIndex, Asset::spr_circle);
        SetVar(entry, slot_outlineIndex, Asset::spr_circle_outline);
        SetVar(entry, slot_color, color);
        SetVar(entry, slot_object, shape);
        SetVar(shape, slot_list_id, entry);
        return shape;
    }
    // Places a circle at (x, y) through the input, as the user does: the circle button arms the
    // canvas (unless it is armed), a swatch press before and after gives the shape its colour,
    // a press on the canvas places it. The new shape's id.
    int PlaceByClicks(int x, int y, int swatch = -1)
    {
        const std::vector<int> before = Ids("obj_Canvas_Object");
        if (swatch >= 0)
            this->Click((int)BuiltIn(swatch, g_VAR_x), (int)BuiltIn(swatch, g_VAR_y));
        if (Var(Asset::con_Canvas, slot_sprite_to_draw) == QSL_NOONE)
            this->Click(CIRCLE_X, CIRCLE_Y);
        this->Click(x, y);
        if (swatch >= 0)
            this->Click((int)BuiltIn(swatch, g_VAR_x), (int)BuiltIn(swatch, g_VAR_y));
        for (int shape : Ids("obj_Canvas_Object"))
            if (std::find(before.begin(), before.end(), shape) == before.end())
                return shape;
        ADD_FAILURE() << "no shape placed at " << x << "," << y;
        return -1;
    }
    // The instance of the object placed at (x, y) in the room.
    int At(const char* object, int x, int y)
    {
        for (int inst : Ids(object))
            if (BuiltIn(inst, g_VAR_x) == x && BuiltIn(inst, g_VAR_y) == y)
                return inst;
        ADD_FAILURE() << "no " << object << " at " << x << "," << y;
        return -1;
    }
    // The circle button (creation code 5) in the room.
    static constexpr int CIRCLE_X = 48, CIRCLE_Y = 146;

    static int Create(double x, double y, int object)
    {
        RValue args[4];
        args[0] = KZRValue(x);
        args[1] = KZRValue(y);
        args[2] = KZRValue(0.0);
        args[3] = KZRValue((double)object);
        KZRValue result;
        F_InstanceCreateDepth(result, nullptr, nullptr, 4, args);
        return (int)REAL_RValue(&result);
    }
    int m_placed = 0;

    // The entry of a shape.
    static int EntryOf(int shape) { return (int)Var(shape, slot_list_id); }
};

// The list with input; with input and drawn frames.
using EditorList = EditorListOn<EditorInput>;
using EditorListPixelsBase = EditorListOn<EditorInputPixels>;
