// The map container's operations over its table. Every lookup, set and delete finds the entry by
// hash and then compares the key itself, so keys that share a hash never overwrite or delete
// each other. Number keys hash and compare without allocating.
#include "containers/DsMap.h"

#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "core/ValueCompare.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kDefaultBuckets = 256;
constexpr int kMostBuckets = 1 << 20; // 8 MB of buckets

// The engine's CRC-32 (reflected 0xEDB88320 from 0xFFFFFFFF, no final inversion), eight bytes
// per step: key hashing is on the hot path of every map operation.
struct CrcTables {
    uint32_t t[8][256]{};
    constexpr CrcTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i) {
            for (int k = 1; k < 8; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        }
    }
};
constexpr CrcTables s_crc;

inline uint32_t Crc8(uint32_t crc, const unsigned char* p)
{
    uint32_t lo, hi;
    memcpy(&lo, p, 4);
    memcpy(&hi, p + 4, 4);
    lo ^= crc;
    return s_crc.t[7][lo & 0xFF] ^ s_crc.t[6][(lo >> 8) & 0xFF] ^ s_crc.t[5][(lo >> 16) & 0xFF] ^ s_crc.t[4][lo >> 24]
        ^ s_crc.t[3][hi & 0xFF] ^ s_crc.t[2][(hi >> 8) & 0xFF] ^ s_crc.t[1][(hi >> 16) & 0xFF] ^ s_crc.t[0][hi >> 24];
}

uint32_t CrcOf(const void* data, size_t n)
{
    const unsigned char* p = (const unsigned char*)data;
    uint32_t crc = 0xFFFFFFFFu;
    for (; n >= 8; n -= 8, p += 8)
        crc = Crc8(crc, p);
    for (; n > 0; --n, ++p)
        crc = (crc >> 8) ^ s_crc.t[0][(crc ^ *p) & 0xFF];
    return crc;
}

uint32_t HashBytes(const void* p)
{
    return Crc8(0xFFFFFFFFu, (const unsigned char*)p);
}

// NOTE: forced inline: Find calls it from two loops (small and indexed tables), and a call on
// every probe costs lookups in large maps a fifth more time.
[[gnu::always_inline]] inline bool KeysEqual(const RValue* stored, const RValue* key)
{
    if (stored->kind == KIND_NUMBER && key->kind == KIND_NUMBER)
        return !(std::fabs(stored->val - key->val) > theprec);
    if (stored->kind == KIND_STRING && key->kind == KIND_STRING && stored->pRefString && key->pRefString) {
        const RefString* a = stored->pRefString;
        const RefString* b = key->pRefString;
        if (a == b || (a->m_thing && b->m_thing && a->m_size == b->m_size && memcmp(a->m_thing, b->m_thing, (size_t)a->m_size) == 0))
            return true;
    }
    return KZCompareVal(*stored, *key, theprec) == 0;
}

} // namespace

uint32_t DS_MapKeyHash(const RValue* key)
{
    double d;
    switch (key->kind & KIND_MASK) {
    case KIND_STRING: {
        const char* text = RV_Text(key);
        return text ? CrcOf(text, strlen(text)) : 0xFFFFFFFFu; // as CalcCRC_string
    }
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_VEC3:
    case KIND_OBJECT:
    case KIND_VEC4:
    case KIND_VEC44:
    case KIND_ACCESSOR:
        return HashBytes(&key->v64);
    case KIND_NUMBER:
    case KIND_BOOL:
        return HashBytes(&key->val);
    case KIND_INT32:
        d = (double)key->v32;
        return HashBytes(&d);
    case KIND_INT64:
        d = (double)key->v64;
        return HashBytes(&d);
    case KIND_NULL:
    case KIND_ITERATOR:
        // NOTE: these have no number form; they hash as 0.0 rather than raise an error.
        d = 0.0;
        return HashBytes(&d);
    default:
        return 0; // undefined, unset and unknown kinds
    }
}

CDS_Map::CDS_Map() : CDS_Map(kDefaultBuckets) {}

CDS_Map::CDS_Map(int buckets)
    : m_pHash(new Hash<MapStore>(buckets >= 1 && buckets <= kMostBuckets ? buckets : kDefaultBuckets)),
      m_clearing(false)
{
}

CDS_Map::~CDS_Map()
{
    Clear();
    delete m_pHash;
}

MapStore* CDS_Map::Find(const RValue* key) const
{
    return m_pHash->Find(DS_MapKeyHash(key), [key](const MapStore* e) { return KeysEqual(&e->m_key, key); });
}

