// asset_get_index through the function table on a game with 2,000 resources in each of six
// tables (sprites, objects, backgrounds, paths, timelines, rooms, searched in that order), for
// the names of one table at a time, against a hash lookup (std::unordered_map) of the same
// names. The argument is the table: 0 sprites ... 5 rooms.
#include "core/Functions.h"
#include "core/MemoryManager.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/StartUp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int NAMES_PER_TABLE = 2000;
const char* const kPrefixes[] = {"spr_", "obj_", "bg_", "pth_", "tl_", "rm_"};
constexpr int TABLES = 6;

SKZVar* s_vars[] = {nullptr};
SKZFunc* s_funcs[] = {nullptr};

void EmptyProject(SLLVMVars* vars) { *vars = {nullptr, 0, 0, 0, 0, s_vars, s_funcs, nullptr, nullptr}; }

std::string Name(int table, int i)
{
    char text[32];
    snprintf(text, sizeof text, "%s%04d", kPrefixes[table], i);
    return text;
}

// The description: NAMES_PER_TABLE resources of every kind, each named by Name.
std::string Description()
{
    std::string list[TABLES];
    for (int i = 0; i < NAMES_PER_TABLE; ++i) {
        const char* sep = i ? ", " : "";
        list[0] += sep + std::string(R"({"name": ")") + Name(0, i) +
                   R"(", "frames": [{"width": 1, "height": 1, "rgba": "ffffffff"}]})";
        list[1] += sep + std::string(R"({"name": ")") + Name(1, i) + "\"}";
        list[2] += sep + std::string(R"({"name": ")") + Name(2, i) + "\"}";
        list[3] += sep + std::string(R"({"name": ")") + Name(3, i) + R"(", "points": [[0, 0], [1, 1]]})";
        list[4] += sep + std::string(R"({"name": ")") + Name(4, i) + R"(", "moments": []})";
        list[5] += sep + std::string(R"({"name": ")") + Name(5, i) + "\"}";
    }
    return R"({"header": {"projectName": "AssetBench"}, "sprites": [)" + list[0] + R"(], "objects": [)" + list[1] +
           R"(], "backgrounds": [)" + list[2] + R"(], "paths": [)" + list[3] + R"(], "timelines": [)" + list[4] +
           R"(], "rooms": [)" + list[5] + "]}";
}

// Builds and loads the game once (both loader passes, which register the built-ins).
bool LoadOnce()
{
    static const bool loaded = [] {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!DataBuilder_Build(Description().c_str(), ".", bytes, error)) {
            fprintf(stderr, "build failed: %s\n", error.c_str());
            return false;
        }
        Init();
        CodeBinding_SetProject(EmptyProject);
        CodeBinding_Create();
        auto* buffer = (uint8_t*)MemoryManager::Alloc(bytes.size(), __FILE__, __LINE__, false);
        memcpy(buffer, bytes.data(), bytes.size());
        const bool first = GetResolution(buffer, (int)bytes.size());
        return LoadGameData(buffer, (int)bytes.size()) && first;
    }();
    return loaded;
}

// The names of one table as script strings.
std::vector<KZRValue> NameValues(int table)
{
    std::vector<KZRValue> names(NAMES_PER_TABLE);
    for (int i = 0; i < NAMES_PER_TABLE; ++i)
        names[i] = Name(table, i).c_str();
    return names;
}

void BM_AssetGetIndex(benchmark::State& state)
{
    if (!LoadOnce()) {
        state.SkipWithError("the game does not load");
        return;
    }
    const int table = (int)state.range(0);
    int index = -1;
    Code_Function_Find("asset_get_index", &index);
    std::vector<KZRValue> names = NameValues(table);
    KZRValue result;
    int i = 0;
    for (auto _ : state) {
        KZRValue* arg = &names[i];
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, 1, index, &arg);
        benchmark::DoNotOptimize(result.val);
        i = (i + 1) % NAMES_PER_TABLE;
    }
    if (result.val < 0)
        state.SkipWithError("a name was not found");
}
BENCHMARK(BM_AssetGetIndex)->DenseRange(0, TABLES - 1);

void BM_HashLookup(benchmark::State& state)
{
    std::unordered_map<std::string, int> map;
    for (int table = 0; table < TABLES; ++table)
        for (int i = 0; i < NAMES_PER_TABLE; ++i)
            map.emplace(Name(table, i), i);
    const int table = (int)state.range(0);
    std::vector<std::string> names;
    for (int i = 0; i < NAMES_PER_TABLE; ++i)
        names.push_back(Name(table, i));
    int i = 0;
    for (auto _ : state) {
        auto found = map.find(names[i]);
        benchmark::DoNotOptimize(found);
        i = (i + 1) % NAMES_PER_TABLE;
    }
}
BENCHMARK(BM_HashLookup)->DenseRange(0, TABLES - 1);

} // namespace
