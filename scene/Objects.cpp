/*
 * Defines the scene's object tree and its kinds. The kKinds table maps each Kind to a class name
 * and a factory, and its order is checked at compile time. Each TvxObject holds its parent, owns
 * its children and points to its scene. Setters compare, store, then repaint through Changed or
 * ChangedWithin and announce the change through Announce; both steps do nothing while the object
 * belongs to no scene. Animations come from a style and start on trigger strings. The text box
 * keeps its selection as two ends, caret_ and anchor_.
 */
#include "Objects.h"
#include <cctype>
#include <atomic>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include "Scene.h"

namespace scene {

namespace {

template <typename T>
std::unique_ptr<TvxObject> Make() {
  return std::make_unique<T>();
}

// Every kind once, in the order of Kind.
struct KindEntry {
  Kind Id;
  const char* Name;
  std::unique_ptr<TvxObject> (*Create)();
};
constexpr KindEntry kKinds[] = {
    {Kind::Background, "TvxBackground", Make<TvxBackground>},
    {Kind::Layout, "TvxLayout", Make<TvxLayout>},
    {Kind::Rectangle, "TvxRectangle", Make<TvxRectangle>},
    {Kind::Image, "TvxImage", Make<TvxImage>},
    {Kind::Text, "TvxText", Make<TvxText>},
    {Kind::Button, "TvxButton", Make<TvxButton>},
    {Kind::BitmapStateButton, "TvxBitmapStateButton", Make<TvxBitmapStateButton>},
    {Kind::CheckBox, "TvxCheckBox", Make<TvxCheckBox>},
    {Kind::RadioButton, "TvxRadioButton", Make<TvxRadioButton>},
    {Kind::TextBox, "TvxTextBox", Make<TvxTextBox>},
    {Kind::ProgressBar, "TvxProgressBar", Make<TvxProgressBar>},
    {Kind::FloatAnimation, "TvxFloatAnimation", Make<TvxFloatAnimation>},
};
constexpr bool InKindOrder() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (static_cast<size_t>(kKinds[i].Id) != i) return false;
  // The count check means no kind past the last entry can be left out.
  return std::size(kKinds) == static_cast<size_t>(Kind::FloatAnimation) + 1;
}
static_assert(InKindOrder(), "kKinds lists every kind once, in the order of Kind");

const KindEntry& EntryOf(Kind kind) {
  const auto index = static_cast<size_t>(kind);
  // A value outside the table throws instead of indexing past it.
  if (index >= std::size(kKinds)) throw std::logic_error("unknown object kind");
  return kKinds[index];
}

}  // namespace

const char* KindName(Kind kind) { return EntryOf(kind).Name; }

std::unique_ptr<TvxObject> NewObject(Kind kind) { return EntryOf(kind).Create(); }

std::string StyleNameFor(const TvxObject& object) {
  std::string resource;
  // A non-empty Resource on a button or progress bar names the style directly.
  if (auto* b = dynamic_cast<const TvxButton*>(&object)) resource = b->Resource;
  if (auto* p = dynamic_cast<const TvxProgressBar*>(&object)) resource = p->Resource;
  if (!resource.empty()) return resource;
  // Without a resource, TvxCheckBox gives "checkbox" + "style" = "checkboxstyle".
  std::string name = std::string(KindName(object.ObjectKind())).substr(3);  // without "Tvx"
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + "style";
}

TvxObject::TvxObject(Kind kind) : kind_(kind) {
  // A process-wide atomic counter, so ids start at 1 and stay unique across threads.
  static std::atomic<LONG> lastId{0};
  id_ = ++lastId;
}

TvxObject::~TvxObject() = default;

TvxObject& TvxObject::AddChild(std::unique_ptr<TvxObject> child) {
  // The parent and scene are set on the whole subtree before it is stored. The returned reference
  // stays valid because children are held by unique_ptr.
  child->parent_ = this;
  child->AttachTo(scene_);
  children_.push_back(std::move(child));
  Changed();
  return *children_.back();
}

void TvxObject::AttachTo(TvxScene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->AttachTo(scene);
}

void TvxObject::SetBounds(const RectF& bounds) {
  bounds_ = bounds;
  // A bounds change realigns the whole scene before the repaint.
  if (scene_) scene_->Realign();
  Changed();
}

RectF TvxObject::AbsoluteRect() const {
  RectF r = bounds_;
  // Ancestors' offsets add up: a child at (5,5) in a parent at (10,20) lands at (15,25).
  for (const TvxObject* p = parent_; p; p = p->parent_) {
    r.X += p->bounds_.X;
    r.Y += p->bounds_.Y;
  }
  return r;
}

void TvxObject::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
  Announce(EVENT_OBJECT_REORDER);
}

bool TvxObject::AbsoluteVisible() const {
  for (const TvxObject* o = this; o; o = o->parent_)
    if (!o->visible_) return false;
  return true;
}

void TvxObject::SetHitTest(bool hitTest) {
  if (hitTest_ == hitTest) return;
  hitTest_ = hitTest;
  // Hit testing changes nothing drawn, so it is only announced, not repainted.
  Announce(EVENT_OBJECT_STATECHANGE);
}

void TvxObject::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
  Announce(EVENT_OBJECT_STATECHANGE);
}

bool TvxObject::AbsoluteEnabled() const {
  for (const TvxObject* o = this; o; o = o->parent_)
    if (!o->enabled_) return false;
  return true;
}

// The kind's own action runs first, so the OnClick handler sees the state after it.
void TvxObject::Click() {
  ClickAction();
  if (OnClick) OnClick(*this);
}

void TvxObject::Changed() {
  // Changed repaints the whole scene; ChangedWithin repaints only this object.
  if (scene_) scene_->Invalidate();
}

