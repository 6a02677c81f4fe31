// The path resource functions: query a path's settings, control points and computed
// positions, and create, copy, edit and delete paths. Each looks the path up in the path table
// on every call and runs one path operation. A missing path makes the getters answer -1 (0 for
// the closed flag, "<undefined>" for the name) and the editors do nothing; only duplicate,
// assign, append and delete report.

#include "drawing/functions/ResourceFunctions.h"

#include "drawing/functions/ResourceDelete.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "gameplay/Path.h"

#include <iterator>

namespace {

// A getter's answer: what get reads from the path of argument 0, or missing for none. The
// path index is read before get reads its own arguments.
template <class F>
void PathQuery(RValue& result, RValue* args, double missing, F get)
{
    // The getters that take a second argument convert it before calling PathQuery, so argument 0
    // is converted last. The lookup is repeated on each call and the pointer is dropped at the
    // end, so nothing here holds a path that a later path_delete removes.
    const CPath* path = Path_Data(KZGetInt32(args, 0));
    // The cast lets one template serve getters whose lambdas return different types; missing is
    // already a double and is passed through untouched.
    Result_SetReal(result, path ? (double)get(*path) : missing);
}

// Runs edit on the path of argument 0; nothing for a missing path.
template <class F>
void PathEdit(RValue* args, F edit)
{
    // The values an edit needs were converted and captured by the caller beforehand, so those
    // conversions run even when the path turns out to be missing.
    if (CPath* path = Path_Data(KZGetInt32(args, 0)))
        edit(*path);
}

// Asks the table directly instead of going through PathQuery, because a missing path is a normal
// answer here and not a special case.
void F_PathExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Path_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

// Serves both path_name and path_get_name. The index goes straight to Path_Name, which also
// supplies the text for a missing path.
void F_PathGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    KZCreateString(&result, Path_Name(KZGetInt32(args, 0)));
}

// A length cannot be negative, so -1 is distinct from every real answer.
void F_PathGetLength(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PathQuery(result, args, -1, [](const CPath& p) { return p.GetPathLength(); });
}

// path_get_time(path, speed): the steps a follower at that speed needs (a float product).
void F_PathGetTime(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float speed = KZGetFloat(args, 1);
    // The product is formed inside the lambda, so a missing path answers plain -1 and not -1 times
    // the speed.
    PathQuery(result, args, -1, [speed](const CPath& p) { return speed * p.GetPathTime(); });
}

void F_PathGetKind(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PathQuery(result, args, -1, [](const CPath& p) { return p.GetKind(); });
}

// A missing path reads the same as an open one; a script that must tell them apart has to ask
// path_exists.
void F_PathGetClosed(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PathQuery(result, args, 0, [](const CPath& p) { return p.GetClosed(); });
}

void F_PathGetPrecision(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PathQuery(result, args, -1, [](const CPath& p) { return p.GetPrecision(); });
}

// With -1 for a missing path, a script loop that runs from 0 while its index is below this number
// does nothing.
void F_PathGetNumber(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PathQuery(result, args, -1, [](const CPath& p) { return p.GetCount(); });
}

// The control-point getters: point n of the path (out of range the shared point {0, 0, 1}).
void F_PathGetPointX(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // n is not checked here. On an existing path an n out of range gives x = 0 from the shared
    // point; -1 stands for a missing path, but is also a possible coordinate.
    const int n = KZGetInt32(args, 1);
    PathQuery(result, args, -1, [n](const CPath& p) { return p.GetPoint(n).x; });
}

void F_PathGetPointY(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int n = KZGetInt32(args, 1);
    PathQuery(result, args, -1, [n](const CPath& p) { return p.GetPoint(n).y; });
}

// An n out of range answers 1, the shared point's speed, where the x and y getters answer 0.
void F_PathGetPointSpeed(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int n = KZGetInt32(args, 1);
    PathQuery(result, args, -1, [n](const CPath& p) { return p.GetPoint(n).speed; });
}

