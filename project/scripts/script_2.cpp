// Script script_2 (code 2).
#include "QSLCode.h"

// Leaves result as the caller passed it and reads no argument.
KZRValue& qsl_Script_script_2(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_script_2", -1);
    return result;
}
