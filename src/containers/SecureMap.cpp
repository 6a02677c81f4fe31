// Building and checking secure map files. The tag recipe (the character position and the two
// mixing values below) is part of the file format: every build that is to read a machine's
// files must use the same ones.
#include "containers/SecureMap.h"

#include "containers/Json.h"
#include "core/Base64.h"
#include "core/Hooks.h"
#include "core/MemoryManager.h"
#include "core/SHA1.h"

#include <cstdio>
#include <cstring>

namespace {

void (*s_machineId)(char** out) = nullptr;

// The tag recipe.
constexpr int TAG_POSITION = 7;
constexpr int TAG_MIX_ODD = 0x3C;
constexpr int TAG_MIX_EVEN = 0xA5;

void Sha1Words(const char* bytes, size_t count, uint32_t words[5])
{
    SHA1Context ctx;
    SHA1Reset(&ctx);
    SHA1Input(&ctx, (const unsigned char*)bytes, (unsigned)count);
    SHA1Result(&ctx);
    memcpy(words, ctx.Intermediate_Hash, sizeof ctx.Intermediate_Hash);
}

} // namespace

char* EncryptUDIDFor(const char* udid)
{
    const int length = udid ? (int)strlen(udid) : 0;
    if (length <= 0)
        return nullptr;
    // Character codes are taken as signed bytes; a negative remainder is brought into range.
    int q = (signed char)udid[TAG_POSITION % length] % length;
    if (q < 0)
        q += length;
    const int x = (signed char)udid[q] ^ ((q & 1) ? TAG_MIX_ODD : TAG_MIX_EVEN);
    char digits[16];
    snprintf(digits, sizeof digits, "%03d", x);
    const size_t digitCount = strlen(digits);

    // S = the first q characters, the digits, the rest; hashed with its terminator.
    const size_t sLength = (size_t)length + digitCount;
    char* s = (char*)MemoryManager::Alloc(sLength + 1, __FILE__, __LINE__, false);
    char* tag = (char*)MemoryManager::Alloc(SECURE_TAG_LENGTH + 1, __FILE__, __LINE__, false);
    if (!s || !tag) {
        MemoryManager::Free(s);
        MemoryManager::Free(tag);
        return nullptr;
    }
    memcpy(s, udid, (size_t)q);
    memcpy(s + q, digits, digitCount);
    memcpy(s + q + digitCount, udid + q, (size_t)(length - q) + 1);
    uint32_t a[5], b[5];
    Sha1Words(s, sLength + 1, a);
    Sha1Words(digits, digitCount + 1, b);
    MemoryManager::Free(s);
    for (int i = 0; i < 5; ++i) {
        snprintf(tag + i * 16, 9, "%08x", a[i]);
        snprintf(tag + i * 16 + 8, 9, "%08x", b[i]);
    }
    return tag;
}

void SecureMap_SetMachineId(void (*machineId)(char** out)) { s_machineId = machineId; }

char* EncryptUDID()
{
    char* udid = nullptr;
    if (s_machineId)
        s_machineId(&udid);
    else
        Hook_Missing("SecureMap_SetMachineId (the machine id)");
    char* tag = EncryptUDIDFor(udid);
    MemoryManager::Free(udid);
    return tag;
}

bool CheckEncryptedUDID(const char* tag)
{
    char* mine = EncryptUDID();
    const bool same = mine && tag && strncmp(mine, tag, SECURE_TAG_LENGTH) == 0;
    MemoryManager::Free(mine);
    return same;
}

char* SecureMap_Encode(int32_t map, int32_t* pLength)
{
    char* json = nullptr;
    DSMapToJSON(map, &json);
    if (!json)
        return nullptr;
    char* tag = EncryptUDID();
    const size_t jsonBytes = strlen(json) + 1; // the zero byte is part of the encoded data
    const size_t base64Length = 4 * ((jsonBytes + 2) / 3);
    const size_t total = SECURE_TAG_LENGTH + base64Length;
    char* data = tag && total < INT32_MAX ? (char*)MemoryManager::Alloc(total + 1, __FILE__, __LINE__, false) : nullptr;
    if (data) {
        memcpy(data, tag, SECURE_TAG_LENGTH);
        base64_encode(json, jsonBytes, data + SECURE_TAG_LENGTH);
        if (pLength)
            *pLength = (int32_t)total;
    }
    MemoryManager::Free(tag);
    MemoryManager::Free(json);
    return data;
}

int32_t SecureMap_Decode(const char* data, int32_t length)
{
    if (!data || length < 0)
        return -1;
    // A short file leaves zero bytes in the tag, which fail the check.
    char tag[SECURE_TAG_LENGTH + 1] = {};
    memcpy(tag, data, (size_t)(length < SECURE_TAG_LENGTH ? length : SECURE_TAG_LENGTH));
    if (!CheckEncryptedUDID(tag) || length < SECURE_TAG_LENGTH)
        return -1;
    const size_t textLength = (size_t)(length - SECURE_TAG_LENGTH);
    char* text = (char*)MemoryManager::Alloc(textLength + 1, __FILE__, __LINE__, false);
    const size_t decodedSize = textLength * 3 / 4 + 4;
    unsigned char* decoded = (unsigned char*)MemoryManager::Alloc(decodedSize, __FILE__, __LINE__, true);
    int32_t id = -1;
    if (text && decoded) {
        memcpy(text, data + SECURE_TAG_LENGTH, textLength);
        text[textLength] = '\0';
        base64_decode(text, decodedSize, decoded, true);
        id = JSONToDSMap((const char*)decoded, -1);
    }
    MemoryManager::Free(text);
    MemoryManager::Free(decoded);
    return id;
}
