// The activation script functions: deactivating and re-activating instances by object, by
// region or all at once. A change sets the instance's flag at once (a deactivated instance
// stops counting as live immediately) and lists it for the room's list update after the event
// pass; InitGameFunctions registers them.
#pragma once

#include "core/Functions.h"

// instance_deactivate_all(notme): deactivates every live instance (but self with notme).
void F_InstanceDeactivateAll(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_deactivate_object(target): deactivates the live instances of target.
void F_InstanceDeactivateObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_deactivate_region(left, top, width, height, inside, notme): deactivates the live
// instances inside (or outside) the region.
void F_InstanceDeactivateRegion(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_activate_all(): re-activates every deactivated instance.
void F_InstanceActivateAll(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_activate_object(target): re-activates the deactivated instances of target.
void F_InstanceActivateObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// instance_activate_region(left, top, width, height, inside): re-activates the deactivated
// instances inside (or outside) the region.
void F_InstanceActivateRegion(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// True when a live instance of the object or of a descendant waits in the activation list.
bool KZQSL_instance_waiting_for_activation(int object);
