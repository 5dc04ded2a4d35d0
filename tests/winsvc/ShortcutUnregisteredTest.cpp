// A shell-link object the system cannot make. Its own program: it unregisters the class for good in
// this test's private prefix.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <string>

#include "Owned.h"
#include "Shortcut.h"
#include "TestSupport.h"

TEST(CreateShortcutWithoutShellLinkClass, RaisesTheSystemsTextWritesNothingAndUndoesOle) {
  ASSERT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{00021401-0000-0000-C000-000000000046}"), ERROR_SUCCESS);
  // What the system answers for the class now, asked the same way.
  const std::string systemText = testsupport::ShellLinkObjectError();
  ASSERT_FALSE(systemText.empty());

  const std::string dir = testsupport::MakeTempDir("unregistered");
  const std::string link = dir + "\\Nimbara.lnk";
  try {
    CreateShortcut("C:\\A\\Korvane.exe", "", link, "d", "C:\\A\\Korvane.exe");
    ADD_FAILURE() << "no error";
  } catch (const ShortcutError& e) {
    EXPECT_EQ(std::string(e.what()), systemText);
  }
  EXPECT_FALSE(testsupport::FileExists(link));
  // OLE was undone: this thread can still take a multithreaded apartment.
  HRESULT probe = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  EXPECT_EQ(probe, S_OK);
  if (SUCCEEDED(probe)) CoUninitialize();
}
