/*
 * Builds the plain-text scene account declared in the header. DescribeScene visits each object
 * through the scene's ForEach and writes the fields every object has. It then passes the line to
 * the object's DescribeFields, which appends its kind's own fields. The local helpers Number, Hex,
 * Pixels and AlignName turn values into the text those fields use.
 */
#include "Describe.h"
#include <cstdio>
#include "Ansi.h"

namespace scene {
namespace {

// "%g" gives the shortest form, with no trailing zeros: 100 becomes "100" and 12.5 becomes "12.5".
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Eight upper-case hex digits, zero-padded, alpha first: 0x80FF0000 becomes "80FF0000".
std::string Hex(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(c));
  return buf;
}

// left,top,right,bottom
std::string Pixels(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

const char* AlignName(TextAlign a) {
  // Any value other than Leading or Trailing is written "center".
  return a == TextAlign::Leading ? "leading" : a == TextAlign::Trailing ? "trailing" : "center";
}

}  // namespace

std::string DescribeScene(const TvxScene& scene, const std::string& sceneName) {
  std::string out;
  scene.ForEach([&](TvxObject& o) {
    const RectF& b = o.Bounds();
    // Root objects have no parent, so the caller's sceneName stands in as their parent.
    std::string line = "name=" + o.Name + "\tkind=" + KindName(o.ObjectKind()) +
                       "\tparent=" + (o.Parent() ? o.Parent()->Name : sceneName) + "\tx=" + Number(b.X) +
                       "\ty=" + Number(b.Y) + "\tw=" + Number(b.Width) + "\th=" + Number(b.Height) +
                       "\tvisible=" + (o.Visible() ? "1" : "0") + "\thittest=" + (o.HitTest() ? "1" : "0") +
                       "\tenabled=" + (o.Enabled() ? "1" : "0") + "\ttag=" + std::to_string(o.Tag) +
                       "\ttab=" + std::to_string(o.TabOrder) + "\tcursor=" +
                       (o.Cursor == CursorKind::Hand ? "hand" : "default") +
                       "\tclient=" + Pixels(scene.ToDevice(o.AbsoluteRect()));
    // The kind's own fields always come after the common ones, so readers can rely on the common
    // fields' order.
    o.DescribeFields(line);
    out += line + "\n";
  });
  return out;
}

void TvxTextControl::DescribeFields(std::string& line) const {
  line += "\ttext=" + Text() + "\tfont=" + Font.Family + "\tsize=" + Number(Font.Size) +
          "\tbold=" + (Font.Bold ? "1" : "0") + "\tcolor=" + Hex(TextColor) + "\thalign=" + AlignName(HorzAlign) +
          "\tvalign=" + AlignName(VertAlign);
}

void TvxCheckBox::DescribeFields(std::string& line) const {
  TvxTextControl::DescribeFields(line);
  line += std::string("\tchecked=") + (IsChecked() ? "1" : "0");
}

void TvxRadioButton::DescribeFields(std::string& line) const {
  TvxTextControl::DescribeFields(line);
  line += std::string("\tchecked=") + (IsChecked() ? "1" : "0") + "\tgroup=" + GroupName;
}

// The text box keeps its text as a wide string, so it is converted to ANSI to match the other text
// fields.
void TvxTextBox::DescribeFields(std::string& line) const { line += "\ttext=" + appkit::WideToAnsi(Text()); }

void TvxProgressBar::DescribeFields(std::string& line) const {
  line += "\tvalue=" + Number(Value()) + "\tmin=" + Number(Min) + "\tmax=" + Number(Max) + "\tresource=" + Resource;
}

void TvxImage::DescribeFields(std::string& line) const {
  // Any wrap mode other than Tile is written "fit".
  line += "\tpicture=" + Picture + "\twrap=" + (Wrap == WrapMode::Tile ? "tile" : "fit");
}

}  // namespace scene
