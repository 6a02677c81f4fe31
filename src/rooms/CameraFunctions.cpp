// The camera and view script functions: cameras made, changed, read and destroyed through the
// camera manager, their matrices as 16-entry arrays, and the running room's eight views through
// the built-in view variables (view 0 for any index outside 0 to 7). Each camera function
// presets -1, checks its argument count exactly (where it checks one) and does nothing for an
// unknown camera.

#include "rooms/Camera.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "drawing/functions/ArrayResult.h"
#include "gameloop/BuiltinVariablesAccess.h"
#include "rooms/RoomDraw.h"
#include "rooms/functions/LayerFunctionFrame.h"

#include <string>

namespace {

// The camera of the id in argument 0 after the preset and the count check; null when the
// function ends there.
CCamera* CameraArg(RValue& result, int argc, int count, const RValue* args, const char* name)
{
    // The -1 goes into the result before anything can fail, so a function that ends early answers
    // -1. Setters built on this helper leave it there after success as well, so their result does
    // not tell a script whether the change was made.
    if (!LayerFn_Begin(result, -1.0, argc, count, name))
        return nullptr;
    // Argument 0 is read only once the count is known to be right. The pointer belongs to the
    // camera manager: it is for use within the call and must not be kept, since destroying the
    // camera frees it.
    return g_CM.GetCamera(KZGetInt32(args, 0));
}

void F_CameraCreate(RValue& result, CInstance*, CInstance*, int argc, RValue*)
{
    if (!LayerFn_BeginWith(result, -1.0, argc, 0, "camera_create() - doesn't take any arguments"))
        return;
    // CreateCamera gives null when the camera cannot be allocated or the list cannot grow; the
    // preset -1 then stands as the answer.
    if (const CCamera* camera = g_CM.CreateCamera())
        Result_SetReal(result, camera->GetID());
}

// Takes x, y, width and height, then up to six optional values: angle, target, speed x, speed y,
// border x, border y. Arguments past the tenth are ignored.
void F_CameraCreateView(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Preset by hand, because the count here is a minimum and the shared helper compares with one
    // exact number.
    Result_SetReal(result, -1.0);
    if (argc < 4) {
        Error_Show("camera_create_view() - must have at least 4 arguments", false);
        return;
    }
    CCamera* camera = g_CM.CreateCamera();
    if (!camera)
        return;
    Result_SetReal(result, camera->GetID());
    const float x = KZGetFloat(args, 0), y = KZGetFloat(args, 1), w = KZGetFloat(args, 2), h = KZGetFloat(args, 3);
    camera->SetViewX(x);
    camera->SetViewY(y);
    camera->SetViewWidth(w);
    camera->SetViewHeight(h);
    // The optional arguments, each only when given.
    camera->SetViewAngle(argc > 4 ? KZGetFloat(args, 4) : 0.0f);
    // Positions decide the meaning, so an optional value can be given only with those before it.
    // With six arguments the angle and target come from the call, both speeds become -1 and both
    // borders 0.
    camera->SetTargetInstance(argc > 5 ? KZGetInt32(args, 5) : -1);
    camera->SetViewSpeedX(argc > 6 ? KZGetFloat(args, 6) : -1.0f);
    camera->SetViewSpeedY(argc > 7 ? KZGetFloat(args, 7) : -1.0f);
    camera->SetViewBorderX(argc > 8 ? KZGetFloat(args, 8) : 0.0f);
    camera->SetViewBorderY(argc > 9 ? KZGetFloat(args, 9) : 0.0f);
    // The builders take the centre of the rectangle, not its corner: x 100 and width 640 give 420,
    // y 50 and height 360 give 230.
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // The camera is built at once instead of being marked dirty, so the rectangle takes effect
    // before the first update. This has to follow the setters above, as the centre is all that is
    // passed in.
    if (camera->IsOrthoProj())
        camera->Build2DView(cx, cy);
    else
        camera->Build3DView(cx, cy);
}

// The manager drops its active camera if it is this one, but g_DefaultCameraID keeps the old id;
// F_CameraGetDefault therefore looks the camera up again before answering.
void F_CameraDestroy(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The first lookup only proves that the camera exists. DestroyCamera searches by id again,
    // which is cheap because the manager tries the index it found last.
    if (CameraArg(result, argc, 1, args, "camera_destroy"))
        g_CM.DestroyCamera(KZGetInt32(args, 0));
}

void F_CameraApply(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (CCamera* camera = CameraArg(result, argc, 1, args, "camera_apply"))
        camera->ApplyMatrices();
}

void F_CameraGetActive(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // This pointer can be read without a lookup because DestroyCamera and Clean both clear it when
    // the camera goes.
    const CCamera* camera = g_CM.GetActiveCamera();
    Result_SetReal(result, camera ? camera->GetID() : -1);
}

void F_CameraGetDefault(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_CM.GetCamera(g_DefaultCameraID) ? g_DefaultCameraID : -1);
}

