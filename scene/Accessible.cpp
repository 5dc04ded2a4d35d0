#include "Accessible.h"
#include <oleacc.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include "Ansi.h"
#include "Scene.h"

namespace scene {
namespace {

// Posted for a reader's default action: the click runs after the call has returned, so a handler
// that opens a modal box holds neither the reader nor, through it, the user answering the box.
constexpr UINT kActionMessage = WM_APP + 0x0F01;

// The words readers say for a default action.
constexpr wchar_t kPress[] = L"\u6309\u4E0B";               // 按下
constexpr wchar_t kCheck[] = L"\u9009\u4E2D";               // 选中
constexpr wchar_t kUncheck[] = L"\u53D6\u6D88\u9009\u4E2D";  // 取消选中
constexpr wchar_t kJump[] = L"\u8DF3\u8F6C";                // 跳转

// oleacc.dll, loaded by its full System32 path when the first reader asks: a setup program must not
// take a planted copy from beside itself, and most runs never need it.
struct Oleacc {
  appkit::Module module;
  decltype(&LresultFromObject) resultFromObject = nullptr;
  decltype(&AccessibleObjectFromWindow) objectFromWindow = nullptr;
};

const Oleacc& LoadOleacc() {
  static const Oleacc oleacc = [] {
    Oleacc o;
    wchar_t dir[MAX_PATH];
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return o;
    o.module.reset(LoadLibraryW((std::wstring(dir, n) + L"\\oleacc.dll").c_str()));
    if (!o.module) return o;
    o.resultFromObject = reinterpret_cast<decltype(&LresultFromObject)>(
        reinterpret_cast<void*>(GetProcAddress(o.module.get(), "LresultFromObject")));
    o.objectFromWindow = reinterpret_cast<decltype(&AccessibleObjectFromWindow)>(
        reinterpret_cast<void*>(GetProcAddress(o.module.get(), "AccessibleObjectFromWindow")));
    return o;
  }();
  return oleacc;
}

// A text handed to the reader, who frees it; none (S_FALSE) when empty.
HRESULT Text(const std::wstring& text, BSTR* out) {
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

void SetChild(VARIANT* out, LONG id) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = id;
}

bool Checked(const TvxObject& o) {
  if (auto* c = dynamic_cast<const TvxCheckBox*>(&o)) return c->IsChecked();
  if (auto* r = dynamic_cast<const TvxRadioButton*>(&o)) return r->IsChecked();
  return false;
}

// Roles a user acts on: when such an object does not take the mouse it is unavailable.
bool Operable(LONG role) {
  return role == ROLE_SYSTEM_PUSHBUTTON || role == ROLE_SYSTEM_CHECKBUTTON || role == ROLE_SYSTEM_RADIOBUTTON ||
         role == ROLE_SYSTEM_LINK || role == ROLE_SYSTEM_TEXT;
}

const wchar_t* DefaultAction(const TvxObject& o) {
  switch (AccessibleRole(o)) {
    case ROLE_SYSTEM_PUSHBUTTON: return kPress;
    case ROLE_SYSTEM_CHECKBUTTON: return Checked(o) ? kUncheck : kCheck;
    case ROLE_SYSTEM_RADIOBUTTON: return kCheck;
    case ROLE_SYSTEM_LINK: return kJump;
    default: return nullptr;
  }
}

std::wstring PercentOf(const TvxProgressBar& bar) {
  const float span = bar.Max - bar.Min;
  const long percent = span > 0 ? std::lround((bar.Value() - bar.Min) * 100 / span) : 0;
  return std::to_wstring(percent) + L"%";
}

// An object's place on the screen: the pixels it is drawn on at the window's DPI.
RECT ScreenRect(const TvxScene& scene, const TvxObject& o) {
  RECT r = scene.ToDevice(o.AbsoluteRect());
  MapWindowPoints(scene.Window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool WindowFocused(const TvxScene& scene) { return GetFocus() == scene.Window(); }

bool IsListed(const TvxScene& scene, const TvxObject& o) {
  const std::vector<TvxObject*> listed = ListedObjects(scene);
  return std::find(listed.begin(), listed.end(), &o) != listed.end();
}

// A copy of the children's ids with its own position, for a reader that clones the enumeration.
class ChildSnapshot final : public IEnumVARIANT {
 public:
  ChildSnapshot(std::vector<LONG> ids, ULONG position) : ids_(std::move(ids)), position_(position) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = riid == IID_IUnknown || riid == __uuidof(IEnumVARIANT) ? static_cast<IEnumVARIANT*>(this) : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    return NextOf(ids_, position_, count, out, fetched);
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return SkipOf(ids_, position_, count); }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) ChildSnapshot(ids_, position_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  // IEnumVARIANT's steps over a list of ids from a position.
  static HRESULT NextOf(const std::vector<LONG>& ids, ULONG& position, ULONG count, VARIANT* out, ULONG* fetched) {
    if (!out) return E_POINTER;
    ULONG n = 0;
    for (; n < count && position < ids.size(); ++n, ++position) SetChild(&out[n], ids[position]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  static HRESULT SkipOf(const std::vector<LONG>& ids, ULONG& position, ULONG count) {
    const ULONG left = position < ids.size() ? static_cast<ULONG>(ids.size()) - position : 0;
    position += std::min(count, left);
    return count <= left ? S_OK : S_FALSE;
  }

 private:
  std::vector<LONG> ids_;
  ULONG position_;
  LONG refs_ = 1;
};

}  // namespace

LONG AccessibleRole(const TvxObject& o) {
  switch (o.ObjectKind()) {
    case Kind::Button:
    case Kind::BitmapStateButton: return ROLE_SYSTEM_PUSHBUTTON;
    case Kind::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
    case Kind::RadioButton: return ROLE_SYSTEM_RADIOBUTTON;
    case Kind::TextBox: return ROLE_SYSTEM_TEXT;
    case Kind::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
    // A text that shows the hand is one the user follows.
    case Kind::Text: return o.Cursor == CursorKind::Hand ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT;
    default: return 0;
  }
}

std::wstring AccessibleNameOf(const TvxObject& o) {
  if (auto* t = dynamic_cast<const TvxTextControl*>(&o); t && !t->Text().empty()) return appkit::AnsiToWide(t->Text());
  return appkit::AnsiToWide(o.AccessibleName);
}

std::vector<TvxObject*> ListedObjects(const TvxScene& scene) {
  std::vector<TvxObject*> listed;
  scene.ForEach([&](TvxObject& o) {
    if (AccessibleRole(o) && o.AbsoluteVisible() && !AccessibleNameOf(o).empty()) listed.push_back(&o);
  });
  return listed;
}

// The window's client object. Its children are simple elements, named by their objects' ids: an id
// stays with its object, so an event that reaches a reader late never names another object.
class ClientAccessible final : public IAccessible, public IEnumVARIANT {
 public:
  explicit ClientAccessible(TvxScene& scene) : scene_(&scene) {}
  // The scene is going: every later call answers CO_E_OBJNOTCONNECTED.
  void Disconnect() { scene_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The children for AccessibleChildren, which would otherwise number them 1, 2, ... The object
    // enumerates them itself: a proxy keeps the first interface it got for an id, so an enumerator
    // made anew for each request would show a reader in another process the first page for ever.
    if (riid == __uuidof(IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // Readers call the interface directly; there is no type information to dispatch by name.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    const Oleacc& oleacc = LoadOleacc();
    if (!oleacc.objectFromWindow) return S_FALSE;
    return oleacc.objectFromWindow(scene_->Window(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                   reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<LONG>(ListedObjects(*scene_).size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    TvxObject* o = nullptr;
    const HRESULT found = Resolve(child, o);
    // Simple elements: the reader asks this object about them.
    return FAILED(found) ? found : o ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    return Text(o ? AccessibleNameOf(*o) : ClientName(), out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    if (auto* box = dynamic_cast<const TvxTextBox*>(o)) return Text(box->Text(), out);
    if (auto* bar = dynamic_cast<const TvxProgressBar*>(o)) return Text(PercentOf(*bar), out);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override { return Nothing(child, out); }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    SetChild(out, o ? AccessibleRole(*o) : ROLE_SYSTEM_CLIENT);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    SetChild(out, o ? StateOf(*o) : ClientState());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override { return Nothing(child, out); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (!file || !topic) return E_POINTER;
    *topic = 0;
    return Nothing(child, file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override { return Nothing(child, out); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    if (!WindowFocused(*scene_)) return S_FALSE;
    const TvxObject* focused = scene_->State().Focused;
    SetChild(out, focused && focused->CanFocus() && IsListed(*scene_, *focused) ? focused->Id() : CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    return scene_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    const wchar_t* action = o ? DefaultAction(*o) : nullptr;
    return action ? Text(action, out) : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    if (flags != SELFLAG_TAKEFOCUS) return flags == SELFLAG_NONE ? S_OK : DISP_E_MEMBERNOTFOUND;
    if (o && !o->CanFocus()) return E_FAIL;
    if (!WindowFocused(*scene_)) SetFocus(scene_->Window());
    if (o) scene_->SetFocused(o);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    RECT r;
    if (o) {
      r = ScreenRect(*scene_, *o);
    } else {
      GetClientRect(scene_->Window(), &r);
      MapWindowPoints(scene_->Window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(start, o); FAILED(found)) return found;
    const std::vector<LONG> ids = ListedIds();
    const auto at = o ? std::find(ids.begin(), ids.end(), o->Id()) : ids.end();
    LONG to = 0;
    if (!o && direction == NAVDIR_FIRSTCHILD && !ids.empty()) to = ids.front();
    if (!o && direction == NAVDIR_LASTCHILD && !ids.empty()) to = ids.back();
    if (o && direction == NAVDIR_NEXT && std::next(at) != ids.end()) to = *std::next(at);
    if (o && direction == NAVDIR_PREVIOUS && at != ids.begin()) to = *std::prev(at);
    if (!to) return S_FALSE;
    SetChild(out, to);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    POINT p{x, y};
    ScreenToClient(scene_->Window(), &p);
    RECT client;
    GetClientRect(scene_->Window(), &client);
    // Where nothing is painted, the point belongs to the window beneath.
    if (!PtInRect(&client, p) || !scene_->AlphaAt(p.x, p.y)) return S_FALSE;
    const std::vector<TvxObject*> listed = ListedObjects(*scene_);
    // Later objects are drawn over earlier ones.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
      const RECT r = ScreenRect(*scene_, **it);
      if (PtInRect(&r, POINT{x, y})) {
        SetChild(out, (*it)->Id());
        return S_OK;
      }
    }
    SetChild(out, CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    if (!o || !DefaultAction(*o)) return DISP_E_MEMBERNOTFOUND;
    // A disabled window (a message box of the program is up) takes no action, as it takes no click.
    if (!o->TakesMouse() || !IsWindowEnabled(scene_->Window())) return E_FAIL;
    return PostMessageW(scene_->Window(), kActionMessage, static_cast<WPARAM>(o->Id()), 0) ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }

  // The children shown at the time of each step.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    return ChildSnapshot::NextOf(ListedIds(), position_, count, out, fetched);
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    return ChildSnapshot::SkipOf(ListedIds(), position_, count);
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return scene_ ? S_OK : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    *out = new (std::nothrow) ChildSnapshot(ListedIds(), position_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    TvxObject* o = nullptr;
    if (const HRESULT found = Resolve(child, o); FAILED(found)) return found;
    auto* box = dynamic_cast<TvxTextBox*>(o);
    if (!box) return DISP_E_MEMBERNOTFOUND;
    if (!box->TakesMouse()) return E_FAIL;
    // As typed over the whole text: one line, ending at a line break.
    std::wstring text(value ? value : L"", value ? SysStringLen(value) : 0);
    box->SelectAll();
    box->InsertText(text.substr(0, text.find_first_of(L"\r\n")));
    return S_OK;
  }


 private:
  // The object a reader's child id names: S_OK with null for the client itself; CO_E_OBJNOTCONNECTED
  // for an object no longer shown, or for anything once the scene has gone; E_INVALIDARG for an id
  // that never named an object.
  HRESULT Resolve(const VARIANT& child, TvxObject*& object) const {
    object = nullptr;
    if (!scene_) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) return S_OK;
    scene_->ForEach([&](TvxObject& o) {
      if (o.Id() == child.lVal) object = &o;
    });
    if (!object) return E_INVALIDARG;
    if (IsListed(*scene_, *object)) return S_OK;
    object = nullptr;
    return CO_E_OBJNOTCONNECTED;
  }
  // Properties a child does not have: S_FALSE and no text, after the id is checked.
  HRESULT Nothing(const VARIANT& child, BSTR* out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    TvxObject* o = nullptr;
    const HRESULT found = Resolve(child, o);
    return FAILED(found) ? found : S_FALSE;
  }
  std::vector<LONG> ListedIds() const {
    std::vector<LONG> ids;
    for (const TvxObject* o : ListedObjects(*scene_)) ids.push_back(o->Id());
    return ids;
  }
  // The window's own caption, else its owner's: a wizard's title lives on its taskbar button.
  std::wstring ClientName() const {
    for (HWND w : {scene_->Window(), GetWindow(scene_->Window(), GW_OWNER)}) {
      wchar_t text[256] = {};
      if (w && GetWindowTextW(w, text, static_cast<int>(std::size(text))) > 0) return text;
    }
    return {};
  }
  LONG ClientState() const {
    LONG state = STATE_SYSTEM_FOCUSABLE;
    if (WindowFocused(*scene_)) state |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(scene_->Window())) state |= STATE_SYSTEM_INVISIBLE;
    return state;
  }
  LONG StateOf(const TvxObject& o) const {
    const LONG role = AccessibleRole(o);
    const Interaction& st = scene_->State();
    LONG state = 0;
    if (Operable(role) && !o.TakesMouse()) state |= STATE_SYSTEM_UNAVAILABLE;
    if (o.CanFocus()) state |= STATE_SYSTEM_FOCUSABLE;
    if (st.Focused == &o && o.CanFocus() && WindowFocused(*scene_)) state |= STATE_SYSTEM_FOCUSED;
    if (st.Pressed == &o && st.PressedInside) state |= STATE_SYSTEM_PRESSED;
    if (Checked(o)) state |= STATE_SYSTEM_CHECKED;
    if (role == ROLE_SYSTEM_STATICTEXT || role == ROLE_SYSTEM_PROGRESSBAR) state |= STATE_SYSTEM_READONLY;
    if (role == ROLE_SYSTEM_LINK) state |= STATE_SYSTEM_LINKED;
    return state;
  }

  TvxScene* scene_;
  ULONG position_ = 0;  // of the enumeration
  LONG refs_ = 1;
};

SceneAccessibility::SceneAccessibility(TvxScene& scene) : scene_(scene) {}

SceneAccessibility::~SceneAccessibility() {
  if (!client_) return;
  client_->Disconnect();
  // Readers in other processes lose their proxies' link now instead of at their own release.
  CoDisconnectObject(static_cast<IAccessible*>(client_.get()), 0);
}

bool SceneAccessibility::Handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_GETOBJECT: {
      if (static_cast<LONG>(lp) != OBJID_CLIENT) return false;
      const Oleacc& oleacc = LoadOleacc();
      if (!oleacc.resultFromObject) return false;
      if (!client_) {
        auto* made = new (std::nothrow) ClientAccessible(scene_);
        if (!made) return false;
        *reinterpret_cast<ClientAccessible**>(client_.put_void()) = made;
      }
      result = oleacc.resultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(client_.get()));
      return true;
    }
    case kActionMessage:
      // Only an object shown and operable now, in a window that takes input, as a click would find it.
      if (IsWindowEnabled(scene_.Window()))
        for (TvxObject* o : ListedObjects(scene_))
          if (static_cast<WPARAM>(o->Id()) == wp && o->TakesMouse() && DefaultAction(*o)) o->Click();
      result = 0;
      return true;
    case WM_SETFOCUS:
      // After the system's event for the window: the object that holds the keyboard within it.
      if (TvxObject* focused = scene_.State().Focused) Announce(*focused, EVENT_OBJECT_FOCUS);
      return false;
    default:
      return false;
  }
}

void SceneAccessibility::Announce(const TvxObject& object, DWORD event) const {
  const HWND window = scene_.Window();
  if (!window) return;
  if (event == EVENT_OBJECT_REORDER) {
    NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
    return;
  }
  if (!IsListed(scene_, object)) return;
  if (event == EVENT_OBJECT_FOCUS && (GetFocus() != window || !object.CanFocus())) return;
  NotifyWinEvent(event, window, OBJID_CLIENT, object.Id());
}

}  // namespace scene
