// The map script functions: hash maps from numbers or strings to script values, named by map
// ids. Maps are the one container that other threads fill (async results, request headers), so
// every function here holds the data-structure lock for its whole body. A value can name a
// nested list or map through a container mark (ds_map_add_list and its siblings); the map then
// owns it. Values and keys handed back never carry marks.
#include "containers/functions/DsMapFunctions.h"

#include "containers/DsHelpers.h"
#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "containers/functions/DsFunctionSupport.h"
#include "core/Errors.h"

namespace {

void F_DsMapCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // args may be read only when argc is 1, because dsMapCreate calls this body with no arguments
    // and a null array.
    DS_AutoMutex lock;
    // A bucket count below 1 (or absurdly large) gives the default 256 buckets.
    CDS_Map* map = argc == 1 ? new CDS_Map(KZGetInt32(args, 0)) : new CDS_Map();
    Result_SetReal(result, DS_AddMap(map));
}

void F_DsMapDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // A destroyed id is passed over silently; only an id never handed out is reported.
    DestroyDsMap(KZGetInt32(args, 0));
}

void F_DsMapClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        map->Clear();
}

void F_DsMapCopy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(KZGetInt32(args, 0));
    // Looked up only when the target map exists, so a single test covers both ids. Both maps stay
    // under the same lock until Assign is done.
    CDS_Map* source = map ? DS_GetMap(KZGetInt32(args, 1)) : nullptr;
    if (!source)
        return DS_ReportInvalidId();
    map->Assign(source);
}

void F_DsMapSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_SetReal(result, map->Size());
}

void F_DsMapEmpty(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // An empty map gives 1 and any other map 0; with an invalid id the result is not written.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_SetReal(result, map->Empty() ? 1.0 : 0.0);
}

void F_DsMapAdd(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // Set before the lookup, so an invalid id returns 0, the same answer the engine-side
    // AddInternal gives for a missing map.
    Result_SetReal(result, 0.0);
    // Add does not overwrite: if "a" already holds 1, adding "a" with 2 leaves 1 in the map.
    // ds_map_set and ds_map_replace are the ways to change a present key.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_SetReal(result, map->Add(&args[1], &args[2]));
}

void F_DsMapSet(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // Null as the last argument means that the value being replaced is not wanted back.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        map->Set(&args[1], &args[2], nullptr);
}

void F_DsMapSetPre(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // Copied before the id is checked, so the script gets its value back even when the id names no
    // map. ds_list_set_pre differs: there a bad id leaves the result untouched.
    Result_Copy(result, &args[2]);
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        map->Set(&args[1], &args[2], nullptr);
}

void F_DsMapSetPost(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(KZGetInt32(args, 0));
    if (!map)
        return DS_ReportInvalidId();
    map->Set(&args[1], &args[2], &result);
    // A replaced value that named a nested list or map comes out with its mark. The mark is
    // removed so that the script gets a plain value and cannot pass on ownership with it.
    result.kind &= KIND_MASK;
}

// Stores a nested list or map: the third argument must be a plain number naming a live
// container of that kind; it is stored with the mark, so the map owns the container.
void StoreNested(RValue& result, RValue* args, uint32_t mark, bool replace)
{
    // Shared by the add and replace forms for lists and maps. The lock covers the check that the
    // nested container is live as well as the store, so no other holder of the lock can destroy it
    // in between.
    DS_AutoMutex lock;
    Result_SetReal(result, 0.0);
    CDS_Map* map = DS_GetMap(KZGetInt32(args, 0));
    if (!map)
        return DS_ReportInvalidId();
    const RValue* value = &args[2];
    // The kind must be exactly KIND_NUMBER: an id given as text or as a 64-bit integer is refused,
    // and so is a value that already carries a mark. The -1 only keeps the conversion from
    // touching such a value.
    const int32_t id = value->kind == KIND_NUMBER ? KZDoubleToInt32(value->val) : -1;
    // The mark also chooses the table to search. List 3 and map 3 are different containers, so a
    // live map id does not pass as a list.
    const bool live = mark == DS_MARK_LIST ? DS_GetList(id) != nullptr : DS_GetMap(id) != nullptr;
    if (value->kind != KIND_NUMBER || !live) {
        // The result keeps the 0 set above, and the map is not changed.
        Error_Show_Action(mark == DS_MARK_LIST ? "Invalid list index for value" : "Invalid map index for value", false);
        return;
    }
    // A plain copy of the structure is enough because the value is known to be a number here and
    // holds no text or array to share. The script's own argument stays unmarked.
    RValue marked = *value;
    // The mark becomes the whole kind, while val keeps the id. This differs from MarkElement of
    // the lists, which adds the mark to the bits already there.
    marked.kind = mark;
    // With the add form a key that is already present keeps its old value, so the nested container
    // is then not taken over by this map.
    Result_SetReal(result, replace ? map->Replace(&args[1], &marked) : map->Add(&args[1], &marked));
}