void TvxObject::ChangedWithin() {
  if (scene_) scene_->Invalidate(this);
}

void TvxObject::Announce(DWORD event) const {
  if (scene_) scene_->Announce(*this, event);
}

void TvxObject::TakeStyle(const std::vector<FloatAnimationSettings>& animations, double now) {
  // Animations are added to any already held. Those triggered by "IsVisible=true" start at once.
  styled_ = true;
  for (const FloatAnimationSettings& a : animations) {
    animations_.push_back(std::make_unique<TvxFloatAnimation>(a));
    if (a.Trigger == "IsVisible=true") animations_.back()->Start(now);
  }
}

void TvxObject::StartTriggerAnimations(const std::string& trigger) {
  if (!scene_) return;
  const double now = scene_->Clock();
  for (auto& started : animations_) {
    if (started->Trigger != trigger) continue;
    // The newest animation of a property takes it over from any other.
    for (auto& other : animations_)
      if (other->PropertyName == started->PropertyName) other->Stop();
    started->Start(now);
  }
}

float TvxObject::AnimatedValue(const std::string& property, double now, float fallback) const {
  // The first started animation of the property, in list order, gives the value.
  for (auto& a : animations_)
    if (a->Started() && a->PropertyName == property) return a->ValueAt(now - a->StartedAt());
  return fallback;
}

void TvxTextControl::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  Changed();
  Announce(EVENT_OBJECT_NAMECHANGE);
}

void TvxCheckBox::SetIsChecked(bool checked) {
  if (checked_ == checked) return;
  // The order is: state, animations, repaint, announcement, and OnChange last.
  checked_ = checked;
  StartTriggerAnimations(checked ? "IsChecked=true" : "IsChecked=false");
  Changed();
  Announce(EVENT_OBJECT_STATECHANGE);
  if (OnChange) OnChange(*this);
}

void TvxRadioButton::SetIsChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  // Checking one button unchecks the others of its group across the scene. Their calls pass false,
  // so the unchecking goes no further.
  if (checked && Scene()) {
    Scene()->ForEach([&](TvxObject& o) {
      auto* other = dynamic_cast<TvxRadioButton*>(&o);
      if (other && other != this && other->GroupName == GroupName) other->SetIsChecked(false);
    });
  }
  StartTriggerAnimations(checked ? "IsChecked=true" : "IsChecked=false");
  Changed();
  Announce(EVENT_OBJECT_STATECHANGE);
  if (OnChange) OnChange(*this);
}

void TvxTextBox::SetText(const std::wstring& text) {
  // There is no equality check here. Caret and anchor both move to the end, leaving no selection.
  text_ = text;
  caret_ = anchor_ = static_cast<int>(text_.size());
  Changed();
  Announce(EVENT_OBJECT_VALUECHANGE);
}

std::wstring TvxTextBox::SelectedText() const {
  return text_.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TvxTextBox::MoveCaret(int position, bool extend) {
  // The caret is clamped to 0..length. Without extend, the anchor follows it, and the selection
  // collapses.
  caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  Changed();
}

void TvxTextBox::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
  Changed();
}

void TvxTextBox::InsertText(const std::wstring& text) {
  const int start = SelStart();
  // The selection is replaced with the text; with no selection, the text goes in at the caret.
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), text);
  caret_ = anchor_ = start + static_cast<int>(text.size());
  Changed();
  Announce(EVENT_OBJECT_VALUECHANGE);
}

void TvxTextBox::DeleteBackward() {
  // With no selection, the anchor moves back one, so the empty insert removes one character. At
  // position 0 nothing changes.
  if (SelLength() == 0 && caret_ > 0) anchor_ = caret_ - 1;
  InsertText(L"");
}

void TvxTextBox::DeleteForward() {
  if (SelLength() == 0 && caret_ < static_cast<int>(text_.size())) anchor_ = caret_ + 1;
  InsertText(L"");
}

int TvxTextBox::CaretIndexAt(float x) const {
  // The width of the first count characters, which is 0 when the box belongs to no scene.
  auto widthOf = [this](int count) { return Scene() ? Scene()->TextWidth(Font, text_, count) : 0.f; };
  const float target = x - textLeft_ + scroll_;
  const int n = static_cast<int>(text_.size());
  int best = 0;
  // The caret goes to the nearest character boundary, and ties go to the earlier one. With widths
  // 0, 7 and 14 and a target of 10, index 1 (3 away) beats index 2 (4 away).
  float bestDistance = std::abs(target);
  for (int i = 1; i <= n; ++i) {
    const float d = std::abs(widthOf(i) - target);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void TvxProgressBar::SetValue(float value) {
  // The value is clamped to Min..Max before the comparison. ChangedWithin then repaints only the
  // bar.
  value = std::clamp(value, Min, Max);
  if (value_ == value) return;
  value_ = value;
  ChangedWithin();
  Announce(EVENT_OBJECT_VALUECHANGE);
}

void TvxFloatAnimation::Start(double now) {
  started_ = true;
  startedAt_ = now;
}

void TvxFloatAnimation::Stop() { started_ = false; }

float TvxFloatAnimation::ValueAt(double elapsed) const {
  // A duration of zero or less jumps straight to StopValue.
  if (Duration <= 0) return StopValue;
  double t = elapsed / Duration;
  // The value moves linearly. Looping keeps the fractional part, so elapsed 2.5 with duration 1
  // gives t = 0.5. Otherwise t is clamped, and StopValue holds once the animation ends.
  t = Loop ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
  return static_cast<float>(StartValue + (StopValue - StartValue) * t);
}

}  // namespace scene
