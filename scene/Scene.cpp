#include "Scene.h"
#include <algorithm>
#include <chrono>
#include "Accessible.h"
#include "Input.h"
#include "Renderer.h"

namespace scene {
namespace {

// Posted to the scene's window to draw once after a burst of changes.
constexpr UINT kRenderMessage = WM_APP + 0x0F00;
// Windows 10 1703 asks the size a window wants at another DPI before it suggests one (winuser.h has
// it only for newer targets).
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

void Visit(TvxObject& o, const std::function<void(TvxObject&)>& visit) {
  visit(o);
  for (int i = 0; i < o.ChildrenCount(); ++i) Visit(*o.Children(i), visit);
}

// Later children lie over earlier ones, and children over their parent. origin: where o's parent
// lies, in design units; (x, y): a point in window pixels.
TvxObject* HitAt(const DisplayScale& scale, TvxObject& o, float originX, float originY, float x, float y) {
  if (!o.Visible()) return nullptr;
  const RectF& b = o.Bounds();
  const RectF design{originX + b.X, originY + b.Y, b.Width, b.Height};
  for (int i = o.ChildrenCount() - 1; i >= 0; --i)
    if (TvxObject* hit = HitAt(scale, *o.Children(i), design.X, design.Y, x, y)) return hit;
  if (!o.TakesMouse()) return nullptr;
  const RECT px = scale.Pixels(design);
  return x >= px.left && x < px.right && y >= px.top && y < px.bottom ? &o : nullptr;
}

}  // namespace

void TvxScene::RealignChildren(TvxObject& parent) {
  const RectF& pb = parent.Bounds();
  float left = 0, top = 0, right = pb.Width, bottom = pb.Height;
  auto place = [](TvxObject& c, float x, float y, float w, float h) {
    c.bounds_ = RectF{x, y, w, h};  // not SetBounds, which would realign again
  };
  // Sides first in the order top, bottom, left, right, then what fills the rest.
  for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (int i = 0; i < parent.ChildrenCount(); ++i) {
      TvxObject& c = *parent.Children(i);
      if (c.Alignment != pass) continue;
      const Margins& m = c.Margin;
      const RectF b = c.Bounds();
      switch (pass) {
        case Align::Top:
          place(c, left + m.Left, top + m.Top, right - left - m.Left - m.Right, b.Height);
          top += m.Top + b.Height + m.Bottom;
          break;
        case Align::Bottom:
          place(c, left + m.Left, bottom - m.Bottom - b.Height, right - left - m.Left - m.Right, b.Height);
          bottom -= m.Top + b.Height + m.Bottom;
          break;
        case Align::Left:
          place(c, left + m.Left, top + m.Top, b.Width, bottom - top - m.Top - m.Bottom);
          left += m.Left + b.Width + m.Right;
          break;
        case Align::Right:
          place(c, right - m.Right - b.Width, top + m.Top, b.Width, bottom - top - m.Top - m.Bottom);
          right -= m.Left + b.Width + m.Right;
          break;
        case Align::Client:
          place(c, left + m.Left, top + m.Top, right - left - m.Left - m.Right, bottom - top - m.Top - m.Bottom);
          break;
        case Align::None:
          break;
      }
    }
  }
  for (int i = 0; i < parent.ChildrenCount(); ++i) RealignChildren(*parent.Children(i));
}

TvxScene::TvxScene() {
  const auto started = std::chrono::steady_clock::now();
  clock_ = [started] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
}

TvxScene::~TvxScene() {
  if (frameClockRunning_) KillTimer(window_, kFrameTimer);
}

TvxObject& TvxScene::Add(std::unique_ptr<TvxObject> object, TvxObject* parent) {
  if (parent) return parent->AddChild(std::move(object));
  object->AttachTo(this);
  roots_.push_back(std::move(object));
  Invalidate();
  return *roots_.back();
}

TvxObject* TvxScene::Find(const std::string& name) const {
  TvxObject* found = nullptr;
  ForEach([&](TvxObject& o) {
    if (!found && o.Name == name) found = &o;
  });
  return found;
}

void TvxScene::ForEach(const std::function<void(TvxObject&)>& visit) const {
  for (auto& r : roots_) Visit(*r, visit);
}

const Style* TvxScene::StyleOf(const TvxObject& object) const {
  return StyleBook ? StyleBook->Find(StyleNameFor(object)) : nullptr;
}

void TvxScene::Realign() {
  for (auto& r : roots_) RealignChildren(*r);
  Invalidate();
}

TvxObject* TvxScene::ObjectAtPoint(float x, float y) const {
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    if (TvxObject* hit = HitAt(scale_, **it, 0, 0, x, y)) return hit;
  return nullptr;
}

void TvxScene::Attach(HWND window, int width, int height) {
  window_ = window;
  width_ = width;
  height_ = height;
  scale_ = DisplayScale(appkit::WindowDpi(window));
  SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  const RECT size = WindowPixels();
  renderer_ = std::make_unique<Renderer>(window, size.right, size.bottom, scale_);
  input_ = std::make_unique<SceneInput>(*this);
  accessibility_ = std::make_unique<SceneAccessibility>(*this);
  // The keyboard cues start hidden, whatever the system's record of a new window says, so that the
  // first use of the keyboard changes it.
  SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  Render();
}

void TvxScene::Rescale(UINT dpi) {
  if (dpi == scale_.Dpi()) return;
  scale_ = DisplayScale(dpi);
  // Pictures, fonts and drawn parts are all made for one scale: everything starts anew.
  renderer_.reset();
  const RECT size = WindowPixels();
  renderer_ = std::make_unique<Renderer>(window_, size.right, size.bottom, scale_);
  animated_.clear();
  Render();
}

