// The camera manager: every camera in one array sorted by id (ids only grow, cameras are
// appended, a destroyed camera's slot is closed up), lookups that try the last index found
// before a scan that stops at the first greater id, the active camera, the instance camera
// scripts run on, cameras made from the views of the data file and cloned into running rooms,
// and the saved camera list.

#include "rooms/Camera.h"

#include "containers/Buffer.h"
#include "core/GarbageCollect.h"
#include "core/MemoryManager.h"
#include "gameloop/Instance.h"
#include "gameloop/SavedFields.h"

#include <new>

CCameraManager g_CM;

namespace {

// The fields of a saved camera record (the id, six matrices, nine floats, six words): a bound
// on how many records the bytes left can hold.
constexpr int32_t CAMERA_RECORD_BYTES = 4 * (1 + 6 * 16 + 9 + 6);

CCamera* NewCamera()
{
    void* block = MemoryManager::Alloc(sizeof(CCamera), __FILE__, __LINE__, false);
    return block ? new (block) CCamera() : nullptr;
}

void FreeCamera(CCamera* camera)
{
    if (!camera)
        return;
    camera->~CCamera();
    MemoryManager::Free(camera);
}

} // namespace

CCameraManager::CCameraManager() = default;

CCameraManager::~CCameraManager()
{
    // NOTE: the script instance is left alone: at the program's end the instance machinery
    // may be gone already.
    for (int i = 0; i < m_count; ++i)
        FreeCamera(m_pCameras[i]);
    MemoryManager::Free(m_pCameras);
}

bool CCameraManager::Append(CCamera* camera)
{
    if (m_count == m_capacity) {
        const int grown = m_capacity > 0 ? m_capacity * 2 : 1;
        if (!MemoryManager::SetLength((void**)&m_pCameras, sizeof(CCamera*) * (size_t)grown, __FILE__, __LINE__))
            return false;
        m_capacity = grown;
    }
    m_pCameras[m_count++] = camera;
    return true;
}

CCamera* CCameraManager::CreateCamera()
{
    CCamera* camera = NewCamera();
    if (!camera)
        return nullptr;
    camera->SetID(m_nextID++);
    if (!Append(camera)) {
        FreeCamera(camera);
        return nullptr;
    }
    return camera;
}

void CCameraManager::AddCameraToList(CCamera* camera, int id)
{
    if (!camera)
        return;
    camera->SetID(id == -1 ? m_nextID++ : id);
    Append(camera);
}

int CCameraManager::FindCameraInList(int id)
{
    if (m_lastIndex < m_count && m_pCameras[m_lastIndex]->GetID() == id)
        return m_lastIndex;
    for (int i = 0; i < m_count; ++i) {
        const int found = m_pCameras[i]->GetID();
        if (found == id) {
            m_lastIndex = i;
            return i;
        }
        if (found > id)
            break;
    }
    return -1;
}

CCamera* CCameraManager::GetCamera(int id)
{
    const int index = FindCameraInList(id);
    return index < 0 ? nullptr : m_pCameras[index];
}

void CCameraManager::SetActiveCamera(int id)
{
    if (id == -1) {
        m_pActiveCamera = nullptr;
        return;
    }
    if (CCamera* camera = GetCamera(id))
        m_pActiveCamera = camera;
}

void CCameraManager::DestroyCamera(int id)
{
    const int index = FindCameraInList(id);
    if (index < 0)
        return;
    CCamera* camera = m_pCameras[index];
    if (m_pActiveCamera == camera)
        m_pActiveCamera = nullptr;
    FreeCamera(camera);
    for (int i = index; i + 1 < m_count; ++i)
        m_pCameras[i] = m_pCameras[i + 1];
    --m_count;
}

CCamera* CCameraManager::CloneCamera(int id)
{
    CCamera* source = GetCamera(id);
    if (!source)
        return nullptr;
    CCamera* camera = CreateCamera();
    if (!camera)
        return nullptr;
    camera->SetViewX(source->GetViewX());
    camera->SetViewY(source->GetViewY());
    camera->SetViewWidth(source->GetViewWidth());
    camera->SetViewHeight(source->GetViewHeight());
    camera->SetViewSpeedX(source->GetViewSpeedX());
    camera->SetViewSpeedY(source->GetViewSpeedY());
    camera->SetViewBorderX(source->GetViewBorderX());
    camera->SetViewBorderY(source->GetViewBorderY());
    camera->SetViewAngle(source->GetViewAngle());
    camera->SetTargetInstance(source->GetTargetInstance());
    camera->SetBeginScript(source->GetBeginScript());
    camera->SetEndScript(source->GetEndScript());
    camera->SetUpdateScript(source->GetUpdateScript());
    camera->SetViewMat(source->GetViewMat());
    camera->SetProjMat(source->GetProjMat());
    return camera;
}

