// The HTTP downloads of the platform contract as a test double: requests are recorded, and each
// poll answers every request in flight with the next scripted answer, or fails it when none is
// scripted. A finished answer writes its body to the request's file.
// TODO(HTTP): placeholder until the HTTP client exists; it then serves Platform_HttpDownload and
// this double stays for tests only.
#pragma once

#include <string>

// Scripts the next answer: a finished response (status, body written to the file) or a failed
// transfer (error).
void HttpDouble_Finish(int status, const std::string& body);
void HttpDouble_Fail(const char* error);
// The number of downloads started, and the address and file of the last one.
int HttpDouble_RequestCount();
const std::string& HttpDouble_LastUrl();
const std::string& HttpDouble_LastDestination();
// True while a request is in flight.
bool HttpDouble_Pending();
// Forgets requests, answers and counts.
void HttpDouble_Reset();
