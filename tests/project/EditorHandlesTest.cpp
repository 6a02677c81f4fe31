// The selected shape's rotation and scale handles driven by the pointer: the rotation follows
// the pointer's direction (straight above is 0), the scales its offset from the point where the
// scale knob was pressed; drags take effect only on the canvas and end on any release.
#include "EditorSelection.h"

#include "containers/functions/VectorFunctions.h"
#include "gameplay/GameFunctionsInstance.h"
#include "platform/WindowServices.h"

#include <cmath>
#include <string>

namespace {

// The shape's position in these tests: the centre marker.
constexpr int kX = 512, kY = 448;

class EditorHandles : public EditorSelection {
protected:
    void SetUp() override
    {
        EditorSelection::SetUp();
        m_shape = PlaceSelected(kX, kY);
        ASSERT_NE(m_shape, nullptr);
        MoveTo(100, 700);
        Step();
        m_rotator = One("obj_ObjectRotator");
        m_resizer = One("obj_ObjectResizer");
        ASSERT_NE(m_rotator, nullptr);
        ASSERT_NE(m_resizer, nullptr);
    }
    // A press and a step at (x, y), then the pointer moves to each point with a step.
    void PressAt(int x, int y)
    {
        Press(x, y);
        Step();
    }
    void DragTo(int x, int y)
    {
        MoveTo(x, y);
        Step();
    }
    void ReleaseAt(int x, int y)
    {
        Release(x, y);
        Step();
    }
    double Rot() const { return Num(m_shape, slot_rot); }
    double XScale() const { return Num(m_shape, slot_xScale); }
    double YScale() const { return Num(m_shape, slot_yScale); }

