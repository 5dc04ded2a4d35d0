/*
 * Handles the window's mouse, keyboard and IME messages on behalf of the scene. Handle dispatches
 * each message and reports whether the scene consumed it. The pressed, hot, focused and focus-cue
 * state lives in the scene's Interaction, which these methods change and follow with invalidation.
 * SceneInput itself keeps only the window-drag and mouse-leave tracking flags. A press runs
 * MouseDown, then MouseMove, then MouseUp, with EndPress clearing it on release, on losing capture
 * or on losing focus. CollectFocusable provides the order used by Tab and by radio-group arrow
 * keys.
 */
#include "Input.h"
#include <windowsx.h>
#include <imm.h>
#include <algorithm>
#include <utility>
#include "Scene.h"

namespace scene {
namespace {

// The high bit of GetKeyState means the key was down when the current message was sent.
bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Focusable objects in keyboard order: depth first, siblings by TabOrder (unordered ones last, in
// child order).
void CollectFocusable(TvxObject& o, std::vector<TvxObject*>& out) {
  // A hidden object removes its whole subtree from the focus order.
  if (!o.Visible()) return;
  if (o.CanFocus()) out.push_back(&o);
  std::vector<TvxObject*> children;
  for (int i = 0; i < o.ChildrenCount(); ++i) children.push_back(o.Children(i));
  // A negative TabOrder sorts last, and the stable sort keeps child order among equal keys.
  // Children with TabOrder 2, -1 and 0 are visited as 0, 2, -1.
  std::stable_sort(children.begin(), children.end(), [](TvxObject* a, TvxObject* b) {
    auto key = [](TvxObject* x) { return x->TabOrder < 0 ? INT_MAX : x->TabOrder; };
    return key(a) < key(b);
  });
  for (TvxObject* c : children) CollectFocusable(*c, out);
}

// Releases the clipboard however the caller leaves.
struct OpenedClipboard {
  bool open;
  // The destructor closes the clipboard only if this object opened it.
  explicit OpenedClipboard(HWND owner) : open(OpenClipboard(owner) != 0) {}
  ~OpenedClipboard() {
    if (open) CloseClipboard();
  }
};

struct ImeContext {
  HWND window;
  HIMC context;
  // ImmGetContext may give no context; it is released only if one was obtained.
  explicit ImeContext(HWND w) : window(w), context(ImmGetContext(w)) {}
  ~ImeContext() {
    if (context) ImmReleaseContext(window, context);
  }
};

}  // namespace

std::wstring ClipboardText(HWND owner) {
  OpenedClipboard clipboard(owner);
  if (!clipboard.open) return {};
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return {};
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (!text) return {};
  // The length is bounded by the memory block's size, so text without a terminator is not read
  // past its block.
  std::wstring out(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
  GlobalUnlock(data);
  return out;
}

void SetClipboardText(HWND owner, const std::wstring& text) {
  OpenedClipboard clipboard(owner);
  if (!clipboard.open) return;
  EmptyClipboard();
  // One extra character holds the terminator, which the copy below includes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!memory) return;
  if (auto* p = static_cast<wchar_t*>(GlobalLock(memory))) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1, p);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory)) return;  // the clipboard owns it now
  }
  // Reached when locking or SetClipboardData fails, since the memory is then still ours to free.
  GlobalFree(memory);
}

