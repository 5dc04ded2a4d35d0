#pragma once
// The style book: named looks that the stock controls are drawn with.
#include <map>
#include <string>
#include "Objects.h"

namespace scene {

// The values a style gives the renderer for one kind of control.
struct Style {
  Color Fill = 0;          // the control's box (button face, check box square, text box, bar track)
  Color Outline = 0;       // 0: none
  Color Text = 0;          // 0: the control's own text colour
  Color Mark = 0;          // check mark, radio dot, progress indicator
  Color Selection = 0;     // text box selection
  float Radius = 0;        // corner radius of the box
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

}  // namespace scene
