#pragma once
// How many threads a navigation build may run on, which differs between the desktop and the page.

namespace ss::detail {

/// Threads a build may use, the caller's included: `setting` when it is above 0, else the cores this
/// process may run on; in the page always 1, which builds every tile on the calling thread.
int NavBuildCores(int setting);

}  // namespace ss::detail
