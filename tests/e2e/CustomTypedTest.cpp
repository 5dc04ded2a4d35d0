// A custom install into a folder typed on the folder page, ending in a backslash and with a missing
// parent: joined unchanged with "\Nimbara\", created with its parent.
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, CustomInstallIntoTypedFolder) {
  const MessageBoxSeen box = CustomInstall("C:\\Apps\\Deep\\");
  EXPECT_EQ(box.Text, e2e::kInstallDone);
  e2e::ExpectInstallation("C:\\Apps\\Deep\\\\Nimbara\\", places_);
  EXPECT_FALSE(IsFolder(places_.ProgramFiles + "\\Nimbara"));
  EXPECT_EQ(e2e::RunningApplications().size(), 1u);
}
