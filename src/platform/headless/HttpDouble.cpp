// The HTTP download double (see HttpDouble.h).
#include "platform/headless/HttpDouble.h"

#include "platform/Platform.h"

#include <cstdio>
#include <deque>
#include <vector>

namespace {

struct Answer {
    bool finished;
    int status;
    std::string body;
    std::string error;
};

struct Request {
    int id;
    std::string destination;
    PFN_PlatformHttpDone done;
    void* user;
};

// Answers are taken in the order they were scripted, one per request, whatever its address.
std::deque<Answer> s_answers;
std::vector<Request> s_requests;
int s_count = 0;
int s_nextId = 1;
std::string s_lastUrl, s_lastDestination;

bool WriteBody(const std::string& path, const std::string& body)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool whole = fwrite(body.data(), 1, body.size(), f) == body.size();
    // fclose comes first so the file is closed even after a short write; it can also fail itself,
    // when buffered bytes are flushed.
    return fclose(f) == 0 && whole;
}

} // namespace

void HttpDouble_Finish(int status, const std::string& body) { s_answers.push_back({true, status, body, ""}); }

void HttpDouble_Fail(const char* error) { s_answers.push_back({false, 0, "", error ? error : ""}); }

int HttpDouble_RequestCount() { return s_count; }

const std::string& HttpDouble_LastUrl() { return s_lastUrl; }

const std::string& HttpDouble_LastDestination() { return s_lastDestination; }

bool HttpDouble_Pending() { return !s_requests.empty(); }

// s_nextId keeps counting, so an id from before the reset cannot match a later request.
void HttpDouble_Reset()
{
    s_answers.clear();
    s_requests.clear();
    s_count = 0;
    s_lastUrl.clear();
    s_lastDestination.clear();
}

// Only queues the request; done is called from a later Platform_HttpPoll.
int Platform_HttpDownload(const char* url, const char* destination, PFN_PlatformHttpDone done, void* user)
{
    ++s_count;
    s_lastUrl = url ? url : "";
    s_lastDestination = destination ? destination : "";
    s_requests.push_back({s_nextId, s_lastDestination, done, user});
    return s_nextId++;
}

// A request cancelled while queued uses up no answer and its done is not called; an unknown id
// changes nothing.
void Platform_HttpCancel(int request)
{
    for (size_t i = 0; i < s_requests.size(); ++i)
        if (s_requests[i].id == request) {
            s_requests.erase(s_requests.begin() + (long)i);
            return;
        }
}

void Platform_HttpPoll()
{
    // The callbacks may start new requests: answer only those in flight now.
    std::vector<Request> ending;
    // The swap empties s_requests, so a request started inside done waits for the next poll and
    // cannot disturb this loop.
    ending.swap(s_requests);
    for (const Request& r : ending) {
        // Stands when the script has run out: with two requests and one answer, the first gets the
        // answer and the second fails with this text.
        Answer a{false, 0, "", "There is no HTTP client in this build"};
        if (!s_answers.empty()) {
            a = s_answers.front();
            s_answers.pop_front();
        }
        if (a.finished && !WriteBody(r.destination, a.body))
            a.error = "The downloaded file could not be written";
        // The error text belongs to the local answer, so done must copy it to keep it.
        if (r.done)
            r.done(r.user, a.finished, a.status, a.error.empty() ? nullptr : a.error.c_str());
    }
}
