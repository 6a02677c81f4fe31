// MD5 (RFC 1321): used for the checksums of saved maps, buffers and the digest script
// functions. A thin layer over libcrypto's EVP digests.
#include "core/MD5.h"

#include <openssl/evp.h>

#include <cstring>

void MD5Init(MD5_CTX* ctx)
{
    EVP_MD_CTX* evp = EVP_MD_CTX_new();
    if (evp && EVP_DigestInit_ex(evp, EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(evp);
        evp = nullptr;
    }
    ctx->evp = evp;
    memset(ctx->digest, 0, sizeof ctx->digest);
}

void MD5Update(MD5_CTX* ctx, const unsigned char* bytes, unsigned int count)
{
    if (ctx->evp && count > 0)
        EVP_DigestUpdate((EVP_MD_CTX*)ctx->evp, bytes, count);
}

void MD5Final(MD5_CTX* ctx)
{
    auto* evp = (EVP_MD_CTX*)ctx->evp;
    if (!evp)
        return;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(evp, ctx->digest, &length) != 1 || length != sizeof ctx->digest)
        memset(ctx->digest, 0, sizeof ctx->digest);
    EVP_MD_CTX_free(evp);
    ctx->evp = nullptr;
}
