// The save button and the loader: a click writes the first frame's shape records to files of
// their own and the index naming them, after the message and only when a frame exists; at start
// the loader rebuilds the saved frame, inactive, and leaves the canvas empty. An index the
// secure reader refuses loads nothing and is left as it is.
#include "EditorFrameSupport.h"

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
        Start();
    }
    // Loads the game (again, on the same save area) and runs its first step.
    void Start()
    {
        Load();
        Step();
        // TODO(editor frames): the controller's Create makes the list once it is on main.
        if ((Frames().kind & KIND_MASK) != KIND_NUMBER)
            QSL_Set(Asset::con_Frames, slot_frames, List({}));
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

// An index with one byte of its machine tag changed is refused: no frame, the game runs on, the
// file stays as it was, and one debug line names it.
TEST_F(Save, ARefusedIndexLoadsNothingAndIsLeftAlone)
{
    Frame(127, 47, true, ThreeRecords());
    ClickSave();
    End();
    std::vector<uint8_t> index = Bytes(SaveArea() + "frame1_data.dat");
    ASSERT_GT(index.size(), 10u);
    index[5] ^= 0x01;
    Write(SaveArea() + "frame1_data.dat", index);
    const std::vector<std::string> files = Files(SaveArea());

    Load();
    std::string lines;
    {
        ErrorLines log;
        Step();
        lines = log.Text();
    }
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(Run_Running);
    EXPECT_TRUE(Instances("obj_Frame").empty());
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_EQ(Bytes(SaveArea() + "frame1_data.dat"), index);
    EXPECT_EQ(Files(SaveArea()), files);
    std::istringstream in(lines);
    int naming = 0;
    for (std::string line; std::getline(in, line);)
        naming += line.find("frame1_data.dat") != std::string::npos;
    EXPECT_EQ(naming, 1) << lines;
}

} // namespace
