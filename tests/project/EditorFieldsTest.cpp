// The six numeric fields of the shape editor, driven through the input layer: a click gives a
// field the keyboard focus and empties the shared typed text, the text stops at three
// characters, Enter applies it as a number to the selected shape (the offsets through the
// centre marker), Backspace only shortens the text while a field has the focus, and without a
// selected shape every field shows 0 and has no focus.
#include "EditorInput.h"

#include "ProjectAssets.h"
#include "QSLCode.h"

#include "gameloop/Command.h"
#include "platform/IO.h"

#include <string>

namespace {

// The room's fields: their type and position.
struct SField {
    const char* type;
    int x, y;
};
constexpr SField FIELDS[] = {
    {"X Dif", 884, 636},    {"X Scale", 884, 670}, {"Y Dif", 972, 636},
    {"Y Scale", 972, 670},  {"Rotation", 884, 704}, {"Alpha", 972, 704},
};
const SField& FieldOf(const std::string& type)
{
    for (const SField& f : FIELDS)
        if (type == f.type)
            return f;
    ADD_FAILURE() << "no field " << type;
    return FIELDS[0];
}

// The centre marker's position.
constexpr double MARKER_X = 512, MARKER_Y = 448;

std::string TextOf(const RValue& v)
{
    const char* text = RV_Text(&v);
    return text ? text : "";
}

// The fields' helpers over the input fixture, with or without drawn frames.
template <class Base>
class EditorFieldsOn : public Base {
protected:
    using Base::Click;
    using Base::Instances;
    using Base::Step;

    void SetUp() override
    {
        Base::SetUp();
        if (!this->m_loaded) // the pixel fixture loads the file itself
            this->Load();
        Step();
    }

    // The field of the given type.
    CInstance* Field(const std::string& type)
    {
        for (CInstance* f : Instances("obj_textbox"))
            if (TextOf(QSL_Self(f, slot_type)) == type)
                return f;
        ADD_FAILURE() << "no field " << type;
        return nullptr;
    }
    // A circle placed at (600, 400) through the palette and the canvas, then selected through
    // its list entry; the shape.
    CInstance* SelectedShape()
    {
        Click(48, 146);
        Click(600, 400);
        const std::vector<CInstance*> shapes = Instances("obj_Canvas_Object");
        EXPECT_EQ(shapes.size(), 1u);
        if (shapes.empty())
            return nullptr;
        ToggleEntry();
        EXPECT_EQ(Var(shapes[0], slot_selected), 1);
        return shapes[0];
    }
    // A click on the only list entry (selects or deselects its shape).
    void ToggleEntry() { Click(900, 122); }

    // A click on the field of the given type.
    void ClickField(const std::string& type)
    {
        const SField& f = FieldOf(type);
        Click(f.x, f.y);
    }
    // Types the text one character per step, as a user does.
    void TypeSlowly(const std::string& text)
    {
        for (char c : text) {
            this->TypeText(std::string(1, c));
            Step();
        }
    }
    void Enter()
    {
        this->KeyPress(SDL_SCANCODE_RETURN);
        Step();
    }
    static std::string Typed() { return IO_String_Get(); }
};

using EditorFields = EditorFieldsOn<EditorInput>;
using EditorFieldsPixels = EditorFieldsOn<EditorInputPixels>;

TEST_F(EditorFields, AClickGivesTheFocusAndEmptiesTheTypedText)
{
    SelectedShape();
    TypeSlowly("7");
    ASSERT_EQ(Typed(), "7");
    CInstance* xDif = Field("X Dif");
    ClickField("X Dif");
    EXPECT_EQ(Var(xDif, slot_selected), 1);
    EXPECT_EQ(Var(xDif, slot_subImage), 0);
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(TextOf(QSL_Self(xDif, slot_txt)), "");

    // A click on another field moves the focus there; a second click on it drops the focus.
    CInstance* yDif = Field("Y Dif");
    ClickField("Y Dif");
    EXPECT_EQ(Var(xDif, slot_selected), 0);
    EXPECT_EQ(Var(xDif, slot_subImage), 1);
    EXPECT_EQ(Var(yDif, slot_selected), 1);
    TypeSlowly("9");
    ClickField("Y Dif");
    EXPECT_EQ(Var(yDif, slot_selected), 0);
    EXPECT_EQ(TextOf(QSL_Self(yDif, slot_txt)), "");
    EXPECT_EQ(Typed(), "");
    for (CInstance* f : Instances("obj_textbox"))
        EXPECT_EQ(Var(f, slot_selected), 0) << TextOf(QSL_Self(f, slot_type));
}

TEST_F(EditorFields, TheTextStopsAtThreeCharacters)
{
    SelectedShape();
    ClickField("X Dif");
    TypeSlowly("1234");
    EXPECT_EQ(TextOf(QSL_Self(Field("X Dif"), slot_txt)), "123");
    EXPECT_EQ(Typed(), "123");
}

TEST_F(EditorFields, EnterAppliesTheTypedNumber)
{
    const struct {
        const char* type;
        const char* text;
        int slot; // -1: the position, checked through the marker
        double expected;
        const char* shownText;
    } cases[] = {
        {"X Scale", "-.5", slot_xScale, -0.5, "-.5"},
        {"X Scale", "2e1", slot_xScale, 20, "2E1"},
        {"X Scale", "5", slot_xScale, 5, "5"},     // no limit on the value
        {"Y Scale", "abc", slot_yScale, 0, "ABC"}, // no leading number: 0
        {"Alpha", ".255", slot_alpha, 0.25, ".25"}, // the fourth character is not taken
        {"Rotation", "90", slot_rot, 90, "90"},
        {"X Dif", "", -1, MARKER_X, ""}, // empty: onto the marker
        {"X Dif", "-40", -1, MARKER_X - 40, "-40"},
        {"Y Dif", "10", -1, MARKER_Y + 10, "10"}, // y grows downwards
    };
    CInstance* shape = SelectedShape();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\"");
        const std::string type = c.type;
        ClickField(type);
        TypeSlowly(c.text);
        Enter();
        const double actual = c.slot >= 0        ? Var(shape, c.slot)
                              : type == "Y Dif" ? QSL_Real(QSL_GetBuiltIn(shape, g_VAR_y))
                                                : QSL_Real(QSL_GetBuiltIn(shape, g_VAR_x));
        EXPECT_DOUBLE_EQ(actual, c.expected);
        // The focus and the text stay after Enter; a second click ends the focus.
        CInstance* field = Field(type);
        EXPECT_EQ(Var(field, slot_selected), 1);
        EXPECT_EQ(Var(field, slot_subImage), 0);
        EXPECT_EQ(TextOf(QSL_Self(field, slot_txt)), c.shownText);
        ClickField(type);
    }
}

