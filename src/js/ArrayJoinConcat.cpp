// Array.prototype's text methods and concat: toString (through join), join, toLocaleString,
// and concat, which reads the element stores of the arrays it is given.

#include "core/ArgReaders.h"
#include "core/ObjectBase.h"
#include "js/ArrayInternal.h"
#include "js/ArrayMethods.h"
#include "js/ArrayObjects.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/ObjectModel.h"
#include "js/ObjectPrototype.h"
#include "js/TypeConversions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A hole differs from a stored undefined: JoinElements drops the separator after a hole but keeps
// it after undefined, and concat skips holes but copies undefined cells.
bool IsUnset(const RValue* v) { return (v->kind & KIND_MASK) == KIND_UNSET; }

bool IsNullish(const RValue* v)
{
    uint32_t k = v->kind & KIND_MASK;
    return k == KIND_UNDEFINED || k == KIND_NULL;
}

// The objects whose elements are being joined, innermost last.
std::vector<KZObjectBase*>& Joining()
{
    // One list serves all joins, because an element's own text conversion can come back into
    // JoinElements through a fresh call; that inner call must see the objects its outer calls are
    // working on.
    static std::vector<KZObjectBase*> s_joining;
    return s_joining;
}

// Joins the elements of obj: each element's text by text(element, out) (false: stop, the
// method returns without a result); holes leave out the separator in front of the next element.
// An object that holds itself, directly or deeper, would join itself without end: the inner
// join of an object already being joined gives the empty text.
template <class TText>
bool JoinElements(KZObjectBase* obj, const char* separator, std::string& text, TText elementText)
{
    std::vector<KZObjectBase*>& joining = Joining();
    // Returning true with nothing added lets the inner join finish normally with an empty string.
    // If a is [1, a] and converting a leads back to join, the outer text becomes "1,".
    if (std::find(joining.begin(), joining.end(), obj) != joining.end())
        return true;
    joining.push_back(obj);
    // Takes obj off the list on each way out, the early return included; an entry left behind
    // would make later joins of obj give empty text. Popping the last entry is right because inner
    // joins have already removed theirs.
    struct CLeave {
        std::vector<KZObjectBase*>& list;
        ~CLeave() { list.pop_back(); }
    } leave{joining};
    // The length is read once. If converting an element shortens obj, the indices now absent read
    // as unset and are treated as holes.
    uint32_t len = JS_ArrayLength(obj);
    bool previousUnset = false;
    for (uint32_t i = 0; i < len; ++i) {
        // With ",", [1, hole, 3] gives "1" at i = 0, "1," at i = 1, and no separator at i = 2, so
        // the text is "1,3". With undefined in the middle it would be "1,,3".
        if (i > 0 && *separator && !previousUnset)
            text += separator;
        RValue v;
        RV_Clear(&v);
        JS_ArrayGetIndex(obj, i, &v);
        previousUnset = IsUnset(&v);
        // The order of the tests matters: elementText runs only for a cell that is neither a hole
        // nor undefined nor null, so the converters needn't handle those kinds.
        bool go = previousUnset || IsNullish(&v) || elementText(v, text);
        FREE_RValue(&v);
        if (!go)
            return false;
    }
    return true;
}

} // namespace

void JS_Array_prototype_toString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    RValue f;
    RV_Clear(&f);
    // Looking "join" up by name lets a script's own join take effect. It is called without
    // arguments, so the built-in one falls back to ",".
    F_JS_Object_Get(obj, &f, "join");
    if (JS_IsCallable(f))
        Call_KZObjectBase(obj, &result, f.pObj, 0, nullptr);
    else
        F_JS_Object_prototype_toString(result, self, self, 0, nullptr);
    FREE_RValue(&f);
}