void F_CameraSetDefault(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    // An unknown id leaves the present default in place, so passing -1 does not clear it. The
    // result is not written in either case.
    if (g_CM.GetCamera(id))
        g_DefaultCameraID = id;
}

// Sets a matrix from the 16 entries of the array in argument 1; the messages begin with the
// function's name.
void SetMatrix(RValue& result, int argc, RValue* args, const char* name, void (CCamera::*set)(const kzMatrix&))
{
    CCamera* camera = CameraArg(result, argc, 2, args, name);
    if (!camera)
        return;
    // The kind is tested before the pointer, since pRefArray means an array only in a value of
    // that kind.
    const RValue& array = args[1];
    if (RV_Kind(&array) != KIND_ARRAY || !array.pRefArray) {
        Error_Show_Action((std::string(name) + "() - array invalid (has it been created properly?)").c_str(), false);
        return;
    }
    const RefDynamicArrayOfRValue* a = array.pRefArray;
    // Only the first row counts, and it must hold exactly 16 entries; further rows are ignored.
    // The row pointer is tested before its length is read.
    if (a->m_rowCount < 1 || !a->m_pRows || a->m_pRows[0].length != 16) {
        Error_Show_Action((std::string(name) + "() - must be 16 entries in array").c_str(), false);
        return;
    }
    // Filled aside and handed over in one call, after all the checks, so a refused array leaves
    // the camera's matrix as it was. Entries are values like the arguments, which is why the
    // argument reader can convert them.
    kzMatrix m;
    for (int k = 0; k < 16; ++k)
        m.m[k] = KZGetFloat(a->m_pRows[0].items, k);
    (camera->*set)(m);
}

void F_CameraSetViewMat(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    SetMatrix(result, argc, args, "camera_set_view_mat", &CCamera::SetViewMat);
}

void F_CameraSetProjMat(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    SetMatrix(result, argc, args, "camera_set_proj_mat", &CCamera::SetProjMat);
}

// Name and getter are template arguments, so each matrix gets a plain function that fits the
// function table. Entry k of the array is m[k], the order SetMatrix reads, so an array read here
// can be passed back unchanged.
template <SFnName Name, const kzMatrix& (CCamera::*Get)() const>
void F_CameraGetMatrix(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (const CCamera* camera = CameraArg(result, argc, 1, args, Name.text)) {
        // Copied out as doubles, the form of script numbers. The script gets its own array:
        // changing it does not change the camera until it is set again.
        double values[16];
        for (int k = 0; k < 16; ++k)
            values[k] = (camera->*Get)().m[k];
        CreateArrayOf(result, values, 16);
    }
}

// One field: a setter (id, value) and a getter (id). Dirty setters make each update rebuild a
// camera that follows nothing from its rectangle.
template <SFnName Name, class T, void (CCamera::*Set)(T), T (*Read)(const RValue*, int), bool Dirty>
void F_CameraSet(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The value is converted only after the camera is found. Read must return the setter's type T:
    // KZGetInt32 for ids, KZGetFloat for the angle.
    if (CCamera* camera = CameraArg(result, argc, 2, args, Name.text)) {
        (camera->*Set)(Read(args, 1));
        // Set after the new value is stored, so a rebuild sees it. Dirty is fixed at compile time
        // for each function.
        if (Dirty)
            camera->SetViewDirty(true);
    }
}

// A pair of fields (id, a, b).
template <SFnName Name, void (CCamera::*SetA)(float), void (CCamera::*SetB)(float), bool Dirty>
void F_CameraSetPair(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (CCamera* camera = CameraArg(result, argc, 3, args, Name.text)) {
        (camera->*SetA)(KZGetFloat(args, 1));
        (camera->*SetB)(KZGetFloat(args, 2));
        // One flag covers both fields, and it is raised only when the two are stored.
        if (Dirty)
            camera->SetViewDirty(true);
    }
}

// Serves int and float getters alike through the cast to double. A float keeps its own rounding:
// an angle set to 0.1 reads back as about 0.100000001.
template <SFnName Name, auto Get>
void F_CameraGet(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // A stored -1 looks the same as the preset for an unknown camera, for example the target or
    // speed that camera_create_view fills in by default.
    if (const CCamera* camera = CameraArg(result, argc, 1, args, Name.text))
        Result_SetReal(result, (double)(camera->*Get)());
}

using C = CCamera;

// These constants give each template instance a short name for the table below. The text inside
// the brackets is what error messages use, so it must match the table's name for the same
// function.
constexpr TRoutine F_CameraSetViewTarget =
    F_CameraSet<"camera_set_view_target", int, &C::SetTargetInstance, KZGetInt32, false>;
