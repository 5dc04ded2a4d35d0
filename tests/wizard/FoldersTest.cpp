// Creating the installation folder with its missing parents, as the install start and the Start-menu
// step do.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "Files.h"
#include "TestSupport.h"

using testsupport::IsFolder;

TEST(ForceDirectories, CreatesMissingParentsAndStopsAtAFile) {
  const std::string base = testsupport::MakeTempDir("folders");
  ASSERT_FALSE(base.empty());
  ASSERT_TRUE(testsupport::WriteFileBytes(base + "\\file", "not a folder"));
  struct Row {
    std::string dir, made;  // what to create, and the folder that must exist afterwards
    bool result;
  };
  const Row rows[] = {
      {base + "\\a\\b\\c", base + "\\a\\b\\c", true},
      {base + "\\d\\e\\", base + "\\d\\e", true},      // a trailing backslash
      {base + "\\d\\\\Nimbara\\", base + "\\d\\Nimbara", true},  // doubled, as a path text "...\" gives
      {base + "\\a", base + "\\a", true},              // already there
      // "乗" is 81 5C in code page 936: its second byte is no separator, also at the end.
      {base + "\\\x81\x5C", base + "\\\x81\x5C", true},
      {base + "\\f\\\x81\x5C\\sub", base + "\\f\\\x81\x5C\\sub", true},
      {base + "\\file\\Nimbara\\", "", false},
      {"C:\\", "C:\\", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dir);
    EXPECT_EQ(appkit::ForceDirectories(row.dir), row.result);
    if (!row.made.empty()) {
      EXPECT_TRUE(IsFolder(row.made));
    }
  }
  EXPECT_FALSE(IsFolder(base + "\\file\\Nimbara"));
}
