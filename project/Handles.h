// Shared steps of the selected shape's two handles (rotation and scale): sitting on the shape,
// the hover-and-press that starts a drag, the drag's look, and the release that ends it. Each
// follows the compiled code's conventions (QSLCode.h); the caller's stack-trace record holds
// the line. dragSlot is the handle's drag flag (rotateObject or resizeObject).
#pragma once

#include "QSLCode.h"

// The shape the handle serves (obj_id) when it has one: self's x and y take the shape's; true
// then, false while obj_id is noone.
bool Handle_FollowShape(CInstance* self);
// subImage 0; then, while the pointer is on the handle, subImage 1 and, in the step the left
// button goes down there, the drag flag 1: only then true.
bool Handle_Grabbed(CInstance* self, CInstance* other, int dragSlot);
// While the drag flag holds: subImage 2 and the drag cursor (every step of the drag); true
// then. The drag changes the shape only when the pointer is also on the canvas.
bool Handle_Dragging(CInstance* self, CInstance* other, int dragSlot);
// buttonReleased takes the left button's release; a release anywhere ends the drag.
void Handle_EndOnRelease(CInstance* self, CInstance* other, int dragSlot);
// Draw of either handle: its own sprite at sub-image subImage, turned by rot, untinted.
void Handle_Draw(CInstance* self);
// Destroy of either handle: the shape, when it still exists, forgets it (its slot rotator or
// resizer takes noone).
void Handle_Forget(CInstance* self, CInstance* other, int shapeSlot);
