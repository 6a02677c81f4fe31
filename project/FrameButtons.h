// The buttons of the frame row (the two order arrows, each frame's delete button), the export
// button and the save button: the click test they share and the move of the two arrows, which
// differ only in its direction. The arrows' Create and Draw are the object list's order buttons'.
#pragma once

#include "QSLCode.h"

// The pointer and click test of a button's step: mouseCollision from position_meeting of the
// pointer against self; while it holds, subImage = hoverImage and buttonPressed =
// mouse_check_button_pressed of the left button (1 or 0). True on the step of a click.
bool FrameButton_Clicked(CInstance* self, CInstance* other, SKZStackTrace& trace, double hoverImage);
// Draw of a plain button: its sprite's sub-image subImage at its position.
void FrameButton_Draw(CInstance* self, SKZStackTrace& trace);

// Step of an order arrow: the hover and click handling, then on a click the active frame of
// con_Frames.frames moves one place: direction +1 towards the end, -1 towards index 0.
void FrameArrow_Step(CInstance* self, CInstance* other, SKZStackTrace& trace, int direction);
