// Cameras: in the new format every view of a room looks at the room through a camera, which
// holds a view and a projection matrix with their product and the three inverses, the view
// rectangle in room coordinates and the follow settings of a view (the followed instance or
// object, the border it keeps from the edges, the greatest move per step), and up to three
// scripts (before drawing, after drawing, and one that replaces the follow logic).
//
// The one camera manager, g_CM, owns every camera in an array sorted by id (ids are handed out
// in increasing order and cameras appended), knows the active camera (the one whose view is
// being drawn) and holds the instance camera scripts run on while a room runs.
#pragma once

#include "core/Matrix.h"

#include <cstdint>

class CInstance;
class IBuffer;
struct RValue;

// A room rectangle and the angle in degrees it is turned by.
struct SCameraArea {
    float x, y, w, h, angle;
};

class CCamera {
public:
    // A camera with identity matrices, an empty view rectangle, no target and no scripts.
    CCamera();

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    // The view rectangle, follow settings and angle; setting one rebuilds nothing.
    float GetViewX() const { return m_viewX; }
    void SetViewX(float v) { m_viewX = v; }
    float GetViewY() const { return m_viewY; }
    void SetViewY(float v) { m_viewY = v; }
    float GetViewWidth() const { return m_viewWidth; }
    void SetViewWidth(float v) { m_viewWidth = v; }
    float GetViewHeight() const { return m_viewHeight; }
    void SetViewHeight(float v) { m_viewHeight = v; }
    float GetViewSpeedX() const { return m_speedX; }
    void SetViewSpeedX(float v) { m_speedX = v; }
    float GetViewSpeedY() const { return m_speedY; }
    void SetViewSpeedY(float v) { m_speedY = v; }
    float GetViewBorderX() const { return m_borderX; }
    void SetViewBorderX(float v) { m_borderX = v; }
    float GetViewBorderY() const { return m_borderY; }
    void SetViewBorderY(float v) { m_borderY = v; }
    float GetViewAngle() const { return m_viewAngle; }
    void SetViewAngle(float v) { m_viewAngle = v; }
    // The followed target: -1 none, above 99999 an instance id, else an object index.
    int GetTargetInstance() const { return m_targetInstance; }
    void SetTargetInstance(int v) { m_targetInstance = v; }
    // Script indices, -1 none.
    int GetBeginScript() const { return m_beginScript; }
    void SetBeginScript(int v) { m_beginScript = v; }
    int GetEndScript() const { return m_endScript; }
    void SetEndScript(int v) { m_endScript = v; }
    int GetUpdateScript() const { return m_updateScript; }
    void SetUpdateScript(int v) { m_updateScript = v; }
    // A script changed the view rectangle or angle: each update rebuilds a camera without a
    // target from its rectangle.
    bool IsViewDirty() const { return m_viewDirty; }
    void SetViewDirty(bool dirty) { m_viewDirty = dirty; }

    // A plain 2D camera: no perspective, no shear or rotation between x, y and z, no tilt of
    // the view towards z.
    bool Is2D() const { return m_is2D; }
    // Recomputes Is2D from the matrices.
    void Update2D();
    // True for an orthographic projection (no perspective term).
    bool IsOrthoProj() const { return m_projMat.m[11] == 0.0f; }

    // The matrices (kept up to date, so nothing is inverted when they are read).
    const kzMatrix& GetProjMat() const { return m_projMat; }
    const kzMatrix& GetViewMat() const { return m_viewMat; }
    const kzMatrix& GetViewProjMat() const { return m_viewProjMat; }
    const kzMatrix& GetInvProjMat() const { return m_invProjMat; }
    const kzMatrix& GetInvViewMat() const { return m_invViewMat; }
    const kzMatrix& GetInvViewProjMat() const { return m_invViewProjMat; }
    // Store the matrix and its inverse, then the product and its inverse and the 2D flag.
    void SetViewMat(const kzMatrix& view);
    void SetProjMat(const kzMatrix& projection);

    // The camera's position (the inverse view's translation).
    kzVector3 GetCamPos() const;
    // The view matrix's z, y and x columns, normalised (a zero column gives zero).
    kzVector3 GetCamDir() const;
    kzVector3 GetCamUp() const;
    kzVector3 GetCamRight() const;

    // Rebuilds both matrices looking at a centre: orthographic over the view size from
    // z -16000; or perspective from -view width.
    void Build2DView(float centreX, float centreY);
    void Build3DView(float centreX, float centreY);
    // The per-step update: the update script when there is one, else the follow logic.
    void CameraUpdate();
    // The room area the camera shows: the unrotated rectangle and its angle in degrees, measured
    // the other way round from the camera's (a perspective camera shows the whole room).
    SCameraArea GetViewArea() const;
    // Hands the camera to the renderer: the 2D view area and room extents, the view matrix and
    // the projection (flipped in y unless a surface is the target).
    void ApplyMatrices();
    // Run the begin or end script (nothing without one).
    void Begin();
    void End();
    // Runs a script as the camera's: its id as the current object, the global object or the
    // manager's script instance as self and other. Nothing for -1.
    void ExecuteScript(int script);

