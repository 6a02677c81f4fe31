// The shape property map: the eleven keys in record order with the variables they mirror, a
// record made from a placed shape, its update (which never rewrites "ID Number") and the
// search of a frame's list by ID Number within the comparison tolerance.
#include "EditorGame.h"
#include "EditorVars.h"

#include "ProjectAssets.h"
#include "ShapeRecord.h"

#include "gameloop/Command.h"

namespace {

// ID Number leads the record although its slot is 10, so a key's place in the record is not its
// slot: Color is second and has slot 0.
TEST(ShapeRecordKeys, MirrorTheShapeVariablesInRecordOrder)
{
    const struct {
        const char* key;
        int slot;
        double defaultValue;
    } expected[] = {
        {"ID Number", 10, 0}, {"Color", 0, 16777215}, {"Sprite Index", 1, 0}, {"Outline Index", 2, 0},
        {"X Dif", 3, 0},      {"Y Dif", 4, 0},         {"X Scale", 5, 0.5},   {"Y Scale", 6, 0.5},
        {"Rotation", 7, 0},   {"Animating", 8, 0},     {"Alpha", 9, 1},
    };
    // This has to stop the test on a mismatch, because the loop below indexes the expected rows up
    // to SHAPE_RECORD_KEYS.
    ASSERT_EQ(SHAPE_RECORD_KEYS, (int)std::size(expected));
    for (int i = 0; i < SHAPE_RECORD_KEYS; ++i) {
        EXPECT_STREQ(g_ShapeRecordKeys[i].key, expected[i].key);
        EXPECT_EQ(g_ShapeRecordKeys[i].slot, expected[i].slot) << expected[i].key;
        EXPECT_EQ(g_ShapeRecordKeys[i].defaultValue, expected[i].defaultValue) << expected[i].key;
    }
}

// Each test gets a loaded game that has run one frame, and an empty list standing for a frame's
// list of records.
class ShapeRecord : public EditorGame {
protected:
    void SetUp() override
    {
        EditorGame::SetUp();
        Load();
        ASSERT_EQ(Frames(1), 1);
        // The list comes after Load() because the call goes through the function's index, which
        // loading fills in.
        m_list = Call(g_FUNC_ds_list_create);
    }
    // A placed shape holding the values first + 0, first + 1, ... in record order.
    CInstance* Shape(double first)
    {
        CInstance* shape = Command_Create_Depth(Asset::obj_Canvas_Object, 300, 400, 0);
        EXPECT_NE(shape, nullptr);
        // Distinct values expose a swapped key: Shape(10) stores 10 for ID Number, 11 for Color
        // and so on up to 20 for Alpha.
        for (int i = 0; i < SHAPE_RECORD_KEYS; ++i)
            QSL_Self(shape, g_ShapeRecordKeys[i].slot) = KZRValue(first + i);
        return shape;
    }
    // This is the instance's own id, which tells the record functions which shape to read; it is
    // not the shape's "ID Number" variable.
    static KZRValue Id(CInstance* shape) { return KZRValue((double)shape->i_id); }
    double Value(const KZRValue& map, const char* key) { return QSL_Real(Call(g_FUNC_ds_map_find_value, map, key)); }

    KZRValue m_list;
};

TEST_F(ShapeRecord, MadeFromTheShapeAndAppendedToTheList)
{
    CInstance* shape = Shape(10);
    const KZRValue map = ShapeRecord_Make(shape, shape, Id(shape), m_list);
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_list_size, m_list)), 1);
    EXPECT_TRUE(QSL_Eq(Call(g_FUNC_ds_list_find_value, m_list, 0.0), map));
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, map)), SHAPE_RECORD_KEYS);
    for (int i = 0; i < SHAPE_RECORD_KEYS; ++i)
        EXPECT_EQ(Value(map, g_ShapeRecordKeys[i].key), 10 + i) << g_ShapeRecordKeys[i].key;
}

TEST_F(ShapeRecord, UpdateRewritesEveryKeyButTheIdNumber)
{
    CInstance* shape = Shape(10);
    const KZRValue map = ShapeRecord_Make(shape, shape, Id(shape), m_list);
    // The ID Number variable changes too, from 10 to 50, so finding 10 in the map afterwards
    // proves that the update skipped that key.
    for (int i = 0; i < SHAPE_RECORD_KEYS; ++i)
        QSL_Self(shape, g_ShapeRecordKeys[i].slot) = KZRValue(50.0 + i);
    ShapeRecord_Update(shape, shape, Id(shape), map);
    EXPECT_EQ(Value(map, "ID Number"), 10);
    for (int i = 1; i < SHAPE_RECORD_KEYS; ++i)
        EXPECT_EQ(Value(map, g_ShapeRecordKeys[i].key), 50 + i) << g_ShapeRecordKeys[i].key;
    // Unchanged sizes show that the update replaced values in place and added neither a key nor a
    // second record.
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, map)), SHAPE_RECORD_KEYS);
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_list_size, m_list)), 1);
}

TEST_F(ShapeRecord, FoundByIdNumberWithinTheTolerance)
{
    // With two records, a search for 2 has to pass over the first entry.
    CInstance* first = Shape(1);
    CInstance* second = Shape(2);
    const KZRValue one = ShapeRecord_Make(first, first, Id(first), m_list);
    const KZRValue two = ShapeRecord_Make(second, second, Id(second), m_list);
    EXPECT_TRUE(QSL_Eq(ShapeRecord_Find(nullptr, nullptr, m_list, KZRValue(1.0)), one));
    EXPECT_TRUE(QSL_Eq(ShapeRecord_Find(nullptr, nullptr, m_list, KZRValue(2 + g_QSLMathEpsilon / 2)), two));
    // An offset of 1e-6 lies outside the tolerance, so the search gives -1, the same result as for
    // the empty list below.
    EXPECT_EQ(QSL_Real(ShapeRecord_Find(nullptr, nullptr, m_list, KZRValue(2 + 1e-6))), -1);
    EXPECT_EQ(QSL_Real(ShapeRecord_Find(nullptr, nullptr, Call(g_FUNC_ds_list_create), KZRValue(1.0))), -1);
}

} // namespace
