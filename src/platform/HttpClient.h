// The HTTP client: requests run on the network library's non-blocking interface, driven once per
// shell tick by Platform_HttpPoll, so every report (bytes received, end of a request, end of a
// download) is delivered on the main thread from inside that call. Script requests carry the id
// of their request record as their tag and report through HttpBytesReceived and httpResult
// (HttpRequest.h); they follow redirects, over http and https only, with TLS verification on.
#pragma once

// Script requests: a GET; a POST of body as a form ("application/x-www-form-urlencoded"); a
// request of any method with a header text of "Name: value\r\n" lines (null: none) and a body
// (null: none). A request that cannot start completes at once as failed.
void httpGet(const char* url, int id);
void httpPost(const char* url, const char* body, int id);
void httpRequest(const char* url, const char* method, const char* headers, const char* body, int id);

// The end of a download: the response arrived (finished true; status is its HTTP status, error
// null or the reason the body could not be kept) or the transfer failed (finished false, error
// its reason).
typedef void (*PFN_PlatformHttpDone)(void* user, bool finished, int status, const char* error);
// Starts downloading url into the file at destination (created or replaced); no redirect is
// followed. A request number above 0, or 0 when it cannot start.
int Platform_HttpDownload(const char* url, const char* destination, PFN_PlatformHttpDone done, void* user);
// Cancels a download; its callback is never called.
void Platform_HttpCancel(int request);
// Runs the transfers and delivers the reports of what arrived and ended; returns at once when
// nothing runs.
void Platform_HttpPoll();
// The number of transfers running.
int HttpClient_Running();
