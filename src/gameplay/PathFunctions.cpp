// The path and motion-planning script functions: path_start and path_end put self on a path
// or take it off; the mp_ functions plan self's motion with the step planners and keep
// motion-planning grids. Each reads its arguments, looks up what it works on and calls one
// engine function.

#include "gameplay/PathFunctions.h"

#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "gameloop/WithObjIterator.h"
#include "gameplay/GameFunctionsSupport.h"
#include "gameplay/MotionGrid.h"
#include "gameplay/MotionPlanner.h"
#include "gameplay/Path.h"

namespace {

// The path of a planner's argument; null, reported, when there is none.
CPath* PlannerPath(int index)
{
    CPath* path = Path_Data(index);
    if (!path)
        Error_Show_Action("Trying to assign to a non-existing path.", false);
    return path;
}

// What a planner avoids, from its last argument: check all (obj all) or, in the _object
// variants, an object or instance (check all then has no effect).
struct SAvoid {
    int obj;
    bool checkAll;
};

SAvoid ReadAvoid(RValue* args, int i, bool byObject)
{
    return byObject ? SAvoid{KZGetInt32(args, i), true} : SAvoid{TARGET_ALL, KZGetBool(args, i)};
}

typedef bool (*FStep)(CInstance*, float, float, float, int, bool);

// A step planner's call: x, y, step size, then check all or an object.
void Step(RValue& result, CInstance* self, RValue* args, FStep step, bool byObject)
{
    const float x = KZGetFloat(args, 0);
    const float y = KZGetFloat(args, 1);
    const float size = KZGetFloat(args, 2);
    const SAvoid avoid = ReadAvoid(args, 3, byObject);
    if (self)
        Result_SetReal(result, step(self, x, y, size, avoid.obj, avoid.checkAll) ? 1.0 : 0.0);
}

// A path planner's call: path, x, y, step size, the potential planner's factor, then check
// all or an object.
void PathPlan(RValue& result, CInstance* self, RValue* args, bool potential, bool byObject)
{
    const int index = KZGetInt32(args, 0);
    const float x = KZGetFloat(args, 1);
    const float y = KZGetFloat(args, 2);
    const float size = KZGetFloat(args, 3);
    const float factor = potential ? KZGetFloat(args, 4) : 0.0f;
    const SAvoid avoid = ReadAvoid(args, potential ? 5 : 4, byObject);
    CPath* path = PlannerPath(index);
    if (!path || !self)
        return;
    const bool done = potential ? Motion_Potential_Path(self, path, x, y, size, factor, avoid.obj, avoid.checkAll)
                                : Motion_Linear_Path(self, path, x, y, size, avoid.obj, avoid.checkAll);
    Result_SetReal(result, done ? 1.0 : 0.0);
}

// A grid call on a cell: id, X, Y.
void OnCell(RValue* args, void (*op)(int, int, int))
{
    op(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2));
}

// A grid call on a rectangle: id, x1, y1, x2, y2.
void OnRectangle(RValue* args, void (*op)(int, float, float, float, float))
{
    op(KZGetInt32(args, 0), KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetFloat(args, 3), KZGetFloat(args, 4));
}

} // namespace

void F_PathStart(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int path = KZGetInt32(args, 0);
    const float speed = KZGetFloat(args, 1);
    const int endAction = KZGetInt32(args, 2);
    const bool absolute = KZGetBool(args, 3);
    if (self)
        self->Assign_Path(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void F_PathEnd(RValue&, CInstance* self, CInstance*, int, RValue*)
{
    if (self)
        self->Assign_Path(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

void F_MpLinearStep(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Step(result, self, args, Motion_Linear_Step, false);
}

void F_MpLinearStepObject(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Step(result, self, args, Motion_Linear_Step, true);
}

void F_MpPotentialStep(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Step(result, self, args, Motion_Potential_Step, false);
}

void F_MpPotentialStepObject(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Step(result, self, args, Motion_Potential_Step, true);
}

void F_MpPotentialSettings(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    Motion_Potential_Settings(KZGetFloat(args, 0), KZGetFloat(args, 1), KZGetFloat(args, 2), KZGetBool(args, 3));
}

void F_MpLinearPath(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    PathPlan(result, self, args, false, false);
}

void F_MpLinearPathObject(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    PathPlan(result, self, args, false, true);
}

void F_MpPotentialPath(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    PathPlan(result, self, args, true, false);
}

void F_MpPotentialPathObject(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    PathPlan(result, self, args, true, true);
}

void F_MpGridCreate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int left = KZGetInt32(args, 0);
    const int top = KZGetInt32(args, 1);
    const int columns = KZGetInt32(args, 2);
    const int rows = KZGetInt32(args, 3);
    const int cellWidth = KZGetInt32(args, 4);
    const int cellHeight = KZGetInt32(args, 5);
    Result_SetReal(result, Motion_Grid_Create(left, top, columns, rows, cellWidth, cellHeight));
}

void F_MpGridDestroy(RValue&, CInstance*, CInstance*, int, RValue* args) { Motion_Grid_Destroy(KZGetInt32(args, 0)); }

void F_MpGridClearAll(RValue&, CInstance*, CInstance*, int, RValue* args) { Motion_Grid_ClearAll(KZGetInt32(args, 0)); }

void F_MpGridClearCell(RValue&, CInstance*, CInstance*, int, RValue* args) { OnCell(args, Motion_Grid_ClearCell); }

void F_MpGridClearRectangle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    OnRectangle(args, Motion_Grid_ClearRectangle);
}

void F_MpGridAddCell(RValue&, CInstance*, CInstance*, int, RValue* args) { OnCell(args, Motion_Grid_AddCell); }

void F_MpGridGetCell(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Motion_Grid_GetCell(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2)));
}

void F_MpGridAddRectangle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    OnRectangle(args, Motion_Grid_AddRectangle);
}

void F_MpGridAddInstances(RValue&, CInstance* self, CInstance* other, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int target = KZGetInt32(args, 1);
    const bool precise = KZGetBool(args, 2);
    // Each instance is taken and the walk advanced before the instance is processed.
    for (WithObjIterator it(target, self, other, false); *it;) {
        CInstance* inst = *it;
        it.Next();
        if (Instance_IsLive(inst))
            Motion_Grid_AddInstance(id, inst, precise);
    }
}

void F_MpGridPath(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int index = KZGetInt32(args, 1);
    const float xstart = KZGetFloat(args, 2);
    const float ystart = KZGetFloat(args, 3);
    const float xgoal = KZGetFloat(args, 4);
    const float ygoal = KZGetFloat(args, 5);
    const bool diagonal = KZGetBool(args, 6);
    if (CPath* path = PlannerPath(index))
        Result_SetReal(result, Motion_Grid_Path(id, path, xstart, ystart, xgoal, ygoal, diagonal) ? 1.0 : 0.0);
}

void F_MpGridDraw(RValue&, CInstance*, CInstance*, int, RValue* args) { Motion_Grid_Draw(KZGetInt32(args, 0)); }

void F_MpGridToDsGrid(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    Motion_Grid_to_dsGrid(KZGetInt32(args, 0), KZGetInt32(args, 1));
}
