// external_call of a native (real, real) -> real function, through the script function and the
// call layer (argument conversion, shape choice, result value), next to a direct call of the
// same function through a plain function pointer. items_per_second is calls per second.
#include "core/Functions.h"
#include "core/RValue.h"
#include "gameplay/ExternalFunctions.h"
#include "platform/LoadSave.h"
#include "services/Extension.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <string>

namespace {

const std::string LIBRARY = BENCH_EXTENSION_LIBRARY;
const std::string FOLDER = LIBRARY.substr(0, LIBRARY.rfind('/') + 1);
const std::string NAME = LIBRARY.substr(LIBRARY.rfind('/') + 1);

void BM_ExternalCall(benchmark::State& state)
{
    LoadSave::SetBundleRoot(FOLDER.c_str());
    AddExternalFunctions();
    int index = -1;
    TRoutine externalCall = nullptr;
    if (!Code_Function_Find("external_call", &index)) {
        state.SkipWithError("external_call is not registered");
        return;
    }
    const char* name = nullptr;
    int argumentCount = 0, flag = 0;
    Code_Function_GET_the_function(index, &name, &externalCall, &argumentCount, &flag);
    const int types[2] = {0, 0};
    const int id = DLL_Define(NAME.c_str(), "ext_add", 0, 2, types, 0);
    if (id < 0 || !externalCall) {
        state.SkipWithError("the library did not load");
        return;
    }
    RValue args[3], result;
    RV_SetReal(&args[0], id);
    RV_SetReal(&args[1], 1.5);
    RV_SetReal(&args[2], 2.0);
    RV_Clear(&result);
    for (auto _ : state) {
        externalCall(result, nullptr, nullptr, 3, args);
        benchmark::DoNotOptimize(result.val);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExternalCall);

void BM_DirectCall(benchmark::State& state)
{
    void* handle = dlopen(LIBRARY.c_str(), RTLD_LAZY);
    auto add = handle ? reinterpret_cast<double (*)(double, double)>(dlsym(handle, "ext_add")) : nullptr;
    if (!add) {
        state.SkipWithError("the library did not load");
        return;
    }
    double a = 1.5, b = 2.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(add);
        benchmark::DoNotOptimize(add(a, b));
    }
    state.SetItemsProcessed(state.iterations());
    dlclose(handle);
}
BENCHMARK(BM_DirectCall);

} // namespace
