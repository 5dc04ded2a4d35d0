/*
 * Reads the wizard's window through its Active Accessibility client object and turns what it
 * reports into Heard records. Each AccessibleWindow enters a COM apartment and takes the window's
 * client object. Read fetches one child id's name, value, role, state and place, and Children,
 * Child and the WaitFor and WaitGone polls build on it. BSTR and VARIANT results sit in small
 * owners, so they are freed on every return path.
 */
#include "AccessibleReader.h"
#include <stdexcept>
#include "Ansi.h"

namespace testsupport {
namespace {

// A string the callee allocated, freed however the caller leaves.
struct OwnedBstr {
  BSTR text;
  explicit OwnedBstr(BSTR owned = nullptr) : text(owned) {}
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  ~OwnedBstr() { SysFreeString(text); }
  // A null BSTR reads as ""; the length comes from SysStringLen, so the text is not cut at an
  // embedded null.
  std::string Ansi() const { return text ? appkit::WideToAnsi(std::wstring(text, SysStringLen(text))) : ""; }
};

struct OwnedVariant {
  VARIANT value;
  OwnedVariant() { VariantInit(&value); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  ~OwnedVariant() { VariantClear(&value); }
};

VARIANT ChildId(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

}  // namespace

std::string RoleWord(LONG role) {
  switch (role) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_PUSHBUTTON: return "push button";
    case ROLE_SYSTEM_CHECKBUTTON: return "check button";
    case ROLE_SYSTEM_RADIOBUTTON: return "radio button";
    case ROLE_SYSTEM_TEXT: return "editable text";
    case ROLE_SYSTEM_PROGRESSBAR: return "progress bar";
    case ROLE_SYSTEM_STATICTEXT: return "static text";
    case ROLE_SYSTEM_LINK: return "link";
    default: return "role " + std::to_string(role);
  }
}

// Each known bit is added in table order and then cleared, so whatever is left is printed as one
// number: 0x100006 (focusable, focused and the bit 2, which is not in the table) gives "focusable
// focused 2".
std::string StateWords(LONG state) {
  const std::pair<LONG, const char*> words[] = {
      {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSABLE, "focusable"},
      {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
      {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_READONLY, "read-only"},
      {STATE_SYSTEM_LINKED, "linked"},           {STATE_SYSTEM_INVISIBLE, "invisible"},
  };
  std::string out;
  auto add = [&out](const std::string& word) {
    if (!out.empty()) out += ' ';
    out += word;
  };
  for (const auto& [bit, word] : words) {
    if (!(state & bit)) continue;
    add(word);
    state &= ~bit;
  }
  if (state) add(std::to_string(state));
  return out;
}

// CoUninitialize is owed only when CoInitializeEx succeeded, which includes S_FALSE on a thread
// already in this apartment; when it fails, nothing is undone.
ComApartment::ComApartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (entered_) CoUninitialize();
}

// apartment_ is declared before client_, so the apartment is entered before this call and is left
// only after the client object is released.
AccessibleWindow::AccessibleWindow(HWND window) {
  const HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                client_.put_void());
  if (FAILED(hr) || !client_)
    throw std::runtime_error("the window gives no accessible object: error " + std::to_string(hr));
}

// Each property is asked for on its own; one that fails, or a role or state not given as VT_I4,
// keeps its default. accLocation gives left, top, width and height, so x 10 with width 80 makes
// Place.left 10 and Place.right 90.
Heard AccessibleWindow::Read(LONG id) const {
  Heard h;
  h.Id = id;
  const VARIANT child = ChildId(id);
  OwnedBstr name, value;
  if (SUCCEEDED(client_->get_accName(child, &name.text))) h.Name = name.Ansi();
  if (SUCCEEDED(client_->get_accValue(child, &value.text))) h.Value = value.Ansi();
  OwnedVariant role, state;
  if (SUCCEEDED(client_->get_accRole(child, &role.value)) && role.value.vt == VT_I4) h.Role = role.value.lVal;
  if (SUCCEEDED(client_->get_accState(child, &state.value)) && state.value.vt == VT_I4) h.State = state.value.lVal;
  LONG x = 0, y = 0, w = 0, ht = 0;
  if (SUCCEEDED(client_->accLocation(&x, &y, &w, &ht, child))) h.Place = {x, y, x + w, y + ht};
  return h;
}

std::vector<Heard> AccessibleWindow::Children() const {
  LONG count = 0;
  if (FAILED(client_->get_accChildCount(&count)) || count <= 0) return {};
  std::vector<OwnedVariant> children(static_cast<size_t>(count));
  std::vector<VARIANT> got(static_cast<size_t>(count));
  LONG obtained = 0;
  const HRESULT hr = AccessibleChildren(client_.get(), 0, count, got.data(), &obtained);
  // AccessibleChildren hands back variants the caller must clear; they move into OwnedVariant
  // before the result is checked, so those obtained are freed even when the call fails.
  for (LONG i = 0; i < obtained; ++i) children[static_cast<size_t>(i)].value = got[static_cast<size_t>(i)];
  if (FAILED(hr)) return {};
  std::vector<Heard> heard;
  for (LONG i = 0; i < obtained; ++i) {
    const VARIANT& v = children[static_cast<size_t>(i)].value;
    // The wizard's children are simple elements, given by id.
    if (v.vt == VT_I4) heard.push_back(Read(v.lVal));
  }
  return heard;
}

std::optional<Heard> AccessibleWindow::Child(const std::string& name) const {
  for (Heard& h : Children())
    if (h.Name == name) return std::move(h);
  return std::nullopt;
}

std::optional<Heard> AccessibleWindow::WaitFor(const std::string& name, const std::function<bool(const Heard&)>& until,
                                               DWORD timeoutMs) const {
  std::optional<Heard> last;
  for (const DWORD start = GetTickCount();; Sleep(100)) {
    if (std::optional<Heard> now = Child(name)) last = std::move(now);
    // A child once seen stays in last even if a later poll misses it, and with no until the first
    // sighting returns. On timeout the last sighting returns whether until holds or not. The
    // unsigned tick difference stays right when GetTickCount wraps.
    if ((last && (!until || until(*last))) || GetTickCount() - start > timeoutMs) return last;
  }
}

bool AccessibleWindow::WaitGone(const std::string& name, DWORD timeoutMs) const {
  for (const DWORD start = GetTickCount();; Sleep(100)) {
    if (!Child(name)) return true;
    if (GetTickCount() - start > timeoutMs) return false;
  }
}

std::optional<LONG> AccessibleWindow::Focus() const {
  OwnedVariant focus;
  // get_accFocus gives S_FALSE and an empty variant when the window lacks the focus, and
  // VT_DISPATCH when the focus is a full object; both give nothing here.
  if (client_->get_accFocus(&focus.value) != S_OK || focus.value.vt != VT_I4) return std::nullopt;
  return focus.value.lVal;
}

HRESULT AccessibleWindow::DoDefaultAction(LONG id) const { return client_->accDoDefaultAction(ChildId(id)); }

HRESULT AccessibleWindow::SetValue(LONG id, const std::string& text) const {
  const std::wstring wide = appkit::AnsiToWide(text);
  const OwnedBstr value(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
  return client_->put_accValue(ChildId(id), value.text);
}

void ClickNamed(SetupProcess& setup, const std::string& name) {
  const AccessibleWindow window(setup.Window());
  const std::optional<Heard> shown = window.WaitFor(name);
  if (!shown) throw std::runtime_error("the window shows no " + name);
  const POINT origin = setup.Origin();
  // Place is in screen coordinates; subtracting setup.Origin() gives the point Click takes, so a
  // button from 100 to 180 with origin.x 40 is clicked at x 100.
  setup.Click((shown->Place.left + shown->Place.right) / 2 - origin.x,
              (shown->Place.top + shown->Place.bottom) / 2 - origin.y);
}

}  // namespace testsupport
