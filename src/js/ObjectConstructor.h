// Object.prototype and the Object constructor.
#pragma once

// Makes Object.prototype (g_KZJSStandardBuiltInObjectPrototype) and points Function.prototype
// at it (start-up, third).
// TODO: placeholder: Object.prototype is made with its internal properties only; its methods
// and the Object constructor come with them.
void JS_ObjectSetup();
