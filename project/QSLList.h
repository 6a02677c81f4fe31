// Shared steps of the object list's entries and buttons: the pointer test, an order button's
// Create, Draw and hover-and-click pattern, the swap of two positions of con_ObjectList's
// object_list, the list's layout, and the destroy walks that empty the canvas. Each follows the
// compiled code's conventions (QSLCode.h); the caller's stack-trace record holds the line.
#pragma once

#include "QSLCode.h"

// object_list of con_ObjectList (its first instance); undefined when there is none.
KZRValue QSL_ObjectList();
// The number of entries object_list holds now.
double QSL_ObjectListSize(CInstance* self, CInstance* other);
// The entry at position i of object_list.
KZRValue QSL_ObjectListEntry(CInstance* self, CInstance* other, double i);
// True when the entry at position i of object_list is the selected one (its active holds).
bool QSL_ObjectListActive(CInstance* self, CInstance* other, double i);
// position_meeting(mouse_x, mouse_y, id): the pointer lies on self's mask; stored by the
// caller as its mouseCollision.
KZRValue QSL_PointerOnSelf(CInstance* self, CInstance* other);
// A button's hover and press: subImage 0, then 1 while the pointer is over self (its
// mouseCollision), then buttonPressed takes the left button's press there; true only when it
// went down over self.
bool QSL_HoverPressed(CInstance* self, CInstance* other);
// An order button's Create: rot (the angle its sprite is drawn at), then subImage,
// mouseCollision and buttonPressed 0.
void QSL_OrderButtonCreate(CInstance* self, double rot);
// An order button's Draw: its sprite at sub-image subImage, turned by rot.
void QSL_OrderButtonDraw(CInstance* self);
// An order button's step up to its move: subImage 0, then 1 while the pointer is over the
// button, then 2 on the step the left button goes down over it, which alone returns true.
bool QSL_OrderButtonClicked(CInstance* self, CInstance* other);
// Moves the selected entry from position a to position b of object_list; the entry that stood
// at b goes to a, kept in self's swap_inst.
void QSL_ObjectListSwap(CInstance* self, CInstance* other, double a, double b);
// The list controller's layout (its step): each entry of its object_list placed below it, the
// last (frontmost) one a gap below, and each entry's shape given the depth -position. controller
// is the con_ObjectList instance.
void QSL_ObjectListLayout(CInstance* controller, CInstance* other, SKZStackTrace& trace);
// Destroys, with their Destroy events, every instance of the object: one instance_find walk
// counted anew each pass, then a with-statement over whatever remains.
void QSL_DestroyEvery(CInstance* self, CInstance* other, int object);
// Empties the canvas: every placed shape destroyed, then every list entry (whose Destroy events
// empty the object list and remove the handles).
void QSL_EmptyCanvas(CInstance* self, CInstance* other);
