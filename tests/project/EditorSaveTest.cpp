// The save button and the loader: a click writes the first frame's shape records to files of
// their own and the index naming them, after the message and only when a frame exists; at start
// the loader rebuilds the saved frame, inactive, and leaves the canvas empty. An index the
// secure reader refuses loads nothing and is left as it is.
#include "EditorFrameSupport.h"
#include "EditorFrames.h"

#include "support/ErrorLines.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr int kSaveX = 96, kSaveY = 504;
const char* const kNoFrame = "You have not created a Frame. Please create a frame, then save again.";

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}
// The names in a folder.
std::vector<std::string> Files(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(dir, ignored))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A console that notes, with each line written on it, what standard error held by then.
struct WriteWitness : tagIConsole {
    explicit WriteWitness(const StderrTap& tap) : m_tap(tap) {}
    bool Create(const wchar_t*, bool) override { return true; }
    void Output(const char* fmt, ...) override
    {
        char text[1024];
        va_list args;
        va_start(args, fmt);
        vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        m_lines.push_back({text, m_tap.Text()});
    }
    struct Line {
        std::string text, stderrSoFar;
    };
    const StderrTap& m_tap;
    std::vector<Line> m_lines;
};

class Save : public EditorFrameRow {
protected:
    void SetUp() override
    {
        EditorFrameRow::SetUp();
        Load();
        Step();
    }
    std::string ClickSave()
    {
        return Shown([&] { Click(kSaveX, kSaveY); });
    }
    // Three records, ID Numbers 1 to 3, each value distinct.
    static std::vector<KZRValue> ThreeRecords()
    {
        std::vector<KZRValue> records;
        for (int i = 1; i <= 3; ++i)
            records.push_back(Record({{"ID Number", i}, {"Color", 597997.0 * i}, {"Sprite Index", Asset::spr_circle},
                                      {"Outline Index", Asset::spr_circle_outline}, {"X Dif", -12.0 * i},
                                      {"Y Dif", 40.0 + i}, {"X Scale", 0.25 * i}, {"Y Scale", 0.5 + i},
                                      {"Rotation", 30.0 * i}, {"Animating", i == 2 ? 1.0 : 0.0}, {"Alpha", 0.5}}));
        return records;
    }
    static std::string FileName(int position, const KZRValue& map)
    {
        return std::to_string(position) + "_" + std::to_string((int)QSL_Real(map));
    }
    // A saved map read back, or -1.
    KZRValue ReadBack(const std::string& name)
    {
        return Call(g_FUNC_ds_map_secure_load, (SaveArea() + name).c_str());
    }
    static std::string Text(const KZRValue& v) { return RV_Text(&v) ? RV_Text(&v) : "<not a string>"; }
};

TEST_F(Save, WithoutAFrameOnlyTheMessageIsShown)
{
    const std::vector<uint8_t> old = {1, 2, 3};
    std::filesystem::create_directories(SaveArea());
    Write(SaveArea() + "frame1_data.dat", old);
    EXPECT_EQ(ClickSave(), std::string(kNoFrame) + "\n");
    EXPECT_EQ(Files(SaveArea()), std::vector<std::string>{"frame1_data.dat"});
    EXPECT_EQ(Bytes(SaveArea() + "frame1_data.dat"), old);
}

TEST_F(Save, WritesEachRecordAndTheIndexNamingThem)
{
    const std::vector<KZRValue> records = ThreeRecords();
    Frame(127, 47, true, records);
    // A second frame is not saved.
    Frame(243, 47, false, {Record({{"ID Number", 9}})});
    EXPECT_EQ(ClickSave(), "Frame 1 saved!\n");

    const KZRValue index = ReadBack("frame1_data.dat");
    ASSERT_NE(QSL_Real(index), -1);
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, index)), 3);
    std::vector<std::string> expectedFiles = {"frame1_data.dat"};
    for (int j = 0; j < 3; ++j) {
        const std::string name = FileName(j, records[(size_t)j]);
        expectedFiles.push_back(name);
        EXPECT_EQ(Text(Call(g_FUNC_ds_map_find_value, index, name.c_str())), name);
        const KZRValue shape = ReadBack(name);
        ASSERT_NE(QSL_Real(shape), -1) << name;
        EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, shape)), SHAPE_RECORD_KEYS);
        for (const SShapeRecordKey& k : g_ShapeRecordKeys)
            EXPECT_EQ(Value(shape, k.key), Value(records[(size_t)j], k.key)) << name << " " << k.key;
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(Files(SaveArea()), expectedFiles);
}

