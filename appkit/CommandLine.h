#pragma once
// The program's command line, split into arguments.
#include <string>

namespace appkit {

// Argument Index of CommandLine (0 is the program's own name). Arguments are separated by blanks and
// control characters (every character up to ' '); a double quote starts or ends a group in which
// they belong to the argument, and is not part of it. Backslashes are ordinary characters. Empty when
// there are fewer arguments.
std::wstring CommandLineArgument(const std::wstring& CommandLine, int Index);

}  // namespace appkit
