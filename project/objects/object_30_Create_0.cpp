// object_30: Create event (code 82). Empty: it runs no statement and links no stack-trace record.
#include "QSLCode.h"

void qsl_Object_object_30_Create_0(CInstance* self, CInstance* other) {}
