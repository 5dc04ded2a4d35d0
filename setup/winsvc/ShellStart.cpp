#include "ShellStart.h"

#include <windows.h>
// Before the shell's interfaces: its ShellExecute macro then renames IShellDispatch2's method in the
// declaration and in the call alike.
#include <shellapi.h>
#include <shlobj.h>
#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <oleauto.h>

#include "Ansi.h"
#include "OleScope.h"
#include "Owned.h"

namespace {

inline void FreeBstr(BSTR text) { SysFreeString(text); }
using Bstr = appkit::Owned<appkit::HandleTraits<BSTR, FreeBstr>>;

// A VARIANT that holds an owned BSTR; empty text gives an empty string, which the shell reads as none.
class TextVariant {
 public:
  explicit TextVariant(const std::string& text) : text_(SysAllocString(appkit::AnsiToWide(text).c_str())) {
    VariantInit(&value_);
    value_.vt = VT_BSTR;
    value_.bstrVal = text_.get();
  }
  TextVariant(const TextVariant&) = delete;
  TextVariant& operator=(const TextVariant&) = delete;
  bool Made() const { return static_cast<bool>(text_); }
  const VARIANT& Get() const { return value_; }

 private:
  Bstr text_;
  VARIANT value_;
};

// The desktop's shell object, the one the logged-on user's shell runs: from the desktop window among
// the shell's windows to the dispatch object behind its folder view. Empty when any step is missing.
appkit::ComPtr<IShellDispatch2> DesktopShell() {
  appkit::ComPtr<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                              windows.put_void())))
    return {};
  VARIANT location;
  VariantInit(&location);
  location.vt = VT_I4;
  location.lVal = CSIDL_DESKTOP;
  VARIANT root;
  VariantInit(&root);
  LONG window = 0;
  appkit::ComPtr<IDispatch> desktop;
  // S_FALSE: no desktop window is registered.
  if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                            reinterpret_cast<IDispatch**>(desktop.put_void())) != S_OK ||
      !desktop)
    return {};
  appkit::ComPtr<IServiceProvider> services;
  appkit::ComPtr<IShellBrowser> browser;
  appkit::ComPtr<IShellView> view;
  appkit::ComPtr<IDispatch> background;
  appkit::ComPtr<IShellFolderViewDual> folderView;
  appkit::ComPtr<IDispatch> application;
  appkit::ComPtr<IShellDispatch2> shell;
  if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.put_void())) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.put_void())) ||
      FAILED(browser->QueryActiveShellView(reinterpret_cast<IShellView**>(view.put_void()))) || !view ||
      FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.put_void())) ||
      FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.put_void())) ||
      FAILED(folderView->get_Application(reinterpret_cast<IDispatch**>(application.put_void()))) || !application ||
      FAILED(application->QueryInterface(IID_IShellDispatch2, shell.put_void())))
    return {};
  return shell;
}

bool StartThroughDesktop(const std::string& Verb, const std::string& File, const std::string& Params) {
  OleScope ole;  // declared first: every interface below is released before OLE is uninitialised
  appkit::ComPtr<IShellDispatch2> shell = DesktopShell();
  if (!shell) return false;
  Bstr file(SysAllocString(appkit::AnsiToWide(File).c_str()));
  TextVariant args(Params), folder(""), verb(Verb);
  if (!file || !args.Made() || !folder.Made() || !verb.Made()) return false;
  VARIANT show;
  VariantInit(&show);
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  return SUCCEEDED(shell->ShellExecute(file.get(), args.Get(), folder.Get(), verb.Get(), show));
}

}  // namespace

bool ShellExecuteAsUser(std::string Verb, std::string File, std::string Params) {
  if (StartThroughDesktop(Verb, File, Params)) return true;
  const HINSTANCE started = ShellExecuteA(nullptr, Verb.c_str(), File.c_str(), Params.empty() ? nullptr : Params.c_str(),
                                          nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(started) > 32;
}
