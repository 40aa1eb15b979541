#pragma once
// Starts helper programs of the desktop (session manager, notifier) as argument lists, never shell text.
#include <functional>
#include <string>
#include <vector>

namespace ss {

/// Runs one program with its arguments; returns its exit code, or -1 when it could not be started, was
/// killed or timed out. Tests replace it with a recorder.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;

/// The real runner: argv[0] is looked up on PATH and started without a shell, with no input and its
/// output discarded; waits at most `timeoutSeconds` [limit: > 0] before killing it.
int RunCommand(const std::vector<std::string>& argv, double timeoutSeconds = 3.0);

}  // namespace ss

// Each argument reaches the program as one argv entry, so quotes, spaces or ';' in a title are only text.
