// The stand-in's state file (JSON): "appId"; "user" {"id", "name", "loggedOn"}; "personas"
// {id text: name}; "languages" {"current", "available"}; "stats" {name: number};
// "achievements" {name: bool}; "boards" {name: [{"id", "score", "rank", "details"}]};
// "cloudDir"; "items" [{"id", "app", "state", "folder", "legacy", "downloaded", "total",
// "title"}]; "updateProgress" [status, processed, total]; "failInitSafe"; "ioFailure" [call names].

#include "StandIn.h"

#include <json-c/json.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace standin {

namespace {

json_object* Member(json_object* o, const char* key)
{
    json_object* v = nullptr;
    return o && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

std::string Text(json_object* o, const char* fallback = "")
{
    return o && json_object_is_type(o, json_type_string) ? json_object_get_string(o) : fallback;
}

uint32_t AppIdFile()
{
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = 0;
    std::string path = exe;
    path = path.substr(0, path.rfind('/') + 1) + "steam_appid.txt";
    std::ifstream f(path);
    uint32_t id = 0;
    f >> id;
    return id;
}

void ReadBoards(json_object* boards)
{
    if (!boards)
        return;
    json_object_object_foreach(boards, name, list)
    {
        SBoard board;
        board.name = name;
        const size_t n = json_object_is_type(list, json_type_array) ? json_object_array_length(list) : 0;
        for (size_t i = 0; i < n; ++i) {
            json_object* e = json_object_array_get_idx(list, i);
            SEntry entry;
            entry.id = (uint64_t)json_object_get_int64(Member(e, "id"));
            entry.score = json_object_get_int(Member(e, "score"));
            entry.rank = json_object_get_int(Member(e, "rank"));
            json_object* details = Member(e, "details");
            const size_t d = details && json_object_is_type(details, json_type_array) ? json_object_array_length(details) : 0;
            for (size_t k = 0; k < d; ++k)
                entry.details.push_back(json_object_get_int(json_object_array_get_idx(details, k)));
            board.entries.push_back(entry);
        }
        std::stable_sort(board.entries.begin(), board.entries.end(),
                         [](const SEntry& a, const SEntry& b) { return a.rank < b.rank; });
        g_state.boards.push_back(board);
    }
}

void ReadItems(json_object* items)
{
    const size_t n = items && json_object_is_type(items, json_type_array) ? json_object_array_length(items) : 0;
    for (size_t i = 0; i < n; ++i) {
        json_object* o = json_object_array_get_idx(items, i);
        SItem item;
        item.id = (uint64_t)json_object_get_int64(Member(o, "id"));
        item.app = (uint32_t)json_object_get_int64(Member(o, "app"));
        item.state = (uint32_t)json_object_get_int64(Member(o, "state"));
        if (json_object_get_boolean(Member(o, "legacy")))
            item.state |= 2;
        item.folder = Text(Member(o, "folder"));
        item.downloaded = (uint64_t)json_object_get_int64(Member(o, "downloaded"));
        item.total = (uint64_t)json_object_get_int64(Member(o, "total"));
        item.title = Text(Member(o, "title"));
        g_state.items.push_back(item);
    }
}

} // namespace

SState g_state;

void LoadState()
{
    g_state = SState();
    const char* path = getenv("STEAM_STANDIN_STATE");
    json_object* root = path ? json_object_from_file(path) : nullptr;
    if (json_object* id = Member(root, "appId"))
        g_state.appId = (uint32_t)json_object_get_int64(id);
    else
        g_state.appId = AppIdFile();
    if (json_object* user = Member(root, "user")) {
        g_state.userId = (uint64_t)json_object_get_int64(Member(user, "id"));
        g_state.userName = Text(Member(user, "name"));
        if (json_object* on = Member(user, "loggedOn"))
            g_state.loggedOn = json_object_get_boolean(on);
    }
    if (json_object* personas = Member(root, "personas")) {
        json_object_object_foreach(personas, id, name) g_state.personas[strtoull(id, nullptr, 10)] = Text(name);
    }
    if (json_object* languages = Member(root, "languages")) {
        g_state.language = Text(Member(languages, "current"), "english");
        g_state.languages = Text(Member(languages, "available"), "english");
    }
    if (json_object* stats = Member(root, "stats")) {
        json_object_object_foreach(stats, name, value) g_state.stats[name] = json_object_get_double(value);
    }
    if (json_object* achievements = Member(root, "achievements")) {
        json_object_object_foreach(achievements, name, value) g_state.achievements[name] = json_object_get_boolean(value);
    }
    ReadBoards(Member(root, "boards"));
    g_state.cloudDir = Text(Member(root, "cloudDir"));
    ReadItems(Member(root, "items"));
    json_object* progress = Member(root, "updateProgress");
    if (progress && json_object_is_type(progress, json_type_array) && json_object_array_length(progress) >= 3) {
        g_state.updateStatus = json_object_get_int(json_object_array_get_idx(progress, 0));
        g_state.updateProcessed = (uint64_t)json_object_get_int64(json_object_array_get_idx(progress, 1));
        g_state.updateTotal = (uint64_t)json_object_get_int64(json_object_array_get_idx(progress, 2));
    }
    g_state.failInitSafe = json_object_get_boolean(Member(root, "failInitSafe"));
    if (json_object* failures = Member(root, "ioFailure")) {
        const size_t n = json_object_is_type(failures, json_type_array) ? json_object_array_length(failures) : 0;
        for (size_t i = 0; i < n; ++i)
            g_state.ioFailure.push_back(Text(json_object_array_get_idx(failures, i)));
    }
    json_object_put(root);
}

bool TakeFailure(const char* call)
{
    auto it = std::find(g_state.ioFailure.begin(), g_state.ioFailure.end(), call);
    if (it == g_state.ioFailure.end())
        return false;
    g_state.ioFailure.erase(it);
    return true;
}

} // namespace standin
