#pragma once
// The scene: a tree of objects filling a borderless layered window with per-pixel alpha. What it
// does not paint is fully transparent, and mouse input there reaches the windows beneath. Objects are
// laid out in the design's units (pixels at 96 DPI) and drawn and hit-tested at the window's DPI.
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Objects.h"
#include "Scale.h"
#include "Styles.h"

namespace scene {

class Renderer;
class SceneInput;
class SceneAccessibility;

// What the mouse and keyboard are doing to the scene's objects, as the renderer draws it.
struct Interaction {
  TvxObject* Hot = nullptr;      // under the mouse
  TvxObject* Pressed = nullptr;  // holding the mouse button
  bool PressedInside = false;    // ... and the mouse is still over it
  TvxObject* Focused = nullptr;  // holding the keyboard
  // The focused object shows a focus cue: only once the keyboard has been used, as the system's
  // keyboard cues (WM_UPDATEUISTATE) say.
  bool FocusCues = false;
};

class TvxScene {
 public:
  TvxScene();
  ~TvxScene();
  TvxScene(const TvxScene&) = delete;
  TvxScene& operator=(const TvxScene&) = delete;

  // Adds an object under parent (null: at the top of the scene) and returns it.
  TvxObject& Add(std::unique_ptr<TvxObject> object, TvxObject* parent);
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TvxObject* Root(int index) const { return roots_.at(static_cast<size_t>(index)).get(); }
  TvxObject* Find(const std::string& name) const;
  // Every object, depth first in drawing order.
  void ForEach(const std::function<void(TvxObject&)>& visit) const;

  TvxResources* StyleBook = nullptr;
  const Style* StyleOf(const TvxObject& object) const;

  // Resolves docking and margins for the whole tree.
  void Realign();
  // The topmost object that takes the mouse at a point of the window's client area (in pixels), or
  // null: the one whose pixels (ToDevice) hold the point.
  TvxObject* ObjectAtPoint(float x, float y) const;

  // Binds the scene to its window (made layered here), sized width x height in design units at the
  // window's DPI, and draws it.
  void Attach(HWND window, int width, int height);
  // The window's DPI the scene is drawn at (96 until it has a window).
  const DisplayScale& Scale() const { return scale_; }
  // The window pixels a rectangle of the scene (in design units, such as an object's AbsoluteRect)
  // covers at that DPI: where it is drawn and where it takes the mouse.
  RECT ToDevice(const RectF& design) const { return scale_.Pixels(design); }
  HWND Window() const { return window_; }
  // Handles what the scene handles of the window's messages; false leaves the message to the window.
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // Draws again soon (once, for any number of changes before that): everything, or only an area in
  // design units.
  void Invalidate();
  void Invalidate(const RectF& area);
  // Draws an object's area again soon: for a change of its look that stays within its bounds (its
  // hover, press or focus). Nothing for an object that is not shown or null.
  void Invalidate(const TvxObject* object);
  // Draws everything now.
  void Render();
  // Draws the next frame of the running animations now: only the areas of the objects they change.
  void RenderFrame();
  // Alpha of the drawn pixel at a client point: 0 where nothing is painted.
  BYTE AlphaAt(int x, int y) const;
  // Width of the first `count` characters of text in font, as the scene draws it, in window pixels;
  // 0 while the scene has no window.
  float TextWidth(const FontSpec& font, const std::wstring& text, int count) const;

  // While an animation of a visible object runs, a timer of the window with this id draws a frame
  // every kFrameInterval milliseconds; otherwise no timer runs. The id is odd, so it never equals
  // the ids of the form's own timers, which are addresses.
  static constexpr UINT_PTR kFrameTimer = 0x5343454F;
  static constexpr UINT kFrameInterval = 25;
  bool FrameClockRunning() const { return frameClockRunning_; }

  const Interaction& State() const { return state_; }
  Interaction& MutableState() { return state_; }
  void SetFocused(TvxObject* object);
  // Tells screen readers what changed of an object (a WinEvent: EVENT_OBJECT_STATECHANGE, ...).
  void Announce(const TvxObject& object, DWORD event) const;
  // The clock animations run by, in seconds: by default the time since the scene was created.
  double Clock() const;
  // Replaces that clock (tests and measurements drive animations with their own).
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  Renderer* GetRenderer() const { return renderer_.get(); }

 private:
  static void RealignChildren(TvxObject& parent);
  // The window's client area in pixels.
  RECT WindowPixels() const { return ToDevice(RectF{0, 0, static_cast<float>(width_), static_cast<float>(height_)}); }
  // Draws anew at another DPI: the window's pixels are made again at their new size.
  void Rescale(UINT dpi);
  // Visible objects take their styles before they are first drawn.
  void ApplyStyles();
  // Where visible objects with a running animation lie, in window pixels.
  std::vector<RECT> AnimatedAreas(double now) const;
  void Paint(const RECT* area);
  void UpdateFrameClock(bool animating);

  std::vector<std::unique_ptr<TvxObject>> roots_;
  Interaction state_;
  HWND window_ = nullptr;
  int width_ = 0, height_ = 0;  // design units
  DisplayScale scale_;
  bool renderPending_ = false;  // a render message is on its way
  bool fullPending_ = false;
  RECT dirty_{};  // what the render message is to draw when not everything
  std::vector<RECT> animated_;  // the areas the last frame's animations changed
  bool frameClockRunning_ = false;
  std::function<double()> clock_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SceneInput> input_;
  std::unique_ptr<SceneAccessibility> accessibility_;
};

}  // namespace scene
