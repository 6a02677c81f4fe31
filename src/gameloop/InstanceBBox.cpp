// Bounding boxes of instances.
// TODO(issue 10): placeholder until bounding boxes exist: the box is the instance's position.

#include "gameloop/Instance.h"

#include "core/RValue.h"

void CInstance::Compute_BoundingBox()
{
    i_bbox.left = i_bbox.right = KZDoubleToInt32(i_x);
    i_bbox.top = i_bbox.bottom = KZDoubleToInt32(i_y);
    i_bboxdirty = false;
}