int CDS_Map::Add(const RValue* key, const RValue* value)
{
    const uint32_t hash = DS_MapKeyHash(key);
    if (m_pHash->Find(hash, [key](const MapStore* e) { return KeysEqual(&e->m_key, key); }))
        return 0;
    return m_pHash->Insert(hash, key, value) ? 1 : 0;
}

int CDS_Map::Add(const char* key, double number, const char* text)
{
    RValue k, v;
    RV_Clear(&k);
    KZSetString(&k, key);
    if (text) {
        RV_Clear(&v);
        KZSetString(&v, text);
    } else {
        RV_SetReal(&v, number);
    }
    const int added = Add(&k, &v);
    FREE_RValue(&k);
    FREE_RValue(&v);
    return added;
}

int CDS_Map::Replace(const RValue* key, const RValue* value)
{
    if (MapStore* e = Find(key)) {
        e->SetValue(value);
        return 1;
    }
    Add(key, value);
    return 0;
}

RValue* CDS_Map::Set(const RValue* key, const RValue* value, RValue* out)
{
    if (MapStore* e = Find(key)) {
        if (out)
            ASSIGN_RValue(out, &e->m_value);
        // The key is stored again too (an int32 key may replace a number key of one value).
        e->SetKey(key);
        e->SetValue(value);
        return out;
    }
    if (out)
        ASSIGN_RValue(out, value);
    m_pHash->Insert(DS_MapKeyHash(key), key, value);
    return out;
}

int CDS_Map::Delete(const RValue* key)
{
    MapStore* e = Find(key);
    if (!e)
        return 0;
    m_pHash->Remove(e, eDelete_Delete);
    return 1;
}

RValue* CDS_Map::FindFirst() const
{
    MapStore* e = m_pHash->First();
    return e ? &e->m_key : nullptr;
}

RValue* CDS_Map::FindLast() const
{
    MapStore* e = m_pHash->Last();
    return e ? &e->m_key : nullptr;
}

MapStore* CDS_Map::FirstEqualInOrder(const RValue* key) const
{
    if (key->kind == KIND_STRING) {
        // Only a string equals a string, and equal strings share a hash, hence a bucket: the
        // first equal entry of that bucket is the first equal entry of the whole walk.
        const uint32_t hash = DS_MapKeyHash(key);
        const uint32_t bucket = hash & (uint32_t)m_pHash->Mask();
        for (MapStore* e = m_pHash->FirstInBucket(hash); e && (Hash<MapStore>::HashOf(e) & (uint32_t)m_pHash->Mask()) == bucket; e = m_pHash->Next(e)) {
            if (KeysEqual(&e->m_key, key))
                return e;
        }
        return nullptr;
    }
    // Numbers equal within theprec may hash apart, so the whole walk is needed.
    for (MapStore* e = m_pHash->First(); e; e = m_pHash->Next(e)) {
        if (KeysEqual(&e->m_key, key))
            return e;
    }
    return nullptr;
}

RValue* CDS_Map::FindNext(const RValue* key) const
{
    MapStore* e = FirstEqualInOrder(key);
    MapStore* next = e ? m_pHash->Next(e) : nullptr;
    return next ? &next->m_key : nullptr;
}

RValue* CDS_Map::FindPrevious(const RValue* key) const
{
    MapStore* e = FirstEqualInOrder(key);
    MapStore* previous = e ? m_pHash->Previous(e) : nullptr;
    return previous ? &previous->m_key : nullptr;
}

void CDS_Map::Clear()
{
    DS_AutoMutex lock;
    if (m_clearing)
        return;
    m_clearing = true;
    for (MapStore* e = m_pHash->First(); e; e = m_pHash->Next(e)) {
        if (DS_IsMarked(&e->m_value))
            DS_DestroyMarked(&e->m_value);
    }
    m_pHash->Clear(eDelete_Delete);
    m_clearing = false;
}

void CDS_Map::Assign(const CDS_Map* other)
{
    if (!other || other == this)
        return;
    m_pHash->Clear(eDelete_Delete);
    // NOTE: a nested container has one owner. Copying the marks would let either map destroy
    // it, and the other would later destroy whatever container next took the freed id.
    for (MapStore* e = other->m_pHash->First(); e; e = other->m_pHash->Next(e)) {
        if (MapStore* copy = m_pHash->Insert(Hash<MapStore>::HashOf(e), &e->m_key, &e->m_value))
            copy->m_value.kind &= ~(DS_MARK_MAP | DS_MARK_LIST);
    }
}

void CDS_Map::Mark4GC(unsigned char* markMap, int length)
{
    for (MapStore* e = m_pHash->First(); e; e = m_pHash->Next(e)) {
        DS_MarkValue(&e->m_key, markMap, length);
        DS_MarkValue(&e->m_value, markMap, length);
    }
}
