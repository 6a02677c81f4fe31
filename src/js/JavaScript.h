// The JavaScript-style object layer as a whole: the interface of each of its modules.
#pragma once

#include "js/ArrayObjects.h"
#include "js/Calls.h"
#include "js/CompiledCodeHelpers.h"
#include "js/Exceptions.h"
#include "js/GlobalObject.h"
#include "js/ObjectModel.h"
#include "js/PropertyDescriptors.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"
