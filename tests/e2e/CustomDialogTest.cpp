// A custom install into a folder chosen in the system's folder dialog.
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, CustomInstallIntoChosenFolder) {
  // CreateDirectoryA fails if the folder already exists, so this also asserts that no earlier run
  // left C:\Chosen behind.
  ASSERT_TRUE(CreateDirectoryA("C:\\Chosen", nullptr));
  SetupProcess setup(SetupExePath(), "");
  ClickNamed(setup, wizard::kCustom);
  ClickNamed(setup, wizard::kBrowse);
  setup.AnswerFolderDialog("C:\\Chosen");
  const AccessibleWindow window(setup.Window());
  // The path box is awaited until it holds the chosen folder, not merely until it exists.
  const auto box = window.WaitFor(wizard::kPathBox, [](const Heard& h) { return h.Value == "C:\\Chosen"; });
  ASSERT_TRUE(box);
  ASSERT_EQ(box->Value, "C:\\Chosen");
  ClickNamed(setup, wizard::kNext);
  EXPECT_EQ(setup.AnswerMessageBox(120000).Text, e2e::kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000));
  // The chosen folder gets "\Nimbara\" appended, and nothing is installed in the default place.
  e2e::ExpectInstallation("C:\\Chosen\\Nimbara\\", places_);
  EXPECT_FALSE(IsFolder(places_.ProgramFiles + "\\Nimbara"));
}
