#pragma once
// The scene's object tree: the kinds of objects, their properties, docking, visibility, enabled
// state and hit-testing. Each kind paints itself (Painters.cpp, onto a Canvas); the renderer walks the
// tree, mouse/keyboard handling (Input) and what screen readers are told (Accessible) live apart.
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scene {

class TvxScene;
class TvxObject;
struct Canvas;

// 0xAARRGGBB, as the design writes "#FFRRGGBB".
using Color = std::uint32_t;

// Exact kinds: a kind test compares this, so a derived class never passes for its base kind.
enum class Kind {
  Background,
  Layout,
  Rectangle,
  Image,
  Text,
  Button,
  BitmapStateButton,
  CheckBox,
  RadioButton,
  TextBox,
  ProgressBar,
  FloatAnimation,
};
// "TvxLayout", ...
const char* KindName(Kind kind);
// A new object of the kind, with the kind's defaults.
std::unique_ptr<TvxObject> NewObject(Kind kind);

enum class Align { None, Left, Top, Right, Bottom, Client };
enum class TextAlign { Center, Leading, Trailing };
enum class WrapMode { Fit, Tile };
enum class CursorKind { Default, Hand };
enum class Orientation { Horizontal, Vertical };

struct Margins {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct RectF {
  float X = 0, Y = 0, Width = 0, Height = 0;
  bool Contains(float x, float y) const { return x >= X && y >= Y && x < X + Width && y < Y + Height; }
};

struct FontSpec {
  std::string Family;  // ANSI face name, e.g. "宋体" in GBK
  float Size = 11;     // pixels at 96 DPI
  bool Bold = false;
};

using TNotifyEvent = std::function<void(TvxObject& Sender)>;

// What a float animation does: moves PropertyName from StartValue to StopValue over Duration seconds,
// again and again when Loop is set, once Trigger ("IsVisible=true", "IsChecked=false") has fired.
struct FloatAnimationSettings {
  std::string PropertyName;
  std::string Trigger;
  float StartValue = 0, StopValue = 0;
  double Duration = 0.2;
  bool Loop = false;
};

class TvxFloatAnimation;

class TvxObject {
 public:
  explicit TvxObject(Kind kind);
  virtual ~TvxObject();
  TvxObject(const TvxObject&) = delete;
  TvxObject& operator=(const TvxObject&) = delete;

  Kind ObjectKind() const { return kind_; }
  std::string Name;
  // What screen readers call an object that shows no caption of its own (ANSI).
  std::string AccessibleName;
  // Unique among the process's objects and never reused: screen readers know objects by it.
  LONG Id() const { return id_; }
  int Tag = 0;
  // Position in the keyboard order among the parent's children; -1 when not given.
  int TabOrder = -1;
  CursorKind Cursor = CursorKind::Default;

  // The tree.
  TvxObject* Parent() const { return parent_; }
  int ChildrenCount() const { return static_cast<int>(children_.size()); }
  TvxObject* Children(int index) const { return children_.at(static_cast<size_t>(index)).get(); }
  TvxObject& AddChild(std::unique_ptr<TvxObject> child);
  TvxScene* Scene() const { return scene_; }

  // Geometry relative to the parent, in design units (pixels at 96 DPI). A docked object's position
  // and size follow its parent's (see TvxScene::Realign); the values given are then replaced by the
  // resolved ones.
  const RectF& Bounds() const { return bounds_; }
  void SetBounds(const RectF& bounds);
  Align Alignment = Align::None;
  Margins Margin;
  RectF AbsoluteRect() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Visible with every ancestor.
  bool AbsoluteVisible() const;
  bool HitTest() const { return hitTest_; }
  void SetHitTest(bool hitTest);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool AbsoluteEnabled() const;

  // Whether a press on this object goes to it (instead of falling through to what lies beneath).
  bool TakesMouse() const { return TakesMouseByKind() && hitTest_ && AbsoluteEnabled(); }
  // Whether it can hold the keyboard focus now.
  bool CanFocus() const { return FocusableByKind() && AbsoluteVisible() && AbsoluteEnabled(); }

  TNotifyEvent OnClick;
  // A completed click (press and release over the object, or the keyboard's equivalent): the
  // kind's own reaction, then OnClick.
  void Click();

  // The look from the scene's style book is taken once, when the object is first drawn: it brings
  // the style's animations, and those triggered by "IsVisible=true" start at `now`.
  bool Styled() const { return styled_; }
  void TakeStyle(const std::vector<FloatAnimationSettings>& animations, double now);
  const std::vector<std::unique_ptr<TvxFloatAnimation>>& Animations() const { return animations_; }
  // Starts every animation of the style whose trigger is `trigger`, by the scene's clock.
  void StartTriggerAnimations(const std::string& trigger);
  // The value the animation of `property` that was started last gives at `now`; `fallback` while
  // none has started.
  float AnimatedValue(const std::string& property, double now, float fallback) const;

  // Paints what the object shows of its own (its children come after) over r, its bounds in window
  // pixels at the scene's display scale (Canvas). Kinds that show nothing keep this.
  virtual void Paint(Canvas&, const RectF&) {}

 protected:
  virtual bool TakesMouseByKind() const { return true; }
  virtual bool FocusableByKind() const { return false; }
  virtual void ClickAction() {}
  // The look changed: the scene draws again.
  void Changed();
  // Only the look within the object's own bounds changed: the scene draws that part again.
  void ChangedWithin();
  // Tells screen readers of a change (EVENT_OBJECT_STATECHANGE, ...).
  void Announce(DWORD event) const;

 private:
  friend class TvxScene;
  void AttachTo(TvxScene* scene);

  Kind kind_;
  LONG id_;
  TvxObject* parent_ = nullptr;
  TvxScene* scene_ = nullptr;
  std::vector<std::unique_ptr<TvxObject>> children_;
  RectF bounds_;
  bool visible_ = true;
  bool hitTest_ = true;
  bool enabled_ = true;
  bool styled_ = false;
  std::vector<std::unique_ptr<TvxFloatAnimation>> animations_;
};

// The scene's root: paints its fill, if any, over the whole scene.
class TvxBackground : public TvxObject {
 public:
  TvxBackground() : TvxObject(Kind::Background) {}
  Color Fill = 0;
  void Paint(Canvas& c, const RectF& at) override;
};

// A container that never takes the mouse.
class TvxLayout : public TvxObject {
 public:
  TvxLayout() : TvxObject(Kind::Layout) {}

 protected:
  bool TakesMouseByKind() const override { return false; }
};

class TvxRectangle : public TvxObject {
 public:
  TvxRectangle() : TvxObject(Kind::Rectangle) {}
  Color Fill = 0;
  std::string FillPicture;  // resource name; drawn instead of Fill when it loads
  WrapMode FillWrap = WrapMode::Tile;
  Color Stroke = 0;  // 0: no outline
  void Paint(Canvas& c, const RectF& at) override;
};

class TvxImage : public TvxObject {
 public:
  TvxImage() : TvxObject(Kind::Image) {}
  std::string Picture;  // resource name; a missing picture draws nothing
  WrapMode Wrap = WrapMode::Fit;
  void Paint(Canvas& c, const RectF& at) override;
};

// Objects that show a line of text: texts, buttons, the check box and the radio buttons.
class TvxTextControl : public TvxObject {
 public:
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  FontSpec Font;
  Color TextColor = 0xFF000000;
  TextAlign HorzAlign = TextAlign::Center;
  TextAlign VertAlign = TextAlign::Center;

 protected:
  using TvxObject::TvxObject;

 private:
  std::string text_;  // ANSI
};

class TvxText : public TvxTextControl {
 public:
  TvxText() : TvxTextControl(Kind::Text) {}
  void Paint(Canvas& c, const RectF& at) override;
};

class TvxButton : public TvxTextControl {
 public:
  TvxButton() : TvxButton(Kind::Button) {}
  std::string Resource;  // style name; empty: the kind's style
  void Paint(Canvas& c, const RectF& at) override;

 protected:
  explicit TvxButton(Kind kind) : TvxTextControl(kind) { Font = {"Tahoma", 11, false}; }
  bool FocusableByKind() const override { return true; }
};

// A button drawn as one of three pictures by state; it has no caption.
class TvxBitmapStateButton : public TvxButton {
 public:
  TvxBitmapStateButton() : TvxButton(Kind::BitmapStateButton) {}
  std::string NormalPicture, HotPicture, PressedPicture;
  void Paint(Canvas& c, const RectF& at) override;
};

class TvxCheckBox : public TvxTextControl {
 public:
  TvxCheckBox() : TvxTextControl(Kind::CheckBox) { Font = {"Tahoma", 11, false}; }
  bool IsChecked() const { return checked_; }
  // Fires OnChange when the state changes.
  void SetIsChecked(bool checked);
  TNotifyEvent OnChange;
  void Paint(Canvas& c, const RectF& at) override;

 protected:
  bool FocusableByKind() const override { return true; }
  void ClickAction() override { SetIsChecked(!checked_); }

 private:
  bool checked_ = false;
};

class TvxRadioButton : public TvxTextControl {
 public:
  TvxRadioButton() : TvxTextControl(Kind::RadioButton) { Font = {"Tahoma", 11, false}; }
  // Radio buttons of one scene with equal group names form a group: selecting one clears the others.
  std::string GroupName;
  bool IsChecked() const { return checked_; }
  void SetIsChecked(bool checked);
  TNotifyEvent OnChange;
  void Paint(Canvas& c, const RectF& at) override;

 protected:
  bool FocusableByKind() const override { return true; }
  void ClickAction() override { SetIsChecked(true); }

 private:
  bool checked_ = false;
};

// An editable single line of UTF-16 text with a caret and a selection, scrolled sideways to keep the
// caret in view.
class TvxTextBox : public TvxObject {
 public:
  TvxTextBox() : TvxObject(Kind::TextBox) { Font = {"Tahoma", 11, false}; }
  FontSpec Font;
  const std::wstring& Text() const { return text_; }
  // Replaces the text; the caret goes to its end.
  void SetText(const std::wstring& text);

  int CaretPosition() const { return caret_; }
  int SelStart() const { return std::min(caret_, anchor_); }
  int SelLength() const { return std::abs(caret_ - anchor_); }
  std::wstring SelectedText() const;
  // Moves the caret; with extend the selection grows from where it started.
  void MoveCaret(int position, bool extend);
  void SelectAll();
  // Replaces the selection with text (typing, IME results, paste).
  void InsertText(const std::wstring& text);
  void DeleteBackward();
  void DeleteForward();

  // The caret position nearest to x, in window pixels from the box's left edge, by where the text lay
  // when the box was last drawn.
  int CaretIndexAt(float x) const;

  // Also places the text: at the style's inset, scrolled as far as the caret needs.
  void Paint(Canvas& c, const RectF& at) override;

 protected:
  bool FocusableByKind() const override { return true; }

 private:
  std::wstring text_;
  int caret_ = 0;
  int anchor_ = 0;
  // Where the text lay when last drawn, in window pixels: its left edge within the box, and how far
  // it was scrolled.
  float textLeft_ = 0;
  float scroll_ = 0;
};

class TvxProgressBar : public TvxObject {
 public:
  TvxProgressBar() : TvxObject(Kind::ProgressBar) {}
  float Min = 0, Max = 100;
  Orientation Direction = Orientation::Horizontal;
  std::string Resource;  // style name; empty: the kind's style
  float Value() const { return value_; }
  void SetValue(float value);
  void Paint(Canvas& c, const RectF& at) override;

 protected:
  bool TakesMouseByKind() const override { return false; }

 private:
  float value_ = 0;
};

// A value moving from StartValue to StopValue over Duration seconds, repeated when Loop is set. It
// runs by the scene's clock (TvxScene::Clock) from the moment it is started.
class TvxFloatAnimation : public TvxObject, public FloatAnimationSettings {
 public:
  TvxFloatAnimation() : TvxObject(Kind::FloatAnimation) {}
  explicit TvxFloatAnimation(const FloatAnimationSettings& settings)
      : TvxObject(Kind::FloatAnimation), FloatAnimationSettings(settings) {}
  // The value at `elapsed` seconds after the start.
  float ValueAt(double elapsed) const;

  void Start(double now);
  // Gives up its property: it no longer runs nor gives a value.
  void Stop();
  bool Started() const { return started_; }
  double StartedAt() const { return startedAt_; }
  // Still changing its value at `now`; a looping animation never ends.
  bool Running(double now) const { return started_ && (Loop || now < startedAt_ + Duration); }

 protected:
  bool TakesMouseByKind() const override { return false; }

 private:
  bool started_ = false;
  double startedAt_ = 0;
};

}  // namespace scene