constexpr TRoutine F_CameraSetUpdateScript =
    F_CameraSet<"camera_set_update_script", int, &C::SetUpdateScript, KZGetInt32, false>;
constexpr TRoutine F_CameraSetBeginScript =
    F_CameraSet<"camera_set_begin_script", int, &C::SetBeginScript, KZGetInt32, false>;
constexpr TRoutine F_CameraSetEndScript =
    F_CameraSet<"camera_set_end_script", int, &C::SetEndScript, KZGetInt32, false>;
// The angle, position and size shape the view itself, so their setters mark the camera dirty;
// target, scripts, speed and border do not.
constexpr TRoutine F_CameraSetViewAngle =
    F_CameraSet<"camera_set_view_angle", float, &C::SetViewAngle, KZGetFloat, true>;
constexpr TRoutine F_CameraSetViewPos = F_CameraSetPair<"camera_set_view_pos", &C::SetViewX, &C::SetViewY, true>;
constexpr TRoutine F_CameraSetViewSize =
    F_CameraSetPair<"camera_set_view_size", &C::SetViewWidth, &C::SetViewHeight, true>;
constexpr TRoutine F_CameraSetViewSpeed =
    F_CameraSetPair<"camera_set_view_speed", &C::SetViewSpeedX, &C::SetViewSpeedY, false>;
constexpr TRoutine F_CameraSetViewBorder =
    F_CameraSetPair<"camera_set_view_border", &C::SetViewBorderX, &C::SetViewBorderY, false>;
constexpr TRoutine F_CameraGetViewMat = F_CameraGetMatrix<"camera_get_view_mat", &C::GetViewMat>;
constexpr TRoutine F_CameraGetProjMat = F_CameraGetMatrix<"camera_get_proj_mat", &C::GetProjMat>;
constexpr TRoutine F_CameraGetViewTarget = F_CameraGet<"camera_get_view_target", &C::GetTargetInstance>;
constexpr TRoutine F_CameraGetUpdateScript = F_CameraGet<"camera_get_update_script", &C::GetUpdateScript>;
constexpr TRoutine F_CameraGetBeginScript = F_CameraGet<"camera_get_begin_script", &C::GetBeginScript>;
constexpr TRoutine F_CameraGetEndScript = F_CameraGet<"camera_get_end_script", &C::GetEndScript>;
constexpr TRoutine F_CameraGetViewX = F_CameraGet<"camera_get_view_x", &C::GetViewX>;
constexpr TRoutine F_CameraGetViewY = F_CameraGet<"camera_get_view_y", &C::GetViewY>;
constexpr TRoutine F_CameraGetViewWidth = F_CameraGet<"camera_get_view_width", &C::GetViewWidth>;
constexpr TRoutine F_CameraGetViewHeight = F_CameraGet<"camera_get_view_height", &C::GetViewHeight>;
constexpr TRoutine F_CameraGetViewSpeedX = F_CameraGet<"camera_get_view_speed_x", &C::GetViewSpeedX>;
constexpr TRoutine F_CameraGetViewSpeedY = F_CameraGet<"camera_get_view_speed_y", &C::GetViewSpeedY>;
constexpr TRoutine F_CameraGetViewBorderX = F_CameraGet<"camera_get_view_border_x", &C::GetViewBorderX>;
constexpr TRoutine F_CameraGetViewBorderY = F_CameraGet<"camera_get_view_border_y", &C::GetViewBorderY>;
constexpr TRoutine F_CameraGetViewAngle = F_CameraGet<"camera_get_view_angle", &C::GetViewAngle>;

// ---- Views ----

// A view field through its built-in variable: the getter reads view (argument 0) into the
// result; the setter stores argument 1, as a number, without touching the result.
template <auto Get>
void F_ViewGet(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    // The index goes on unchecked: the variable's own getter deals with one out of range, and it
    // writes the result directly.
    Get(self, KZGetInt32(args, 0), &result);
}

template <auto Set>
void F_ViewSet(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    const int view = KZGetInt32(args, 0);
    // The setter takes a value, not a number, so the argument is first turned into a real. A plain
    // number owns nothing, so nothing has to be released afterwards.
    RValue value;
    RV_SetReal(&value, KZGetReal(args, 1));
    Set(self, view, &value);
}

