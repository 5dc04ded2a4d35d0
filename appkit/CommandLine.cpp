/*
 * Splits a command line into blank-separated arguments and returns one by position.
 */
#include "CommandLine.h"

namespace appkit {

std::wstring CommandLineArgument(const std::wstring& CommandLine, int Index) {
  auto separator = [](wchar_t c) { return c <= L' '; };
  std::size_t at = 0;
  for (int i = 0;; ++i) {
    while (at < CommandLine.size() && separator(CommandLine[at])) ++at;
    if (at == CommandLine.size()) return {};
    std::wstring argument;
    // Example: "C:\Program Files\a.exe" -x gives C:\Program Files\a.exe at index 0.
    for (bool quoted = false; at < CommandLine.size() && (quoted || !separator(CommandLine[at])); ++at) {
      if (CommandLine[at] == L'"')
        quoted = !quoted;
      else
        argument += CommandLine[at];
    }
    if (i == Index) return argument;
  }
}

}  // namespace appkit
