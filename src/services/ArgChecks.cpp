// The shared argument check of the platform-service functions.

#include "services/ArgChecks.h"

#include "containers/functions/FunctionFamily.h"
#include "core/Errors.h"

#include <cstring>

// Validates a script call against a string with one letter per argument: "sn" accepts a string,
// then a number. The count is compared first, so the loop indexes args and kinds within bounds.
bool Zumo_CheckArgs(RValue& result, int argc, const RValue* args, const char* kinds)
{
    Result_SetReal(result, 0.0);
    if (argc != (int)strlen(kinds)) {
        Error_Show_Action("Illegal argument count", false);
        return false;
    }
    for (int i = 0; i < argc; ++i) {
        // Any letter other than 's' demands a number.
        if (RV_Kind(&args[i]) != (kinds[i] == 's' ? KIND_STRING : KIND_NUMBER)) {
            Error_Show_Action("Illegal argument type", false);
            return false;
        }
    }
    return true;
}
