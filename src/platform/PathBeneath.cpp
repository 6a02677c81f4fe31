// The file layer's check that a mapped path does not leave its root through a symbolic link.
// The kernel's answer comes from one openat2 call relative to a descriptor of the root, kept
// open between calls; the realpath check serves where the kernel has no openat2 (or a sandbox
// refuses it) and where the kernel refuses a path for holding an absolute link, which may well
// point inside the root.
#include "platform/PathBeneath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <mutex>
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
int KernelBeneath(const std::string& root, const std::string& path, bool followLast)
{
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC | (followLast ? 0 : O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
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
            return 0; // an escape, an absolute link, a loop, or no access: judged by realpath
        }
    }
    return 1;
}

} // namespace

bool Path_StaysBeneath(const std::string& root, const std::string& path, bool followLast)
{
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_kernelBeneath && KernelBeneath(root, path, followLast) == 1)
            return true;
    }
    return RealpathBeneath(root, path, followLast);
}

void Path_UseRealpathOnly(bool on)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_kernelBeneath = !on;
}
