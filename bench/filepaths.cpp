// The file layer's name mapping: a save-area name that exists (a file two folders down), one
// that does not exist yet, and a bundle name, each mapped to its real path as every file
// function does first, against a plain stat of the same file.
#include "platform/LoadSave.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A save area and a bundle folder of their own under the temporary folder, each holding
// "levels/one/map.txt".
struct SFileRoots {
    std::string base, save, bundle;
    SFileRoots()
    {
        base = std::filesystem::temp_directory_path().string() + "/bench-filepaths-" +
                                 std::to_string(getpid()) + "/";
        setenv("XDG_DATA_HOME", base.c_str(), 1);
        LoadSave::SetGameName("game");
        save = GetSavePrePend();
        bundle = base + "bundle/";
        LoadSave::SetBundleRoot(bundle.c_str());
        for (const std::string& root : {save, bundle}) {
            std::filesystem::create_directories(root + "levels/one");
            std::ofstream(root + "levels/one/map.txt") << "map";
        }
    }
    ~SFileRoots()
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
};

const SFileRoots& Roots()
{
    static const SFileRoots roots;
    return roots;
}

void Map(benchmark::State& state, const char* name, bool bundle)
{
    Roots();
    char path[2048];
    for (auto _ : state) {
        const bool mapped = bundle ? LoadSave::_GetBundleFileName(path, sizeof path, name)
                                   : LoadSave::_GetSaveFileName(path, sizeof path, name);
        benchmark::DoNotOptimize(mapped);
    }
}

void BM_MapSaveName(benchmark::State& state) { Map(state, "levels/one/map.txt", false); }
BENCHMARK(BM_MapSaveName);

void BM_MapNewSaveName(benchmark::State& state) { Map(state, "levels/two/new.txt", false); }
BENCHMARK(BM_MapNewSaveName);

void BM_MapBundleName(benchmark::State& state) { Map(state, "Levels/One/Map.txt", true); }
BENCHMARK(BM_MapBundleName);

// One system call on the same file, for scale.
void BM_StatOfTheFile(benchmark::State& state)
{
    const std::string path = Roots().save + "levels/one/map.txt";
    struct stat st;
    for (auto _ : state)
        benchmark::DoNotOptimize(stat(path.c_str(), &st));
}
BENCHMARK(BM_StatOfTheFile);

} // namespace
