/*
 * Parses the arguments after the program name and hands them to RunApp, whose result becomes the
 * exit code; a parse error exits with 2, help with 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = ss::CommandLine::Parse(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "shadowstep: %s (see --help)\n", error->c_str());
    return 2;
  }
  const auto& commandLine = std::get<ss::CommandLine>(parsed);
  if (commandLine.help) {
    std::fputs(ss::CommandLine::Usage(), stdout);
    return 0;
  }
  return ss::RunApp(commandLine);
}
