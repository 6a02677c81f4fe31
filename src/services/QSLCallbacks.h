// The script callback queue: platform code on any thread asks for a script to be run on the
// main thread, and the async pass runs the queued callbacks, in posting order, with no self or
// other instance. The queue is an ordinary ds_queue holding, per callback, the script index,
// the argument count and the arguments.
#pragma once

#include "core/RValue.h"

// The id of the callback ds_queue; -1 until the first post.
extern int g_QSLCallbackQueue;

// Queues a call of script index with argc arguments: texts are copied, numbers of every kind
// keep their value, anything else is queued as its payload read as a number (a negative count
// or a null array posts no arguments). Any thread.
// NOTE: do not hold a DS_AutoMutex when calling it: the order is the callback lock, then the
// data-structure lock.
void QSLCallback(int script, int argc, const RValue* args);
// Runs every queued callback (main thread, async pass), callbacks posted meanwhile included. A
// script error is shown, not fatal, and the next callback still runs. A destroyed queue, or one
// short of the values a count promises, ends the drain (the broken record is dropped).
void ProcessQSLCallbacks();