// The position getters: at fraction t of the path's length.
void F_PathGetX(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // t is handed on as given, with no clamping here: 0.5 asks for the point halfway along the
    // length, and values outside 0 to 1 are left to XPosition.
    const float t = KZGetFloat(args, 1);
    PathQuery(result, args, -1, [t](const CPath& p) { return p.XPosition(t); });
}

void F_PathGetY(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float t = KZGetFloat(args, 1);
    PathQuery(result, args, -1, [t](const CPath& p) { return p.YPosition(t); });
}

// Reads the speed at a place along the path, while path_get_point_speed reads the one stored with
// a control point.
void F_PathGetSpeed(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float t = KZGetFloat(args, 1);
    PathQuery(result, args, -1, [t](const CPath& p) { return p.Speed(t); });
}

// The setters leave result untouched, so a script cannot learn from them whether the path existed.
void F_PathSetKind(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int kind = KZGetInt32(args, 1);
    PathEdit(args, [kind](CPath& p) { p.SetKind(kind); });
}

void F_PathSetClosed(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const bool closed = KZGetBool(args, 1);
    PathEdit(args, [closed](CPath& p) { p.SetClosed(closed); });
}

// The number is passed on unchecked; any limit on its range is up to CPath::SetPrecision.
void F_PathSetPrecision(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int precision = KZGetInt32(args, 1);
    PathEdit(args, [precision](CPath& p) { p.SetPrecision(precision); });
}

// The value from Path_Add is the new path's index, which the script passes as argument 0 of the
// other functions.
void F_PathAdd(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, Path_Add()); }

void F_PathDuplicate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    // Checked first because the value of Path_Duplicate goes straight out as the new index. The
    // failure answer is 0, not the -1 of the getters.
    if (!Path_Exists(index)) {
        Error_Show_Action("Trying to duplicate non-existing path.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Path_Duplicate(index));
}

// path_assign(target, source): Path_Assign reports a path assigned to itself first.
void F_PathAssign(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int target = KZGetInt32(args, 0);
    const int source = KZGetInt32(args, 1);
    if (!Path_Assign(target, source))
        Error_Show_Action("Error assigning a path.", false);
}

// Both paths are looked up before either is tested, and the target is tested first, so when both
// are missing only the target's message appears. The same index given twice passes both tests, and
// Append then receives the path as its own source.
void F_PathAppend(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CPath* target = Path_Data(KZGetInt32(args, 0));
    const CPath* source = Path_Data(KZGetInt32(args, 1));
    if (!target)
        Error_Show_Action("Appending to non-existing path.", false);
    else if (!source)
        Error_Show_Action("Appending a non-existing path.", false);
    else if (!target->Append(source))
        Error_Show_Action("Appending a path: the path would hold more than 16777216 points.", false);
}

void F_PathDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_Deleted(result, Path_Delete(KZGetInt32(args, 0)), "Trying to delete non-existing path.");
}

// The point arguments x, y and speed starting at argument i.
struct SPointArgs {
    float x, y, speed;
};

// A braced list is evaluated left to right, so x, y and speed are converted in that order. There
// is no argument count here: the caller's table entry must cover i + 2. With i = 2 the last read
// is args[4], which is why path_insert_point declares 5 arguments.
SPointArgs ReadPoint(RValue* args, int i)
{
    return {KZGetFloat(args, i), KZGetFloat(args, i + 1), KZGetFloat(args, i + 2)};
}

void F_PathAddPoint(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SPointArgs a = ReadPoint(args, 1);
    PathEdit(args, [a](CPath& p) { p.AddPoint(a.x, a.y, a.speed); });
}

void F_PathInsertPoint(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int n = KZGetInt32(args, 1);
    // The point starts at argument 2 because argument 1 is the position n; F_PathAddPoint has no
    // position and starts at 1.
    const SPointArgs a = ReadPoint(args, 2);
    PathEdit(args, [n, a](CPath& p) { p.InsertPoint(n, a.x, a.y, a.speed); });
}

void F_PathChangePoint(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int n = KZGetInt32(args, 1);
    const SPointArgs a = ReadPoint(args, 2);
    PathEdit(args, [n, a](CPath& p) { p.ChangePoint(n, a.x, a.y, a.speed); });
}

