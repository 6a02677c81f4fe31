// The HTTP client: requests run on the network library's non-blocking interface, driven once per
// shell tick by Platform_HttpPoll, so every report (bytes received, end of a request, end of a
// download) is delivered on the main thread from inside that call. Script requests carry the id
// of their request record as their tag and report through HttpBytesReceived and httpResult
// (HttpRequest.h); they follow redirects, over http and https only, with TLS verification on.
#pragma once

#include "platform/Platform.h"

// Script requests: a GET; a POST of body as a form ("application/x-www-form-urlencoded"); a
// request of any method with a header text of "Name: value\r\n" lines (null: none) and a body
// (null: none). A request that cannot start completes at once as failed.
void httpGet(const char* url, int id);
void httpPost(const char* url, const char* body, int id);
void httpRequest(const char* url, const char* method, const char* headers, const char* body, int id);
// Cancels the script request tagged id (nothing when none runs); it reports nothing more.
void httpCancel(int id);

// Downloads into files (Platform_HttpDownload, Platform_HttpCancel) and the tick's drive
// (Platform_HttpPoll) are the platform contract's (Platform.h).
// The number of transfers running.
int HttpClient_Running();
// Waits up to timeoutMs for a transfer to have something to do (not at all when none runs), then
// drives the transfers as Platform_HttpPoll does: a loop that waits for requests need not spin.
void HttpClient_Wait(int timeoutMs);
// The time-outs of the requests started from now on: the connect time-out in milliseconds (30 s
// at start) and the idle time-out in whole seconds (60 s at start), after which a request that
// has received nothing fails with status 0 and the client's error text.
void HttpClient_SetTimeouts(long connectMs, long idleSeconds);
