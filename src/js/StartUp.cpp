// Start-up of the standard objects and the shapes of built-in objects: standard objects,
// built-in function objects, accessor pairs over natives or built-in variable accessors, the
// prototype slot, and Function with its prototype.

#include "js/StartUp.h"

#include "core/ObjectBase.h"
#include "js/ArrayObjects.h"
#include "js/BooleanObjects.h"
#include "js/Calls.h"
#include "js/DateObjects.h"
#include "js/ErrorObjects.h"
#include "js/FunctionPrototype.h"
#include "js/GlobalObject.h"
#include "js/JsonObject.h"
#include "js/MathObject.h"
#include "js/NumberObjects.h"
#include "js/ObjectConstructor.h"
#include "js/ObjectModel.h"
#include "js/PropertyDescriptors.h"
#include "js/RegExpObject.h"
#include "js/StringObjects.h"

#include <cstring>

// Builds objects by entering double-bracketed internal names as ordinary properties, and starts
// the layer by running the setup routines of its modules in a fixed order. The shape helpers copy
// the two prototype pointers below into each new object when called, so a pointer set later does
// not reach objects already made. That is why Function.prototype comes first, then the global
// object and Object.prototype, and the remaining classes after them. Constructors are finished by
// linking them with their prototype in both directions and binding them on g_pGlobal when there is
// one.
KZObjectBase* g_KZJSStandardBuiltInObjectPrototype = nullptr;
KZObjectBase* JS_Standard_Builtin_Function_Prototype = nullptr;

// The size must equal the number of names: a shorter list would leave null entries, which
// isGlobalBuiltinVar would pass to strcmp. The names are not strictly sorted ("view_camera"
// follows "view_surface_id"), so a binary search would not work on them.
const char* const global_builtin_vars[128] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
    "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load",
    "background_alpha", "background_blend", "background_color", "background_colour", "background_foreground",
    "background_height", "background_hspeed", "background_htiled", "background_index", "background_showcolor",
    "background_showcolour", "background_visible", "background_vspeed", "background_vtiled", "background_width",
    "background_x", "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width",
    "caption_health", "caption_lives", "caption_score", "current_day", "current_hour", "current_minute",
    "current_month", "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite",
    "debug_mode", "delta_time", "display_aa", "error_last", "error_occurred", "event_action", "event_number",
    "event_object", "event_type", "fps", "fps_real", "game_display_name", "game_id", "game_project_name",
    "game_save_id", "craftloom_version", "health", "instance_count", "instance_id", "keyboard_key",
    "keyboard_lastchar", "keyboard_lastkey", "keyboard_string", "lives", "mouse_button", "mouse_lastbutton",
    "mouse_x", "mouse_y", "os_browser", "os_device", "os_type", "os_version", "pointer_invalid", "pointer_null",
    "program_directory", "room", "room_caption", "room_first", "room_height", "room_last", "room_persistent",
    "room_speed", "room_width", "score", "secure_mode", "show_health", "show_lives", "show_score",
    "temp_directory", "transition_color", "transition_kind", "transition_steps", "undefined", "view_angle",
    "view_current", "view_enabled", "view_hborder", "view_hport", "view_hspeed", "view_hview", "view_object",
    "view_surface_id", "view_camera", "view_vborder", "view_visible", "view_vspeed", "view_wport", "view_wview",
    "view_xport", "view_xview", "view_yport", "view_yview", "webgl_enabled", "working_directory",
};

namespace {

// A new object made as KZSetInstance makes them (unset slots, no slot array).
KZObjectBase* NewObject()
{
    // The value only carries the pointer out of KZSetInstance; it is not freed here, and the
    // object goes to the caller.
    RValue v;
    RV_Clear(&v);
    return KZSetInstance(&v);
}

// The head of every built-in function object: prototype, class, extensible.
KZObjectBase* FunctionHead()
{
    KZObjectBase* fn = NewObject();
    // Reads the global at this moment, so JS_FunctionSetup must have stored Function.prototype
    // before the first function object is made.
    fn->Add("[[Prototype]]", JS_Standard_Builtin_Function_Prototype, 0);
    fn->Add("[[Class]]", "Function", 0);
    fn->Add("[[Extensible]]", true, 0);
    return fn;
}

} // namespace

