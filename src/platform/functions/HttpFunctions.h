// The HTTP script functions (http_post_string, http_get, http_get_file, http_request),
// registered by InitFileFunctions between the ini and the JSON functions, and the result
// callbacks that turn a completed request into the HTTP async event's map.
#pragma once

struct HTTP_REQ_CONTEXT;

// Registers the HTTP functions in their order.
void InitHttpFunctions();

// Result callbacks; each returns 62. The body as text: {"id", "url", "result", "http_status",
// "response_headers", "status"}.
int HttpRequestCallback(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
// The body copied into a buffer at its position (user data: the request's SHttpBuffer): the map
// adds "contentLength" and "sizeDownloaded", "result" is the buffer's new position.
int HttpBufferRequestCallback(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
// The body written to a file (user data: its real path, a memory-manager text): "result" is the
// path.
int HttpGetFileCallback(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