void JS_Array_prototype_join(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    RValue sep;
    RV_Clear(&sep);
    if (argc >= 1 && args) {
        int code = F_JS_ToString(sep, &args[0]);
        // Only code 1 raises a TypeError here; another non-zero code just ends the method. Either
        // way, result is left as it was.
        if (code != 0) {
            if (code == 1)
                JSThrowTypeError("Array.join : toString on seperator caused exception");
            FREE_RValue(&sep);
            return;
        }
    } else {
        KZCreateString(&sep, ",");
    }
    // separator points into sep's text, so sep can't be freed until JoinElements has returned.
    const char* separator = RV_Text(&sep) ? RV_Text(&sep) : "";
    std::string text;
    bool done = JoinElements(obj, separator, text, [](RValue& v, std::string& out) {
        RValue s;
        RV_Clear(&s);
        int code = F_JS_ToString(s, &v);
        if (code == 0 && RV_Text(&s))
            out += RV_Text(&s);
        FREE_RValue(&s);
        // As with the separator, only code 1 raises the error, while any non-zero code stops the
        // join and leaves result unset by this method.
        if (code == 1)
            JSThrowTypeError("Array.join : toString on element caused exception");
        return code == 0;
    });
    FREE_RValue(&sep);
    if (done)
        KZCreateString(&result, text.c_str());
}

void JS_Array_prototype_toLocaleString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    std::string text;
    bool done = JoinElements(obj, ",", text, [](RValue& v, std::string& out) {
        RValue o;
        RV_Clear(&o);
        // Unlike join, which throws only on code 1, this raises the TypeError for any non-zero
        // code.
        if (F_JS_ToObject(o, &v) != 0) {
            FREE_RValue(&o);
            JSThrowTypeError("Array.toLocaleString : toString on element caused exception");
            return false;
        }
        bool go = true;
        if ((o.kind & KIND_MASK) == KIND_OBJECT && o.pObj) {
            RValue f;
            RV_Clear(&f);
            F_JS_Object_Get(o.pObj, &f, "toLocaleString");
            // An element without a callable toLocaleString adds no text, but its separators stay,
            // since it isn't a hole.
            if (JS_IsCallable(f)) {
                RValue r;
                RV_Clear(&r);
                // Code 2 stops the whole join without a result. After any other code the join goes
                // on, adding the returned value's text if it has one.
                if (Call_KZObjectBase(o.pObj, &r, f.pObj, 0, nullptr) == 2) {
                    go = false;
                } else if (const char* t = KZGetString(&r, 0)) {
                    out += t;
                }
                FREE_RValue(&r);
            }
            FREE_RValue(&f);
        }
        FREE_RValue(&o);
        return go;
    });
    if (done)
        KZCreateString(&result, text.c_str());
}

void JS_Array_prototype_concat(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    // result holds the new array from here on, while out is its element store. The early returns
    // below therefore leave the elements gathered so far in result.
    KZObjectBase* out = JS_ArrayStore(JS_NewArray(result, 0));
    if (!out)
        return;
    if (!args)
        argc = 0;
    uint32_t next = 0;
    RValue thisValue;
    JS_SetObjectValue(&thisValue, obj);
    // Index -1 stands for this, so it goes through the same steps as the arguments and comes
    // first. [1, 2].concat([3], "x") fills cells 0 and 1 at k = -1, cell 2 at k = 0 and cell 3 at
    // k = 1.
    for (int k = -1; k < argc; ++k) {
        RValue* item = k < 0 ? &thisValue : &args[k];
        if (item->kind == KIND_OBJECT && JS_IsArrayObject(item->pObj)) {
            KZObjectBase* store = JS_ArrayStore(item->pObj);
            // Storing into the new array never moves the source's cells.
            for (uint32_t i = 0; i < (uint32_t)store->m_numSlots; ++i)
                if (!IsUnset(&store->m_slots[i]) && !SetArrayEntry(out, next++, &store->m_slots[i]))
                    return;
            continue;
        }
        RValue s;
        RV_Clear(&s);
        // An item that isn't an array is stored as its text, so the number 5 becomes "5"; this
        // applies to this as well.
        int code = F_JS_ToString(s, item);
        if (code == 1) {
            FREE_RValue(&s);
            JSThrowTypeError("Array.concat : toString on element caused exception");
            return;
        }
        if (code != 0) {
            // A pending exception leaves a hole and the items go on.
            FREE_RValue(&s);
            s.kind = KIND_UNSET;
        }
        bool stored = SetArrayEntry(out, next++, &s);
        FREE_RValue(&s);
        if (!stored)
            return;
    }
}
