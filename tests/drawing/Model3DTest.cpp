// Legacy 3D models: the model text in files and buffers (byte-exact lines, read back, damaged
// texts read within their data), the model table's slots, and recordings: strips and fans
// turned into lists, one recording per texture, recoloured in place when the draw colour
// changes, re-recorded when the texture they drew with is gone.
#include "render/FakeGLTest.h"

#include "containers/BufferTable.h"
#include "core/MemoryManager.h"
#include "drawing/Model3D.h"
#include "render/DrawColour.h"
#include "render/TextureTable.h"
#include "support/TestSaveArea.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Models sit in a global table and the draw colour is global as well, so both are put back after
// each test. A test can then count on ids starting at 0.
class Model3D : public FakeGLTest {
protected:
    void TearDown() override
    {
        for (int id = 0; id < g_ModelNumb; ++id)
            GR_3DM_Destroy(id);
        Draw_Color = 0xFF000000;
        FakeGLTest::TearDown();
    }
    static std::vector<std::string> SplitLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // getline drops the line feed and gives no empty line after the last one, so back() on the
        // result is the last entry of a model file.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

std::string SaveFileText(const char* name)
{
    int length = 0;
    char* data = LoadSave::ReadSaveFile(name, &length);
    // The text is copied with its length before the data is freed. A file that cannot be read
    // gives an empty string.
    std::string text = data ? std::string(data, (size_t)length) : "";
    MemoryManager::Free(data);
    return text;
}

bool SameEntries(const C3D_Model& a, const C3D_Model& b)
{
    // Compares the raw bytes, so a number stored as an integer in one model and as a float in the
    // other counts as different. Empty models skip memcmp, as their entry pointers may be null.
    return a.m_Count == b.m_Count &&
           (a.m_Count == 0 || memcmp(a.m_pEntries, b.m_pEntries, sizeof(SModelEntry) * (size_t)a.m_Count) == 0);
}

// A file line: the kind, then each number right-aligned in 10 characters after a blank.
std::string FileLine(const char* kind, std::initializer_list<const char*> numbers)
{
    std::string line = kind;
    // "0.0000" has 6 characters and gets 4 blanks besides the separating one. A number longer than
    // 10 characters must not be passed, since the unsigned width would wrap round to a huge value.
    for (const char* n : numbers)
        line += " " + std::string(10 - strlen(n), ' ') + n;
    return line;
}

TEST_F(Model3D, AClosedCylinderIsSavedAndLoadedBack)
{
    UseTestSaveArea("model3d_");
    const int id = GR_3DM_Create();
    // The closed flag is written as 1.0000 and the 24 steps as 24.0000, the last two of the ten
    // numbers in the line.
    GR_3DM_Cylinder(id, 0, 0, 0, 10, 20.5f, 30, 1, 2, true, 24);
    ASSERT_TRUE(GR_3DM_SaveToFile(id, "models/cylinder.txt"));
    EXPECT_EQ(SaveFileText("models/cylinder.txt"),
              "100\n1\n" +
                  FileLine("11", {"0.0000", "0.0000", "0.0000", "10.0000", "20.5000", "30.0000", "1.0000", "2.0000",
                                  "1.0000", "24.0000"}) +
                  "\n");
    const int loaded = GR_3DM_Create();
    ASSERT_TRUE(GR_3DM_LoadFromFile(loaded, "models/cylinder.txt"));
    // Text keeps four decimals, so this byte comparison holds because every number used here
    // survives that rounding.
    EXPECT_TRUE(SameEntries(*GR_3DM_Get(id), *GR_3DM_Get(loaded)));
    // An entry's numbers can be read as float or integer. The file says 24.0000 in either case, so
    // the loader has to choose the form by the kind of the entry.
    EXPECT_EQ(GR_3DM_Get(loaded)->m_pEntries[0].n[9].i, 24) << "steps read back as an integer";

    // A colour vertex: the colour written by its integer value, read back as one.
    GR_3DM_Clear(id);
    GR_3DM_Vertex_Color(id, 1, 2, 3, 255, 0.5f);
    ASSERT_TRUE(GR_3DM_SaveToFile(id, "models/vertex.txt"));
    EXPECT_EQ(SplitLines(SaveFileText("models/vertex.txt")).back(),
              FileLine("3", {"1.0000", "2.0000", "3.0000", "255.0000", "0.5000", "0.0000", "0.0000", "0.0000",
                             "0.0000", "0.0000"}));
    // This model still holds the cylinder, so entry 0 being the vertex shows that a load replaces
    // what was there.
    ASSERT_TRUE(GR_3DM_LoadFromFile(loaded, "models/vertex.txt"));
    EXPECT_EQ(GR_3DM_Get(loaded)->m_pEntries[0].n[3].i, 255);
    EXPECT_FALSE(GR_3DM_LoadFromFile(loaded, "models/missing.txt"));
}

TEST_F(Model3D, TextsAreReadWithinTheirData)
{
    const int id = GR_3DM_Create();
    C3D_Model& model = *GR_3DM_Get(id);
    // Only a wrong or absent first line makes a load fail. Past that, the count is an upper limit:
    // 999999999 with two lines gives two entries, and -5 or no count gives none.
    const struct {
        const char* what;
        const char* text;
        bool loaded;
        std::vector<int> kinds;
    } cases[] = {
        {"first line 101", "101\n1\n2 1 2 3 0 0 0 0 0 0 0\n", false, {}},
        {"no first line", "\n\r\n", false, {}},
        {"no count line", "100\n", true, {}},
        {"a count beyond the lines", "100\n999999999\n2 1 2 3 0 0 0 0 0 0 0\n1 0 0 0 0 0 0 0 0 0 0", true, {2, 1}},
        {"fewer lines than counted, CR LF and a last line without LF", "100\r\n3\r\n0 4\r\n2 7 8", true, {0, 2}},
        {"a negative count", "100\n-5\n2 1 2 3 0 0 0 0 0 0 0\n", true, {}},
    };
    for (const auto& c : cases) {
        // All cases load into the same model, so each must also get rid of the entries of the case
        // before.
        EXPECT_EQ(model.LoadFromText(c.text, (int)strlen(c.text)), c.loaded) << c.what;
        std::vector<int> kinds;
        for (int i = 0; i < model.m_Count; ++i)
            kinds.push_back(model.m_pEntries[i].kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
        // Reserving by the count in the text would let a damaged file ask for a huge block. The
        // two lines present set the limit.
        EXPECT_LE(model.m_Capacity, 2) << c.what << ": no more entries reserved than lines";
    }
    // Missing numbers read as 0.
    const char* partial = "100\n1\n2 7 8\n";
    ASSERT_TRUE(model.LoadFromText(partial, (int)strlen(partial)));
    ASSERT_EQ(model.m_Count, 1);
    EXPECT_EQ(model.m_pEntries[0].n[0].f, 7);
    EXPECT_EQ(model.m_pEntries[0].n[1].f, 8);
    EXPECT_EQ(model.m_pEntries[0].n[2].f, 0);
    // Zero bytes end lines as line feeds do.
    const char zeroEnded[] = "100\0" "1\0" "6 1 2 3 4 5 6 0 0 0 0";
    // The length comes from sizeof, less the terminator; strlen would stop at the first zero byte,
    // after "100".
    ASSERT_TRUE(model.LoadFromText(zeroEnded, (int)sizeof(zeroEnded) - 1));
    ASSERT_EQ(model.m_Count, 1);
    EXPECT_EQ(model.m_pEntries[0].n[5].f, 6);
}

TEST_F(Model3D, ABufferRoundTripKeepsTheEntries)
{
    const int id = GR_3DM_Create();
    // Begin, vertex, ellipsoid and end make four entries, which is the count expected in the
    // second line of the buffer.
    GR_3DM_Primitive_Begin(id, ePrim_TriangleFan);
    GR_3DM_Vertex_N_Texture_Color(id, 1.5f, -2, 3, 0, 0, 1, 0.25f, 0.75f, 0xFF00FF, 1);
    GR_3DM_Ellipsoid(id, -1, -1, -1, 1, 1, 1, 2, 3, 17);
    GR_3DM_Primitive_End(id);
    const int buffer = CreateBuffer(16, 1, 1); // a growing buffer
    ASSERT_GE(buffer, 0);
    ASSERT_TRUE(GR_3DM_SaveToBuffer(id, buffer));
    IBuffer* b = GetIBuffer(buffer);
    EXPECT_EQ(b->m_Position, 0) << "the position goes back to the start";
    const std::string start((const char*)b->m_pData, 8);
    // Lines in a buffer end with a line feed and a zero byte. The length 8 is given because the
    // zeros would otherwise cut the string short: 5 bytes for the first line and 3 for the second.
    EXPECT_EQ(start, std::string("100\n\0" "4\n\0", 8));

    const int loaded = GR_3DM_Create();
    ASSERT_TRUE(GR_3DM_LoadFromBuffer(loaded, buffer));
    EXPECT_TRUE(SameEntries(*GR_3DM_Get(id), *GR_3DM_Get(loaded)));
    EXPECT_FALSE(GR_3DM_LoadFromBuffer(loaded, buffer + 100)) << "no buffer";
    // The failed load has still emptied the model, which held four entries from the round trip.
    EXPECT_EQ(GR_3DM_Get(loaded)->m_Count, 0);
    FreeIBuffer(buffer);
}

TEST_F(Model3D, DestroyedSlotsAreReused)
{
    EXPECT_EQ(GR_3DM_Create(), 0);
    EXPECT_EQ(GR_3DM_Create(), 1);
    // Frees the lower of the two slots, so that the next create can show it takes the free slot 0
    // and not a new one at the end.
    GR_3DM_Destroy(0);
    EXPECT_EQ(GR_3DM_Get(0), nullptr);
    // Saving refuses an empty slot before the buffer matters, so no buffer is created for this.
    EXPECT_FALSE(GR_3DM_SaveToBuffer(0, 0)) << "an empty slot";
    GR_3DM_Vertex(0, 1, 2, 3); // nothing happens
    EXPECT_EQ(GR_3DM_Create(), 0);
    for (int i = 2; i < 40; ++i)
        EXPECT_EQ(GR_3DM_Create(), i) << "the table grows";
}

TEST_F(Model3D, StripsAndFansAreRecordedAsLists)
{
    // The last three numbers count vertices, not primitives. A line strip of 4 gives 3 segments of
    // 2, so 6; a fan or strip of 5 gives 3 triangles of 3, so 9.
    const struct {
        const char* what;
        int kind, n;
        int triangles, lines, points;
    } cases[] = {
        {"line strip of 4: 3 segments", ePrim_LineStrip, 4, 0, 6, 0},
        {"fan of 5: 3 triangles", ePrim_TriangleFan, 5, 9, 0, 0},
        {"strip of 5: 3 triangles", ePrim_TriangleStrip, 5, 9, 0, 0},
        {"triangle list of 4: kept whole, one triangle drawn", ePrim_TriangleList, 4, 4, 0, 0},
        {"points", ePrim_PointList, 3, 0, 0, 3},
        {"strip of 2: nothing", ePrim_TriangleStrip, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const int id = GR_3DM_Create();
        GR_3DM_Primitive_Begin(id, c.kind);
        for (int i = 0; i < c.n; ++i)
            GR_3DM_Vertex(id, (float)i, 0, 0);
        GR_3DM_Primitive_End(id);
        // The recording is made by the first draw, not when the vertices are added, so the
        // recorder list is read after it.
        GR_3DM_Draw(id, 0, 0, 0, -1);
        const GraphicsRecorder* r = GR_3DM_Get(id)->m_Recorders.m_pFirst;
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->m_Triangles.m_Count, c.triangles) << c.what;
        EXPECT_EQ(r->m_Lines.m_Count, c.lines) << c.what;
        EXPECT_EQ(r->m_Points.m_Count, c.points) << c.what;
        GR_3DM_Destroy(id);
    }
    // The strip of 5 keeps its winding: (0, 1, 2), (3, 2, 1), (2, 3, 4).
    const int id = GR_3DM_Create();
    GR_3DM_Primitive_Begin(id, ePrim_TriangleStrip);
    for (int i = 0; i < 5; ++i)
        GR_3DM_Vertex(id, (float)i, 0, 0);
    GR_3DM_Primitive_End(id);
    GR_3DM_Draw(id, 0, 0, 0, -1);
    const SRecordedGroup& t = GR_3DM_Get(id)->m_Recorders.m_pFirst->m_Triangles;
    std::vector<float> xs;
    // Each vertex was given its own number as x, so the list of x values reads as the vertex
    // order. The middle triangle runs backwards, which keeps all three facing the same way.
    for (int i = 0; i < t.m_Count; ++i)
        xs.push_back(t.m_pVerts[i].x);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 2, 1, 2, 3, 4}));
}

