// md5_file and sha1_file of a 64 MB save-area file (read in 2048-byte pieces, as the script
// functions do), against libcrypto's EVP digest of the same bytes already in memory.
#include "core/RValue.h"
#include "platform/LoadSave.h"
#include "services/ZumoFamilies.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Measures digest throughput over one shared pseudo-random data set, held both on disk and in
// memory. The first benchmark to call File() builds both copies, and the later ones reuse them.
// FileDigest passes a script routine the file's name, while MemoryDigest hashes the vector
// directly. Both report bytes per second over the same size, so the rates compare directly.
constexpr size_t FILE_BYTES = 64u << 20;

// A save area of its own holding "big.bin", and the same bytes in memory.
struct SDigestFile {
    std::string base;
    std::vector<unsigned char> bytes;
    SDigestFile() : bytes(FILE_BYTES)
    {
        base = std::filesystem::temp_directory_path().string() + "/bench-digests-" + std::to_string(getpid()) + "/";
        // Set before GetSavePrePend() is asked for the save path below, as is the game name.
        setenv("XDG_DATA_HOME", base.c_str(), 1);
        LoadSave::SetGameName("game");
        std::filesystem::create_directories(GetSavePrePend());
        // A xorshift generator with a fixed seed, so each run hashes the same bytes. The seed must
        // not be zero, since shifts and xors would then yield only zeros.
        uint32_t x = 2463534242u;
        for (unsigned char& b : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = (unsigned char)x;
        }
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before a digest opens the file.
        std::ofstream(std::string(GetSavePrePend()) + "big.bin", std::ios::binary)
            .write((const char*)bytes.data(), (long)bytes.size());
    }
    ~SDigestFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
};

const SDigestFile& File()
{
    static const SDigestFile file;
    return file;
}

void FileDigest(benchmark::State& state, TRoutine digest)
{
    // Called only to have the file exist, and before the loop so that making it is not timed.
    File();
    RValue name, result;
    RV_Clear(&name);
    RV_Clear(&result);
    KZCreateString(&name, "big.bin");
    for (auto _ : state) {
        digest(result, nullptr, nullptr, 1, &name);
        benchmark::DoNotOptimize(result);
    }
    FREE_RValue(&result);
    FREE_RValue(&name);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)FILE_BYTES);
}

void MemoryDigest(benchmark::State& state, const EVP_MD* md)
{
    const SDigestFile& file = File();
    // Room for the longest digest libcrypto makes; MD5 fills 16 bytes and SHA-1 20.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length;
    for (auto _ : state) {
        EVP_Digest(file.bytes.data(), file.bytes.size(), out, &length, md, nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)FILE_BYTES);
}

void BM_Md5File(benchmark::State& state) { FileDigest(state, F_Zumo_MD5File); }
BENCHMARK(BM_Md5File)->Unit(benchmark::kMillisecond);

void BM_Md5Memory(benchmark::State& state) { MemoryDigest(state, EVP_md5()); }
BENCHMARK(BM_Md5Memory)->Unit(benchmark::kMillisecond);

void BM_Sha1File(benchmark::State& state) { FileDigest(state, F_Zumo_SHA1File); }
BENCHMARK(BM_Sha1File)->Unit(benchmark::kMillisecond);

void BM_Sha1Memory(benchmark::State& state) { MemoryDigest(state, EVP_sha1()); }
BENCHMARK(BM_Sha1Memory)->Unit(benchmark::kMillisecond);

} // namespace