// The entries are defaults: a caller that needs another class, prototype or hook adds it again
// under the same name afterwards, as JS_NewClassPrototype does with "[[Class]]".
void JS_StandardObjectStart(KZObjectBase* obj)
{
    obj->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    obj->Add("[[Class]]", "Object", 0);
    obj->Add("[[Extensible]]", true, 0);
    obj->Add("[[GetOwnProperty]]", (void*)&JS_DefaultGetOwnProperty, 0);
    obj->Add("[[Delete]]", (void*)&JS_DeleteProperty, 0);
    obj->Add("[[DefineOwnProperty]]", (void*)&JS_DefineOwnProperty_Internal, 0);
}

// Writes the cell directly instead of going through Add. The old value is released before it is
// overwritten, and without a cell the function object stays unchanged.
void JS_SetPrototypeSlot(KZObjectBase* fn, KZObjectBase* proto)
{
    RValue* cell = JS_SlotCell(fn, 0);
    if (!cell)
        return;
    FREE_RValue(cell);
    cell->pObj = proto;
    cell->flags = ERV_Configurable | ERV_Writable;
    cell->kind = KIND_OBJECT;
}

KZObjectBase* JS_NewClassPrototype(const char* cls)
{
    KZObjectBase* proto = NewObject();
    JS_StandardObjectStart(proto);
    proto->Add("[[Class]]", cls, 0);
    return proto;
}

// Leaves the two objects pointing at each other. Without a global object they are still linked,
// but the name is not bound.
void JS_BindConstructor(const char* name, KZObjectBase* ctor, KZObjectBase* proto)
{
    proto->Add("constructor", ctor, 0);
    JS_SetPrototypeSlot(ctor, proto);
    if (g_pGlobal)
        g_pGlobal->Add(name, ctor, 0);
}

// Ignores its arguments, so constructing through it gives a plain standard object. The new value
// is complete before result is released, and its ownership then passes to result, which is why
// made is not freed.
void JS_StandardBuiltInObjectConstructor(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    RValue made;
    RV_Clear(&made);
    JS_StandardObjectStart(KZSetInstance(&made));
    FREE_RValue(&result);
    result = made;
}

// The internal name under which the routine is stored tells its signature: "[[Call_Cpp]]" holds a
// TRoutine, "[[Call_Cpp_Builtin]]" a variable accessor. A constructor with a routine of its own
// passes false and adds "[[Construct]]" itself, as Function does below.
KZObjectBase* JS_SetupFunction(TRoutine fn, int length, bool isConstructor)
{
    KZObjectBase* obj = FunctionHead();
    obj->Add("[[Call_Cpp]]", (void*)fn, 0);
    obj->Add("[[HasInstance]]", (void*)&HasInstance, 0);
    if (isConstructor)
        obj->Add("[[Construct]]", (void*)&JS_StandardBuiltInObjectConstructor, 0);
    obj->Add("length", length, 0);
    return obj;
}

KZObjectBase* JS_SetupProperty(TRoutine getter, TRoutine setter)
{
    KZObjectBase* pair = JS_NewAccessorPair();
    // Index 0 of a pair is the getter and index 1 the setter.
    JS_SetAccessorFunction(pair, 0, JS_SetupFunction(getter, 0, false));
    JS_SetAccessorFunction(pair, 1, JS_SetupFunction(setter, 0, false));
    return pair;
}

KZObjectBase* JS_SetupBuiltinAccessorFunction(TGetVarRoutine accessor, int length)
{
    KZObjectBase* obj = FunctionHead();
    obj->Add("[[Call_Cpp_Builtin]]", (void*)accessor, 0);
    obj->Add("[[HasInstance]]", (void*)&HasInstance, 0);
    obj->Add("[[Construct]]", (void*)&JS_StandardBuiltInObjectConstructor, 0);
    obj->Add("length", length, 0);
    return obj;
}