void F_PathDeletePoint(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int n = KZGetInt32(args, 1);
    PathEdit(args, [n](CPath& p) { p.DeletePoint(n); });
}

// Empties the path but leaves it in the table, so its index stays usable, unlike after
// path_delete.
void F_PathClearPoints(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PathEdit(args, [](CPath& p) { p.Clear(); });
}

// Works on the stored path itself; a script that still needs the old order must call
// path_duplicate first.
void F_PathReverse(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PathEdit(args, [](CPath& p) { p.Reverse(); });
}

void F_PathMirror(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PathEdit(args, [](CPath& p) { p.Mirror(); });
}

void F_PathFlip(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    PathEdit(args, [](CPath& p) { p.Flip(); });
}

void F_PathRotate(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The angle is passed on in degrees; no conversion to radians happens on this side.
    const float degrees = KZGetFloat(args, 1);
    PathEdit(args, [degrees](CPath& p) { p.Rotate(degrees); });
}

void F_PathRescale(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float sx = KZGetFloat(args, 1);
    const float sy = KZGetFloat(args, 2);
    PathEdit(args, [sx, sy](CPath& p) { p.Scale(sx, sy); });
}

void F_PathShift(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float dx = KZGetFloat(args, 1);
    const float dy = KZGetFloat(args, 2);
    PathEdit(args, [dx, dy](CPath& p) { p.Shift(dx, dy); });
}

// Each row gives the script name, the function and its argument count. The functions ignore argc,
// so the count must cover the highest argument they read. The trailing true marks the rows that
// change a path or the path table. Row order decides the names' places in the function table, so a
// row inserted in the middle moves all later ones.
const SFunctionEntry s_pathFunctions[] = {
    {"path_name", F_PathGetName, 1},
    {"path_exists", F_PathExists, 1},
    {"path_get_name", F_PathGetName, 1},
    {"path_get_length", F_PathGetLength, 1},
    {"path_get_time", F_PathGetTime, 2},
    {"path_get_kind", F_PathGetKind, 1},
    {"path_get_closed", F_PathGetClosed, 1},
    {"path_get_precision", F_PathGetPrecision, 1},
    {"path_get_number", F_PathGetNumber, 1},
    {"path_get_point_x", F_PathGetPointX, 2},
    {"path_get_point_y", F_PathGetPointY, 2},
    {"path_get_point_speed", F_PathGetPointSpeed, 2},
    {"path_get_x", F_PathGetX, 2},
    {"path_get_y", F_PathGetY, 2},
    {"path_get_speed", F_PathGetSpeed, 2},
    {"path_set_kind", F_PathSetKind, 2, true},
    {"path_set_closed", F_PathSetClosed, 2, true},
    {"path_set_precision", F_PathSetPrecision, 2, true},
    {"path_add", F_PathAdd, 0, true},
    {"path_duplicate", F_PathDuplicate, 1, true},
    {"path_assign", F_PathAssign, 2, true},
    {"path_append", F_PathAppend, 2, true},
    {"path_delete", F_PathDelete, 1, true},
    {"path_add_point", F_PathAddPoint, 4, true},
    {"path_insert_point", F_PathInsertPoint, 5, true},
    {"path_change_point", F_PathChangePoint, 5, true},
    {"path_delete_point", F_PathDeletePoint, 2, true},
    {"path_clear_points", F_PathClearPoints, 1, true},
    {"path_reverse", F_PathReverse, 1, true},
    {"path_mirror", F_PathMirror, 1, true},
    {"path_flip", F_PathFlip, 1, true},
    {"path_rotate", F_PathRotate, 2, true},
    {"path_rescale", F_PathRescale, 3, true},
    {"path_shift", F_PathShift, 3, true},
};

} // namespace

// The row count is taken from the array itself, so a new row needs no other change here.
void InitPathResourceFunctions() { Family_Register(s_pathFunctions, std::size(s_pathFunctions)); }
