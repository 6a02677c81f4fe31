// The art generator on the project's own table: the sprite table's shape (indexes, names,
// pairs), where the handles' knobs sit, that no shape is clipped, the font's measures, and
// that a render gives the same bytes as the build's run of the command. Then the renderer's
// exact inner stroke, the table reader's errors on small tables and an image's placed sprites.
#include "artgen/ArtGen.h"
#include "artgen/Description.h"
#include "artgen/PngWrite.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
// The directory comes from the build as a string literal. Wrapping it in std::string first makes
// the + a string concatenation.
const std::string kTablePath = std::string(PROJECT_DATA_DIR) + "/art.json";

// The fill sprites of the shape pairs; each outline is the next index.
constexpr int kPairFills[] = {10, 12, 16, 20, 22, 24, 35, 37, 39};

// The project's table, read once for every test of this file; each test renders what it checks.
class ProjectArt : public testing::Test
{
protected:
    // GoogleTest calls this before the first test of the suite. An ASSERT here only leaves this
    // function, so the size check in SetUp is what guards the tests against a table that was not
    // read.
    static void SetUpTestSuite()
    {
        // Allocated before the read, so that the read has a table to fill and TearDownTestSuite
        // has one to delete whether or not the read succeeds.
        s_table = new SArtTable();
        std::string error;
        ASSERT_TRUE(ArtTable_ReadFile(kTablePath, *s_table, error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_table;
        s_table = nullptr;
    }
    // A fatal failure in SetUp keeps the test's body from running. The bodies rely on that: they
    // index sprites by fixed numbers up to 42, with no range check of their own.
    void SetUp() override
    {
        ASSERT_EQ(s_table->sprites.size(), 46u);
        std::string error;
        // The fonts belong to the fixture object, which GoogleTest makes anew for each test, so
        // they are opened again here while the table is shared.
        ASSERT_TRUE(m_fonts.Open(ARTGEN_FONT_DIR, s_table->faces, error)) << error;
    }
    // Renders the frames of one sprite, given by its index. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value. A failed render is therefore recorded and
    // the caller still gets whatever is in frames, possibly nothing.
    std::vector<SArtImage> Render(int sprite)
    {
        std::vector<SArtImage> frames;
        std::string error;
        EXPECT_TRUE(ArtGen_RenderSprite(s_table->sprites[static_cast<size_t>(sprite)], m_fonts, frames, error)) << error;
        return frames;
    }

    // Static, since each test runs on its own fixture object and the table must outlive them.
    // Tests must leave it unchanged, or the result of one would depend on another having run
    // first.
    static SArtTable* s_table;
    CArtFonts m_fonts;
};
SArtTable* ProjectArt::s_table = nullptr;

// Pixels are stored row by row, four bytes each with alpha last: in an image 64 wide, (2, 1) is
// byte (64 + 2) * 4 + 3 = 267. The cast makes the whole sum size_t. The coordinates are not
// checked, so callers stay inside the image.
uint8_t Alpha(const SArtImage& image, int x, int y)
{
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

// The set drops repeated names, so its size reaches 46 only when all names differ.
TEST_F(ProjectArt, HasFortySixSpritesWithUniqueIdentifierNames)
{
    std::set<std::string> names;
    for (size_t i = 0; i < s_table->sprites.size(); ++i)
    {
        const SArtSprite& s = s_table->sprites[i];
        // The index written in the table must equal the position in the vector. The other tests
        // depend on this when they use a sprite's index as a subscript.
        EXPECT_EQ(s.index, static_cast<int>(i));
        EXPECT_TRUE(ArtTable_IsIdentifier(s.name)) << s.name;
        names.insert(s.name);
    }
    EXPECT_EQ(names.size(), 46u);
    EXPECT_EQ(s_table->sprites[10].name, "spr_circle");
    // The object list's rows are 12 pixels apart: its entry sprites are 12 high.
    EXPECT_EQ(s_table->sprites[5].height, 12);
    EXPECT_EQ(s_table->sprites[7].height, 12);
}

TEST_F(ProjectArt, EveryPairHasThreeSubImagesInFillAndOutline)
{
    // The pair is tied together by position and by name: fill 35 must be followed by its outline
    // at 36, whose name is the fill's plus "_outline". Inserting a sprite before a pair means
    // updating kPairFills.
    for (int fill : kPairFills)
    {
        EXPECT_EQ(s_table->sprites[fill].frames.size(), 3u) << fill;
        EXPECT_EQ(s_table->sprites[fill + 1].frames.size(), 3u) << fill + 1;
        EXPECT_EQ(s_table->sprites[fill + 1].name, s_table->sprites[fill].name + "_outline");
    }
}

// Finds the knob as the centre of mass of the frame's alpha and compares it with the expected
// offset from the sprite's origin. Ink elsewhere in the frame pulls the mean, so the picture
// around the knob has to be balanced or the check fails.
TEST_F(ProjectArt, HandleKnobsSitWhereTheDragCodeExpectsThem)
{
    const struct
    {
        int sprite;
        double x, y; // the knob's centre relative to the instance
    } knobs[] = {{8, 0, -60}, {14, 52, -52}};
    for (const auto& k : knobs)
    {
        const SArtSprite& s = s_table->sprites[k.sprite];
        EXPECT_TRUE(s.precise);
        for (const SArtImage& frame : Render(k.sprite))
        {
            double sum = 0, sx = 0, sy = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                {
                    // Alpha is the weight, so a partly covered edge pixel counts for its share.
                    // The 0.5 takes the pixel's centre: two equal pixels in columns 10 and 11
                    // average to (10.5 + 11.5) / 2 = 11, the border between them.
                    const double a = Alpha(frame, x, y);
                    sum += a;
                    sx += a * (x + 0.5);
                    sy += a * (y + 0.5);
                }
            // An empty frame would make the divisions below 0 / 0, so the test stops here instead.
            ASSERT_GT(sum, 0);
            // Subtracting the origin turns canvas coordinates into an offset from the instance.
            // Half a pixel either way is allowed.
            EXPECT_NEAR(sx / sum - s.originX, k.x, 0.5) << s.name;
            EXPECT_NEAR(sy / sum - s.originY, k.y, 0.5) << s.name;
        }
    }
}

// A shape with ink in the outermost row or column may have been cut off by the canvas. Fully
// transparent borders show that it fits, with at least a pixel to spare.
TEST_F(ProjectArt, NoFillFrameTouchesItsOuterBorder)
{
    // One run of i walks all four borders together: row 0, row 63, column 0 and column 63, with
    // the corners visited twice. The fixed 63 needs frames of 64 x 64, as Alpha does no range
    // check. The first pair names the type that the braced ones after it take.
    for (int fill : kPairFills)
        for (const SArtImage& frame : Render(fill))
            for (int i = 0; i < 64; ++i)
                for (auto [x, y] : {std::pair{i, 0}, {i, 63}, {0, i}, {63, i}})
                    ASSERT_EQ(Alpha(frame, x, y), 0) << s_table->sprites[fill].name << " at " << x << "," << y;
}

TEST_F(ProjectArt, ShapeMaskIsOpaqueEverywhere)
{
    // at() throws when the render gave no frame, where [] would read past the end of an empty
    // vector.
    const SArtImage mask = Render(42).at(0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Alpha(mask, x, y), 255) << x << "," << y;
    EXPECT_TRUE(s_table->sprites[42].precise);
}

TEST_F(ProjectArt, FontMeasuresWhatTheLayoutNeeds)
{
    ASSERT_EQ(s_table->fonts.size(), 1u);
    const SArtFont& font = s_table->fonts[0];
    SArtFontSheet sheet;
    std::string error;
    // Lays the glyphs out on a sheet from the font's own table entry, so the numbers below hold
    // for the settings the project really uses.
    ASSERT_TRUE(m_fonts.Sheet(font.face, font.px, font.codes, font.cellHeight, font.baseline, font.sheetWidth, sheet, error)) << error;
    // 95 glyphs for the codes 32 to 126, then one for 0x25AF. Checking that code 126 sits at 126 -
    // 32 = 94 supports the subscript c - 32 used in width below.
    ASSERT_EQ(sheet.glyphs.size(), 96u);
    EXPECT_EQ(sheet.glyphs.front().code, 32);
    EXPECT_EQ(sheet.glyphs[94].code, 126);
    EXPECT_EQ(sheet.glyphs.back().code, 0x25AF);
    EXPECT_EQ(sheet.lineHeight, 12);
    EXPECT_EQ(sheet.ascender, 10);
    EXPECT_EQ(sheet.descender, -3);
    // Adds up the advance of each character, with nothing for kerning. It takes characters 32 to
    // 126 only: a lower one would give a negative number, which the cast turns into a huge
    // subscript.
    auto width = [&](const std::string& text) {
        int w = 0;
        for (char c : text)
            w += sheet.glyphs[static_cast<size_t>(c - 32)].shift;
        return w;
    };
    // At 6 pixels a digit, "100039" comes to 36, and the 27 of "33/33" leaves 3 for the slash. A
    // change of face, size or hinting shows up here before it shifts a layout.
    EXPECT_EQ(width("33/33"), 27);
    EXPECT_EQ(width("100039"), 36);
    EXPECT_EQ(width("X Scale: -0.50"), 68);
    EXPECT_EQ(width("Rotation: -90"), 64);
    EXPECT_EQ(width("0"), 6);
    // The labels baked into sprites measure the same as the font resource.
    EXPECT_EQ(m_fonts.Width(font.face, font.px, "33/33"), 27);
    // Every glyph's cell lies on the sheet and holds no ink outside it.
    for (const SArtGlyph& g : sheet.glyphs)
    {
        // The cell is as high as the line. In the two checks below x + width and y + height are
        // one past the cell's last pixel, so a cell may end flush with the sheet's edge.
        EXPECT_EQ(g.height, 12);
        EXPECT_LE(g.x + g.width, sheet.image.width);
        EXPECT_LE(g.y + g.height, sheet.image.height);
    }
}

// The project description names sprites by index: every object's sprite and mask and the
// room's background layer name a sprite of the art table.
TEST_F(ProjectArt, ProjectDescriptionNamesOnlyItsSprites)
{
    // A file that cannot be read or parsed gives null. The root holds the one reference the test
    // owns. What is fetched from it below is borrowed, and is gone after json_object_put.
    json_object* root = json_object_from_file((std::string(PROJECT_DATA_DIR) + "/editor.json").c_str());
    ASSERT_NE(root, nullptr);
    const int sprites = static_cast<int>(s_table->sprites.size());
    // Looks the key up with the _ex form because a missing key must fail: json_object_get_int on
    // null gives 0, which would pass for sprite 0. The ASSERT leaves the lambda alone, so the
    // remaining objects are still checked.
    auto expectSprite = [&](json_object* holder, const char* key, const std::string& what) {
        json_object* v = nullptr;
        ASSERT_TRUE(json_object_object_get_ex(holder, key, &v)) << what;
        const int index = json_object_get_int(v);
        // -1 is accepted as naming no sprite. With 46 sprites the valid indexes are 0 to 45, and
        // 46 is the first one refused above them.
        EXPECT_TRUE(index == -1 || (index >= 0 && index < sprites)) << what << " names sprite " << index;
    };
    json_object* objects = json_object_object_get(root, "objects");
    ASSERT_EQ(json_object_array_length(objects), 38u);
    for (size_t i = 0; i < json_object_array_length(objects); ++i)
    {
        json_object* o = json_object_array_get_idx(objects, i);
        const std::string name = json_object_get_string(json_object_object_get(o, "name"));
        expectSprite(o, "sprite", name + ".sprite");
        expectSprite(o, "mask", name + ".mask");
    }
    json_object* room = json_object_array_get_idx(json_object_object_get(root, "rooms"), 0);
    json_object* layer = json_object_array_get_idx(json_object_object_get(room, "layers"), 0);
    expectSprite(json_object_object_get(layer, "background"), "sprite", "room0's background layer");
    json_object_put(root);
}

// The build ran the artgen command over the same table: this render gives the same bytes.
TEST_F(ProjectArt, RendersTheSameBytesAsTheBuild)
{
    // This call is given the font folder and does not use the fixture's m_fonts, so the whole path
    // from table to images is repeated.
    SArtRender render;
    std::string error;
    ASSERT_TRUE(ArtGen_Render(*s_table, ARTGEN_FONT_DIR, render, error)) << error;
    // Compares the encoded PNG and not just the pixels, so the encoder has to be reproducible too.
    // A failed ASSERT ends this one call, and the loops go on to the next file.
    auto expectFile = [](const std::string& name, const SArtImage& image) {
        std::ifstream in(std::string(PROJECT_ART_DIR) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in.good()) << name;
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration. The stream-buffer iterators copy raw bytes, without skipping white space.
        const std::vector<uint8_t> built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(ArtPng_Encode(image), built) << name;
    };
    for (size_t s = 0; s < render.sprites.size(); ++s)
    {
        // The frame counts must agree before the loop below uses f to ask for a file name from the
        // table's side.
        ASSERT_EQ(render.sprites[s].size(), s_table->sprites[s].frames.size());
        for (size_t f = 0; f < render.sprites[s].size(); ++f)
        {
            EXPECT_EQ(render.sprites[s][f].width, s_table->sprites[s].width);
            EXPECT_EQ(render.sprites[s][f].height, s_table->sprites[s].height);
            expectFile(ArtGen_FrameFile(s_table->sprites[s], static_cast<int>(f)), render.sprites[s][f]);
        }
    }
    // One font is enough here: FontMeasuresWhatTheLayoutNeeds requires the table to have exactly
    // one.
    expectFile(ArtGen_SheetFile(s_table->fonts[0]), render.fonts[0].image);
    ASSERT_EQ(render.images.size(), s_table->images.size());
    for (size_t i = 0; i < render.images.size(); ++i)
        expectFile(ArtGen_ImageFile(s_table->images[i]), render.images[i]);
}

// The build's description for the data-file builder: the project's objects with every sprite
// of the table, in index order, each frame a file the build rendered.
TEST_F(ProjectArt, BuildDescriptionCarriesEverySprite)
{
    json_object* root = json_object_from_file((std::string(PROJECT_ART_DIR) + "/game.json").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(json_object_array_length(json_object_object_get(root, "objects")), 38u);
    json_object* sprites = json_object_object_get(root, "sprites");
    ASSERT_EQ(json_object_array_length(sprites), s_table->sprites.size());
    // Record i is compared with sprite i, so the order is checked along with the contents. Objects
    // refer to sprites by index, and a shifted list would give them the wrong pictures.
    for (size_t i = 0; i < s_table->sprites.size(); ++i)
    {
        const SArtSprite& s = s_table->sprites[i];
        json_object* record = json_object_array_get_idx(sprites, i);
        EXPECT_EQ(json_object_get_string(json_object_object_get(record, "name")), s.name);
        EXPECT_EQ(json_object_get_boolean(json_object_object_get(record, "precise")), s.precise) << s.name;
        json_object* frames = json_object_object_get(record, "frames");
        ASSERT_EQ(json_object_array_length(frames), s.frames.size()) << s.name;
        // Only the presence of the frame files is checked here. RendersTheSameBytesAsTheBuild
        // compares what is in them.
        for (size_t f = 0; f < s.frames.size(); ++f)
            EXPECT_TRUE(std::filesystem::exists(std::string(PROJECT_ART_DIR) + "/" +
                                                json_object_get_string(json_object_object_get(json_object_array_get_idx(frames, f), "file"))));
    }
    // The loop compares the description with the table it was made from, so both could be wrong
    // together. These two literal values tie them to known sprites.
    EXPECT_STREQ(json_object_get_string(json_object_object_get(json_object_array_get_idx(sprites, 10), "name")), "spr_circle");
    EXPECT_TRUE(json_object_get_boolean(json_object_object_get(json_object_array_get_idx(sprites, 42), "precise")));
    json_object_put(root);
}

// One shape on a width x height canvas, filled in a colour, or with stroke > 0 an inner stroke
// of that width.
SArtImage PaintShape(const char* text, int width, int height, const char* colour, double stroke = 0)
{
    SArtShape shape;
    SArtPaint paint;
    std::string error;
    // A text that does not parse is recorded as a failure and painting still goes on, since a
    // function with a result cannot use ASSERT.
    EXPECT_TRUE(ArtShape_Parse(text, shape, error)) << error;
    EXPECT_TRUE(ArtPaint_ParseColour(colour, paint.rgba));
    CArtCanvas canvas(width, height);
    // The default stroke of 0 chooses the fill. A stroke width has to be above 0 to have an
    // effect.
    if (stroke > 0)
        canvas.Stroke(shape, stroke, paint);
    else
        canvas.Fill(shape, paint);
    return canvas.Image();
}

// A 1-pixel inner stroke of a rectangle stretched to twice its width is still exactly one
// pixel wide on every side: the stroke is measured after the transform.
TEST(ArtCanvas, InnerStrokeIsExactUnderAStretch)
{
    // Doubling x about x = 2 takes the rectangle's span from 2..12 to 2..22, while y stays 2..10.
    // The border is then columns 2 and 21 and rows 2 and 9. A stroke measured before the stretch
    // would make the vertical sides two pixels wide.
    const SArtImage image = PaintShape("X(rect(2,2,12,10); 2,1,0,2,2)", 26, 12, "#FFFFFF", 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 26; ++x)
        {
            const bool inside = x >= 2 && x < 22 && y >= 2 && y < 10;
            const bool edge = inside && (x == 2 || x == 21 || y == 2 || y == 9);
            // The edges lie on whole pixels, so alpha is exactly 255 or 0 and no tolerance is
            // needed.
            ASSERT_EQ(Alpha(image, x, y), edge ? 255 : 0) << x << "," << y;
        }
}

TEST(ArtCanvas, CoverageIsTheShareOfSamplesInside)
{
    // Half of pixel (1, 0) and a quarter of pixel (2, 0) by area and by samples.
    const SArtImage image = PaintShape("U(rect(0,0,1.5,1), rect(2,0,2.25,1))", 3, 1, "#FF000080");
    // Coverage scales the alpha and leaves the colour alone: red is still 255 at alpha 128. The
    // paint's own alpha is 0x80 = 128, so a full pixel gives 128, the half one 64 and the quarter
    // one 32.
    EXPECT_EQ(image.rgba[0], 255);
    EXPECT_EQ(Alpha(image, 0, 0), 128);
    EXPECT_EQ(Alpha(image, 1, 0), 64);
    EXPECT_EQ(Alpha(image, 2, 0), 32);
}

TEST(ArtTable, RefusesBadTablesNamingTheField)
{
    // Ends inside the open sprites array; each case supplies the elements and the loop adds the
    // closing "]}". The raw strings use the delimiter j because shape texts contain a bracket
    // followed by a quote, which would end a plain raw string.
    const std::string head = R"j({"faces": {}, "gradient": {"top": "#FFFFFF", "y0": 4, "bottom": "#D5DBE5", "y1": 60},
        "pages": {"size": 1024, "padding": 1}, "pairStyle": {"size": [64, 64], "origin": [32, 32], "stroke": 4, "outline": "#FFFFFF"},
        "states": {"N": {"fill": "#3A4150"}}, "sprites": [)j";
    // A valid sprite on its own. It is the first case, which shows that the shared head is
    // accepted, and it comes before the faulty sprite in the cases about gaps and repeated names.
    const std::string ok = R"j({"index": 0, "name": "a", "size": [4, 4], "origin": [0, 0], "mask": "box",
        "frames": [[{"fill": "rect(0,0,4,4)", "paint": "#FFFFFF"}]]})j";
    // A null error means that the table must be read. The other cases have one defect each and
    // give the message with the path to the field. Positions count from 0: in "rect(0,0,4)" the
    // closing bracket, where the fourth number is missed, is at 10.
    const struct
    {
        std::string sprites;
        const char* error;
    } cases[] = {
        {ok, nullptr},
        {R"j({"index": 0, "name": "a", "size": [4, 4], "origin": [0, 0], "mask": "box", "frames": [[{"fill": "rect(0,0,4)", "paint": "#FFFFFF"}]]})j",
         "sprites[0].frames[0][0].fill: rect takes 4 numbers at position 10 of \"rect(0,0,4)\""},
        {R"j({"index": 0, "name": "a", "size": [4, 4], "origin": [0, 0], "mask": "box", "frames": [[{"fill": "rect(0,0,4,4)", "paint": "#FFF"}]]})j",
         "sprites[0].frames[0][0].paint: expected #RRGGBB, #RRGGBBAA or grad, got \"#FFF\""},
        {R"j({"index": 0, "name": "a", "size": [4, 4], "origin": [0, 0], "mask": "box", "colour": 1, "frames": [[]]})j",
         "sprites[0].colour: unknown field"},
        {R"j({"index": 0, "name": "a", "size": [4, 4], "origin": [0, 0], "mask": "box", "template": [{"fill": "rect(0,0,4,4)", "paint": "$border"}],
            "frames": [{"state": "N"}]})j",
         "template[0].paint: no variable $border in this frame"},
        {ok + R"j(, {"index": 2, "name": "b", "size": [4, 4], "origin": [0, 0], "mask": "box", "frames": [[]]})j", "sprites: index 1 missing"},
        {ok + R"j(, {"index": 1, "name": "a", "size": [4, 4], "origin": [0, 0], "mask": "box", "frames": [[]]})j",
         "sprites: sprite 1: the name \"a\" is no unique identifier"},
        {R"j({"pair": 0, "names": ["p", "p_outline"], "shape": "disc(32,32,28)", "pivot": [32, 32], "anim": [[1, 0, 0]]})j",
         "sprites[0].anim[0]: expected [sx, sy, rot] with scales other than 0"},
    };
    for (const auto& c : cases)
    {
        // A new table and message for each case, so that nothing left by a refused table reaches
        // the next one.
        SArtTable table;
        std::string error;
        const bool read = ArtTable_Parse(head + c.sprites + "]}", table, error);
        if (c.error == nullptr)
            EXPECT_TRUE(read) << error;
        else
        {
            EXPECT_FALSE(read) << c.sprites;
            // Looks for the text anywhere in the message, so the reader may add words around it.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}
// An image places a sprite's frame with its origin at "at", scaled and tinted; a sprite that is
// not in the table, or that holds text, is refused.
TEST(ArtTable, AnImagePlacesSpritesMovedScaledAndTinted)
{
    // Ends inside three open levels: the ops array, the picture object and the images array. The
    // "]}]}" added in the loop closes them and the root. The dot's origin is its centre, and the
    // label exists to be refused for its text.
    const std::string head = R"j({"faces": {"regular": "DejaVuSans.ttf"},
        "gradient": {"top": "#FFFFFF", "y0": 4, "bottom": "#D5DBE5", "y1": 60},
        "pages": {"size": 1024, "padding": 1}, "pairStyle": {"size": [64, 64], "origin": [32, 32], "stroke": 4, "outline": "#FFFFFF"},
        "sprites": [{"index": 0, "name": "dot", "size": [4, 4], "origin": [2, 2], "mask": "box",
                     "frames": [[{"fill": "rect(0,0,4,4)", "paint": "#FFFFFF"}]]},
                    {"index": 1, "name": "label", "size": [4, 4], "origin": [0, 0], "mask": "box",
                     "frames": [[{"text": "a", "face": "regular", "px": 4, "at": [0, 4], "paint": "#FFFFFF"}]]}],
        "images": [{"name": "picture", "size": [16, 16], "ops": [)j";
    // The dot's edges are 2 from its origin, so at scale 2 they land at 8 - 4 = 4 and 8 + 4 = 12
    // on both axes. A quarter turn about the origin maps the square onto itself, so both accepted
    // cases expect the same pixels; a turn about another point would move it.
    const struct
    {
        const char* ops;
        const char* error;
    } cases[] = {
        {R"j({"sprite": "dot", "at": [8, 8], "scale": 2, "paint": "#FF0000"})j", nullptr},
        {R"j({"sprite": "dot", "at": [8, 8], "scale": 2, "rot": 90, "paint": "#FF0000"})j", nullptr},
        {R"j({"sprite": "ring", "at": [8, 8], "scale": 2, "paint": "#FF0000"})j", "images[0].ops[0].sprite: no sprite \"ring\""},
        {R"j({"sprite": "label", "at": [8, 8], "scale": 2, "paint": "#FF0000"})j", "holds text"},
        {R"j({"sprite": "dot", "at": [8, 8], "scale": 0, "paint": "#FF0000"})j", "images[0].ops[0].scale: out of range"},
    };
    for (const auto& c : cases)
    {
        SArtTable table;
        std::string error;
        // The refusals come from reading the table, before any font is opened or pixel painted.
        const bool read = ArtTable_Parse(head + c.ops + "]}]}", table, error);
        if (c.error != nullptr)
        {
            EXPECT_FALSE(read) << c.ops;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(read) << error;
        CArtFonts fonts;
        ASSERT_TRUE(fonts.Open(ARTGEN_FONT_DIR, table.faces, error)) << error;
        SArtImage image;
        ASSERT_TRUE(ArtGen_RenderImage(table.images[0], fonts, image, error)) << error;
        EXPECT_EQ(ArtGen_ImageFile(table.images[0]), "picture.png");
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
                const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 16 + x) * 4];
                ASSERT_EQ(p[3], inside ? 255 : 0) << c.ops << " at " << x << "," << y;
                // The colour is checked only where there is ink; a transparent pixel may hold any.
                if (inside) {
                    // Packs the three channels into one number, 255 * 65536 = 0xFF0000, so a
                    // single comparison shows that the tint replaced the sprite's white.
                    ASSERT_EQ(p[0] * 65536 + p[1] * 256 + p[2], 0xFF0000) << c.ops << " at " << x << "," << y;
                }
            }
    }
}

// The builder's description: the project's sections kept, the art's added with each sprite's
// frames by file, its origin and its collision kind, each font's glyphs as cells of its sheet;
// sheets that do not match the fonts and a project that brings its own sprites are refused.
TEST(ArtDescription, AddsTheArtToTheProject)
{
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array and not a
    // pointer to a literal. The unique name keeps runs at the same time apart.
    char dir[] = "/tmp/artgen_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string folder = dir;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the writer reads it.
    std::ofstream(folder + "/project.json") << R"j({"header": {"projectName": "p"}, "objects": [{"name": "o", "sprite": 1}]})j";
    // The sprites section is empty on purpose: its presence alone must be enough for the refusal
    // at the end.
    std::ofstream(folder + "/own.json") << R"j({"header": {"projectName": "p"}, "sprites": []})j";
    // Filled by hand, without the reader or the renderer, so the test depends on the description
    // writer alone. The first sprite keeps its default origin and collision kind, which the
    // expected "0" and "false" below rely on.
    SArtTable table;
    table.pageSize = 1024;
    table.pagePadding = 1;
    table.sprites.resize(2);
    table.sprites[0].name = "box";
    table.sprites[0].frames.resize(1);
    table.sprites[1].name = "knob";
    table.sprites[1].originX = -44;
    table.sprites[1].originY = 60;
    table.sprites[1].precise = true;
    table.sprites[1].frames.resize(2);

    // One font whose sheet is 3 x 2 pixels, its one glyph the right-hand 2 x 2 cell.
    table.fonts.resize(1);
    table.fonts[0].name = "fnt";
    table.fonts[0].px = 10;
    table.fonts[0].first = 32;
    table.fonts[0].last = 126;
    std::vector<SArtFontSheet> sheets(1);
    sheets[0].family = "Face";
    sheets[0].image.width = 3;
    sheets[0].image.height = 2;
    // Pixel i gets alpha 16 * i, so the last byte of each copied pixel tells where it came from.
    // The glyph's cell covers columns 1 and 2 of both rows, pixels 1, 2, 4 and 5, hence the alphas
    // 10, 20, 40 and 50 in hexadecimal.
    for (int i = 0; i < 6; ++i)
        sheets[0].image.rgba.insert(sheets[0].image.rgba.end(), {255, 255, 255, static_cast<uint8_t>(16 * i)});
    SArtGlyph glyph;
    glyph.code = 65;
    glyph.x = 1;
    glyph.width = glyph.height = 2;
    glyph.shift = 3;
    glyph.offset = -1;
    sheets[0].glyphs.push_back(glyph);

    std::string error;
    // The table has one font and no sheet is passed, so the two lists do not match and the call
    // must fail.
    EXPECT_FALSE(ArtGen_WriteDescription(table, {}, folder + "/project.json", folder, "game.json", error));
    ASSERT_TRUE(ArtGen_WriteDescription(table, sheets, folder + "/project.json", folder, "game.json", error)) << error;
    json_object* root = json_object_from_file((folder + "/game.json").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(json_object_object_get(root, "header"), "projectName")), "p");
    EXPECT_EQ(json_object_array_length(json_object_object_get(root, "objects")), 1u);
    json_object* group = json_object_array_get_idx(json_object_object_get(json_object_object_get(root, "textures"), "groups"), 0);
    EXPECT_EQ(json_object_get_int(json_object_object_get(group, "maxSize")), 1024);
    EXPECT_EQ(json_object_get_int(json_object_object_get(group, "padding")), 1);
    EXPECT_FALSE(json_object_get_boolean(json_object_object_get(group, "trim")));
    json_object* sprites = json_object_object_get(root, "sprites");
    ASSERT_EQ(json_object_array_length(sprites), 2u);
    // json_object_get_string also gives numbers and booleans as text, which lets one table of
    // strings check every kind of field. The expected values show what precise decides: a full box
    // without masks for false, an automatic box with separate masks for true.
    const struct
    {
        const char* key;
        const char* box;
        const char* knob;
    } fields[] = {{"name", "box", "knob"},     {"bboxMode", "full", "automatic"}, {"precise", "false", "true"},
                  {"masks", "none", "separate"}, {"layout", "older", "older"},      {"originX", "0", "-44"},
                  {"originY", "0", "60"}};
    for (const auto& f : fields)
    {
        EXPECT_STREQ(json_object_get_string(json_object_object_get(json_object_array_get_idx(sprites, 0), f.key)), f.box) << f.key;
        EXPECT_STREQ(json_object_get_string(json_object_object_get(json_object_array_get_idx(sprites, 1), f.key)), f.knob) << f.key;
    }
    json_object* frames = json_object_object_get(json_object_array_get_idx(sprites, 1), "frames");
    ASSERT_EQ(json_object_array_length(frames), 2u);
    // Frame files are numbered from 0, so the second frame is knob_1.
    EXPECT_STREQ(json_object_get_string(json_object_object_get(json_object_array_get_idx(frames, 1), "file")), "knob_1.png");
    json_object* fonts = json_object_object_get(root, "fonts");
    ASSERT_EQ(json_object_array_length(fonts), 1u);
    json_object* font = json_object_array_get_idx(fonts, 0);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(font, "name")), "fnt");
    EXPECT_STREQ(json_object_get_string(json_object_object_get(font, "typeface")), "Face");
    EXPECT_EQ(json_object_get_int(json_object_object_get(font, "size")), 10);
    EXPECT_EQ(json_object_get_int(json_object_object_get(font, "antialias")), -1);
    EXPECT_EQ(json_object_get_int(json_object_object_get(font, "first")), 32);
    EXPECT_EQ(json_object_get_int(json_object_object_get(font, "last")), 126);
    json_object* glyphs = json_object_object_get(font, "glyphs");
    ASSERT_EQ(json_object_array_length(glyphs), 1u);
    json_object* g = json_object_array_get_idx(glyphs, 0);
    // The first pair fixes the element type as a const char* and an int, which the braced ones
    // after it take.
    for (const auto& [key, value] : {std::pair{"code", 65}, {"shift", 3}, {"offset", -1}, {"width", 2}, {"height", 2}})
        EXPECT_EQ(json_object_get_int(json_object_object_get(g, key)), value) << key;
    // Pixels 1, 2, 4 and 5 of the sheet.
    EXPECT_STREQ(json_object_get_string(json_object_object_get(g, "rgba")), "ffffff10ffffff20ffffff40ffffff50");
    // Releases the root and with it all the borrowed objects above, so it has to follow the last
    // check that reads them.
    json_object_put(root);

    // The table and sheets are the ones accepted above, so the project's own section is what
    // causes the refusal. The message is compared whole, with the path of the project file in
    // front.
    EXPECT_FALSE(ArtGen_WriteDescription(table, sheets, folder + "/own.json", folder, "game2.json", error));
    EXPECT_EQ(error, folder + "/own.json: the section \"sprites\" comes from the art table");
    std::filesystem::remove_all(folder);
}
} // namespace
