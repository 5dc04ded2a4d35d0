#include "Scene.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include "Accessible.h"
#include "Input.h"
#include "Renderer.h"

namespace scene {
namespace {

// Posted to the scene's window to draw once after a burst of changes.
constexpr UINT kRenderMessage = WM_APP + 0x0F00;

void Visit(TvxObject& o, const std::function<void(TvxObject&)>& visit) {
  visit(o);
  for (int i = 0; i < o.ChildrenCount(); ++i) Visit(*o.Children(i), visit);
}

// The pixels an area of the scene touches, within the window.
RECT PixelsOf(const RectF& r, int width, int height) {
  RECT out{static_cast<LONG>(std::floor(r.X)), static_cast<LONG>(std::floor(r.Y)),
           static_cast<LONG>(std::ceil(r.X + r.Width)), static_cast<LONG>(std::ceil(r.Y + r.Height))};
  const RECT window{0, 0, width, height};
  IntersectRect(&out, &out, &window);
  return out;
}

// Later children lie over earlier ones, and children over their parent.
TvxObject* HitAt(TvxObject& o, float x, float y) {
  if (!o.Visible()) return nullptr;
  const RectF& b = o.Bounds();
  for (int i = o.ChildrenCount() - 1; i >= 0; --i)
    if (TvxObject* hit = HitAt(*o.Children(i), x - b.X, y - b.Y)) return hit;
  return o.TakesMouse() && b.Contains(x, y) ? &o : nullptr;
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
    if (TvxObject* hit = HitAt(**it, x, y)) return hit;
  return nullptr;
}

void TvxScene::Attach(HWND window, int width, int height) {
  window_ = window;
  width_ = width;
  height_ = height;
  SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  renderer_ = std::make_unique<Renderer>(window, width, height);
  input_ = std::make_unique<SceneInput>(*this);
  accessibility_ = std::make_unique<SceneAccessibility>(*this);
  // The keyboard cues start hidden, whatever the system's record of a new window says, so that the
  // first use of the keyboard changes it.
  SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  Render();
}

void TvxScene::Invalidate() {
  if (!window_) return;
  fullPending_ = true;
  if (!renderPending_) renderPending_ = PostMessageW(window_, kRenderMessage, 0, 0) != 0;
}

void TvxScene::Invalidate(const RectF& area) {
  if (!window_ || fullPending_) return;
  const RECT pixels = PixelsOf(area, width_, height_);
  UnionRect(&dirty_, &dirty_, &pixels);
  if (!renderPending_) renderPending_ = PostMessageW(window_, kRenderMessage, 0, 0) != 0;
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
  ForEach([&](TvxObject& o) {
    const auto& animations = o.Animations();
    const bool running =
        std::any_of(animations.begin(), animations.end(), [now](auto& a) { return a->Running(now); });
    if (running && o.AbsoluteVisible()) areas.push_back(PixelsOf(o.AbsoluteRect(), width_, height_));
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
  state_.Focused = object;
  Invalidate();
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
  if (accessibility_->Handle(msg, wp, lp, result)) return true;
  return input_->Handle(msg, wp, lp, result);
}

}  // namespace scene