TEST_F(Model3D, ARecordingIsReusedAndRecolouredInPlace)
{
    // One vertex with a colour of its own stands between two that follow the draw colour, so that
    // recolouring has to tell them apart.
    const int id = GR_3DM_Create();
    GR_3DM_Primitive_Begin(id, ePrim_TriangleList);
    GR_3DM_Vertex(id, 0, 0, 0);
    GR_3DM_Vertex_Color(id, 1, 0, 0, 0x00FF00, 1);
    GR_3DM_Vertex(id, 2, 0, 0);
    GR_3DM_Primitive_End(id);
    C3D_Model& model = *GR_3DM_Get(id);

    Draw_Color = 0xFF0000FF;
    GR_3DM_Draw(id, 0, 0, 0, -1);
    const GraphicsRecorder* first = model.m_Recorders.m_pFirst;
    // Drawn at another position on purpose: the position is not part of the recording, so it must
    // not cause a second one.
    GR_3DM_Draw(id, 5, 0, 0, -1);
    EXPECT_EQ(model.m_Recorders.m_Count, 1) << "recorded once";
    EXPECT_EQ(model.m_Recorders.m_pFirst, first);
    auto colours = [&] {
        std::vector<uint32_t> out;
        for (int i = 0; i < first->m_Triangles.m_Count; ++i)
            out.push_back(first->m_Triangles.m_pVerts[i].colour);
        return out;
    };
    // The lowest bit of a recorded colour marks whose it is: cleared for the draw colour, so
    // 0xFF0000FF becomes 0xFF0000FE, and set for the vertex's own, so 0xFF00FF00 becomes
    // 0xFF00FF01. Recolouring depends on this bit.
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFF0000FE, 0xFF00FF01, 0xFF0000FE}));

    Draw_Color = 0x80FF0000;
    GR_3DM_Draw(id, 0, 0, 0, -1);
    // Checked before the colours are read again, since the lambda reads through the pointer taken
    // at the first draw.
    EXPECT_EQ(model.m_Recorders.m_pFirst, first) << "recoloured, not recorded again";
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0x80FF0000, 0xFF00FF01, 0x80FF0000}));
    EXPECT_EQ(first->m_Colour, 0x80FF0000u);

    // Another texture handle records the model again; so does every draw with a handle that
    // names nothing.
    GR_3DM_Draw(id, 0, 0, 0, 12345);
    // The recording without a texture stays, and one for the new handle joins it at the end of the
    // list.
    EXPECT_EQ(model.m_Recorders.m_Count, 2);
    // A mark on the recorded vertices: a reused recording would keep it.
    model.m_Recorders.m_pLast->m_Triangles.m_pVerts[0].x = 99;
    GR_3DM_Draw(id, 0, 0, 0, 12345);
    // The stale recording is replaced, not added to, so repeated draws with a dead handle do not
    // make the list grow.
    EXPECT_EQ(model.m_Recorders.m_Count, 2);
    EXPECT_EQ(model.m_Recorders.m_pLast->m_Triangles.m_pVerts[0].x, 0) << "found stale and recorded again";
}

TEST_F(Model3D, ColourVertexModelsAreNeverRecoloured)
{
    const int id = GR_3DM_Create();
    GR_3DM_Primitive_Begin(id, ePrim_PointList);
    GR_3DM_Vertex_Color(id, 0, 0, 0, 0x0000FF, 1);
    GR_3DM_Primitive_End(id);
    GR_3DM_Draw(id, 0, 0, 0, -1);
    const GraphicsRecorder* r = GR_3DM_Get(id)->m_Recorders.m_pFirst;
    // With no vertex following the draw colour, the recorder holds this mark instead of a colour,
    // and a change of draw colour has nothing to act on.
    EXPECT_EQ(r->m_Colour, GraphicsRecorder::kNoDrawColour);
    Draw_Color = 0xFF00FF00;
    GR_3DM_Draw(id, 0, 0, 0, -1);
    // The vertex keeps its own red; its lowest bit was set already, so the mark does not alter the
    // value.
    EXPECT_EQ(r->m_Points.m_pVerts[0].colour, 0xFF0000FFu);
}

} // namespace