// The message is shown before the first file is touched: with the first shape's file blocked
// (a folder in its place) the write's failure line finds the message already out.
TEST_F(Save, TheMessageComesBeforeAnyWrite)
{
    const std::vector<KZRValue> records = ThreeRecords();
    Frame(127, 47, true, records);
    std::filesystem::create_directories(SaveArea() + FileName(0, records[0]));
    StderrTap tap;
    WriteWitness witness(tap);
    {
        ErrorLines quiet;
        rel_csol = &witness;
        Click(kSaveX, kSaveY);
    }
    ASSERT_FALSE(witness.m_lines.empty());
    EXPECT_NE(witness.m_lines[0].text.find(FileName(0, records[0])), std::string::npos) << witness.m_lines[0].text;
    // (The failed write adds the system's own reason after it.)
    EXPECT_EQ(Messages(witness.m_lines[0].stderrSoFar).rfind("Frame 1 saved!\n", 0), 0u)
        << witness.m_lines[0].stderrSoFar;
}

// A second save names only its own files; older shape files stay, and only the index is
// replaced. An empty frame writes an index of an empty map.
TEST_F(Save, ASecondSaveReplacesOnlyTheIndex)
{
    const std::vector<KZRValue> records = ThreeRecords();
    CInstance* frame = Frame(127, 47, true, records);
    ClickSave();
    const std::vector<std::string> first = Files(SaveArea());
    ASSERT_EQ(first.size(), 4u);

    QSL_Self(frame, slot_object_list) = List({});
    EXPECT_EQ(ClickSave(), "Frame 1 saved!\n");
    EXPECT_EQ(Files(SaveArea()), first);
    EXPECT_EQ(std::filesystem::file_size(SaveArea() + "frame1_data.dat"), 88u);
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, ReadBack("frame1_data.dat"))), 0);
}

// Through the editor's own input: shapes placed, a frame made by the slot, the save button
// pressed; a restart is a second load of the game on the same save area.
class SaveClicks : public EditorFramesFixture {
protected:
    void Restart()
    {
        End();
        ASSERT_NO_FATAL_FAILURE(Load());
        Step();
    }
    // Loads the game again and runs its first step (the save's load); lines takes the console
    // lines the step wrote.
    void LoadAndStep(std::string& lines)
    {
        ASSERT_NO_FATAL_FAILURE(Load());
        ErrorLines log;
        Step();
        lines = log.Text();
    }
    std::string ClickSave()
    {
        return Shown([&] { Click(kSaveX, kSaveY); });
    }
    static std::string Text(const KZRValue& v) { return RV_Text(&v) ? RV_Text(&v) : "<not a string>"; }
};

TEST_F(SaveClicks, ThreeShapesAreSavedAndComeBackAfterARestart)
{
    ChooseCircle();
    const int places[3][2] = {{400, 300}, {600, 500}, {300, 600}};
    for (const auto& p : places)
        ASSERT_NE(PlaceShape(p[0], p[1]), nullptr);
    NewFrame();
    CInstance* frame = FrameList().at(0);
    const KZRValue maps = QSL_Self(frame, slot_object_list);
    ASSERT_EQ(QSL_Real(Call(g_FUNC_ds_list_size, maps)), 3);

    EXPECT_EQ(ClickSave(), "Frame 1 saved!\n");
    const KZRValue index = Call(g_FUNC_ds_map_secure_load, (SaveArea() + "frame1_data.dat").c_str());
    ASSERT_NE(QSL_Real(index), -1);
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, index)), 3);
    for (int j = 0; j < 3; ++j) {
        const KZRValue map = Call(g_FUNC_ds_list_find_value, maps, (double)j);
        const std::string name = std::to_string(j) + "_" + std::to_string((int)QSL_Real(map));
        EXPECT_EQ(Text(Call(g_FUNC_ds_map_find_value, index, name.c_str())), name);
        const KZRValue shape = Call(g_FUNC_ds_map_secure_load, (SaveArea() + name).c_str());
        ASSERT_NE(QSL_Real(shape), -1) << name;
        EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, shape)), SHAPE_RECORD_KEYS) << name;
        for (const SShapeRecordKey& k : g_ShapeRecordKeys)
            EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_find_value, shape, k.key)),
                      QSL_Real(Call(g_FUNC_ds_map_find_value, map, k.key)))
                << name << " " << k.key;
    }

    Restart();
    std::vector<CInstance*> frames = Instances("obj_Frame");
    ASSERT_EQ(frames.size(), 1u);
    frame = frames[0];
    EXPECT_EQ(FrameList(), frames);
    EXPECT_EQ(frame->i_x, 127);
    EXPECT_EQ(frame->i_y, 47);
    EXPECT_EQ(Var(frame, slot_active), 0);
    EXPECT_EQ(Var(frame, slot_frame_num), 1);
    EXPECT_EQ(Var(Controller(), slot_current_frame), 1);
    EXPECT_EQ(Var(Slot(), slot_frame_number), 2);
    EXPECT_EQ(Var(Slot(), slot_active), 1);
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_TRUE(ListedEntries().empty());
    // The loaded ID Numbers are kept clear of the next new shape's.
    EXPECT_EQ(Var(Instances("con_Canvas").at(0), slot_inst_depth), -3);

    // A press on the frame brings the three shapes back in their order.
    Click(127, 47);
    const std::vector<CInstance*> entries = ListedEntries();
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        CInstance* shape = Instance_Find((int)Var(entries[(size_t)i], slot_object));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(Var(shape, slot_id_number), i + 1);
        EXPECT_EQ(shape->i_x, places[i][0]);
        EXPECT_EQ(shape->i_y, places[i][1]);
    }
    // A new shape takes the next ID Number and a map of its own.
    ChooseCircle();
    CInstance* added = PlaceShape(700, 200);
    ASSERT_NE(added, nullptr);
    Step();
    EXPECT_EQ(Var(added, slot_id_number), 4);
    EXPECT_EQ(MapValues(frame, "ID Number"), (std::vector<double>{1, 2, 3, 4}));
}

