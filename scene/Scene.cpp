#include "Scene.h"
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

TvxScene::TvxScene() : started_(std::chrono::steady_clock::now()) {}

TvxScene::~TvxScene() = default;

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
  SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  renderer_ = std::make_unique<Renderer>(window, width, height);
  input_ = std::make_unique<SceneInput>(*this);
  Render();
}

void TvxScene::Invalidate() {
  if (!window_ || renderPending_) return;
  renderPending_ = PostMessageW(window_, kRenderMessage, 0, 0) != 0;
}

void TvxScene::Render() {
  renderPending_ = false;
  if (renderer_) renderer_->Paint(*this);
}

BYTE TvxScene::AlphaAt(int x, int y) const { return renderer_ ? renderer_->AlphaAt(x, y) : 0; }

void TvxScene::SetFocused(TvxObject* object) {
  if (state_.Focused == object) return;
  state_.Focused = object;
  Invalidate();
}

double TvxScene::Clock() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

bool TvxScene::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (!window_) return false;
  if (msg == kRenderMessage) {
    Render();
    result = 0;
    return true;
  }
  return input_->Handle(msg, wp, lp, result);
}

}  // namespace scene
