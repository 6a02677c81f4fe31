// The path and motion-planning script functions.
// TODO(paths and motion planning): placeholder until paths and motion planning exist: every
// function does nothing and leaves its result undefined.

#include "gameplay/PathFunctions.h"

// Defines, with empty bodies, the same global functions as PathFunctions.cpp, so a program can
// link one of the two files but not both, or each symbol would be defined twice. No argument is
// read and no instance, path or grid is touched.
void F_PathStart(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_PathEnd(RValue&, CInstance*, CInstance*, int, RValue*) {}
// The step and path planners here write neither the 1.0 nor the 0.0 that PathFunctions.cpp gives
// for done and not done, so the caller finds in result whatever it held before the call.
void F_MpLinearStep(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpLinearStepObject(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpPotentialStep(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpPotentialStepObject(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpPotentialSettings(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpLinearPath(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpLinearPathObject(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpPotentialPath(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpPotentialPathObject(RValue&, CInstance*, CInstance*, int, RValue*) {}
// No id is written to result, and the other grid functions below ignore the id they are given.
void F_MpGridCreate(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridDestroy(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridClearAll(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridClearCell(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridClearRectangle(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridAddCell(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridGetCell(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridAddRectangle(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridAddInstances(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridPath(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridDraw(RValue&, CInstance*, CInstance*, int, RValue*) {}
void F_MpGridToDsGrid(RValue&, CInstance*, CInstance*, int, RValue*) {}
