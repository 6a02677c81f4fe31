// The editor run through its input for the frame tests: started, with helpers that click the
// frame slot, the shape palette, the canvas and the object list, and that read the frames
// controller's list, a frame's maps and the object list back.
#pragma once

#include "EditorInput.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "gameloop/Command.h"

#include <algorithm>
#include <vector>

template <class Base>
class EditorFramesOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->m_loaded) {
            ASSERT_NO_FATAL_FAILURE(this->Load());
        }
        this->Step();
    }

    CInstance* Controller() { return this->Instances("con_Frames").at(0); }
    CInstance* Slot() { return this->Instances("obj_FramePreview").at(0); }
    // The instances whose ids a ds_list holds, in list order.
    static std::vector<CInstance*> Listed(const KZRValue& list)
    {
        std::vector<CInstance*> out;
        const int n = (int)QSL_Real(Call(g_FUNC_ds_list_size, list));
        for (int i = 0; i < n; ++i)
            out.push_back(Instance_Find((int)QSL_Real(Call(g_FUNC_ds_list_find_value, list, (double)i))));
        return out;
    }
    // frames of the controller, in animation order.
    std::vector<CInstance*> FrameList() { return Listed(QSL_Self(Controller(), slot_frames)); }
    // The object list's entries, backmost first.
    std::vector<CInstance*> ListedEntries() { return Listed(QSL_Self(this->Instances("con_ObjectList").at(0), slot_object_list)); }
    // The value of key in each of the frame's maps, in map order.
    static std::vector<double> MapValues(CInstance* frame, const char* key)
    {
        std::vector<double> out;
        const KZRValue list = QSL_Self(frame, slot_object_list);
        const int n = (int)QSL_Real(Call(g_FUNC_ds_list_size, list));
        for (int i = 0; i < n; ++i)
            out.push_back(QSL_Real(Call(g_FUNC_ds_map_find_value, Call(g_FUNC_ds_list_find_value, list, (double)i), key)));
        return out;
    }

    // A click on the frame slot where it stands.
    void NewFrame()
    {
        CInstance* slot = Slot();
        this->Click((int)slot->i_x, (int)slot->i_y);
    }
    // Arms the canvas with the circle of the shape palette (a press on the armed button would
    // disarm it).
    void ChooseCircle()
    {
        if (QSL_Real(QSL_Self(this->Instances("con_Canvas").at(0), slot_sprite_to_draw)) != Asset::spr_circle)
            this->Click(48, 146);
    }
    // A click on the canvas; the shape it placed.
    CInstance* PlaceShape(int x, int y)
    {
        const std::vector<CInstance*> before = this->Instances("obj_Canvas_Object");
        this->Click(x, y);
        for (CInstance* s : this->Instances("obj_Canvas_Object"))
            if (std::find(before.begin(), before.end(), s) == before.end())
                return s;
        ADD_FAILURE() << "no shape placed at " << x << "," << y;
        return nullptr;
    }
    // A click on the entry at position i of an object list holding n entries (the controller
    // at (868, 110) lays them out gap 12 apart, the last one topmost).
    void SelectEntry(int i, int n) { this->Click(868, 110 + (n - i) * 12); }
    // A frame made and appended to frames without the slot, as the loader may do.
    CInstance* MakeFrameDirectly()
    {
        CInstance* frame = Command_Create_Depth(Asset::obj_Frame, 0, 0, 0);
        EXPECT_NE(frame, nullptr);
        Call(g_FUNC_ds_list_add, QSL_Self(Controller(), slot_frames), (double)frame->i_id);
        return frame;
    }
};

using EditorFramesFixture = EditorFramesOn<EditorInput>;
