// The file layer's check that a mapped path does not leave its root through a symbolic link.
// The kernel's answer comes from one openat2 call relative to a descriptor of the root, kept
// open between calls; the realpath check serves where the kernel has no openat2 (or a sandbox
// refuses it) and where the kernel refuses a path for holding an absolute link, which may well
// point inside the root.
//
// Answers for paths without any link are kept, and the folders they pass through are watched
// (inotify): any entry made, removed or renamed in one of them (the only way a link can come to
// stand in such a path) drops every kept answer. A kept answer then costs one system call, the
// read that finds no change reported.
#include "platform/PathBeneath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <mutex>
#include <unordered_set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Descriptors of the roots checked last (the save area and the bundle folder).
struct SRootHandle {
    std::string root;
    int fd = -1;
};
constexpr int ROOT_HANDLES = 2;

std::mutex s_mutex;
SRootHandle s_roots[ROOT_HANDLES];
int s_nextRoot = 0;
bool s_kernelBeneath = true;

// The part of path that names the folder holding its last component (no trailing '/').
std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

// True when real equals folder or lies below it (both resolved, without trailing '/').
bool Within(const std::string& real, const std::string& folder)
{
    if (folder == "/")
        return true;
    return real.compare(0, folder.size(), folder) == 0 && (real.size() == folder.size() || real[folder.size()] == '/');
}

bool RealpathBeneath(const std::string& root, const std::string& path, bool followLast)
{
    char resolved[PATH_MAX];
    if (!realpath(root.c_str(), resolved))
        return errno == ENOENT; // no root yet: nothing inside it exists to lead anywhere
    const std::string rootReal = resolved;
    // The deepest part of the path that exists decides; a part that lstat finds but realpath
    // cannot resolve is a dangling link, whose target is not known to lie inside.
    for (std::string p = followLast ? path : Parent(path);; p = Parent(p)) {
        if (realpath(p.c_str(), resolved))
            return Within(resolved, rootReal);
        struct stat st;
        if (errno != ENOENT || lstat(p.c_str(), &st) == 0 || p.size() < root.size())
            return false;
    }
}

// A descriptor of root (opened on first use, reopened when the folder was removed); -1 with
// errno set when it cannot be opened.
int RootHandle(const std::string& root, bool reopen)
{
    for (SRootHandle& h : s_roots) {
        if (h.fd >= 0 && h.root == root) {
            if (!reopen)
                return h.fd;
            close(h.fd);
            h.fd = -1;
        }
    }
    const int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    SRootHandle& slot = s_roots[s_nextRoot];
    s_nextRoot = (s_nextRoot + 1) % ROOT_HANDLES;
    if (slot.fd >= 0)
        close(slot.fd);
    slot = {root, fd};
    return fd;
}

// The kernel's answer: 1 inside (or not there yet), 0 not known to be inside, -1 no answer.
// With noLinks any link on the way counts as not known to be inside.
int KernelBeneath(const std::string& root, const std::string& path, bool followLast, bool noLinks = false)
{
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC | (followLast ? 0 : O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS | (noLinks ? RESOLVE_NO_SYMLINKS : 0);
    const char* relative = path.c_str() + root.size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int dir = RootHandle(root, attempt > 0);
        if (dir < 0)
            return errno == ENOENT ? 1 : -1;
        const long fd = syscall(SYS_openat2, dir, relative, &how, sizeof how);
        if (fd >= 0) {
            close((int)fd);
            return 1;
        }
        switch (errno) {
        case ENOENT: {
            // NOTE: a root folder removed (and made anew) since its descriptor was opened
            // holds nothing any more: look again in the folder that now has its name.
            struct stat st;
            if (attempt == 0 && fstat(dir, &st) == 0 && st.st_nlink == 0)
                continue;
            return 1;
        }
        case ENOTDIR:
            return 1; // a file used as a folder: the path leads nowhere
        case ENOSYS:
        case EPERM:
        case EINVAL:
        case E2BIG:
            s_kernelBeneath = false; // no openat2 here (or a sandbox refuses it)
            return -1;
        default:
            return 0; // an escape, a link (with noLinks), a loop, or no access
        }
    }
    return 1;
}

// The kept answers: paths (with the follow flag first) found inside without any link on the
// way, and the folders watched for them.
struct SKeptAnswers {
    int notify = -1;
    std::unordered_set<std::string> paths;
    std::unordered_set<std::string> folders;
};
SKeptAnswers s_kept;
constexpr size_t kKeptAnswers = 4096;

void DropKeptAnswers()
{
    if (s_kept.notify >= 0)
        close(s_kept.notify);
    s_kept.notify = -1;
    s_kept.paths.clear();
    s_kept.folders.clear();
}

// True when nothing changed in a watched folder since the answers were kept (one read that
// finds no event). Otherwise every answer is dropped, and the watches too when a watched folder
// itself went or moved (its name may come to stand for another folder, unwatched).
bool KeptAnswersHold()
{
    if (s_kept.notify < 0)
        return false;
    alignas(inotify_event) char events[4096];
    ssize_t n = read(s_kept.notify, events, sizeof events);
    if (n < 0 && errno == EAGAIN)
        return true;
    bool watchesHold = n > 0;
    for (; n > 0; n = read(s_kept.notify, events, sizeof events)) {
        for (ssize_t at = 0; at + (ssize_t)sizeof(inotify_event) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW | IN_UNMOUNT))
                watchesHold = false;
            at += (ssize_t)sizeof(inotify_event) + e->len;
        }
    }
    if (!watchesHold || errno != EAGAIN) {
        DropKeptAnswers();
        return false;
    }
    s_kept.paths.clear();
    return false;
}

// Watches root and every folder of path below it (those that exist) for entries made, removed or
// renamed; false when a folder could not be watched. Called before the path is checked, so that
// a change made while it is checked is reported.
bool WatchFolders(const std::string& root, const std::string& path)
{
    if (s_kept.notify < 0)
        s_kept.notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (s_kept.notify < 0)
        return false;
    constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                  IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
    for (size_t end = root.size() - 1; end != std::string::npos && end < path.size(); end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end == 0 ? 1 : end);
        if (s_kept.folders.count(folder))
            continue;
        if (inotify_add_watch(s_kept.notify, folder.c_str(), kChanges) < 0)
            return errno == ENOENT || errno == ENOTDIR; // the rest of the path does not exist yet
        s_kept.folders.insert(folder);
    }
    return true;
}

} // namespace

bool Path_StaysBeneath(const std::string& root, const std::string& path, bool followLast)
{
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_kernelBeneath) {
            const std::string key = (followLast ? "f" : "n") + path;
            if (KeptAnswersHold() && s_kept.paths.count(key))
                return true;
            if (WatchFolders(root, path) && KernelBeneath(root, path, followLast, true) == 1) {
                if (s_kept.paths.size() >= kKeptAnswers)
                    s_kept.paths.clear();
                s_kept.paths.insert(key);
                return true;
            }
            if (s_kernelBeneath && KernelBeneath(root, path, followLast) == 1)
                return true;
        }
    }
    return RealpathBeneath(root, path, followLast);
}

void Path_UseRealpathOnly(bool on)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_kernelBeneath = !on;
    DropKeptAnswers();
}
