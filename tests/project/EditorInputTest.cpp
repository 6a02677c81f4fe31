// The editor's input fixture: the pointer, a button and typed keys pushed as window events
// reach the step as the room sees them, and a canvas ID Number kept clear of loaded ones.
#include "EditorInput.h"

#include "CanvasIds.h"
#include "rooms/GraphicsWindow.h"

namespace {

TEST_F(EditorInput, ThePointerAndAPressReachTheStepInRoomCoordinates)
{
    Load();
    Step();
    Press(400, 300);
    Step();
    EXPECT_EQ(GR_Window_Views_Mouse_Get_X(0), 400);
    EXPECT_EQ(GR_Window_Views_Mouse_Get_Y(0), 300);
    EXPECT_TRUE(IO_Button_Pressed(1, 0));
    EXPECT_TRUE(IO_Button_Down(1, 0));
    Release(410, 310);
    Step();
    EXPECT_TRUE(IO_Button_Released(1, 0));
    EXPECT_FALSE(IO_Button_Down(1, 0));
    EXPECT_EQ(GR_Window_Views_Mouse_Get_X(0), 410);
}

TEST_F(EditorInput, TypedTextAndAKeyPressReachTheStep)
{
    Load();
    Step();
    IO_String_Set("");
    TypeText("-.5e1");
    KeyPress(SDL_SCANCODE_DELETE);
    Step();
    EXPECT_STREQ(IO_String_Get(), "-.5e1");
    EXPECT_TRUE(IO_Key_Pressed(46));
}

TEST_F(EditorInput, AKeptIdNumberMovesTheCanvasDepthBelowIt)
{
    Load();
    Step();
    const int canvas = Instances("con_Canvas").at(0)->i_id;
    QSL_Set(canvas, slot_inst_depth, KZRValue(-3.0));
    Canvas_KeepIdClear(KZRValue(5.0));
    EXPECT_EQ(QSL_Real(QSL_Get(canvas, slot_inst_depth)), -5.0);
    Canvas_KeepIdClear(KZRValue(2.0));
    EXPECT_EQ(QSL_Real(QSL_Get(canvas, slot_inst_depth)), -5.0);
}

} // namespace
