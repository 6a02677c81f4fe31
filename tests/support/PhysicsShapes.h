// Physics settings for objects made by hand in tests and benchmarks.
#pragma once

#include "gameloop/Object.h"

#include <cstdlib>

// Makes obj a physics object whose shape is a box of the half extents (pixels) around its
// origin, with a density, friction 0.2 and starting awake.
inline void PhysicsShape_Box(CObjectWZ* obj, float hw, float hh, float density)
{
    obj->m_physicsObject = true;
    obj->m_physicsShape = 1;
    obj->m_physicsDensity = density;
    obj->m_physicsFriction = 0.2f;
    obj->m_physicsAwake = true;
    free(obj->m_pPhysicsShapePoints);
    obj->m_physicsShapePointCount = 4;
    obj->m_pPhysicsShapePoints = (float*)malloc(sizeof(float) * 8);
    const float corners[8] = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
    for (int i = 0; i < 8; ++i)
        obj->m_pPhysicsShapePoints[i] = corners[i];
}
