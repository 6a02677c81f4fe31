// Enumeration of an object's property names over the live object (no snapshot), with the
// attribute filter, the internal-name filter and the walk along the prototype chain in which
// a prototype's name is listed only when reading it from the first object gives that very
// value. Also the three for-in helpers of compiled code.

#include "js/PropertyEnumeration.h"

#include "core/Errors.h"
#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/TypeConversions.h"

#include <cstdio>
#include <cstring>

namespace {

// The first slot the slots phase looks at: 0 and 1 hold the prototype and the element store.
constexpr int FIRST_NAMED_SLOT = 2;

const char* const kStackImbalance = "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

// A plain copy of slot i of obj (the object's default kind when the slot has no cell yet).
void PeekSlot(KZObjectBase* obj, int i, RValue* out)
{
    if (const RValue* cell = JS_PeekSlot(obj, i)) {
        *out = *cell;
        return;
    }
    out->v64 = 0;
    out->flags = 0;
    out->kind = (uint32_t)obj->m_defaultKind;
}

void SetName(RValue* name, const char* text)
{
    FREE_RValue(name);
    KZCreateString(name, text ? text : "");
}

// The element store in obj's slot 1, when it has one with slots.
KZObjectBase* ElementStore(KZObjectBase* obj)
{
    if (obj->m_numSlots < 2)
        return nullptr;
    const RValue* cell = JS_PeekSlot(obj, 1);
    if (!cell || (cell->kind & KIND_MASK) != KIND_OBJECT || !cell->pObj || cell->pObj->m_numSlots <= 0)
        return nullptr;
    return cell->pObj;
}

// Whether name reads as the very same value from both objects (kind and payload).
bool ReadsAlike(KZObjectBase* a, KZObjectBase* b, const char* name)
{
    RValue x, y;
    RV_Clear(&x);
    RV_Clear(&y);
    JS_GetProperty(a, &x, name);
    JS_GetProperty(b, &y, name);
    bool same = (x.kind & KIND_MASK) == (y.kind & KIND_MASK) && x.v64 == y.v64;
    FREE_RValue(&x);
    FREE_RValue(&y);
    return same;
}

// The iterator a for-in value holds; null (after the fatal report) for any other value.
KZObject_PropertyNameIterator* LoopIterator(const RValue* v)
{
    if ((v->kind & KIND_MASK) != KIND_ITERATOR) {
        KZError("%s", kStackImbalance);
        return nullptr;
    }
    return static_cast<KZObject_PropertyNameIterator*>(v->ptr);
}

} // namespace

KZObject_PropertyNameIterator::KZObject_PropertyNameIterator(KZObjectBase* object, int mask)
    : m_pObject(object), m_state(2), m_cursor(FIRST_NAMED_SLOT), m_mask(mask)
{
    if (!object) {
        m_state = 3;
        return;
    }
    if (object->m_numSlots > 0 && object->HasVarCells())
        m_state = 0;
    if (CVariableList* list = object->m_pProperties) {
        list->BeginWalk();
        m_pWalked = list;
        m_pBucket = list->m_buckets;
        m_pBucketEnd = list->m_buckets + CVariableList::BUCKETS;
        m_pEntry = *m_pBucket;
        Settle();
    }
}

KZObject_PropertyNameIterator::~KZObject_PropertyNameIterator()
{
    delete m_pPrototype;
    EndWalk();
}

void KZObject_PropertyNameIterator::EndWalk()
{
    if (m_pWalked)
        m_pWalked->EndWalk();
    m_pWalked = nullptr;
}

void KZObject_PropertyNameIterator::Settle()
{
    for (;;) {
        while (m_pEntry && m_pEntry->m_removed)
            m_pEntry = m_pEntry->m_pNext;
        if (m_pEntry || !m_pBucket || m_pBucket == m_pBucketEnd)
            return;
        if (++m_pBucket == m_pBucketEnd)
            return;
        m_pEntry = *m_pBucket;
    }
}