void F_DsMapAddList(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    StoreNested(result, args, DS_MARK_LIST, false);
}

void F_DsMapAddMap(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    StoreNested(result, args, DS_MARK_MAP, false);
}

void F_DsMapReplace(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    Result_SetReal(result, 0.0);
    // The value is stored as an ordinary one, without a mark. To hand over a nested container,
    // scripts use the list and map forms, which go through StoreNested.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_SetReal(result, map->Replace(&args[1], &args[2]));
}

void F_DsMapReplaceList(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    StoreNested(result, args, DS_MARK_LIST, true);
}

void F_DsMapReplaceMap(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    StoreNested(result, args, DS_MARK_MAP, true);
}

void F_DsMapDelete(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        map->Delete(&args[1]);
}

void F_DsMapExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // Only the key is looked for, so a key whose value is undefined still counts as present. That
    // is the case ds_map_find_value cannot tell from a missing key.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_SetReal(result, map->Exists(&args[1]) ? 1.0 : 0.0);
}

void F_DsMapFindValue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(KZGetInt32(args, 0));
    if (!map)
        return DS_ReportInvalidId();
    const MapStore* entry = map->Find(&args[1]);
    // Find gives the whole entry; its address is taken only when there is one, and a missing key
    // becomes undefined.
    Result_CopyOrUndefined(result, entry ? &entry->m_value : nullptr);
}

void F_DsMapFindFirst(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // What comes back is a key and not a value. A null from the map, as when there is nothing to
    // find, becomes undefined.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_CopyOrUndefined(result, map->FindFirst());
}

void F_DsMapFindLast(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_CopyOrUndefined(result, map->FindLast());
}

void F_DsMapFindNext(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // A walk passes the last key received to get the following one, and stops at undefined. The
    // lock is taken anew for each step, so the map is not held between two steps.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_CopyOrUndefined(result, map->FindNext(&args[1]));
}

void F_DsMapFindPrevious(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_CopyOrUndefined(result, map->FindPrevious(&args[1]));
}

void F_DsMapWrite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The text is made while the lock is held, so it shows the map at one moment even when another
    // thread is filling it.
    if (CDS_Map* map = Ds_Container(args, DS_GetMap))
        Result_SetContainerText(result, map->WriteToString());
}

void F_DsMapRead(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(KZGetInt32(args, 0));
    if (!map)
        return DS_ReportInvalidId();
    // The map reads its current and its legacy text alike; the flag is read and not used.
    if (argc == 3)
        (void)KZGetInt32(args, 2);
    map->ReadFromString(KZGetString(args, 1), false);
}

// The count is the number of arguments a call needs, not the most it may have: ds_map_create is
// listed with 0 but reads a bucket count, and ds_map_read with 2 but looks at a third argument.
const SFunctionEntry s_functions[] = {
    {"ds_map_create", F_DsMapCreate, 0, true},
    {"ds_map_destroy", F_DsMapDestroy, 1, true},
    {"ds_map_clear", F_DsMapClear, 1, true},
    {"ds_map_copy", F_DsMapCopy, 2, true},
    {"ds_map_size", F_DsMapSize, 1, true},
    {"ds_map_empty", F_DsMapEmpty, 1, true},
    {"ds_map_add", F_DsMapAdd, 3, true},
    {"ds_map_set", F_DsMapSet, 3, true},
    {"ds_map_set_pre", F_DsMapSetPre, 3, true},
    {"ds_map_set_post", F_DsMapSetPost, 3, true},
    {"ds_map_add_list", F_DsMapAddList, 3, true},
    {"ds_map_add_map", F_DsMapAddMap, 3, true},
    {"ds_map_replace", F_DsMapReplace, 3, true},
    {"ds_map_replace_list", F_DsMapReplaceList, 3, true},
    {"ds_map_replace_map", F_DsMapReplaceMap, 3, true},
    {"ds_map_delete", F_DsMapDelete, 2, true},
    {"ds_map_exists", F_DsMapExists, 2, true},
    {"ds_map_find_value", F_DsMapFindValue, 2, true},
    {"ds_map_find_first", F_DsMapFindFirst, 1, true},
    {"ds_map_find_last", F_DsMapFindLast, 1, true},
    {"ds_map_find_next", F_DsMapFindNext, 2, true},
    {"ds_map_find_previous", F_DsMapFindPrevious, 2, true},
    {"ds_map_write", F_DsMapWrite, 1, true},
    {"ds_map_read", F_DsMapRead, 2, true},
};

