// The workshop script functions. Ids and handles are read as 64-bit integers, other numbers as
// 32-bit ones; flags are true when not 0. Without a started layer each gives -1, the query
// creators the int64 -1, and steam_ugc_start_item_update no result.

#include "services/steam/SteamFunctions.h"

#include "core/ArgReaders.h"
#include "services/steam/SteamUGC.h"

#include <vector>

// Unpacks script arguments for the Steam_Ugc_ operations and stores what they return. Most
// functions pass a lambda to Steam_Number; the four query creators use Handle, because their
// result is a 64-bit handle, and F_SteamUGC_StartItemUpdate tests the layer itself. A script
// usually gets an update or query handle from one function, passes it to the setters as argument
// 0, and ends with the submit or send function, which returns a request id. Nothing is stored here
// between calls, so the script must keep the handles.
typedef RValue& R;
typedef CInstance* I;

namespace {

// Any value other than 0 counts as true, so 0.5 and -1 both switch a flag on.
bool Flag(const RValue* args, int i) { return KZGetReal(args, i) != 0; }

// Stores a query handle as an int64 value, or the int64 -1 when the layer is not started.
template <class F>
void Handle(RValue& result, F create)
{
    // create, and with it the reading of the arguments, is skipped when the layer is not started.
    // A 0 from create is stored as 0, so a script has to check for 0 as well as -1.
    SetSteamHandle(result, Steam_IsInitialised() ? (int64_t)create() : -1);
}

// The strings of an array's first row, in order (other elements are skipped); false when the
// value is not an array.
bool TagTexts(const RValue* value, std::vector<const char*>& tags)
{
    // The kind is masked before it is compared, so bits outside KIND_MASK do not hide an array.
    // False is kept for a value of another type; an array without rows gives true and no tags,
    // which Steam_Ugc_SetItemTags then answers with 0.
    if ((value->kind & KIND_MASK) != KIND_ARRAY)
        return false;
    const RefDynamicArrayOfRValue* array = value->pRefArray;
    if (!array || array->m_rowCount < 1 || !array->m_pRows)
        return true;
    // Only row 0 is read. A row holding "maps", 5 and "co-op" gives the two tags "maps" and
    // "co-op", with the number dropped silently.
    const DynamicArrayOfRValue& row = array->m_pRows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        const RValue* element = &row.items[i];
        if ((element->kind & KIND_MASK) != KIND_STRING)
            continue;
        // element is itself the value to read, hence index 0. The vector keeps the pointer and
        // makes no copy of the text, so the script's array must stay unchanged until the tags have
        // been sent.
        if (const char* text = KZGetString(element, 0))
            tags.push_back(text);
    }
    return true;
}

} // namespace

void F_Steam_UGCDownload(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        // The handle is read into a local before the name, which fixes the order of the argument
        // reads; the functions below do the same. The cast from signed to unsigned keeps all 64
        // bits, so ids with the top bit set come through intact.
        const uint64_t content = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_Download(content, GetSteamText(args, 1));
    });
}

void F_SteamUGC_CreateItem(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        // Application ids are unsigned but are read as signed 32-bit numbers; the cast keeps the
        // bit pattern, so -1 becomes 4294967295.
        const uint32_t consumer = (uint32_t)KZGetInt32(args, 0);
        return Steam_Ugc_CreateItem(consumer, KZGetInt32(args, 1));
    });
}

void F_SteamUGC_StartItemUpdate(R result, I, I, int, RValue* args)
{
    // Returns before result is touched, so the script sees whatever the caller had put there.
    // Handle would store -1 at this point instead.
    if (!Steam_IsInitialised())
        return;
    const uint32_t consumer = (uint32_t)KZGetInt32(args, 0);
    SetSteamHandle(result, (int64_t)Steam_Ugc_StartItemUpdate(consumer, (uint64_t)GetSteamHandle(args, 1)));
}

void F_SteamUGC_SetItemTitle(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_SetItemTitle(update, GetSteamText(args, 1));
    });
}

void F_SteamUGC_SetItemDesc(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_SetItemDesc(update, GetSteamText(args, 1));
    });
}

void F_SteamUGC_SetItemVis(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_SetItemVis(update, KZGetInt32(args, 1));
    });
}

void F_SteamUGC_SetItemTags(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        // Lives until the lambda ends, which covers the whole Steam_Ugc_SetItemTags call that
        // points into it.
        std::vector<const char*> tags;
        // A tags value that is not an array sets nothing.
        return TagTexts(&args[1], tags) ? Steam_Ugc_SetItemTags(update, tags) : 0;
    });
}

void F_SteamUGC_SetItemContent(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_SetItemContent(update, GetSteamText(args, 1));
    });
}

void F_SteamUGC_SetItemPreview(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_SetItemPreview(update, GetSteamText(args, 1));
    });
}

void F_SteamUGC_SubmitItemUpdate(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_SubmitItemUpdate(update, GetSteamText(args, 1));
    });
}

void F_SteamUGC_GetItemUpdateProgress(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t update = (uint64_t)GetSteamHandle(args, 0);
        // A negative map id is allowed: the operation then fills nothing and still returns 1.
        return Steam_Ugc_GetItemUpdateProgress(update, KZGetInt32(args, 1));
    });
}

void F_SteamUGC_SubscribeItem(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_Ugc_SubscribeItem((uint64_t)GetSteamHandle(args, 0)); });
}

void F_SteamUGC_UnsubscribeItem(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_Ugc_UnsubscribeItem((uint64_t)GetSteamHandle(args, 0)); });
}