    // Write or read the camera record of a saved game; false when the buffer ran out.
    void Serialize(IBuffer* buffer) const;
    bool DeSerialize(IBuffer* buffer);

private:
    // Recomputes the product, its inverse and the 2D flag.
    void UpdateDerived();
    // Rebuilds around the rectangle's centre (perspective or 2D as the projection is).
    void Rebuild();

    int m_id = -1;
    kzMatrix m_projMat;
    kzMatrix m_viewMat;
    kzMatrix m_viewProjMat;
    kzMatrix m_invProjMat;
    kzMatrix m_invViewMat;
    kzMatrix m_invViewProjMat;
    float m_viewX = 0.0f;
    float m_viewY = 0.0f;
    float m_viewWidth = 0.0f;
    float m_viewHeight = 0.0f;
    float m_speedX = 0.0f;
    float m_speedY = 0.0f;
    float m_borderX = 0.0f;
    float m_borderY = 0.0f;
    float m_viewAngle = 0.0f;
    int m_targetInstance = -1;
    int m_beginScript = -1;
    int m_endScript = -1;
    int m_updateScript = -1;
    bool m_is2D = true;
    bool m_viewDirty = false;
};

// A view record of a room in the data file (14 words).
struct KZRoomView {
    int32_t visible;
    int32_t x, y, width, height;
    int32_t portX, portY, portWidth, portHeight;
    int32_t borderH, borderV;
    int32_t speedH, speedV;
    int32_t follow;
};

class CCameraManager {
public:
    CCameraManager();
    ~CCameraManager();
    CCameraManager(const CCameraManager&) = delete;
    CCameraManager& operator=(const CCameraManager&) = delete;

    // A new default camera with the next id, appended; null when memory ran out.
    CCamera* CreateCamera();
    // Gives the camera the id (the next id for -1) and appends it; nothing for null.
    void AddCameraToList(CCamera* camera, int id);
    // The camera of that id, or null.
    CCamera* GetCamera(int id);
    // Its index in the array, or -1.
    int FindCameraInList(int id);
    CCamera* GetActiveCamera() const { return m_pActiveCamera; }
    // -1: no camera active; an id no camera has leaves the active camera as it is.
    void SetActiveCamera(int id);
    // Frees the camera of that id (no longer active); an unknown id does nothing.
    void DestroyCamera(int id);
    // A new camera (new id) with the rectangle, follow settings, scripts and matrices of the
    // camera of that id; null for an unknown id.
    CCamera* CloneCamera(int id);
    // A new 2D camera over a view record of the data file; null for a null record.
    CCamera* CreateCameraFromView(const KZRoomView* view);
    // Frees every camera: ids start again at 0, nothing active, no script instance.
    void Clean();
    // Room start: makes the camera script instance when there is none; room end: destroys it.
    void StartRoom();
    void EndRoom();
    // The instance camera scripts run on (null outside rooms).
    CInstance* GetScriptInstance() const { return m_pCameraScriptInstance; }
    // The number of cameras and the camera at an index of the id-sorted array.
    int GetCameraCount() const { return m_count; }
    CCamera* GetCameraAt(int index) const { return index >= 0 && index < m_count ? m_pCameras[index] : nullptr; }

    // Writes the camera list of a saved game: the slot count, then per slot 1 and the camera.
    void Serialize(IBuffer* buffer) const;
    // Replaces every camera with a saved camera list. The whole list is read before anything
    // changes: false, with the cameras untouched, for a short buffer, impossible counts or two
    // cameras of one id. Later cameras are numbered past the restored ones.
    bool DeSerialize(IBuffer* buffer);

    // Registers the camera and view script functions.
    static void SetupQSLFunctions();

private:
    // Appends a camera that has its id (the array doubles when full); false when memory ran
    // out.
    bool Append(CCamera* camera);
    static void MarkScriptInstance(uint8_t* markMap, int length);

    int m_nextID = 0;
    CCamera* m_pActiveCamera = nullptr;
    CInstance* m_pCameraScriptInstance = nullptr;
    CCamera** m_pCameras = nullptr;
    int m_capacity = 0;
    int m_count = 0;
    int m_lastIndex = 0;
};

extern CCameraManager g_CM;

// Sets a camera's rectangle, speeds, borders, angle and target at once (id, x, y, width,
// height, speed x, speed y, border x, border y, angle, target; exactly 11 arguments) and marks
// its view changed. A built-in of the camera family registered under no script name.
void F_CameraSetView(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// What views and cameras follow: the instance of an id above 99999, else the first instance of
// the object's list, neither marked for destruction nor deactivated; null when there is none.
CInstance* View_FindFollowTarget(int target);
// One axis of the follow rule of views and cameras: the new position of a view of that size
// at pos, keeping the point p (the followed instance, rounded down) border pixels from its
// edges (centred when the border takes the whole view), kept inside a room of roomSize (the
// far edge winning), and moved at most speed pixels from pos (negative: no limit).
float View_FollowAxis(float pos, float size, float border, float p, float roomSize, float speed);