// A field's text is for the shape it was typed for: selecting another shape through the object
// list ends the edit, and Enter then changes neither shape.
TEST_F(EditorFields, SelectingAnotherShapeEndsTheEdit)
{
    CInstance* canvas = Instances("con_Canvas").at(0);
    for (const int x : {600, 400}) {
        if (Var(canvas, slot_sprite_to_draw) != Asset::spr_circle)
            Click(48, 146);
        Click(x, 400);
    }
    const std::vector<CInstance*> shapes = Instances("obj_Canvas_Object");
    ASSERT_EQ(shapes.size(), 2u);
    // Two entries: the first at y 134, the second (topmost) at y 122.
    Click(868, 134);
    ASSERT_EQ(Var(shapes[0], slot_selected), 1);
    ClickField("Y Scale");
    TypeSlowly("2");
    CInstance* field = Field("Y Scale");
    ASSERT_EQ(Var(field, slot_selected), 1);

    Click(868, 122);
    ASSERT_EQ(Var(shapes[1], slot_selected), 1);
    ASSERT_EQ(Var(shapes[0], slot_selected), 0);
    EXPECT_EQ(Var(field, slot_selected), 0) << "the edit ended";
    Enter();
    for (CInstance* shape : shapes)
        EXPECT_EQ(Var(shape, slot_yScale), 0.5);
    EXPECT_EQ(Var(field, slot_obj_value), 0.5) << "the field shows the shape now selected";
    // A click starts a new edit, for the shape now selected.
    ClickField("Y Scale");
    TypeSlowly("2");
    Enter();
    EXPECT_EQ(Var(shapes[1], slot_yScale), 2);
    EXPECT_EQ(Var(shapes[0], slot_yScale), 0.5);
}