// "SAVE FRAME 1" saves the frame the row shows in slot 1: after "<" has moved the second frame
// there, that frame is saved and comes back after a restart.
TEST_F(SaveClicks, TheFrameInSlotOneIsSaved)
{
    ChooseCircle();
    ASSERT_NE(PlaceShape(400, 300), nullptr);
    NewFrame();
    NewFrame();
    // The second frame is the one being edited: a third shape goes only into it.
    ChooseCircle();
    ASSERT_NE(PlaceShape(600, 500), nullptr);
    const std::vector<CInstance*> made = FrameList();
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(MapValues(made[1], "ID Number"), (std::vector<double>{1, 2}));
    ASSERT_EQ(MapValues(made[0], "ID Number"), (std::vector<double>{1}));
    Click(22, 47); // "<": the active second frame moves to slot 1
    ASSERT_EQ(FrameList(), (std::vector<CInstance*>{made[1], made[0]}));

    EXPECT_EQ(ClickSave(), "Frame 1 saved!\n");
    const KZRValue index = Call(g_FUNC_ds_map_secure_load, (SaveArea() + "frame1_data.dat").c_str());
    ASSERT_NE(QSL_Real(index), -1);
    EXPECT_EQ(QSL_Real(Call(g_FUNC_ds_map_size, index)), 2);
    Restart();
    ASSERT_EQ(Instances("obj_Frame").size(), 1u);
    EXPECT_EQ(MapValues(Instances("obj_Frame")[0], "ID Number"), (std::vector<double>{1, 2}));
}

TEST_F(SaveClicks, AnEmptyFrameWritesAnEmptyIndexAndComesBackEmpty)
{
    NewFrame();
    EXPECT_EQ(ClickSave(), "Frame 1 saved!\n");
    EXPECT_EQ(std::filesystem::file_size(SaveArea() + "frame1_data.dat"), 88u);
    Restart();
    ASSERT_EQ(Instances("obj_Frame").size(), 1u);
    EXPECT_EQ(MapValues(Instances("obj_Frame")[0], "ID Number"), std::vector<double>{});
    EXPECT_EQ(Var(Controller(), slot_current_frame), 1);
}

// An index with one byte of its machine tag changed is refused: no frame, the game goes on, and
// the file stays as it was.
TEST_F(SaveClicks, AChangedTagByteLoadsNoFrameAndLeavesTheFile)
{
    ChooseCircle();
    ASSERT_NE(PlaceShape(400, 300), nullptr);
    NewFrame();
    ClickSave();
    End();
    std::vector<uint8_t> index = Bytes(SaveArea() + "frame1_data.dat");
    ASSERT_GT(index.size(), 80u);
    index[0] ^= 0x01;
    Write(SaveArea() + "frame1_data.dat", index);
    const std::vector<std::string> files = Files(SaveArea());

    std::string lines;
    ASSERT_NO_FATAL_FAILURE(LoadAndStep(lines));
    Step(5);
    EXPECT_TRUE(Run_Running);
    EXPECT_TRUE(Instances("obj_Frame").empty());
    EXPECT_TRUE(FrameList().empty());
    EXPECT_EQ(Var(Controller(), slot_current_frame), 0);
    EXPECT_EQ(Var(Slot(), slot_frame_number), 1);
    EXPECT_EQ(Bytes(SaveArea() + "frame1_data.dat"), index);
    EXPECT_EQ(Files(SaveArea()), files);
    std::istringstream in(lines);
    int naming = 0;
    for (std::string line; std::getline(in, line);)
        naming += line.find("frame1_data.dat") != std::string::npos;
    EXPECT_EQ(naming, 1) << lines;
}