void TvxScene::Invalidate() {
  if (!window_) return;
  fullPending_ = true;
  if (!renderPending_) renderPending_ = PostMessageW(window_, kRenderMessage, 0, 0) != 0;
}

void TvxScene::Invalidate(const RectF& area) {
  if (!window_ || fullPending_) return;
  RECT pixels = ToDevice(area);
  const RECT window = WindowPixels();
  IntersectRect(&pixels, &pixels, &window);
  UnionRect(&dirty_, &dirty_, &pixels);
  if (!renderPending_) renderPending_ = PostMessageW(window_, kRenderMessage, 0, 0) != 0;
}

void TvxScene::Invalidate(const TvxObject* object) {
  if (object && object->AbsoluteVisible()) Invalidate(object->AbsoluteRect());
}

void TvxScene::Render() { Paint(nullptr); }

void TvxScene::RenderFrame() {
  if (fullPending_) return;  // the render on its way draws this frame whole
  // The areas of the last frame are drawn again too: an animation that has just ended shows its
  // final state there.
  RECT area{};
  for (const RECT& r : animated_) UnionRect(&area, &area, &r);
  for (const RECT& r : AnimatedAreas(Clock())) UnionRect(&area, &area, &r);
  Paint(&area);
}

void TvxScene::Paint(const RECT* area) {
  if (!renderer_) return;
  ApplyStyles();
  if (!area) {
    fullPending_ = false;
    dirty_ = RECT{};
  } else if (IsRectEmpty(area)) {
    UpdateFrameClock(!AnimatedAreas(Clock()).empty());
    return;
  }
  const double now = Clock();
  renderer_->Paint(*this, area, now);
  animated_ = AnimatedAreas(now);
  UpdateFrameClock(!animated_.empty());
}

void TvxScene::ApplyStyles() {
  std::vector<TvxObject*> unstyled;
  ForEach([&](TvxObject& o) {
    if (!o.Styled() && o.AbsoluteVisible()) unstyled.push_back(&o);
  });
  if (unstyled.empty()) return;
  const double now = Clock();
  for (TvxObject* o : unstyled) {
    const Style* style = StyleOf(*o);
    o->TakeStyle(style ? style->Animations : std::vector<FloatAnimationSettings>{}, now);
  }
}

std::vector<RECT> TvxScene::AnimatedAreas(double now) const {
  std::vector<RECT> areas;
  const RECT window = WindowPixels();
  ForEach([&](TvxObject& o) {
    const auto& animations = o.Animations();
    const bool running =
        std::any_of(animations.begin(), animations.end(), [now](auto& a) { return a->Running(now); });
    if (!running || !o.AbsoluteVisible()) return;
    RECT pixels = ToDevice(o.AbsoluteRect());
    IntersectRect(&pixels, &pixels, &window);
    areas.push_back(pixels);
  });
  return areas;
}

void TvxScene::UpdateFrameClock(bool animating) {
  if (animating == frameClockRunning_) return;
  if (animating) {
    frameClockRunning_ = SetTimer(window_, kFrameTimer, kFrameInterval, nullptr) != 0;
  } else {
    KillTimer(window_, kFrameTimer);
    frameClockRunning_ = false;
  }
}

BYTE TvxScene::AlphaAt(int x, int y) const { return renderer_ ? renderer_->AlphaAt(x, y) : 0; }

float TvxScene::TextWidth(const FontSpec& font, const std::wstring& text, int count) const {
  return renderer_ ? renderer_->TextWidth(font, text, count) : 0;
}

void TvxScene::SetFocused(TvxObject* object) {
  if (state_.Focused == object) return;
  // The focus shows within the bounds of the object that has it: its cue, or a text box's caret.
  Invalidate(state_.Focused);
  state_.Focused = object;
  Invalidate(object);
  if (object) Announce(*object, EVENT_OBJECT_FOCUS);
}

void TvxScene::Announce(const TvxObject& object, DWORD event) const {
  if (accessibility_) accessibility_->Announce(object, event);
}

double TvxScene::Clock() const { return clock_(); }

bool TvxScene::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (!window_) return false;
  if (msg == kRenderMessage) {
    renderPending_ = false;
    if (fullPending_) {
      Render();
    } else {
      const RECT area = dirty_;
      dirty_ = RECT{};
      Paint(&area);
    }
    result = 0;
    return true;
  }
  if (msg == WM_TIMER && wp == kFrameTimer) {
    RenderFrame();
    result = 0;
    return true;
  }
  if (msg == kGetDpiScaledSize) {
    // The design's size at the new DPI, so that the rectangle WM_DPICHANGED suggests fits it exactly.
    const DisplayScale to(static_cast<UINT>(wp));
    *reinterpret_cast<SIZE*>(lp) = SIZE{to.Pixels(static_cast<float>(width_)), to.Pixels(static_cast<float>(height_))};
    result = TRUE;
    return true;
  }
  if (msg == WM_DPICHANGED) {
    // Moved to a monitor of another DPI (or that monitor's DPI changed): the suggested place and size.
    const RECT& to = *reinterpret_cast<const RECT*>(lp);
    input_->Rescaled(scale_.Dpi(), LOWORD(wp));
    SetWindowPos(window_, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Rescale(LOWORD(wp));
    result = 0;
    return true;
  }
  if (accessibility_->Handle(msg, wp, lp, result)) return true;
  return input_->Handle(msg, wp, lp, result);
}

}  // namespace scene