TEST_F(EditorFields, ShowTheSelectedShapesValues)
{
    SelectedShape();
    const struct {
        const char* type;
        double shown;
    } cases[] = {
        {"X Dif", 600 - MARKER_X}, {"Y Dif", 400 - MARKER_Y}, {"X Scale", 0.5},
        {"Y Scale", 0.5},          {"Rotation", 0},           {"Alpha", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Var(Field(c.type), slot_obj_value), c.shown) << c.type;
}

TEST_F(EditorFields, AFieldOfNoKnownTypeShowsUndefinedAndChangesNothing)
{
    CInstance* shape = SelectedShape();
    CInstance* field = Field("Alpha");
    QSL_Self(field, slot_type) = "alpha"; // types match exactly
    Step();
    EXPECT_EQ(TextOf(QSL_Self(field, slot_obj_value)), "Undefined");
    ClickField("Alpha");
    TypeSlowly("0");
    Enter();
    EXPECT_EQ(Var(shape, slot_alpha), 1);
    EXPECT_EQ(TextOf(QSL_Self(field, slot_obj_value)), "Undefined");
}

TEST_F(EditorFields, WithoutASelectedShapeEveryFieldShowsZeroAndLosesTheFocus)
{
    CInstance* shape = SelectedShape();
    ClickField("Rotation");
    ASSERT_EQ(Var(Field("Rotation"), slot_selected), 1);
    ToggleEntry();
    ASSERT_EQ(Var(shape, slot_selected), 0);
    for (CInstance* f : Instances("obj_textbox")) {
        SCOPED_TRACE(TextOf(QSL_Self(f, slot_type)));
        EXPECT_EQ(Var(f, slot_selected), 0);
        EXPECT_EQ(Var(f, slot_subImage), 1);
        EXPECT_EQ(QSL_Self(f, slot_obj_value).kind & KIND_MASK, KIND_NUMBER);
        EXPECT_EQ(Var(f, slot_obj_value), 0);
    }
    // A click does nothing then.
    ClickField("Rotation");
    EXPECT_EQ(Var(Field("Rotation"), slot_selected), 0);
}

TEST_F(EditorFields, RotationIsRoundedHalvesToEvenAtTheShapesNextStep)
{
    // The shapes step before the fields: the typed rotation stands until the shape's next step.
    // The field holds three characters, so 45.5 cannot be typed whole: "45.5" leaves "45.".
    CInstance* shape = SelectedShape();
    const struct {
        const char* text;
        double typed, rounded;
    } cases[] = {{"5.5", 5.5, 6}, {"4.5", 4.5, 4}, {"-.5", -0.5, 0}, {"45.5", 45, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClickField("Rotation");
        TypeSlowly(c.text);
        Enter();
        EXPECT_EQ(Var(shape, slot_rot), c.typed);
        Step();
        EXPECT_EQ(Var(shape, slot_rot), c.rounded);
        ClickField("Rotation");
    }
}

TEST_F(EditorFields, BackspaceInAFocusedFieldShortensTheTextAndKeepsTheShape)
{
    CInstance* shape = SelectedShape();
    const int id = shape->i_id;
    ClickField("X Dif");
    TypeSlowly("12");
    KeyPress(SDL_SCANCODE_BACKSPACE);
    Step();
    EXPECT_EQ(Typed(), "1");
    EXPECT_EQ(TextOf(QSL_Self(Field("X Dif"), slot_txt)), "1");
    KeyPress(SDL_SCANCODE_DELETE);
    Step();
    ASSERT_EQ(Instances("obj_Canvas_Object").size(), 1u);
    EXPECT_EQ(Instances("obj_Canvas_Object")[0]->i_id, id);
    EXPECT_EQ(Instances("obj_List_Object").size(), 1u);

    // Without a focused field the keys delete the selected shape and its entry as before.
    ClickField("X Dif");
    KeyPress(SDL_SCANCODE_BACKSPACE);
    Step();
    EXPECT_TRUE(Instances("obj_Canvas_Object").empty());
    EXPECT_TRUE(Instances("obj_List_Object").empty());
}

// The field's fill: #10131A with the focus, #1B1E24 without.
constexpr RGBA FOCUSED_FILL{0x10, 0x13, 0x1A, 255}, NORMAL_FILL{0x1B, 0x1E, 0x24, 255};

// Whether some pixel of the field's text area is drawn in aqua.
bool ShowsAquaText(const SField& f)
{
    for (int y = f.y - 6; y <= f.y + 6; ++y)
        for (int x = f.x - 20; x <= f.x + 20; ++x) {
            const RGBA p = ReadSurfacePixel(g_ApplicationSurface, x, y);
            if (p[0] < 60 && p[1] > 200 && p[2] > 200)
                return true;
        }
    return false;
}

// NOTE: on the pixel fixture the pointer does not arrive in room coordinates (the headless
// context is smaller than the room), so the shape, its selection and the focus are set here
// directly; the keys still come through the input layer.
TEST_F(EditorFieldsPixels, TheFocusedFieldIsDarkAndEveryTextAqua)
{
    CInstance* shape = Command_Create_Depth(Asset::obj_Canvas_Object, 600, 400, 0);
    CInstance* entry = Command_Create_Depth(Asset::obj_List_Object, 0, 0, 0);
    QSL_Self(entry, slot_object) = KZRValue((double)shape->i_id);
    QSL_Self(shape, slot_list_id) = KZRValue((double)entry->i_id);
    QSL_Self(entry, slot_active) = KZRValue(1.0);
    Step();
    QSL_Self(Field("X Scale"), slot_selected) = KZRValue(1.0);
    TypeSlowly("2e1");
    ASSERT_EQ(TextOf(QSL_Self(Field("X Scale"), slot_txt)), "2E1");
    for (const SField& f : FIELDS) {
        SCOPED_TRACE(f.type);
        const bool focused = std::string(f.type) == "X Scale";
        EXPECT_TRUE(Near(AppPixel(f.x - 25, f.y), focused ? FOCUSED_FILL : NORMAL_FILL, 2));
        EXPECT_TRUE(ShowsAquaText(f));
    }
}

} // namespace
