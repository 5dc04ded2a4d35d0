// The signed release program still reads its own payload: a quick install with it under Wine
// writes the five files as they went in, and its uninstaller copy is the signed file byte for byte.
#include <shlobj.h>
#include "AccessibleReader.h"
#include "InstallDriver.h"
#include "InstallLayout.h"
#include "InstallTestSupport.h"
#include "SetupDriver.h"
#include "Texts.h"
#include "TestSupport.h"
#include "WizardTexts.h"

using namespace testsupport;

TEST(SignedRelease, QuickInstallWritesThePayloadAndCopiesTheSignedFile) {
  bool ok = false;
  const std::string signedExe = ReadFileBytes(SIGNED_EXE, &ok);
  ASSERT_TRUE(ok) << SIGNED_EXE;
  const std::string baseDir = ShellFolderPath(CSIDL_PROGRAM_FILES);

  {
    SetupProcess setup(SIGNED_EXE, "");
    ClickNamed(setup, wizard::kQuickInstall);
    const MessageBoxSeen box = setup.AnswerMessageBox(120000);
    EXPECT_EQ(box.Text, texts::InstallDoneText);
    EXPECT_TRUE(setup.WaitForExit(30000));
  }
  EndProcessesNamed(layout::AppExe);  // the application the install started

  const std::string installDir = baseDir + layout::InstallSubdir;
  for (std::size_t i = 0; i < std::size(layout::PayloadEntries); ++i) {
    const std::string file = installDir + layout::PayloadEntries[i].FileName;
    const std::string input = ReadFileBytes(installtest::PayloadInputs()[i]);
    EXPECT_FALSE(input.empty()) << installtest::PayloadInputs()[i];
    EXPECT_TRUE(ReadFileBytes(file, &ok) == input && ok) << file << " differs from " << installtest::PayloadInputs()[i];
  }
  EXPECT_TRUE(ReadFileBytes(baseDir + layout::UninstallerCopy, &ok) == signedExe && ok);
}
