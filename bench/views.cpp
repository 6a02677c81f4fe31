// mouse_x through the view table: GR_Window_Views_Mouse_Get_X with eight visible views side by
// side and the pointer in view 0, the last one the search tries (it converts through all
// eight). "camera" converts through each view's camera (the new format); "rotated" through
// legacy views turned by 30 degrees. The yardstick is one 4x4 matrix-vector product.
#include "core/GameFlags.h"
#include "core/Matrix.h"
#include "gameloop/Run.h"
#include "platform/GLHost.h"
#include "platform/IO.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/Room.h"
#include "rooms/RoomView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kViews = 8;

// A running room 2560 x 480 whose eight views, 320 x 480 each, sit side by side in a window
// of the same size.
void SetUpViews(CRoom& room, bool cameras)
{
    g_isTolvar = cameras;
    g_ClientWidth = g_DeviceWidth = g_ApplicationWidth = 2560;
    g_ClientHeight = g_DeviceHeight = g_ApplicationHeight = 480;
    room.m_width = 2560;
    room.m_height = 480;
    room.m_enableViews = true;
    Run_Room = &room;
    INITIALIZE_Graphics_Window();
    for (int i = 0; i < kViews; ++i) {
        const float x = 320.0f * (float)i;
        int camera = -1;
        if (cameras) {
            CCamera* c = g_CM.CreateCamera();
            c->SetViewX(x);
            c->SetViewWidth(320);
            c->SetViewHeight(480);
            c->SetViewAngle(30);
            c->Build2DView(x + 160, 240);
            camera = c->GetID();
        }
        room.m_views[i]->m_visible = true;
        GR_Window_View_Define(i, x, 0, 320, 480, x, 0, 320, 480, cameras ? 0.0f : 30.0f, -1, camera);
    }
    g_MousePosX[0] = 100;
    g_MousePosY[0] = 200;
}

void TearDownViews(CRoom& room)
{
    INITIALIZE_Graphics_Window();
    room.ForgetViewCameras();
    g_CM.Clean();
    Run_Room = nullptr;
    g_isTolvar = false;
}

// range(0): 1 cameras, 0 rotated legacy views.
void BM_ViewsMouseX(benchmark::State& state)
{
    CRoom room;
    const bool cameras = state.range(0) == 1;
    SetUpViews(room, cameras);
    for (auto _ : state)
        benchmark::DoNotOptimize(GR_Window_Views_Mouse_Get_X(0));
    TearDownViews(room);
    state.SetLabel(cameras ? "camera" : "rotated");
}
BENCHMARK(BM_ViewsMouseX)->Arg(1)->Arg(0);

void BM_MatrixVectorProduct(benchmark::State& state)
{
    kzMatrix m;
    for (int k = 0; k < 16; ++k)
        m.m[k] = 0.5f + (float)k;
    float v[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(m);
        float out[4];
        for (int c = 0; c < 4; ++c)
            out[c] = v[0] * m.m[c] + v[1] * m.m[4 + c] + v[2] * m.m[8 + c] + v[3] * m.m[12 + c];
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_MatrixVectorProduct);

} // namespace
