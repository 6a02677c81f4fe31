// layer_sprite_x called as a built-in on a running room of 1,000 sprite elements: a run of
// calls on one element (the room's last-lookup cache answers each), and calls alternating
// between two elements (each one a lookup in the room's element map). The yardstick does the
// same work (read the two arguments, find the element, check its kind, write x) through a
// std::unordered_map of the same elements.
#include "core/ArgReaders.h"
#include "core/Functions.h"
#include "core/GameFlags.h"
#include "gameloop/Run.h"
#include "rooms/Layer.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace {

constexpr int kElements = 1000;

struct SSpriteRoom {
    SSpriteRoom()
    {
        g_isTolvar = true;
        Run_Room = &room;
        CLayerManager::Init();
        FINALIZE_Code_Function();
        CLayerManager::InitLayerFunctions();
        int index = -1;
        Code_Function_Find("layer_sprite_x", &index);
        routine = index >= 0 ? the_functions[index].function : nullptr;
        g_pFunction = index >= 0 ? &the_functions[index] : nullptr;
        CLayer* layer = CLayerManager::AddLayer(&room, 0, "sprites");
        for (int i = 0; i < kElements; ++i) {
            CLayerSpriteElement* e = CLayerManager::GetNewSpriteElement();
            ids.push_back(CLayerManager::AddNewElement(&room, layer, e, true));
            byID[ids.back()] = e;
        }
    }
    ~SSpriteRoom()
    {
        g_pFunction = nullptr;
        FINALIZE_Code_Function();
        CLayerManager::CleanRoomLayers(&room);
        Run_Room = nullptr;
        g_isTolvar = false;
    }

    CRoom room;
    TRoutine routine = nullptr;
    std::vector<int> ids;
    std::unordered_map<int, CLayerElementBase*> byID;
};

// range(0): 0 one element, 1 two elements in turn.
void BM_LayerSpriteX(benchmark::State& state)
{
    SSpriteRoom r;
    if (!r.routine) {
        state.SkipWithError("layer_sprite_x is not registered");
        return;
    }
    const int a = r.ids[kElements / 3], b = state.range(0) ? r.ids[2 * kElements / 3] : a;
    RValue args[2][2];
    RV_SetReal(&args[0][0], a);
    RV_SetReal(&args[1][0], b);
    RValue result;
    RV_SetReal(&result, 0.0);
    int i = 0;
    for (auto _ : state) {
        RValue* call = args[i & 1];
        RV_SetReal(&call[1], (double)i);
        r.routine(result, nullptr, nullptr, 2, call);
        ++i;
    }
    benchmark::DoNotOptimize(static_cast<CLayerSpriteElement*>(r.byID[b])->m_x);
}
BENCHMARK(BM_LayerSpriteX)->ArgName("alternating")->Arg(0)->Arg(1);

void BM_UnorderedMapSpriteX(benchmark::State& state)
{
    SSpriteRoom r;
    const int a = r.ids[kElements / 3], b = state.range(0) ? r.ids[2 * kElements / 3] : a;
    RValue args[2][2];
    RV_SetReal(&args[0][0], a);
    RV_SetReal(&args[1][0], b);
    int i = 0;
    for (auto _ : state) {
        RValue* call = args[i & 1];
        RV_SetReal(&call[1], (double)i);
        const auto found = r.byID.find(KZGetInt32(call, 0));
        if (found != r.byID.end() && found->second->m_type == eLayerElementType_Sprite)
            static_cast<CLayerSpriteElement*>(found->second)->m_x = KZGetFloat(call, 1);
        ++i;
    }
    benchmark::DoNotOptimize(static_cast<CLayerSpriteElement*>(r.byID[b])->m_x);
}
BENCHMARK(BM_UnorderedMapSpriteX)->ArgName("alternating")->Arg(0)->Arg(1);

} // namespace
