// SHA-1 (FIPS 180-1): used for the checksums of buffers, secure map files, the machine
// identifier and the digest script functions. A thin layer over libcrypto's EVP digests that
// keeps the result as five 32-bit words.
#include "core/SHA1.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

void Release(SHA1Context* ctx)
{
    EVP_MD_CTX_free((EVP_MD_CTX*)ctx->evp);
    ctx->evp = nullptr;
}

} // namespace

void SHA1Reset(SHA1Context* ctx)
{
    memset(ctx->Intermediate_Hash, 0, sizeof ctx->Intermediate_Hash);
    ctx->Computed = 0;
    ctx->Corrupted = 0;
    EVP_MD_CTX* evp = EVP_MD_CTX_new();
    ctx->evp = evp;
    if (!evp || EVP_DigestInit_ex(evp, EVP_sha1(), nullptr) != 1) {
        Release(ctx);
        ctx->Corrupted = 1;
    }
}

void SHA1Input(SHA1Context* ctx, const unsigned char* bytes, unsigned int count)
{
    if (count == 0)
        return;
    if (ctx->Computed || ctx->Corrupted) {
        ctx->Corrupted = 1;
        Release(ctx);
        return;
    }
    if (EVP_DigestUpdate((EVP_MD_CTX*)ctx->evp, bytes, count) != 1) {
        ctx->Corrupted = 1;
        Release(ctx);
    }
}

int SHA1Result(SHA1Context* ctx)
{
    if (ctx->Corrupted)
        return 0;
    if (ctx->Computed)
        return 1;
    unsigned char digest[20];
    unsigned int length = 0;
    const bool ok = EVP_DigestFinal_ex((EVP_MD_CTX*)ctx->evp, digest, &length) == 1 && length == sizeof digest;
    Release(ctx);
    if (!ok) {
        ctx->Corrupted = 1;
        return 0;
    }
    for (int i = 0; i < 5; ++i)
        ctx->Intermediate_Hash[i] = (uint32_t)digest[4 * i] << 24 | (uint32_t)digest[4 * i + 1] << 16 |
                                    (uint32_t)digest[4 * i + 2] << 8 | (uint32_t)digest[4 * i + 3];
    ctx->Computed = 1;
    return 1;
}
