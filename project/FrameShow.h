// Showing a frame on the canvas: what a click on a frame's box, playback and the deletion of the
// frame being edited do.
#pragma once

#include "QSLCode.h"

// Shows frame (an obj_Frame instance) on the canvas: it becomes the only active frame, every
// shape and list entry is destroyed, one shape with its entry is made again from each of its
// records in record order, and the object list is laid out at once, so the frame is drawn and
// listed in the same step as it looks while being edited.
void Frame_Show(CInstance* frame, CInstance* other, SKZStackTrace& trace);
