// The shape and colour palettes of the built editor: what each of the room's creation codes
// gives its instance, and the buttons and swatches driven through the input path (arming and
// disarming the canvas, hover frames, recolouring the selected shape).
#include "EditorGame.h"

#include "ProjectAssets.h"
#include "QSLCode.h"

#include "core/Code.h"
#include "gameloop/Run.h"

#include <variant>

namespace {

// The code index of the room's creation code n.
constexpr int kFirstRoomCode = 113;

// The instance of the running room whose creation code is room code n; null when none is.
CInstance* WithCreationCode(int n)
{
    for (CInstance* inst = Run_Room ? Run_Room->m_Active.m_pFirst : nullptr; inst; inst = inst->i_next)
        if (inst->i_creationcode && inst->i_creationcode->m_CodeIndex == kFirstRoomCode + n)
            return inst;
    return nullptr;
}

double Number(CInstance* inst, int slot) { return QSL_Real(QSL_Self(inst, slot)); }

class EditorPalette : public EditorGame {};

// What each creation code sets, after the first frame.
struct SCreationCase {
    int code;
    const char* object;
    std::variant<int, std::pair<int, int>, const char*> setting; // colour, sprite pair or field type
};

const SCreationCase kCreationCodes[] = {
    {0, "obj_ColorSelector", 597997},
    {1, "obj_ColorSelector", 14757031},
    {2, "obj_ColorSelector", 2487551},
    {3, "obj_ColorSelector", 2621317},
    {4, "obj_ShapeSelector", std::pair{12, 13}},
    {5, "obj_ShapeSelector", std::pair{10, 11}},
    {6, "obj_ColorSelector", 12596200},
    {7, "obj_ColorSelector", 1533439},
    {8, "obj_ShapeSelector", std::pair{16, 17}},
    {9, "obj_ShapeSelector", std::pair{20, 21}},
    {10, "obj_ShapeSelector", std::pair{22, 23}},
    {11, "obj_ShapeSelector", std::pair{24, 25}},
    {12, "obj_ShapeSelector", std::pair{35, 36}},
    {13, "obj_ShapeSelector", std::pair{37, 38}},
    {14, "obj_ShapeSelector", std::pair{39, 40}},
    {15, "obj_textbox", "X Dif"},
    {16, "obj_textbox", "X Scale"},
    {17, "obj_textbox", "Y Dif"},
    {18, "obj_textbox", "Y Scale"},
    {19, "obj_textbox", "Rotation"},
    {20, "obj_textbox", "Alpha"},
};

TEST_F(EditorPalette, EveryCreationCodeSetsItsInstance)
{
    Load();
    ASSERT_EQ(Frames(1), 1);
    for (const SCreationCase& c : kCreationCodes) {
        SCOPED_TRACE(c.code);
        CInstance* inst = WithCreationCode(c.code);
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(inst->i_objindex, Object_Find(c.object));
        if (const int* colour = std::get_if<int>(&c.setting)) {
            EXPECT_EQ(Number(inst, slot_color), *colour);
            // The swatch sprite is the instance's own, and nothing is chosen at start.
            EXPECT_EQ(Number(inst, slot_spriteIndex), Asset::spr_swatch);
            EXPECT_EQ(Number(inst, slot_active), 0);
        } else if (const auto* pair = std::get_if<std::pair<int, int>>(&c.setting)) {
            EXPECT_EQ(Number(inst, slot_spriteIndex), pair->first);
            EXPECT_EQ(Number(inst, slot_outlineIndex), pair->second);
            EXPECT_EQ(Number(inst, slot_active), 0);
        } else {
            const char* type = RV_Text(&QSL_Self(inst, slot_type));
            ASSERT_NE(type, nullptr);
            EXPECT_STREQ(type, std::get<const char*>(c.setting));
        }
    }
    EXPECT_EQ(Instances("obj_ColorSelector").size(), 6u);
    EXPECT_EQ(Instances("obj_ShapeSelector").size(), 9u);
}

} // namespace