// A null accessor leaves its half of the pair unset, so a variable without a setter gets a getter
// only. The lengths follow the arguments: 0 for reading, 1 for the value written.
KZObjectBase* JS_SetupBuiltinProperty(TGetVarRoutine getter, TSetVarRoutine setter)
{
    KZObjectBase* pair = JS_NewAccessorPair();
    if (getter)
        JS_SetAccessorFunction(pair, 0, JS_SetupBuiltinAccessorFunction(getter, 0));
    if (setter)
        JS_SetAccessorFunction(pair, 1, JS_SetupBuiltinAccessorFunction(setter, 1));
    return pair;
}

// A linear scan with case-sensitive comparison: "room" is found, "Room" is not, and null gives
// false.
bool isGlobalBuiltinVar(const char* name)
{
    if (!name)
        return false;
    for (const char* g : global_builtin_vars)
        if (strcmp(g, name) == 0)
            return true;
    return false;
}

// Each call makes new pairs and function objects, up to three objects for each variable entered;
// instances share none of them. Names of global scope are left out, so a table entry "score" adds
// nothing to the instance.
void JS_AddInstanceBuiltinProperties(KZObjectBase* inst)
{
    for (int i = 0; i < builtin_numb; ++i) {
        const RBuiltinVariable& v = builtin_variables[i];
        if (!v.name || isGlobalBuiltinVar(v.name))
            continue;
        KZObjectBase* pair = JS_SetupBuiltinProperty(v.getter, v.setter);
        inst->Add(v.name, pair, ERV_Enumerable);
    }
}

void JS_FunctionSetup()
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* p = KZSetInstance(&made);
    // Stored before any JS_SetupFunction call below, because each function object, the methods of
    // this prototype included, takes its "[[Prototype]]" from this global.
    JS_Standard_Builtin_Function_Prototype = p;
    JS_StandardObjectStart(p);
    // Replaces the "Object" just entered, and differs from the plain "Function" that FunctionHead
    // gives to function objects.
    p->Add("[[Class]]", "[[Function]]", 0);
    p->Add("[[Extensible]]", true, 0);
    static const struct {
        const char* name;
        TRoutine fn;
        int length;
    } methods[] = {
        {"toString", JS_Function_prototype_toString, 0},
        {"apply", JS_Function_prototype_apply, 1},
        {"call", JS_Function_prototype_call, 1},
        {"bind", JS_Function_prototype_bind, 0},
    };
    for (const auto& m : methods)
        p->Add(m.name, JS_SetupFunction(m.fn, m.length, false), ERV_Configurable | ERV_Writable);
    // Makes the prototype itself callable, though it was built as a standard object and not by
    // JS_SetupFunction.
    p->Add("[[Call_Cpp]]", (void*)&JS_Function_prototype_Call, 0);
    p->Add("length", 0, 0);
    KZObjectBase* f = JS_SetupFunction(F_JS_Function_constructor, 0, false);
    f->Add("[[Construct]]", (void*)&F_JS_Function_constructor, 0);
    p->Add("constructor", f, 0);
    JS_SetPrototypeSlot(f, p);
    if (g_pGlobal)
        g_pGlobal->Add("Function", f, 0);
}

void INITIALIZE_JavaScript()
{
    // Nothing of an earlier start-up is reused: its objects went with its global object.
    g_KZJSStandardBuiltInObjectPrototype = nullptr;
    JS_Standard_Builtin_Function_Prototype = nullptr;
    g_pWZObject = nullptr;
    // Has to precede the other setups: they make their methods with JS_SetupFunction, which needs
    // Function.prototype.
    JS_FunctionSetup();
    JS_GlobalObjectSetup();
    JS_ObjectSetup();
    // The global object and the WZ object were set up before Object.prototype existed.
    if (g_pGlobal)
        g_pGlobal->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    // The pointer was cleared above, so this touches only an object made during this start-up.
    if (g_pWZObject)
        g_pWZObject->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    // From here on both prototypes exist. Setups that use JS_NewClassPrototype, such as those of
    // String and RegExp, would otherwise copy a null Object.prototype into their chain.
    JS_ArrayObjectSetup();
    JS_StringSetup();
    JS_MathObjectSetup();
    JS_BooleanObjectSetup();
    JS_ErrorObjectSetup();
    JS_NumberObjectSetup();
    JS_DateObjectSetup();
    JS_RegExpObjectSetup();
    JS_JSONObjectSetup();
}
