// A custom install into a folder chosen in the system's folder dialog.
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, CustomInstallIntoChosenFolder) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Chosen", nullptr));
  SetupProcess setup(SetupExePath(), "");
  ClickObject(setup, "btnZDY");
  WaitForField(setup.Window(), "Layout2", "visible", "1");
  ClickObject(setup, "Button4");
  setup.AnswerFolderDialog("C:\\Chosen");
  ASSERT_EQ(WaitForField(setup.Window(), "TextBox2_path", "text", "C:\\Chosen").Field("TextBox2_path", "text"),
            "C:\\Chosen");
  ClickObject(setup, "Button6");
  EXPECT_EQ(setup.AnswerMessageBox(120000).Text, e2e::kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000));
  e2e::ExpectInstallation("C:\\Chosen\\Nimbara\\", places_);
  EXPECT_FALSE(IsFolder(places_.ProgramFiles + "\\Nimbara"));
}
