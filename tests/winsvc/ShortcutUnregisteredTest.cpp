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
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  HRESULT expected;
  {
    appkit::ComPtr<IUnknown> object;
    expected = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                object.put_void());
  }
  OleUninitialize();
  ASSERT_TRUE(FAILED(expected));
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(expected), 0,
                 text, sizeof text, nullptr);
  std::string systemText = text;
  while (!systemText.empty() && static_cast<unsigned char>(systemText.back()) <= ' ') systemText.pop_back();
  if (systemText.empty()) {
    // Wine has no text for some codes; the code itself stands in.
    char hex[16];
    wsprintfA(hex, "0x%08lX", static_cast<unsigned long>(expected));
    systemText = hex;
  }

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
