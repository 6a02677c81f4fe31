// con_Music: Create event (code 110). Empty: it runs no statement and links no stack-trace record.
#include "QSLCode.h"

void qsl_Object_con_Music_Create_0(CInstance* self, CInstance* other) {}
