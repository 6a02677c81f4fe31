// The buttons of the frame row (the two order arrows, each frame's delete button), the export
// button and the save button: the pointer and left-button tests they share, and the two arrows,
// which differ only in the direction in which they move the active frame.
#pragma once

#include "QSLCode.h"

// position_meeting of (mouse_x, mouse_y) against self's own id, as the flag 1 or 0.
KZRValue FrameButton_MouseOver(CInstance* self, CInstance* other);
// mouse_check_button_pressed of the left button (true only in the step it went down), as 1 or 0.
KZRValue FrameButton_LeftPressed(CInstance* self, CInstance* other);

// The pointer and click test of a button's step: mouseCollision from MouseOver; while it holds,
// subImage = hoverImage and buttonPressed from LeftPressed. True on the step of a click.
bool FrameButton_Clicked(CInstance* self, CInstance* other, SKZStackTrace& trace, double hoverImage);
// Draw of a plain button: its sprite's sub-image subImage at its position.
void FrameButton_Draw(CInstance* self, SKZStackTrace& trace);

// Create of an order arrow: drawn turned by rot, idle.
void FrameArrow_Create(CInstance* self, SKZStackTrace& trace, double rot);
// Step of an order arrow: the hover and click handling, then on a click the active frame of
// con_Frames.frames moves one place: direction +1 towards the end, -1 towards index 0.
void FrameArrow_Step(CInstance* self, CInstance* other, SKZStackTrace& trace, int direction);
// Draw of an order arrow: its sprite's sub-image subImage turned by rot.
void FrameArrow_Draw(CInstance* self, CInstance* other, SKZStackTrace& trace);