// Positions of two digits are told apart from one-digit ones by the underscore.
TEST_F(SaveClicks, TwelveShapesComeBackOnceEachInSavedOrder)
{
    ChooseCircle();
    for (int k = 0; k < 12; ++k)
        ASSERT_NE(PlaceShape(250 + 45 * k, 200 + 40 * k), nullptr);
    NewFrame();
    ClickSave();
    Restart();
    Click(127, 47);
    const std::vector<CInstance*> entries = ListedEntries();
    ASSERT_EQ(entries.size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(Var(Instance_Find((int)Var(entries[(size_t)k], slot_object)), slot_id_number), k + 1) << k;
}

// A shape file that is missing or refused builds no shape and is named on the debug console;
// a slot number that no slot has makes no frame. No file is touched.
TEST_F(SaveClicks, AMissingShapeFileOrSlotLeavesItsPartOut)
{
    ChooseCircle();
    for (int k = 0; k < 3; ++k)
        ASSERT_NE(PlaceShape(300 + 100 * k, 300), nullptr);
    NewFrame();
    const KZRValue maps = QSL_Self(FrameList().at(0), slot_object_list);
    const std::string second = "1_" + std::to_string((int)QSL_Real(Call(g_FUNC_ds_list_find_value, maps, 1.0)));
    ClickSave();
    End();
    std::filesystem::remove(SaveArea() + second);
    const std::vector<std::string> files = Files(SaveArea());

    std::string lines;
    ASSERT_NO_FATAL_FAILURE(LoadAndStep(lines));
    ASSERT_EQ(Instances("obj_Frame").size(), 1u);
    EXPECT_EQ(MapValues(Instances("obj_Frame")[0], "ID Number"), (std::vector<double>{1, 3}));
    EXPECT_NE(lines.find(second), std::string::npos) << lines;

    // The loader asked for a frame number no slot has.
    CInstance* save = Instances("obj_SaveData").at(0);
    {
        ErrorLines log;
        KZRValue result;
        KZRValue argv[] = {QSL_Arg("frame1_data.dat"), KZRValue(5.0)};
        KZRValue* argp[] = {&argv[0], &argv[1]};
        qsl_Script_loadFrame(save, save, result, 2, argp);
        lines = log.Text();
    }
    Step();
    EXPECT_EQ(Instances("obj_Frame").size(), 1u);
    EXPECT_EQ(Var(Controller(), slot_current_frame), 1);
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_NE(lines.find("frame1_data.dat"), std::string::npos) << lines;
    EXPECT_EQ(Files(SaveArea()), files);
}

// An index with a gap (no key for position 1) and a shape file whose map lacks a value: both
// positions build no shape, each named on the debug console; the rest loads.
TEST_F(SaveClicks, AGapInTheIndexOrAShapeWithoutItsValuesBuildsNoShape)
{
    ChooseCircle();
    for (int k = 0; k < 4; ++k)
        ASSERT_NE(PlaceShape(300 + 100 * k, 300), nullptr);
    NewFrame();
    const KZRValue maps = QSL_Self(FrameList().at(0), slot_object_list);
    auto name = [&](int j) {
        return std::to_string(j) + "_" + std::to_string((int)QSL_Real(Call(g_FUNC_ds_list_find_value, maps, (double)j)));
    };
    ClickSave();
    // The index loses position 1; the shape file of position 2 loses its "Alpha".
    const KZRValue index = Call(g_FUNC_ds_map_create);
    for (int j : {0, 2, 3})
        Call(g_FUNC_ds_map_add, index, name(j).c_str(), name(j).c_str());
    Call(g_FUNC_ds_map_secure_save, index, (SaveArea() + "frame1_data.dat").c_str());
    const KZRValue third = Call(g_FUNC_ds_map_secure_load, (SaveArea() + name(2)).c_str());
    const KZRValue lacking = Call(g_FUNC_ds_map_create);
    for (const SShapeRecordKey& k : g_ShapeRecordKeys)
        if (std::string(k.key) != "Alpha")
            Call(g_FUNC_ds_map_add, lacking, k.key, Call(g_FUNC_ds_map_find_value, third, k.key));
    Call(g_FUNC_ds_map_secure_save, lacking, (SaveArea() + name(2)).c_str());
    End();

    std::string lines;
    ASSERT_NO_FATAL_FAILURE(LoadAndStep(lines));
    ASSERT_EQ(Instances("obj_Frame").size(), 1u);
    // Three keys are left, so positions 0 to 2 are read: 1 has no key, 2 lacks a value.
    EXPECT_EQ(MapValues(Instances("obj_Frame")[0], "ID Number"), std::vector<double>{1});
    EXPECT_NE(lines.find("position 1"), std::string::npos) << lines;
    EXPECT_NE(lines.find(name(2)), std::string::npos) << lines;
}

} // namespace
