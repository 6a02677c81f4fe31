// Whether a path below one of the file layer's root folders (the save area, the bundle folder)
// stays inside that folder once its symbolic links are resolved. The file layer hands out paths
// as texts and the system opens them later, following links; a link in the save area pointing
// elsewhere would otherwise lead reads, writes, listings and deletes out of it.
//
// Where the kernel resolves paths beneath a folder (openat2 with RESOLVE_BENEATH) a check costs
// one call (and the close of what it opened); the answer for a path without links is kept while
// the folders on its way report no change, and then costs the one read that finds none.
// Elsewhere, and to judge a path the kernel refuses only because it holds an absolute link, the
// check resolves the path with realpath.
#pragma once

#include <string>

// True when path (absolute, standardised, below root, which ends in '/') resolves to a place
// inside root. With followLast the last component is followed when it is a link (opening,
// reading, writing, listing); without, the link itself is meant (deleting, renaming). Parts of
// the path that do not exist yet cannot lead anywhere and pass; a dangling link whose target
// would lie outside does not.
bool Path_StaysBeneath(const std::string& root, const std::string& path, bool followLast);

// Test support: checks with realpath alone (true) or with the kernel where it can (false).
void Path_UseRealpathOnly(bool on);