// ds_map_add (map, key as a string, value), releasing value.
void AddWithStringKey(TRoutine body, int32_t map, const char* key, RValue* value)
{
    // The body is a parameter so that plain values and nested lists share this code. Since it is
    // the script body that runs, an invalid map gives the same message as in a script.
    RValue id = Ds_Number(map), k;
    RV_Clear(&k);
    KZSetString(&k, key);
    // Ds_CallBody releases the values it gets, so a caller must not use or free value afterwards.
    Ds_CallBody(body, {&id, &k, value});
}

// The engine-side add: a present key keeps its value; an invalid map adds nothing.
int AddInternal(int32_t map, RValue* key, RValue* value)
{
    // Unlike the script body, this gives no message for an invalid map; the caller sees only the
    // 0. The lock makes it fit for threads that fill a map while scripts run.
    DS_AutoMutex lock;
    CDS_Map* m = DS_GetMap(map);
    const int added = m ? m->Add(key, value) : 0;
    // Key and value are released on both paths, also when there is no map, so callers hand them
    // over and must not free them. This comes after Add, which still needs them.
    FREE_RValue(key);
    FREE_RValue(value);
    return added;
}

RValue TextValue(const char* text)
{
    RValue v;
    RV_Clear(&v);
    // Null text becomes an empty string, so engine code can pass a missing text straight on. The
    // caller gets the value to release, which AddInternal does.
    KZSetString(&v, text ? text : "");
    return v;
}

} // namespace

void InitDsMapFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

int32_t dsMapCreate()
{
    RValue result;
    RV_Clear(&result);
    // With argc 0 the body does not look at args, so null is allowed, and the map gets its default
    // buckets.
    F_DsMapCreate(result, nullptr, nullptr, 0, nullptr);
    return KZDoubleToInt32(result.val);
}

void dsMapClear(int32_t map)
{
    RValue id = Ds_Number(map);
    Ds_CallBody(F_DsMapClear, {&id});
}

// The widening to double is exact for every 32-bit integer, so no separate integer form is needed.
void dsMapAddInt(int32_t map, const char* key, int32_t value) { dsMapAddDouble(map, key, value); }

void dsMapAddDouble(int32_t map, const char* key, double value)
{
    RValue v = Ds_Number(value);
    AddWithStringKey(F_DsMapAdd, map, key, &v);
}

void dsMapAddInt64(int32_t map, const char* key, int64_t value)
{
    RValue v;
    // Stays a 64-bit integer: as a double, whole numbers beyond 2^53 could be rounded, which would
    // spoil large ids.
    RV_SetInt64(&v, value);
    AddWithStringKey(F_DsMapAdd, map, key, &v);
}

void dsMapAddString(int32_t map, const char* key, const char* value)
{
    RValue v;
    RV_Clear(&v);
    KZSetString(&v, value);
    AddWithStringKey(F_DsMapAdd, map, key, &v);
}

void dsMapAddPtr(int32_t map, const char* key, void* value)
{
    RValue v;
    // The address itself is the value; what it points at is not copied, so it must outlive its use
    // through the map.
    RV_SetPtr(&v, value);
    AddWithStringKey(F_DsMapAdd, map, key, &v);
}

void dsMapAddList(int32_t map, const char* key, int32_t list)
{
    RValue v = Ds_Number(list);
    // Runs the checks of StoreNested: list must be live when this is called, or the error is shown
    // and nothing is added. Once added, the list belongs to the map and must not be destroyed
    // separately.
    AddWithStringKey(F_DsMapAddList, map, key, &v);
}

int F_DsMapAdd_Internal(int32_t map, const char* key, double value)
{
    // k and v are built here and released by AddInternal, in this and the three overloads below.
    RValue k = TextValue(key), v = Ds_Number(value);
    return AddInternal(map, &k, &v);
}

// A literal 0 as the value fits both this overload and the one for double, and the call does not
// compile. Write 0.0 for the number.
int F_DsMapAdd_Internal(int32_t map, const char* key, const char* value)
{
    RValue k = TextValue(key), v = TextValue(value);
    return AddInternal(map, &k, &v);
}

int F_DsMapAdd_Internal(int32_t map, double key, double value)
{
    // A number as key needs no text conversion; it is stored as a number, as a script's numeric
    // key would be.
    RValue k = Ds_Number(key), v = Ds_Number(value);
    return AddInternal(map, &k, &v);
}

int F_DsMapAdd_Internal(int32_t map, double key, const char* value)
{
    RValue k = Ds_Number(key), v = TextValue(value);
    return AddInternal(map, &k, &v);
}
