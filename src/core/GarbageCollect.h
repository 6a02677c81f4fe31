// Garbage collection of script objects (object/GC mode only): a mark-and-sweep pass marks every
// object reachable from the roots and frees every registered object no root reaches. The roots
// are the global object, the running room's active and deactivated instances (the game loop's
// marker, GC_SetInstanceRoots, at start-up) and whatever the modules that keep objects elsewhere
// register through GC_AddRoots: the ds containers (which mark under their own lock), the layer
// and camera managers' script instances, kept rooms and the persistent instances carried
// between rooms.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// Marks the objects a module holds: calls RVALUE_GC (or KZObjectBase::Mark4GC) on each.
typedef void (*TGCRootMarker)(uint8_t* markMap, int length);

// One pass. With query null: marks and sweeps; false. With a query object: marks only and
// returns true when no root reaches it. Outside object/GC mode: nothing, false.
bool MarkAndSweep(KZObjectBase* query);
// Marks the object a value refers to: objects and accessors, and the values inside arrays.
void RVALUE_GC(RValue* value, uint8_t* markMap, int length);
// Registers a root marker, called on every pass whether or not a room is running; false when
// the table of markers is full. Registering one twice keeps one.
bool GC_AddRoots(TGCRootMarker marker);
// Removes a root marker.
void GC_RemoveRoots(TGCRootMarker marker);
// Sets the marker of the running room's instances (the game loop's); a pass without one says
// so once, since it would free every object only the instances hold.
void GC_SetInstanceRoots(TGCRootMarker marker);