// Each row holds the script name, the function, an argument count and a flag. For
// camera_create_view the count 4 is the minimum, as the function itself accepts more.
const SFunctionEntry s_cameraFunctions[] = {
    {"camera_create", F_CameraCreate, 0, true},
    {"camera_create_view", F_CameraCreateView, 4, true},
    {"camera_destroy", F_CameraDestroy, 1, true},
    {"camera_apply", F_CameraApply, 1, true},
    {"camera_get_active", F_CameraGetActive, 0, true},
    {"camera_get_default", F_CameraGetDefault, 0, true},
    {"camera_set_default", F_CameraSetDefault, 1, true},
    {"camera_set_view_mat", F_CameraSetViewMat, 2, true},
    {"camera_set_proj_mat", F_CameraSetProjMat, 2, true},
    {"camera_set_update_script", F_CameraSetUpdateScript, 2, true},
    {"camera_set_begin_script", F_CameraSetBeginScript, 2, true},
    {"camera_set_end_script", F_CameraSetEndScript, 2, true},
    {"camera_set_view_pos", F_CameraSetViewPos, 3, true},
    {"camera_set_view_size", F_CameraSetViewSize, 3, true},
    {"camera_set_view_speed", F_CameraSetViewSpeed, 3, true},
    {"camera_set_view_border", F_CameraSetViewBorder, 3, true},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2, true},
    {"camera_set_view_target", F_CameraSetViewTarget, 2, true},
    {"camera_get_view_mat", F_CameraGetViewMat, 1, true},
    {"camera_get_proj_mat", F_CameraGetProjMat, 1, true},
    {"camera_get_update_script", F_CameraGetUpdateScript, 1, true},
    {"camera_get_begin_script", F_CameraGetBeginScript, 1, true},
    {"camera_get_end_script", F_CameraGetEndScript, 1, true},
    {"camera_get_view_x", F_CameraGetViewX, 1, true},
    {"camera_get_view_y", F_CameraGetViewY, 1, true},
    {"camera_get_view_width", F_CameraGetViewWidth, 1, true},
    {"camera_get_view_height", F_CameraGetViewHeight, 1, true},
    {"camera_get_view_speed_x", F_CameraGetViewSpeedX, 1, true},
    {"camera_get_view_speed_y", F_CameraGetViewSpeedY, 1, true},
    {"camera_get_view_border_x", F_CameraGetViewBorderX, 1, true},
    {"camera_get_view_border_y", F_CameraGetViewBorderY, 1, true},
    {"camera_get_view_angle", F_CameraGetViewAngle, 1, true},
    {"camera_get_view_target", F_CameraGetViewTarget, 1, true},
    {"view_get_camera", F_ViewGet<GV_ViewCamera>, 1, true},
    {"view_get_visible", F_ViewGet<GV_ViewVisible>, 1, true},
    {"view_get_xport", F_ViewGet<GV_ViewXport>, 1, true},
    {"view_get_yport", F_ViewGet<GV_ViewYport>, 1, true},
    {"view_get_wport", F_ViewGet<GV_ViewWport>, 1, true},
    {"view_get_hport", F_ViewGet<GV_ViewHport>, 1, true},
    {"view_get_surface_id", F_ViewGet<GV_ViewSurfaceID>, 1, true},
    {"view_set_camera", F_ViewSet<SV_ViewCamera>, 2, true},
    {"view_set_visible", F_ViewSet<SV_ViewVisible>, 2, true},
    {"view_set_xport", F_ViewSet<SV_ViewXport>, 2, true},
    {"view_set_yport", F_ViewSet<SV_ViewYport>, 2, true},
    {"view_set_wport", F_ViewSet<SV_ViewWport>, 2, true},
    {"view_set_hport", F_ViewSet<SV_ViewHport>, 2, true},
    {"view_set_surface_id", F_ViewSet<SV_ViewSurfaceID>, 2, true},
};

} // namespace

// Sets the whole view of an existing camera: the id and ten values, all required. The order
// differs from camera_create_view: speeds and borders come before angle and target here, so
// argument 5 is speed x, while there it is the target.
void F_CameraSetView(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    CCamera* camera = CameraArg(result, argc, 11, args, "camera_set_view");
    if (!camera)
        return;
    camera->SetViewX(KZGetFloat(args, 1));
    camera->SetViewY(KZGetFloat(args, 2));
    camera->SetViewWidth(KZGetFloat(args, 3));
    camera->SetViewHeight(KZGetFloat(args, 4));
    camera->SetViewSpeedX(KZGetFloat(args, 5));
    camera->SetViewSpeedY(KZGetFloat(args, 6));
    camera->SetViewBorderX(KZGetFloat(args, 7));
    camera->SetViewBorderY(KZGetFloat(args, 8));
    camera->SetViewAngle(KZGetFloat(args, 9));
    camera->SetTargetInstance(KZGetInt32(args, 10));
    // Unlike camera_create_view, nothing is built here; the flag leaves that to the camera's
    // update.
    camera->SetViewDirty(true);
}

// The count is taken from the array, so a new row in the table is registered without further
// change.
void CCameraManager::SetupQSLFunctions() { Family_Register(s_cameraFunctions, std::size(s_cameraFunctions)); }