    CInstance* m_shape = nullptr;
    CInstance* m_rotator = nullptr;
    CInstance* m_resizer = nullptr;
};

TEST_F(EditorHandles, HandlesSitOnTheShapeIdleAndServeIt)
{
    for (CInstance* handle : {m_rotator, m_resizer}) {
        EXPECT_FLOAT_EQ(handle->i_x, kX);
        EXPECT_FLOAT_EQ(handle->i_y, kY);
        EXPECT_EQ(Num(handle, slot_obj_id), m_shape->i_id);
        EXPECT_EQ(Num(handle, slot_subImage), 0);
        EXPECT_EQ(handle->i_depth, -1000);
    }
    EXPECT_EQ(Num(m_resizer, slot_initXScale), 0.5);
    EXPECT_EQ(Num(m_resizer, slot_initYScale), 0.5);
}

TEST_F(EditorHandles, TheRotationFollowsThePointerDirection)
{
    PressAt(kX, kY - 60); // the knob
    EXPECT_EQ(Num(m_rotator, slot_rotateObject), 1);
    EXPECT_EQ(Rot(), 0);
    struct Case {
        int dx, dy;
        double rot;
    } const cases[] = {
        {0, -100, 0},   {-100, 0, 90}, {0, 100, 180}, {100, 0, -90}, {0, 0, -90},
        {-1, -114, 1}, // direction 90.503: 0.503 rounds up
        {-1, -115, 0}, // direction 90.498
        {-30, -30, 45}, {30, 30, 225}, // down and right: 315 - 90
    };
    for (const Case& c : cases) {
        DragTo(kX + c.dx, kY + c.dy);
        EXPECT_EQ(Rot(), c.rot) << c.dx << "," << c.dy;
        EXPECT_EQ(Num(m_rotator, slot_rot), c.rot) << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(m_rotator->i_imageangle, (float)c.rot) << c.dx << "," << c.dy;
    }
}

TEST_F(EditorHandles, WhileDraggingTheRotationHandleShowsItsDragStateAndTheDragCursor)
{
    MoveTo(kX, kY - 60);
    Step();
    EXPECT_EQ(Num(m_rotator, slot_subImage), 1) << "hover";
    PressAt(kX, kY - 60);
    EXPECT_EQ(Num(m_rotator, slot_subImage), 2);
    EXPECT_EQ(GR_Window_Get_Cursor(), -12);
    DragTo(300, 300); // off the knob, still dragging
    EXPECT_EQ(Num(m_rotator, slot_subImage), 2);
    EXPECT_EQ(GR_Window_Get_Cursor(), -12);
    ReleaseAt(300, 300); // the release step still drags
    EXPECT_EQ(Num(m_rotator, slot_subImage), 2);
    EXPECT_EQ(Num(m_rotator, slot_rotateObject), 0);
    Step();
    EXPECT_EQ(Num(m_rotator, slot_subImage), 0);
}

TEST_F(EditorHandles, OffTheCanvasADragChangesNothingAndWaits)
{
    PressAt(kX, kY - 60);
    DragTo(kX - 100, kY);
    ASSERT_EQ(Rot(), 90);
    // Just outside each edge nothing changes; just inside the drag applies.
    struct Case {
        int x, y;
        bool applies;
    } const cases[] = {
        {191, 300, false}, {832, 300, false}, {400, 128, false}, {400, 768, false},
        {192, 300, true},  {831, 300, true},  {400, 129, true},  {400, 767, true},
    };
    for (const Case& c : cases) {
        DragTo(kX - 100, kY); // rot 90 again
        DragTo(c.x, c.y);
        const float direction = KZQSL_point_direction(kX, kY, (float)c.x, (float)c.y) - 90.0f;
        EXPECT_EQ(Rot(), c.applies ? std::nearbyint((double)direction) : 90) << c.x << "," << c.y;
    }
    EXPECT_EQ(Num(m_rotator, slot_rotateObject), 1) << "the drag waits";
}

TEST_F(EditorHandles, AReleaseAnywhereEndsTheDrag)
{
    PressAt(kX, kY - 60);
    DragTo(kX - 100, kY);
    ReleaseAt(950, 50); // outside the canvas
    EXPECT_EQ(Num(m_rotator, slot_rotateObject), 0);
    DragTo(kX + 100, kY);
    EXPECT_EQ(Rot(), 90);
    // The step of a release inside the canvas still applies the pointer once.
    PressAt(kX - 60, kY); // the knob, now left of the shape
    ReleaseAt(kX, kY + 100);
    EXPECT_EQ(Rot(), 180);
    DragTo(kX + 100, kY);
    EXPECT_EQ(Rot(), 180);
}

TEST_F(EditorHandles, WithoutADragTheRotationHandleFollowsTheShape)
{
    QSL_Self(m_shape, slot_rot) = KZRValue(30.0);
    Step();
    EXPECT_EQ(Num(m_rotator, slot_rot), 30);
    EXPECT_FLOAT_EQ(m_rotator->i_imageangle, 30);
    EXPECT_EQ(Num(m_resizer, slot_rot), 30);
    EXPECT_FLOAT_EQ(m_resizer->i_imageangle, 30);
    m_shape->SetPosition(400, 300);
    Step();
    for (CInstance* handle : {m_rotator, m_resizer}) {
        EXPECT_FLOAT_EQ(handle->i_x, 400);
        EXPECT_FLOAT_EQ(handle->i_y, 300);
    }
}

TEST_F(EditorHandles, APressOnTheScaleKnobChangesNothing)
{
    PressAt(kX + 52, kY - 52);
    EXPECT_EQ(Num(m_resizer, slot_resizeObject), 1);
    EXPECT_EQ(Num(m_resizer, slot_subImage), 2);
    EXPECT_EQ(GR_Window_Get_Cursor(), -12);
    EXPECT_EQ(XScale(), 0.5);
    EXPECT_EQ(YScale(), 0.5);
}

TEST_F(EditorHandles, TheScalesFollowThePointerOffsetWithinMinusOneAndOne)
{
    PressAt(kX + 52, kY - 52);
    DragTo(kX + 62, kY - 72); // 10 px right, 20 px up
    EXPECT_NEAR(XScale(), 0.6, 1e-12);
    EXPECT_NEAR(YScale(), 0.7, 1e-12);
    struct Case {
        int dx, dy; // from the reference point, y up
        double xScale, yScale;
    } const cases[] = {
        {100, 100, 1, 1},     {60, 40, 1, 0.9},        {-80, -60, -0.3, -0.1},
        {-200, -200, -1, -1}, {-149, 151, -0.99, 1},  {0, 0, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        DragTo(kX + 52 + c.dx, kY - 52 - c.dy);
        EXPECT_NEAR(XScale(), c.xScale, 1e-12) << c.dx << "," << c.dy;
        EXPECT_NEAR(YScale(), c.yScale, 1e-12) << c.dx << "," << c.dy;
    }
    // Off the canvas nothing changes; a release there ends the drag.
    DragTo(kX + 52 + 10, 100);
    EXPECT_EQ(XScale(), 0.5);
    ReleaseAt(kX + 52 + 10, 100);
    DragTo(kX + 52 + 10, kY);
    EXPECT_EQ(XScale(), 0.5);
    EXPECT_EQ(Num(m_resizer, slot_resizeObject), 0);
}

TEST_F(EditorHandles, ADragBringsAScaleSetAboveOneBackAndMeasuresFromTheScalesItBeganWith)
{
    QSL_Self(m_shape, slot_xScale) = KZRValue(5.0);
    QSL_Self(m_shape, slot_yScale) = KZRValue(-0.25);
    PressAt(kX + 52, kY - 52);
    EXPECT_EQ(Num(m_resizer, slot_initXScale), 5);
    EXPECT_EQ(Num(m_resizer, slot_initYScale), -0.25);
    EXPECT_EQ(XScale(), 5) << "the press alone changes nothing";
    EXPECT_EQ(YScale(), -0.25);
    DragTo(kX + 52, kY - 52 + 50);
    EXPECT_EQ(XScale(), 1);
    EXPECT_NEAR(YScale(), -0.75, 1e-12);
}

// Scales typed into the fields beyond -1..1 (the fields take any number) and a rotation typed
// too: a press on the knob without a move keeps every scale, and the drag measures from them.
TEST_F(EditorHandles, APressWithoutAMoveKeepsEveryTypedScale)
{
    // The fields of the scales and the rotation, as the user clicks them.
    auto type = [this](int fieldX, int fieldY, const std::string& text) {
        Click(fieldX, fieldY);
        for (char c : text) {
            TypeText(std::string(1, c));
            Step();
        }
        KeyPress(SDL_SCANCODE_RETURN);
        Step();
        Click(fieldX, fieldY); // ends the edit
    };
    const struct {
        const char* rot;
        int knobX, knobY; // the knob's centre from the shape, turned counter-clockwise
    } turns[] = {{"0", 52, -52}, {"90", -52, -52}};
    const struct {
        const char* text;
        double scale;
    } scales[] = {{"2", 2}, {"1.5", 1.5}, {"-2", -2}, {"0.5", 0.5}};
    for (const auto& t : turns)
        for (const auto& x : scales)
            for (const auto& y : scales) {
                SCOPED_TRACE(std::string("rotation ") + t.rot + ", scales " + x.text + " " + y.text);
                type(884, 704, t.rot);
                type(884, 670, x.text);
                type(972, 670, y.text);
                ASSERT_EQ(Rot(), std::stod(t.rot));
                ASSERT_EQ(XScale(), x.scale);
                ASSERT_EQ(YScale(), y.scale);
                PressAt(kX + t.knobX, kY + t.knobY);
                ASSERT_EQ(Num(m_resizer, slot_resizeObject), 1);
                EXPECT_EQ(XScale(), x.scale);
                EXPECT_EQ(YScale(), y.scale);
                Step(2); // held still
                EXPECT_EQ(XScale(), x.scale);
                EXPECT_EQ(YScale(), y.scale);
                ReleaseAt(kX + t.knobX, kY + t.knobY);
                EXPECT_EQ(Num(m_resizer, slot_resizeObject), 0);
                EXPECT_EQ(XScale(), x.scale);
                EXPECT_EQ(YScale(), y.scale);
            }
    // A move then brings each scale into -1..1 from the scales the drag began with.
    PressAt(kX - 52, kY - 52);
    DragTo(kX - 52 - 20, kY - 52 - 10); // 20 px left, 10 px up
    EXPECT_NEAR(XScale(), 0.3, 1e-12);
    EXPECT_NEAR(YScale(), 0.6, 1e-12);
    ReleaseAt(100, 700);
    type(884, 670, "2");
    PressAt(kX - 52, kY - 52);
    DragTo(kX - 52 - 20, kY - 52);
    EXPECT_EQ(XScale(), 1);
    EXPECT_NEAR(YScale(), 0.6, 1e-12);
}

// The knob turns with the shape; wherever it is pressed, the press alone changes no scale, and
// the drag then measures from the press in room axes.
TEST_F(EditorHandles, APressOnATurnedKnobChangesNothingAndTheDragKeepsRoomAxes)
{
    const struct {
        double rot;
        int knobX, knobY; // the knob's centre from the shape, turned counter-clockwise
    } cases[] = {{90, -52, -52}, {-32, 72, -17}, {0, 52, -52}, {0, 55, -49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rot);
        QSL_Self(m_shape, slot_rot) = KZRValue(c.rot);
        QSL_Self(m_shape, slot_xScale) = KZRValue(0.66);
        QSL_Self(m_shape, slot_yScale) = KZRValue(0.67);
        Step();
        PressAt(kX + c.knobX, kY + c.knobY);
        ASSERT_EQ(Num(m_resizer, slot_resizeObject), 1);
        EXPECT_EQ(XScale(), 0.66);
        EXPECT_EQ(YScale(), 0.67);
        DragTo(kX + c.knobX + 10, kY + c.knobY - 20);
        EXPECT_NEAR(XScale(), 0.76, 1e-12) << "moving right raises xScale";
        EXPECT_NEAR(YScale(), 0.87, 1e-12) << "moving up raises yScale";
        ReleaseAt(100, 700);
    }
}

TEST_F(EditorHandles, AHandleDestroyedLetsItsShapeForgetIt)
{
    struct Case {
        CInstance* handle;
        int slot;
    } const cases[] = {{m_rotator, slot_rotator}, {m_resizer, slot_resizer}};
    for (const Case& c : cases) {
        ASSERT_EQ(Num(m_shape, c.slot), c.handle->i_id);
        KZRValue target((double)c.handle->i_id);
        KZRValue* args[] = {&target};
        KZQSL_instance_destroy(c.handle, c.handle, 1, args);
        EXPECT_EQ(Num(m_shape, c.slot), QSL_NOONE);
    }
}

} // namespace
