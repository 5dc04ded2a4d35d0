// Splitting the command line: blanks and control characters separate, double quotes group.
#include <gtest/gtest.h>

#include "Ansi.h"
#include "CommandLine.h"

// Each row gives a whole command line, the index of the argument to take and what
// CommandLineArgument must return. Blanks, tabs and control characters such as 0x01, 0x0B and 0x1F
// separate arguments. Double quotes group text and are dropped, so un"inst"all joins into
// uninstall. An index past the last argument gives an empty string.
TEST(CommandLineArgument, SplitsOnBlanksAndControlCharactersQuotesGroup) {
  struct Row {
    const wchar_t* line;
    int index;
    const wchar_t* argument;
  };
  // A quoted empty argument still counts: in setup.exe "" uninstall, index 1 is empty and index 2
  // is uninstall.
  const Row rows[] = {
      {L"setup.exe uninstall", 1, L"uninstall"},
      {L"setup.exe\tuninstall", 1, L"uninstall"},
      {L"setup.exe\x0Buninstall more", 1, L"uninstall"},  // a vertical tab separates too
      {L"setup.exe\x01uninstall\x1F", 1, L"uninstall"},
      {L"  setup.exe   uninstall  ", 1, L"uninstall"},
      {L"\"C:\\Program Files (x86)\\uninstall.exe\" uninstall", 0, L"C:\\Program Files (x86)\\uninstall.exe"},
      {L"\"C:\\Program Files (x86)\\uninstall.exe\" uninstall", 1, L"uninstall"},
      {L"setup.exe un\"inst\"all", 1, L"uninstall"},
      {L"setup.exe \"un install\" x", 1, L"un install"},
      {L"setup.exe \"un install\" x", 2, L"x"},
      {L"setup.exe \"un\x0Binstall\"", 1, L"un\x0Binstall"},
      {L"setup.exe \"uninstall\\\"", 1, L"uninstall\\"},  // a backslash does not take the quote
      {L"setup.exe \"\" uninstall", 1, L""},
      {L"setup.exe \"\" uninstall", 2, L"uninstall"},
      {L"setup.exe", 1, L""},
      {L"setup.exe \t\x01", 1, L""},
      {L"", 0, L""},
  };
  for (const Row& row : rows) {
    // The wide line is turned into ANSI for the trace, followed by '#' and the index, so a failure
    // names its row.
    SCOPED_TRACE(appkit::WideToAnsi(row.line) + " #" + std::to_string(row.index));
    EXPECT_EQ(appkit::CommandLineArgument(row.line, row.index), row.argument);
  }
}
