#pragma once
// The style book: named looks that the stock controls are drawn with. Lengths are in the design's
// units (pixels at 96 DPI); the painters get them in window pixels (ScaledStyle).
#include <map>
#include <string>
#include <vector>
#include "Objects.h"

namespace scene {

struct GradientStop {
  Color Argb;
  float Offset;  // 0 at the start of the gradient, 1 at its end
};

// One colour, or a linear gradient through its stops: top to bottom, or left to right when Horizontal.
// No stops: nothing is filled.
struct Brush {
  std::vector<GradientStop> Stops{};
  bool Horizontal = false;
};

// A rounded rectangle with a fill and an optional outline inside its bounds.
struct Shape {
  Brush Fill{};
  Color Outline = 0;  // 0: none
  float OutlineWidth = 1;
  float Radius = 0;
};

struct Shadow {
  Color Argb = 0;  // 0: none
  float OffsetX = 0, OffsetY = 0;
  float Rim = 0.5f;  // the fainter band around it
};

// A soft glow along the inside of a shape's edge.
struct Glow {
  Color Argb = 0;  // 0: none
  float Softness = 0;  // 1 reaches 10 pixels in (at 96 DPI)
  float Opacity = 1;
};

// The values a style gives the renderer for one kind of control. Controls use the parts that apply
// to their kind.
struct Style {
  // The control's body: button face, check box square, radio circle, text box, progress bar track.
  Shape Box{};
  // Check box and radio button: the side of the box at the control's left, which the caption
  // follows; 0: the box fills the control.
  float BoxSize = 0;
  bool Round = false;  // the box is a circle
  Shadow BoxShadow{};
  Glow PressedGlow{};
  // Caption margins of a button; the text inset of a text box.
  Margins Content{};
  Color Text = 0;  // 0: the control's own text colour
  Color Selection = 0;
  // The check box's tick or the radio button's dot, drawn in this colour at the opacity of the
  // animated property "Mark.Opacity" (0 cleared, 1 set, when no animation has run).
  Color Mark = 0;
  float MarkSize = 0;  // side of the radio button's dot
  // Animations the control takes with the style, of the properties "Mark.Opacity" and
  // "Highlight.Position.X".
  std::vector<FloatAnimationSettings> Animations{};
  // Progress bar: the indicator ("hindicator", or "vindicator" on a vertical bar) inside the track,
  // its length following the value.
  Shape Indicator{};
  Margins IndicatorMargin{};
  // A band inside the indicator, clipped to it less HighlightInset at both ends, whose left edge lies
  // at the animated property "Highlight.Position.X" from the indicator's left.
  Shape Highlight{};
  float HighlightWidth = 0;
  float HighlightInset = 0;
};

class TvxResources {
 public:
  void Add(const std::string& name, const Style& style) { styles_[name] = style; }
  const Style* Find(const std::string& name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Style> styles_;
};

// The style a control takes: its Resource setting when it has one, otherwise the one named after its
// kind ("buttonstyle", "checkboxstyle", ...).
std::string StyleNameFor(const TvxObject& object);

class DisplayScale;
// The style with its lengths in window pixels at a scale: outlines, insets, sides, offsets and the
// highlight band in whole pixels, so that they stay crisp; radii as they come.
Style ScaledStyle(const Style& style, const DisplayScale& scale);

}  // namespace scene