bool KZObject_PropertyNameIterator::NextInternal(RValue* name, RValue* value)
{
    for (;;) {
        switch (m_state) {
        case 0: {
            if (m_cursor >= m_pObject->m_numSlots) {
                m_state = m_pObject->m_numSlots < 2 ? 2 : 1;
                m_cursor = 0;
                continue;
            }
            int slot = m_cursor++;
            const char* text = Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_STACKTOP, VARIABLE_ID_USER + slot);
            if (!text)
                continue;
            SetName(name, text);
            PeekSlot(m_pObject, slot, value);
            return true;
        }
        case 1: {
            KZObjectBase* store = ElementStore(m_pObject);
            if (!store || m_cursor >= store->m_numSlots) {
                m_state = 2;
                continue;
            }
            char text[16];
            snprintf(text, sizeof text, "%d", m_cursor);
            SetName(name, text);
            PeekSlot(store, m_cursor++, value);
            return true;
        }
        case 2: {
            Settle();
            RVariable* e = m_pEntry;
            if (!e) {
                m_state = 3;
                EndWalk();
                return false;
            }
            if ((e->m_key.kind & KIND_MASK) == KIND_INT32) {
                SetName(name, Variable_GetName(e->m_key.v32));
            } else {
                FREE_RValue(name);
                COPY_RValue(name, &e->m_key);
            }
            *value = e->m_value;
            m_pEntry = e->m_pNext;
            Settle();
            if (!m_pEntry) {
                m_state = 3;
                EndWalk();
            }
            return true;
        }
        default:
            return false;
        }
    }
}

bool KZObject_PropertyNameIterator::Next(RValue* name, RValue* value)
{
    while (m_state != 3) {
        RValue v;
        v.v64 = 0;
        v.flags = 0;
        v.kind = KIND_UNSET;
        if (!NextInternal(name, &v))
            break;
        const char* text = (name->kind & KIND_MASK) == KIND_STRING ? RV_Text(name) : nullptr;
        bool keep = !(!m_internalNames && JS_IsInternalName(text)) && (v.kind & KIND_MASK) != KIND_UNSET &&
                    !((m_mask & ERV_Enumerable) && !(v.flags & m_mask));
        if (keep && m_pShadow)
            keep = text && ReadsAlike(m_pShadow, m_pObject, text);
        if (keep) {
            if (value)
                *value = v;
            return true;
        }
        FREE_RValue(name);
    }
    if (!m_walkPrototypes || m_prototypesDone)
        return false;
    if (!m_pPrototype) {
        KZObjectBase* proto = JS_PrototypeOf(m_pObject);
        // A chain is never longer than the registered objects: a cycle ends the walk.
        if (!proto || m_depth > g_slotObjects.m_capacity) {
            m_prototypesDone = true;
            return false;
        }
        m_pPrototype = new KZObject_PropertyNameIterator(proto, m_mask);
        m_pPrototype->m_walkPrototypes = true;
        m_pPrototype->m_pShadow = m_pShadow ? m_pShadow : m_pObject;
        m_pPrototype->m_depth = m_depth + 1;
    }
    if (m_pPrototype->Next(name, value))
        return true;
    delete m_pPrototype;
    m_pPrototype = nullptr;
    m_prototypesDone = true;
    return false;
}

void F_JSForInIterator(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue* v = JS_ArgCell(argc, args, 0);
    uint32_t kind = v->kind & KIND_MASK;
    if (kind == KIND_NULL || kind == KIND_UNDEFINED) {
        FREE_RValue(&result);
        return;
    }
    // ToObject leaves obj alone unless it made an object.
    RValue obj;
    RV_Clear(&obj);
    int code = F_JS_ToObject(obj, v);
    if (code != 0) {
        if (code != 2)
            JSThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* it = new KZObject_PropertyNameIterator(obj.pObj, ERV_Enumerable);
    it->m_walkPrototypes = true;
    FREE_RValue(&obj);
    FREE_RValue(&result);
    result.ptr = it;
    result.kind = KIND_ITERATOR;
}

void F_JSForInIteratorGetNext(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObject_PropertyNameIterator* it = LoopIterator(JS_ArgCell(argc, args, 0));
    // Undefined at the end: a step that finds no name leaves result cleared.
    FREE_RValue(&result);
    if (it)
        it->Next(&result);
}

void F_JSForInIteratorDelete(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue* v = JS_ArgCell(argc, args, 0);
    if ((v->kind & KIND_MASK) == KIND_UNDEFINED)
        return;
    delete LoopIterator(v);
    v->ptr = nullptr;
}

bool JS_IsInternalName(const char* name) { return name && name[0] == '[' && name[1] == '[' && name[2]; }