bool SceneInput::Handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_NCHITTEST: {
      // Unpainted points let the mouse through to what lies beneath the window.
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(scene_.Window(), &p);
      // Points the scene has not painted are reported as transparent, so the mouse passes through
      // them.
      result = scene_.AlphaAt(p.x, p.y) ? HTCLIENT : HTTRANSPARENT;
      return true;
    }
    case WM_LBUTTONDOWN:
      MouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return true;
    case WM_MOUSEMOVE:
      MouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return true;
    case WM_LBUTTONUP:
      MouseUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return true;
    case WM_MOUSELEAVE:
      // TrackMouseEvent ends after one leave report, so clearing the flag makes the next MouseMove
      // ask again.
      tracking_ = false;
      if (TvxObject* hot = scene_.State().Hot) {
        scene_.MutableState().Hot = nullptr;
        scene_.Invalidate(hot);
      }
      return true;
    case WM_CAPTURECHANGED:
      // lParam names the window taking the capture. When another window takes it, the press is
      // abandoned.
      if (reinterpret_cast<HWND>(lp) != scene_.Window()) EndPress();
      return true;
    case WM_SETCURSOR: {
      // Outside the client area, returning false leaves the cursor to the default handling.
      if (LOWORD(lp) != HTCLIENT) return false;
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(scene_.Window(), &p);
      if (!SetCursorAt(p.x, p.y)) return false;
      result = TRUE;
      return true;
    }
    case WM_KEYDOWN:
      // Tab and the arrow keys show the focus cues; Alt shows them through WM_SYSKEYDOWN below.
      if (wp == VK_TAB || (wp >= VK_LEFT && wp <= VK_DOWN)) ShowFocusCues();
      return KeyDown(wp);
    case WM_SYSKEYDOWN:
      if (wp == VK_MENU) ShowFocusCues();
      return false;
    case WM_UPDATEUISTATE:
      // The system's word on the cues (it may hide them again); its own record is kept by the default
      // handling.
      if (HIWORD(wp) & UISF_HIDEFOCUS) {
        // UIS_CLEAR on the hide-focus flag means the cues should show; UIS_SET means they should
        // hide.
        const bool show = LOWORD(wp) == UIS_CLEAR;
        if (show != scene_.State().FocusCues) {
          scene_.MutableState().FocusCues = show;
          scene_.Invalidate();
        }
      }
      return false;
    case WM_CHAR:
      return Char(static_cast<wchar_t>(wp));
    case WM_IME_COMPOSITION:
      return ImeComposition(lp);
    case WM_KILLFOCUS:
      EndPress();
      // Losing focus ends any press or drag, but the message still goes on to the default
      // handling.
      return false;
    default:
      return false;
  }
}

void SceneInput::MouseDown(int x, int y) {
  // Taking focus on any press sends keyboard messages to this window from then on.
  SetFocus(scene_.Window());
  Interaction& st = scene_.MutableState();
  TvxObject* target = scene_.ObjectAtPoint(static_cast<float>(x), static_cast<float>(y));
  if (!target) {
    if (!scene_.AlphaAt(x, y)) return;
    // Painted background: the window follows the mouse while the button is held.
    RECT wr;
    GetWindowRect(scene_.Window(), &wr);
    POINT cursor;
    GetCursorPos(&cursor);
    // The offset is in screen pixels, so MouseMove places the window's origin at the cursor minus
    // this offset.
    dragOffset_ = {cursor.x - wr.left, cursor.y - wr.top};
    dragging_ = true;
    SetCapture(scene_.Window());
    return;
  }
  st.Pressed = target;
  st.PressedInside = true;
  if (target->CanFocus()) scene_.SetFocused(target);
  // A press in a text box moves the caret; holding Shift extends the selection from its anchor
  // instead.
  if (auto* box = dynamic_cast<TvxTextBox*>(target)) box->MoveCaret(CaretIndexAt(*box, x), KeyHeld(VK_SHIFT));
  SetCapture(scene_.Window());
  // A press changes the look of what it presses and takes the hover's look off while it lasts.
  scene_.Invalidate(target);
  scene_.Invalidate(st.Hot);
}