CCamera* CCameraManager::CreateCameraFromView(const KZRoomView* view)
{
    if (!view)
        return nullptr;
    CCamera* camera = CreateCamera();
    if (!camera)
        return nullptr;
    const float x = (float)view->x, y = (float)view->y, w = (float)view->width, h = (float)view->height;
    camera->SetViewX(x);
    camera->SetViewY(y);
    camera->SetViewWidth(w);
    camera->SetViewHeight(h);
    camera->SetViewSpeedX((float)view->speedH);
    camera->SetViewSpeedY((float)view->speedV);
    camera->SetViewBorderX((float)view->borderH);
    camera->SetViewBorderY((float)view->borderV);
    camera->SetViewAngle(0.0f);
    camera->SetTargetInstance(view->follow);
    camera->Build2DView(x + w * 0.5f, y + h * 0.5f);
    return camera;
}

void CCameraManager::Clean()
{
    for (int i = 0; i < m_count; ++i)
        FreeCamera(m_pCameras[i]);
    m_count = 0;
    m_nextID = 0;
    m_lastIndex = 0;
    m_pActiveCamera = nullptr;
    EndRoom();
}

void CCameraManager::MarkScriptInstance(uint8_t* markMap, int length)
{
    if (CInstance* inst = g_CM.m_pCameraScriptInstance)
        inst->Mark4GC(markMap, length);
}

void CCameraManager::StartRoom()
{
    if (m_pCameraScriptInstance)
        return;
    m_pCameraScriptInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
    GC_AddRoots(MarkScriptInstance);
}

void CCameraManager::EndRoom()
{
    delete m_pCameraScriptInstance;
    m_pCameraScriptInstance = nullptr;
}

void CCameraManager::Serialize(IBuffer* buffer) const
{
    SavedField_Put(buffer, eBuffer_S32, m_count);
    for (int i = 0; i < m_count; ++i) {
        SavedField_Put(buffer, eBuffer_S32, 1);
        m_pCameras[i]->Serialize(buffer);
    }
}

bool CCameraManager::DeSerialize(IBuffer* buffer)
{
    SSavedFieldReader r{buffer};
    const int32_t slots = r.Int();
    if (!r.ok || slots < 0 || slots > buffer->Remaining() / 4)
        return false;
    // The list is read aside first: a bad one changes nothing.
    CCameraManager read;
    int maxID = m_nextID - 1;
    for (int32_t i = 0; i < slots; ++i) {
        if (r.Int() == 0) {
            if (!r.ok)
                break;
            continue;
        }
        CCamera* camera = buffer->Remaining() >= CAMERA_RECORD_BYTES ? NewCamera() : nullptr;
        if (!camera || !camera->DeSerialize(buffer) || !read.Append(camera)) {
            FreeCamera(camera);
            r.ok = false;
            break;
        }
        if (camera->GetID() > maxID)
            maxID = camera->GetID();
    }
    // Cameras saved without an id are numbered past the others; ids must be distinct for the
    // sorted lookups, so the list is put in id order and a repeated id refuses it.
    int next = maxID + 1;
    for (int i = 0; r.ok && i < read.m_count; ++i)
        if (read.m_pCameras[i]->GetID() == -1)
            read.m_pCameras[i]->SetID(next++);
    for (int i = 1; r.ok && i < read.m_count; ++i) {
        CCamera* camera = read.m_pCameras[i];
        int j = i;
        for (; j > 0 && read.m_pCameras[j - 1]->GetID() > camera->GetID(); --j)
            read.m_pCameras[j] = read.m_pCameras[j - 1];
        read.m_pCameras[j] = camera;
        r.ok = j == 0 || read.m_pCameras[j - 1]->GetID() != camera->GetID();
    }
    if (!r.ok)
        return false;

    for (int i = 0; i < m_count; ++i)
        FreeCamera(m_pCameras[i]);
    MemoryManager::Free(m_pCameras);
    m_pCameras = read.m_pCameras;
    m_count = read.m_count;
    m_capacity = read.m_capacity;
    read.m_pCameras = nullptr;
    read.m_count = read.m_capacity = 0;
    m_pActiveCamera = nullptr;
    m_lastIndex = 0;
    m_nextID = next;
    return true;
}
