// The list script functions: growable arrays of script values named by list ids. An element
// can name a nested list or map through a container mark; the list then owns that container
// and destroys it when cleared or destroyed. Results never carry marks, so scripts cannot copy
// ownership into another container. Each function holds the data-structure lock while it uses
// the list, since lists nest in maps that other threads fill.
#include "containers/functions/DsListFunctions.h"

#include "containers/DsList.h"
#include "containers/DsTables.h"
#include "containers/functions/DsFunctionSupport.h"

namespace {

void F_DsListCreate(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The list is handed to the table and known only by its id afterwards; no pointer is kept
    // here.
    Result_SetReal(result, DS_AddList(new CDS_List()));
}

void F_DsListDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The lock is taken before listnumb is read, so the range test and the destruction see the
    // same table. With listnumb at 3, ids 0 to 2 go on to DS_DestroyList, even if destroyed
    // before, while -1 and 3 are reported.
    DS_AutoMutex lock;
    const int32_t id = KZGetInt32(args, 0);
    // A destroyed id is passed over silently; only an id never handed out is reported.
    if (id < 0 || id >= listnumb)
        return DS_ReportInvalidId();
    DS_DestroyList(id);
}

void F_DsListClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        list->Clear();
}

void F_DsListCopy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_List* list = DS_GetList(KZGetInt32(args, 0));
    // Looked up only when the target list exists, so the one test below answers for both ids. The
    // lock taken above keeps both lists in place until the copy is done.
    CDS_List* source = list ? DS_GetList(KZGetInt32(args, 1)) : nullptr;
    if (!source)
        return DS_ReportInvalidId();
    list->Assign(source);
}

void F_DsListSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        Result_SetReal(result, list->Size());
}

void F_DsListEmpty(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        Result_SetReal(result, list->Empty() ? 1.0 : 0.0);
}

void F_DsListAdd(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    // ds_list_add takes any number of values, so the body must check argc itself before it reads
    // args[0]. A call without a value gets the id message too, even if its id is good.
    if (argc < 2)
        return DS_ReportInvalidId();
    DS_AutoMutex lock;
    CDS_List* list = DS_GetList(KZGetInt32(args, 0));
    if (!list)
        return DS_ReportInvalidId();
    // Values are appended in argument order: ds_list_add(id, 5, 7, 9) has argc 4 and adds three
    // elements. All go in under one lock, so another thread cannot put its own between them.
    for (int i = 1; i < argc; ++i)
        list->Add(&args[i]);
}

void F_DsListInsert(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The position is passed on as given; Insert decides what to do with one outside the list.
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        list->Insert(KZGetInt32(args, 1), &args[2]);
}

void F_DsListReplace(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        list->Replace(KZGetInt32(args, 1), &args[2]);
}

void F_DsListSet(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The last parameter is where Set can put the value it replaces; null says that nobody wants
    // it.
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        list->Set(KZGetInt32(args, 1), &args[2], nullptr);
}

void F_DsListSetPre(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_List* list = DS_GetList(KZGetInt32(args, 0));
    if (!list)
        return DS_ReportInvalidId();
    list->Set(KZGetInt32(args, 1), &args[2], nullptr);
    // Copied from the argument and not read back from the list, so the result is the new value
    // wherever Set put it.
    Result_Copy(result, &args[2]);
}

void F_DsListSetPost(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_List* list = DS_GetList(KZGetInt32(args, 0));
    if (!list)
        return DS_ReportInvalidId();
    list->Set(KZGetInt32(args, 1), &args[2], &result);
    // The replaced element may carry a list or map mark in its kind. Clearing the bits outside
    // KIND_MASK keeps that mark from reaching the script, which could otherwise store it again and
    // give one container two owners.
    result.kind &= KIND_MASK;
}

void F_DsListDelete(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        list->Delete(KZGetInt32(args, 1));
}

void F_DsListFindIndex(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        Result_SetReal(result, list->Find(&args[1]));
}

void F_DsListFindValue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // GetValue gives null for a position without an element, and the script then receives
    // undefined.
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        Result_CopyOrUndefined(result, list->GetValue(KZGetInt32(args, 1)));
}

// Sets mark on element pos (when it exists) and yields the element without marks.
void MarkElement(RValue& result, RValue* args, uint32_t mark)
{
    DS_AutoMutex lock;
    CDS_List* list = DS_GetList(KZGetInt32(args, 0));
    if (!list)
        return DS_ReportInvalidId();
    // This is the element inside the list and not a copy, so setting the bit below changes what
    // the list owns. A null means there is no such position; nothing is marked then and the result
    // is undefined.
    RValue* element = list->GetValue(KZGetInt32(args, 1));
    if (element)
        element->kind |= mark;
    Result_CopyOrUndefined(result, element);
}

void F_DsListMarkAsList(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    MarkElement(result, args, DS_MARK_LIST);
}

