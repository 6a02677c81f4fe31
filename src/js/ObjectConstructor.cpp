// Object.prototype and the Object constructor.
// TODO: placeholder: only Object.prototype's internal properties.

#include "js/ObjectConstructor.h"

#include "core/ObjectBase.h"
#include "js/StartUp.h"

void JS_ObjectSetup()
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* p = KZSetInstance(&made);
    JS_StandardObjectStart(p);
    // The root of every chain: its prototype is null (configurable and writable).
    p->AddNull("[[Prototype]]", ERV_Configurable | ERV_Writable);
    g_KZJSStandardBuiltInObjectPrototype = p;
    if (JS_Standard_Builtin_Function_Prototype)
        JS_Standard_Builtin_Function_Prototype->Add("[[Prototype]]", p, 0);
}
