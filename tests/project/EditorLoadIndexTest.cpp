// The loader over a long saved index: its keys are walked once, and no more shapes are built
// than the canvas holds.
#include "EditorFrameSupport.h"
#include "EditorFrames.h"

#include "support/ErrorLines.h"

#include <string>

namespace {

constexpr int kSaveX = 96, kSaveY = 504;
constexpr int kCanvasShapes = 33;

using LoadIndex = EditorFramesFixture;

// An index of 5,000 positions, each naming one of three saved shape files, loads at start as
// the canvas's 33 shapes in their order, with one line saying the rest was left.
TEST_F(LoadIndex, AFiveThousandEntryIndexLoadsAsManyShapesAsTheCanvasHolds)
{
    ChooseCircle();
    for (int k = 0; k < 3; ++k)
        ASSERT_NE(PlaceShape(300 + 100 * k, 300), nullptr);
    NewFrame();
    const KZRValue maps = QSL_Self(FrameList().at(0), slot_object_list);
    std::string files[3];
    for (int j = 0; j < 3; ++j)
        files[j] = std::to_string(j) + "_" + std::to_string((int)QSL_Real(Call(g_FUNC_ds_list_find_value, maps, (double)j)));
    EXPECT_EQ(Shown([&] { Click(kSaveX, kSaveY); }), "Frame 1 saved!\n");
    const KZRValue index = Call(g_FUNC_ds_map_create);
    for (int position = 0; position < 5000; ++position) {
        const std::string key = std::to_string(position) + "_" + std::to_string(position + 1);
        Call(g_FUNC_ds_map_add, index, key.c_str(), files[position % 3].c_str());
    }
    Call(g_FUNC_ds_map_secure_save, index, (SaveArea() + "frame1_data.dat").c_str());
    End();

    ASSERT_NO_FATAL_FAILURE(Load());
    std::string lines;
    {
        ErrorLines log;
        Step();
        lines = log.Text();
    }
    const std::vector<CInstance*> frames = Instances("obj_Frame");
    ASSERT_EQ(frames.size(), 1u);
    std::vector<double> expected;
    for (int k = 0; k < kCanvasShapes; ++k)
        expected.push_back(k % 3 + 1);
    EXPECT_EQ(MapValues(frames[0], "ID Number"), expected);
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_NE(lines.find("frame1_data.dat\" names more shapes than the canvas holds: only positions 0 to 32 are read"),
              std::string::npos)
        << lines;
}

} // namespace
