// The built data file of the shape editor, loaded with the compiled project: it loads
// cleanly, binds its code blocks to the project's functions, lays out room0 as the design
// places it, and its instances keep their objects' depths once the room runs.
#include "EditorGame.h"

#include "core/Code.h"
#include "core/CodeTables.h"
#include "gameloop/Event.h"
#include "rooms/RoomTable.h"

#include <set>
#include <sstream>

namespace {

// room0's instances in creation order: their objects and, for the 21 that have one, the
// creation code's index (row 5 holds code 113 and so on up to row 25).
const char* const kRoomObjects[] = {
    "obj_MiddleCrossHair", "con_Canvas", "con_ObjectList", "con_ObjectPreview", "con_Frames",
    "obj_ColorSelector", "obj_ColorSelector", "obj_ColorSelector", "obj_ColorSelector", "obj_ShapeSelector",
    "obj_ShapeSelector", "obj_ColorSelector", "obj_ColorSelector", "obj_ShapeSelector", "obj_ShapeSelector",
    "obj_ShapeSelector", "obj_ShapeSelector", "obj_ShapeSelector", "obj_ShapeSelector", "obj_ShapeSelector",
    "obj_textbox", "obj_textbox", "obj_textbox", "obj_textbox", "obj_textbox",
    "obj_textbox", "obj_Object_Properties", "obj_AnimateCheckbox", "obj_Canvas_FramePreview", "obj_Frame_L",
    "obj_Frame_R", "obj_Play_Frames", "obj_List_Top", "obj_List_Up", "obj_List_Down",
    "obj_List_Bottom", "obj_DeleteAll", "obj_Export", "obj_SaveData",
};
constexpr int kRoomInstances = (int)(sizeof kRoomObjects / sizeof kRoomObjects[0]);

int ExpectedCreationCode(int row) { return row >= 5 && row <= 25 ? 108 + row : -1; }

TEST_F(EditorGame, LoadsWithoutUnknownChunksOrErrors)
{
    Load();
    std::istringstream lines(m_loadOutput);
    for (std::string line; std::getline(lines, line);) {
        std::string lower(line);
        for (char& c : lower)
            c = (char)tolower((unsigned char)c);
        EXPECT_EQ(lower.find("unknown chunk"), std::string::npos) << line;
        EXPECT_EQ(lower.find("error"), std::string::npos) << line;
    }
}

// Every object event runs the compiled function named after its object and event, so the
// description's code indexes and the project's table agree everywhere.
TEST_F(EditorGame, BindsEveryEventToItsCompiledFunction)
{
    Load(false);
    ASSERT_EQ(g_nKZCode, 134);
    ASSERT_NE(Code_GetBinding(8), nullptr);
    EXPECT_STREQ(Code_GetBinding(8)->name, "qsl_Object_con_Canvas_Step_0");
    EXPECT_STREQ(Code_GetBinding(0)->name, "qsl_Script_loadFrame");
    EXPECT_STREQ(Code_GetBinding(113)->name, "qsl_RoomCC_room0_0_Create");
    EXPECT_STREQ(Code_GetBinding(133)->name, "qsl_RoomCC_room0_20_Create");
    EXPECT_EQ(Code_GetBinding(134), nullptr);

    const struct {
        int type;
        const char* word;
    } events[] = {{0, "Create"}, {1, "Destroy"}, {2, "Alarm"}, {3, "Step"}, {8, "Draw"}};
    std::set<int> used;
    ASSERT_EQ(g_ObjectNumber, 38);
    EXPECT_STREQ(Object_Name(0), "obj_Reserved");
    EXPECT_STREQ(Object_Name(37), "con_Music");
    for (int i = 0; i < g_ObjectNumber; ++i)
        for (const auto& e : events) {
            CEvent* ev = Object_Data(i)->GetEventDirect(e.type, 0);
            if (!ev)
                continue;
            ASSERT_NE(ev->m_pCode, nullptr);
            ASSERT_NE(ev->m_pCode->m_pBinding, nullptr);
            EXPECT_EQ(std::string(ev->m_pCode->m_pBinding->name),
                      std::string("qsl_Object_") + Object_Name(i) + "_" + e.word + "_0");
            EXPECT_TRUE(used.insert(ev->m_pCode->m_CodeIndex).second) << ev->m_pCode->m_CodeIndex;
        }
    // The object events hold codes 3 to 112, each once.
    EXPECT_EQ(used.size(), 110u);
    EXPECT_EQ(*used.begin(), 3);
    EXPECT_EQ(*used.rbegin(), 112);
}

TEST_F(EditorGame, PlacesRoomZeroAsDesigned)
{
    Load(false);
    ASSERT_EQ(Room_Number(), 1);
    CRoom* room = Room_Data(0);
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->m_name, "room0");
    EXPECT_EQ(room->m_width, 1024);
    EXPECT_EQ(room->m_height, 768);
    EXPECT_EQ(room->m_speed, 30);
    EXPECT_EQ(room->m_colour, 0x29221Fu);
    ASSERT_EQ(room->m_storageInstances.m_count, kRoomInstances);
    std::set<int> codes;
    for (int row = 0; row < kRoomInstances; ++row) {
        const SRoomStoredInstance& s = room->m_storageInstances.m_pItems[row];
        EXPECT_EQ(s.id, 100001 + row);
        EXPECT_STREQ(Object_Name(s.object), kRoomObjects[row]) << "row " << row;
        const CCode* block = Code_GetEntry(s.codeEntry);
        const int code = block ? block->m_CodeIndex : -1;
        EXPECT_EQ(code, ExpectedCreationCode(row)) << "row " << row;
        if (code >= 0)
            codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 21u);
}

TEST_F(EditorGame, InstancesKeepTheirObjectsDepths)
{
    Load();
    ASSERT_EQ(Frames(1), 1);
    ASSERT_NE(Run_Room, nullptr);
    // The room's instances and the frame slot that the frames controller makes in its Create.
    EXPECT_EQ(Run_Room->m_Active.m_Count, kRoomInstances + 1);
    const std::vector<CInstance*> canvas = Instances("con_Canvas");
    ASSERT_EQ(canvas.size(), 1u);
    EXPECT_EQ(canvas[0]->i_depth, -1000.0f);
    const std::vector<CInstance*> buttons = Instances("obj_ShapeSelector");
    ASSERT_EQ(buttons.size(), 9u);
    for (CInstance* b : buttons)
        EXPECT_EQ(b->i_depth, -10.0f);
    const std::vector<CInstance*> marker = Instances("obj_MiddleCrossHair");
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(marker[0]->i_depth, 100.0f);
    EXPECT_EQ(marker[0]->i_x, 512.0f);
    EXPECT_EQ(marker[0]->i_id, 100001);
}

} // namespace