void SceneInput::MouseMove(int x, int y) {
  if (!tracking_) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, scene_.Window(), 0};
    // Leave reports are requested once per entry, and tracking_ records only a request that
    // succeeded.
    tracking_ = TrackMouseEvent(&tme) != 0;
  }
  if (dragging_) {
    POINT cursor;
    GetCursorPos(&cursor);
    SetWindowPos(scene_.Window(), nullptr, cursor.x - dragOffset_.x, cursor.y - dragOffset_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  Interaction& st = scene_.MutableState();
  TvxObject* over = scene_.ObjectAtPoint(static_cast<float>(x), static_cast<float>(y));
  if (st.Pressed) {
    // Dragging after a press in a text box extends its selection from the anchor.
    if (auto* box = dynamic_cast<TvxTextBox*>(st.Pressed)) box->MoveCaret(CaretIndexAt(*box, x), true);
    const bool inside = over == st.Pressed;
    if (inside != st.PressedInside) {
      st.PressedInside = inside;
      scene_.Invalidate(st.Pressed);
    }
    // While a press lasts, only the pressed object can be hot, and only while the mouse is over
    // it.
    over = inside ? st.Pressed : nullptr;
  }
  if (over != st.Hot) {
    scene_.Invalidate(st.Hot);
    st.Hot = over;
    scene_.Invalidate(over);
  }
}

void SceneInput::MouseUp(int x, int y) {
  Interaction& st = scene_.MutableState();
  TvxObject* pressed = st.Pressed;
  const bool wasDragging = dragging_;
  EndPress();
  // Neither a window drag nor a press on nothing produces a click.
  if (wasDragging || !pressed) return;
  // The click comes on release, over the object that took the press.
  if (scene_.ObjectAtPoint(static_cast<float>(x), static_cast<float>(y)) == pressed) pressed->Click();
}

void SceneInput::EndPress() {
  Interaction& st = scene_.MutableState();
  // Pressed is cleared before ReleaseCapture. That call sends WM_CAPTURECHANGED, which calls
  // EndPress again; that second call then finds no press to undo.
  TvxObject* pressed = std::exchange(st.Pressed, nullptr);
  st.PressedInside = false;
  dragging_ = false;
  if (GetCapture() == scene_.Window()) ReleaseCapture();
  if (pressed) {
    scene_.Invalidate(pressed);
    scene_.Invalidate(st.Hot);
  }
}

bool SceneInput::SetCursorAt(int x, int y) {
  const TvxObject* over = scene_.ObjectAtPoint(static_cast<float>(x), static_cast<float>(y));
  if (!over) return false;
  // The hand cursor takes precedence over the I-beam. Returning false leaves the cursor to the
  // default handling.
  if (over->Cursor == CursorKind::Hand)
    SetCursor(LoadCursor(nullptr, IDC_HAND));
  else if (over->ObjectKind() == Kind::TextBox)
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
  else
    return false;
  return true;
}

TvxTextBox* SceneInput::FocusedTextBox() const {
  TvxObject* f = scene_.State().Focused;
  // Also null when the focused object can no longer take focus, so that editing keys stop reaching
  // it.
  return f && f->CanFocus() ? dynamic_cast<TvxTextBox*>(f) : nullptr;
}

int SceneInput::CaretIndexAt(const TvxTextBox& box, int x) const {
  // x is in client pixels; subtracting the box's device left makes it relative to the box.
  return box.CaretIndexAt(static_cast<float>(x - scene_.ToDevice(box.AbsoluteRect()).left));
}

void SceneInput::Rescaled(UINT fromDpi, UINT toDpi) {
  // With no previous DPI there is nothing to scale from. An offset of 100 pixels going from 96 to
  // 144 DPI becomes 150.
  if (!dragging_ || !fromDpi) return;
  dragOffset_ = {MulDiv(dragOffset_.x, static_cast<int>(toDpi), static_cast<int>(fromDpi)),
                 MulDiv(dragOffset_.y, static_cast<int>(toDpi), static_cast<int>(fromDpi))};
}

void SceneInput::ShowFocusCues() {
  // Once shown, the cues stay on until a WM_UPDATEUISTATE message hides them.
  if (scene_.State().FocusCues) return;
  // Shown at once: not every system answers the change below with WM_UPDATEUISTATE (Wine does not).
  scene_.MutableState().FocusCues = true;
  scene_.Invalidate();
  SendMessageW(scene_.Window(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool SceneInput::MoveInGroup(TvxRadioButton& from, bool backwards) {
  std::vector<TvxObject*> order;
  // The group follows focus order, so hidden radio buttons and ones that cannot take focus are
  // skipped.
  for (int i = 0; i < scene_.RootCount(); ++i) CollectFocusable(*scene_.Root(i), order);
  std::vector<TvxRadioButton*> group;
  for (TvxObject* o : order)
    if (auto* r = dynamic_cast<TvxRadioButton*>(o); r && r->GroupName == from.GroupName) group.push_back(r);
  const auto it = std::find(group.begin(), group.end(), &from);
  // If the starting button is not in that order, the key is left unhandled.
  if (it == group.end()) return false;
  const long n = static_cast<long>(group.size());
  // The index wraps around the group: with 3 buttons, going back from index 0 gives (0 − 1 + 3) %
  // 3 = 2.
  const long index = ((it - group.begin()) + (backwards ? -1 : 1) + n) % n;
  TvxRadioButton* to = group[static_cast<size_t>(index)];
  // As with the system's radio buttons, the one moved to is selected too.
  scene_.SetFocused(to);
  to->Click();
  return true;
}

void SceneInput::MoveFocus(bool backwards) {
  std::vector<TvxObject*> order;
  for (int i = 0; i < scene_.RootCount(); ++i) CollectFocusable(*scene_.Root(i), order);
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), scene_.State().Focused);
  // With nothing focused, Tab starts at the first object and Shift+Tab at the last.
  long index = it == order.end() ? (backwards ? 0 : -1) : it - order.begin();
  const long n = static_cast<long>(order.size());
  // The second modulo keeps the index non-negative when stepping back from 0.
  index = ((index + (backwards ? -1 : 1)) % n + n) % n;
  scene_.SetFocused(order[static_cast<size_t>(index)]);
}

bool SceneInput::KeyDown(WPARAM key) {
  if (key == VK_TAB) {
    MoveFocus(KeyHeld(VK_SHIFT));
    return true;
  }
  TvxObject* focused = scene_.State().Focused;
  // A focused object that can no longer take focus receives no keys.
  if (!focused || !focused->CanFocus()) return false;
  if (auto* box = FocusedTextBox()) {
    const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL);
    // Editing keys act whether or not Ctrl is held. Up and Down are not handled for a text box.
    const int caret = box->CaretPosition(), end = static_cast<int>(box->Text().size());
    switch (key) {
      case VK_LEFT: box->MoveCaret(caret - 1, shift); return true;
      case VK_RIGHT: box->MoveCaret(caret + 1, shift); return true;
      case VK_HOME: box->MoveCaret(0, shift); return true;
      case VK_END: box->MoveCaret(end, shift); return true;
      case VK_DELETE: box->DeleteForward(); return true;
      default: break;
    }
    if (ctrl) {
      switch (key) {
        case 'A': box->SelectAll(); return true;
        case 'C': SetClipboardText(scene_.Window(), box->SelectedText()); return true;
        case 'X':
          SetClipboardText(scene_.Window(), box->SelectedText());
          // Cut copies the selection, then replaces it with nothing.
          box->InsertText(L"");
          return true;
        case 'V': {
          std::wstring text = ClipboardText(scene_.Window());
          // One line: a pasted line break ends the text.
          text = text.substr(0, text.find_first_of(L"\r\n"));
          box->InsertText(text);
          return true;
        }
        default: break;
      }
    }
    // Other keys go unhandled here; typed characters arrive through WM_CHAR.
    return false;
  }
  // Arrow keys on a radio button move within its group instead of activating it.
  if (auto* radio = dynamic_cast<TvxRadioButton*>(focused); radio && key >= VK_LEFT && key <= VK_DOWN)
    return MoveInGroup(*radio, key == VK_LEFT || key == VK_UP);
  // Space presses whatever holds the focus; Enter the buttons and the check box.
  const Kind kind = focused->ObjectKind();
  const bool activates = key == VK_SPACE || (key == VK_RETURN && (kind == Kind::Button || kind == Kind::BitmapStateButton ||
                                                                   kind == Kind::CheckBox));
  if (!activates) return false;
  focused->Click();
  return true;
}

bool SceneInput::Char(wchar_t ch) {
  TvxTextBox* box = FocusedTextBox();
  if (!box) return false;
  // Backspace deletes, and printable characters are inserted. 0x7F, which Ctrl+Backspace sends, is
  // dropped along with the other control characters.
  if (ch == L'\b')
    box->DeleteBackward();
  else if (ch >= 0x20 && ch != 0x7F)
    box->InsertText(std::wstring(1, ch));
  // Other control characters (Ctrl+letter, Enter, Esc) are not text.
  return true;
}

bool SceneInput::ImeComposition(LPARAM lp) {
  TvxTextBox* box = FocusedTextBox();
  // Only a finished result string is taken; a composition still in progress is left to the default
  // handling.
  if (!box || !(lp & GCS_RESULTSTR)) return false;
  ImeContext ime(scene_.Window());
  if (!ime.context) return false;
  // The size comes back in bytes, so the character count is bytes / sizeof(wchar_t).
  const LONG bytes = ImmGetCompositionStringW(ime.context, GCS_RESULTSTR, nullptr, 0);
  // An empty result is treated as handled, with nothing inserted.
  if (bytes <= 0) return true;
  std::wstring text(static_cast<size_t>(bytes) / sizeof(wchar_t), L'\0');
  ImmGetCompositionStringW(ime.context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  // Taken here whole, so the system sends no WM_IME_CHAR/WM_CHAR copies of it.
  box->InsertText(text);
  return true;
}

}  // namespace scene