void F_DsListMarkAsMap(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    MarkElement(result, args, DS_MARK_MAP);
}

void F_DsListSort(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The flag goes on as a bool, unlike ds_grid_sort, which turns it into 1 or -1.
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        list->Sort(KZGetBool(args, 1));
}

void F_DsListShuffle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        list->Shuffle();
}

void F_DsListWrite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_List* list = Ds_Container(args, DS_GetList))
        Result_SetContainerText(result, list->WriteToString());
}

void F_DsListRead(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    DS_AutoMutex lock;
    CDS_List* list = DS_GetList(KZGetInt32(args, 0));
    if (!list)
        return DS_ReportInvalidId();
    // With null text the list is left as it is, since ReadFromString is not called.
    if (const char* text = KZGetString(args, 1))
        list->ReadFromString(text, Ds_LegacyArg(argc, args));
}

// The count of -1 for ds_list_add stands for a varying number of arguments, which its body checks
// for itself. The other bodies trust the count given here, so it must cover the highest args index
// they read.
const SFunctionEntry s_functions[] = {
    {"ds_list_create", F_DsListCreate, 0, true},
    {"ds_list_destroy", F_DsListDestroy, 1, true},
    {"ds_list_clear", F_DsListClear, 1, true},
    {"ds_list_copy", F_DsListCopy, 2, true},
    {"ds_list_size", F_DsListSize, 1, true},
    {"ds_list_empty", F_DsListEmpty, 1, true},
    {"ds_list_add", F_DsListAdd, -1, true},
    {"ds_list_insert", F_DsListInsert, 3, true},
    {"ds_list_replace", F_DsListReplace, 3, true},
    {"ds_list_set", F_DsListSet, 3, true},
    {"ds_list_set_pre", F_DsListSetPre, 3, true},
    {"ds_list_set_post", F_DsListSetPost, 3, true},
    {"ds_list_delete", F_DsListDelete, 2, true},
    {"ds_list_find_index", F_DsListFindIndex, 2, true},
    {"ds_list_find_value", F_DsListFindValue, 2, true},
    {"ds_list_mark_as_list", F_DsListMarkAsList, 2, true},
    {"ds_list_mark_as_map", F_DsListMarkAsMap, 2, true},
    {"ds_list_sort", F_DsListSort, 2, true},
    {"ds_list_shuffle", F_DsListShuffle, 1, true},
    {"ds_list_write", F_DsListWrite, 1, true},
    {"ds_list_read", F_DsListRead, 2, true},
};

} // namespace

void InitDsListFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

int32_t dsListCreate()
{
    RValue result;
    RV_Clear(&result);
    // The null instances and arguments are fine only because F_DsListCreate uses none of them. The
    // id comes back as a real and is turned into an integer again.
    F_DsListCreate(result, nullptr, nullptr, 0, nullptr);
    return KZDoubleToInt32(result.val);
}

void dsListClear(int32_t list)
{
    RValue id = Ds_Number(list);
    Ds_CallBody(F_DsListClear, {&id});
}

// Every 32-bit integer fits a double exactly, so nothing is lost on this way.
void dsListAddInt(int32_t list, int32_t value) { dsListAddDouble(list, value); }

void dsListAddInt64(int32_t list, int64_t value)
{
    RValue id = Ds_Number(list), v;
    // Kept as a 64-bit integer because a double holds whole numbers exactly only up to 2^53:
    // 9007199254740993 would turn into 9007199254740992.
    RV_SetInt64(&v, value);
    Ds_CallBody(F_DsListAdd, {&id, &v});
}

void dsListAddDouble(int32_t list, double value)
{
    RValue id = Ds_Number(list), v = Ds_Number(value);
    Ds_CallBody(F_DsListAdd, {&id, &v});
}

void dsListAddString(int32_t list, const char* value)
{
    RValue id = Ds_Number(list), v;
    RV_Clear(&v);
    KZSetString(&v, value);
    // The string value is not released here; Ds_CallBody does that for the values it is given.
    Ds_CallBody(F_DsListAdd, {&id, &v});
}

void dsListAddMap(int32_t list, int32_t map)
{
    // Held over both steps, so that no other thread can add an element between the add and the
    // mark; the last position would then be the wrong one. The functions called below take the
    // lock again, so it must allow the same thread to enter more than once.
    DS_AutoMutex lock;
    dsListAddDouble(list, map);
    // For an invalid id dsListAddDouble has already given the message, so nothing more is said
    // here.
    if (CDS_List* l = DS_GetList(list)) {
        // The map id was appended, so it is the last element: a list of 4 has size 5 after the
        // add, and position 4 gets the mark.
        RValue id = Ds_Number(list), position = Ds_Number(l->Size() - 1);
        Ds_CallBody(F_DsListMarkAsMap, {&id, &position});
    }
}
