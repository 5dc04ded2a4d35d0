#include "Describe.h"
#include <cstdio>
#include "Ansi.h"

namespace scene {
namespace {

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string Hex(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(c));
  return buf;
}

const char* AlignName(TextAlign a) {
  return a == TextAlign::Leading ? "leading" : a == TextAlign::Trailing ? "trailing" : "center";
}

}  // namespace

std::string DescribeScene(const TvxScene& scene, const std::string& sceneName) {
  std::string out;
  scene.ForEach([&](TvxObject& o) {
    const RectF& b = o.Bounds();
    std::string line = "name=" + o.Name + "\tkind=" + KindName(o.ObjectKind()) +
                       "\tparent=" + (o.Parent() ? o.Parent()->Name : sceneName) + "\tx=" + Number(b.X) +
                       "\ty=" + Number(b.Y) + "\tw=" + Number(b.Width) + "\th=" + Number(b.Height) +
                       "\tvisible=" + (o.Visible() ? "1" : "0") + "\thittest=" + (o.HitTest() ? "1" : "0") +
                       "\tenabled=" + (o.Enabled() ? "1" : "0") + "\ttag=" + std::to_string(o.Tag) +
                       "\ttab=" + std::to_string(o.TabOrder) + "\tcursor=" +
                       (o.Cursor == CursorKind::Hand ? "hand" : "default");
    if (auto* t = dynamic_cast<const TvxTextControl*>(&o)) {
      line += "\ttext=" + t->Text() + "\tfont=" + t->Font.Family + "\tsize=" + Number(t->Font.Size) +
              "\tbold=" + (t->Font.Bold ? "1" : "0") + "\tcolor=" + Hex(t->TextColor) +
              "\thalign=" + AlignName(t->HorzAlign) + "\tvalign=" + AlignName(t->VertAlign);
    }
    if (auto* c = dynamic_cast<const TvxCheckBox*>(&o)) line += std::string("\tchecked=") + (c->IsChecked() ? "1" : "0");
    if (auto* r = dynamic_cast<const TvxRadioButton*>(&o))
      line += std::string("\tchecked=") + (r->IsChecked() ? "1" : "0") + "\tgroup=" + r->GroupName;
    if (auto* box = dynamic_cast<const TvxTextBox*>(&o)) line += "\ttext=" + appkit::WideToAnsi(box->Text());
    if (auto* p = dynamic_cast<const TvxProgressBar*>(&o))
      line += "\tvalue=" + Number(p->Value()) + "\tmin=" + Number(p->Min) + "\tmax=" + Number(p->Max) +
              "\tresource=" + p->Resource;
    if (auto* i = dynamic_cast<const TvxImage*>(&o))
      line += "\tpicture=" + i->Picture + "\twrap=" + (i->Wrap == WrapMode::Tile ? "tile" : "fit");
    out += line + "\n";
  });
  return out;
}

}  // namespace scene
