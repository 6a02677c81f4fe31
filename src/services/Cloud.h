// Cloud saves: the platform's cloud storage hooks (empty on this platform) and the completion
// callback that turns a finished request into the cloud async event's map.
#pragma once

#include "platform/HttpRequest.h"

// The cloud async event's other-event sub-type.
constexpr int CLOUD_ASYNC_EVENT = 67;

// Hands a text with its description to the cloud storage; done is called when it completes.
// Nothing on this platform.
void Cloud_String_Save(const char* data, const char* description, PFN_HTTP_RESULT done);
// Asks the cloud storage to synchronise. Nothing on this platform.
void Cloud_Synchronise(PFN_HTTP_RESULT done);
// Completion of a cloud request: builds the map {id, errorString, resultString, status,
// description} from the request's status and body (status 0: the body is the description, a
// NUL, then the result), stores its id through mapId and returns 67.
int CloudFuncAsync(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
