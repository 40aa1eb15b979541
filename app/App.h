#pragma once
#include "app/CommandLine.h"

namespace ss {

/// Runs the game as the command line says; returns the process exit code.
int RunApp(const CommandLine& commandLine);

}  // namespace ss