void F_SteamUGC_GetNumSubscribedItems(R result, I, I, int, RValue*)
{
    Steam_Number(result, [] { return Steam_Ugc_NumSubscribedItems(); });
}

void F_SteamUGC_GetSubscribedItems(R result, I, I, int, RValue* args)
{
    // The script passes the id of a list it has made; the ids are written into that list, and
    // result gets only their number.
    Steam_Number(result, [&] { return Steam_Ugc_GetSubscribedItems(KZGetInt32(args, 0)); });
}

void F_SteamUGC_GetItemInstallInfo(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t item = (uint64_t)GetSteamHandle(args, 0);
        // Besides filling the map, this call adds the folder of an installed item to the read
        // whitelist, even when the map id is negative.
        return Steam_Ugc_GetItemInstallInfo(item, KZGetInt32(args, 1));
    });
}

void F_SteamUGC_GetItemUpdateInfo(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t item = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_GetItemUpdateInfo(item, KZGetInt32(args, 1));
    });
}

void F_SteamUGC_RequestItemDetails(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t item = (uint64_t)GetSteamHandle(args, 0);
        // The age limit becomes unsigned, so a script's -1 asks for 4294967295 seconds.
        return Steam_Ugc_RequestItemDetails(item, (uint32_t)KZGetInt32(args, 1));
    });
}

void F_SteamUGC_CreateQueryUser(R result, I, I, int, RValue* args)
{
    Handle(result, [&] {
        // Separate declarators in one declaration are evaluated from left to right, so the
        // arguments are read in the order 0, 1, 2.
        const int32_t list = KZGetInt32(args, 0), match = KZGetInt32(args, 1), sort = KZGetInt32(args, 2);
        return Steam_Ugc_CreateQueryUser(list, match, sort, (uint32_t)KZGetInt32(args, 3));
    });
}

void F_SteamUGC_CreateQueryUserEx(R result, I, I, int, RValue* args)
{
    Handle(result, [&] {
        const int32_t list = KZGetInt32(args, 0), match = KZGetInt32(args, 1), sort = KZGetInt32(args, 2);
        const uint32_t page = (uint32_t)KZGetInt32(args, 3), account = (uint32_t)KZGetInt32(args, 4);
        const uint32_t creator = (uint32_t)KZGetInt32(args, 5);
        // The script order is list, match, sort, page, account, creator, consumer, the same as the
        // parameters of Steam_Ugc_CreateQueryUserEx; the reordering for the client happens there.
        return Steam_Ugc_CreateQueryUserEx(list, match, sort, page, account, creator, (uint32_t)KZGetInt32(args, 6));
    });
}

void F_SteamUGC_CreateQueryAll(R result, I, I, int, RValue* args)
{
    Handle(result, [&] {
        const int32_t type = KZGetInt32(args, 0), match = KZGetInt32(args, 1);
        // Only type, match and page come from the script; the operation adds the application ids
        // itself. The Ex variant below takes creator and consumer as arguments 3 and 4.
        return Steam_Ugc_CreateQueryAll(type, match, (uint32_t)KZGetInt32(args, 2));
    });
}

void F_SteamUGC_CreateQueryAllEx(R result, I, I, int, RValue* args)
{
    Handle(result, [&] {
        const int32_t type = KZGetInt32(args, 0), match = KZGetInt32(args, 1);
        const uint32_t page = (uint32_t)KZGetInt32(args, 2), creator = (uint32_t)KZGetInt32(args, 3);
        return Steam_Ugc_CreateQueryAllEx(type, match, page, creator, (uint32_t)KZGetInt32(args, 4));
    });
}

void F_SteamUGC_QuerySetCloudFilenameFilter(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QuerySetCloudFileFilter(query, GetSteamText(args, 1));
    });
}

void F_SteamUGC_QuerySetMatchAnyTag(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        // Flag reads the argument as a real number, so a fraction such as 0.5 is not cut to 0
        // first, as an integer read could do.
        return Steam_Ugc_QuerySetMatchAnyTag(query, Flag(args, 1));
    });
}

void F_SteamUGC_QuerySetSearchText(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QuerySetSearchText(query, GetSteamText(args, 1));
    });
}

void F_SteamUGC_QuerySetRankedByTrendDays(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QuerySetRankedByTrendDays(query, (uint32_t)KZGetInt32(args, 1));
    });
}

void F_SteamUGC_QueryAddRequiredTag(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QueryAddRequiredTag(query, GetSteamText(args, 1));
    });
}

void F_SteamUGC_QueryAddExcludedTag(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QueryAddExcludedTag(query, GetSteamText(args, 1));
    });
}

void F_SteamUGC_SetReturnLongDesc(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QuerySetReturnLongDesc(query, Flag(args, 1));
    });
}

void F_SteamUGC_QuerySetReturnTotalOnly(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QuerySetReturnTotalOnly(query, Flag(args, 1));
    });
}

void F_SteamUGC_QuerySetAllowCachedResponse(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const uint64_t query = (uint64_t)GetSteamHandle(args, 0);
        return Steam_Ugc_QuerySetAllowCachedResponse(query, (uint32_t)KZGetInt32(args, 1));
    });
}

void F_SteamUGC_SendQuery(R result, I, I, int, RValue* args)
{
    // Returns the request id at once; the results come later in an event with that id. Filters
    // must be set before this call to have an effect on the query.
    Steam_Number(result, [&] { return Steam_Ugc_SendQuery((uint64_t)GetSteamHandle(args, 0)); });
}
