// The wizard's form as the program builds it, hosted by this test program, for what no user sees: the
// object tree against the design, the setup state at creation, a click where a hidden page lies, and
// the form's accessible object once the form has gone.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <shlobj.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "AccessibleReader.h"
#include "Ansi.h"
#include "InstallDriver.h"
#include "SetupDriver.h"
#include "TestSupport.h"
#include "UnitMain.h"

namespace {

using Fields = std::map<std::string, std::string>;

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string Hex(scene::Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(c));
  return buf;
}

const char* AlignName(scene::TextAlign a) {
  return a == scene::TextAlign::Leading ? "leading" : a == scene::TextAlign::Trailing ? "trailing" : "center";
}

// What the design sets of an object, as text.
Fields FieldsOf(const scene::TvxObject& o) {
  using namespace scene;
  const RectF& b = o.Bounds();
  Fields f = {{"kind", KindName(o.ObjectKind())},
              {"parent", o.Parent() ? o.Parent()->Name : "vxScene1"},
              {"place", Number(b.X) + "," + Number(b.Y) + " " + Number(b.Width) + "x" + Number(b.Height)},
              {"visible", o.Visible() ? "1" : "0"},
              {"hittest", o.HitTest() ? "1" : "0"},
              {"enabled", o.Enabled() ? "1" : "0"},
              {"tab", std::to_string(o.TabOrder)},
              {"cursor", o.Cursor == CursorKind::Hand ? "hand" : "default"}};
  if (auto* t = dynamic_cast<const TvxTextControl*>(&o)) {
    f.insert({{"text", t->Text()},
              {"font", t->Font.Family},
              {"size", Number(t->Font.Size)},
              {"bold", t->Font.Bold ? "1" : "0"},
              {"color", Hex(t->TextColor)},
              {"halign", AlignName(t->HorzAlign)},
              {"valign", AlignName(t->VertAlign)}});
  }
  if (auto* c = dynamic_cast<const TvxCheckBox*>(&o)) f["checked"] = c->IsChecked() ? "1" : "0";
  if (auto* p = dynamic_cast<const TvxProgressBar*>(&o))
    f.insert({{"value", Number(p->Value())}, {"max", Number(p->Max)}, {"resource", p->Resource}});
  if (auto* i = dynamic_cast<const TvxImage*>(&o))
    f.insert({{"picture", i->Picture}, {"wrap", i->Wrap == WrapMode::Tile ? "tile" : "fit"}});
  return f;
}

class Design : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TFormMain>();
    FormMain = form_.get();
  }
  void TearDown() override {
    FormMain = nullptr;
    form_.reset();
  }

  testsupport::ComApartment apartment_;  // for the accessible object, before the form and after it
  std::unique_ptr<TFormMain> form_;
};

}  // namespace

// Spot checks of the object tree against the design: kinds, parents, resolved geometry, texts, states.
TEST_F(Design, ObjectTreeMatchesTheDesign) {
  struct Row {
    const char *name, *kind, *parent, *place;
    Fields more;
  };
  const Row rows[] = {
      {"Root1", "TvxBackground", "vxScene1", "0,0 854x602", {{"hittest", "0"}}},
      {"LayoutBody", "TvxLayout", "Root1", "135,118 550x400", {}},
      {"Image3", "TvxImage", "LayoutBody", "544,0 6x400", {{"picture", "BORDER_RIGHT"}}},
      {"Rectangle1", "TvxRectangle", "LayoutBody", "6,0 538x400", {{"hittest", "0"}}},
      {"BitmapStateButton2", "TvxBitmapStateButton", "LayoutTop", "516,0 28x23", {{"tab", "1"}}},
      {"Text1", "TvxText", "Rectangle1", "121,19 342x26",
       {{"text", "Hi~ \xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Nimbara\xA3\xA1"},  // Hi~ 欢迎使用Nimbara！
        {"color", "FFFFFFFF"}, {"bold", "1"}, {"size", "14"}, {"font", "\xCB\xCE\xCC\xE5"}, {"hittest", "0"},
        {"halign", "leading"}}},
      {"Layout2", "TvxLayout", "Rectangle1", "0,0 538x400", {{"visible", "0"}}},
      {"btnKSAZ", "TvxButton", "Layout1", "448,366 80x27",
       {{"text", "\xBF\xEC\xCB\xD9\xB0\xB2\xD7\xB0"}, {"enabled", "1"}, {"font", "Tahoma"}, {"size", "11"}}},
      {"CheckBox1", "TvxCheckBox", "Layout1", "14,370 116x19", {{"checked", "1"}, {"cursor", "hand"}}},
      {"btnZDY", "TvxText", "Layout1", "385,369 50x22",
       {{"color", "FF1D758E"}, {"size", "12"}, {"hittest", "1"}, {"halign", "center"}, {"cursor", "hand"}}},
      {"Text4", "TvxText", "Layout1", "120,374 67x15", {{"cursor", "hand"}, {"valign", "leading"}}},
      {"Image6", "TvxImage", "Layout4", "-4,117 547x240", {{"wrap", "tile"}, {"hittest", "0"}}},
      {"Image7", "TvxImage", "Image6", "330,196 200x27", {}},
      {"Text5", "TvxText", "Layout3", "68,138 366x23", {{"valign", "trailing"}, {"color", "FF000000"}}},
      {"btnOver", "TvxButton", "Layout3", "448,366 80x27", {{"enabled", "0"}, {"text", "\xCD\xEA\xB3\xC9"}}},  // 完成
      {"ProgressBar1", "TvxProgressBar", "Layout3", "33,301 420x11",
       {{"value", "0"}, {"max", "100"}, {"resource", "ProgressBar1Style1"}}},
      {"BitmapStateButton5", "TvxBitmapStateButton", "Layout5", "89,0 74x74", {{"hittest", "0"}}},
      {"BitmapStateButton7", "TvxBitmapStateButton", "Layout5", "287,0 74x74", {}},
      {"Image8", "TvxImage", "Layout2", "-4,117 546x240", {}},
      {"TextBox2_path", "TvxTextBox", "Image8", "85,78 329x22", {{"tab", "1"}}},
      {"Button4", "TvxButton", "Image8", "422,78 80x22", {{"text", "\xE4\xAF\xC0\xC0. . ."}}},  // 浏览. . .
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const scene::TvxObject* o = form_->vxScene1->Find(row.name);
    ASSERT_TRUE(o);
    const Fields f = FieldsOf(*o);
    EXPECT_EQ(f.at("kind"), row.kind);
    EXPECT_EQ(f.at("parent"), row.parent);
    EXPECT_EQ(f.at("place"), row.place);
    for (const auto& [key, value] : row.more) EXPECT_EQ(f.at(key), value) << key;
  }
  // Children of the body rectangle in drawing order: the pages over the pictures, Layout2 topmost.
  std::vector<std::string> underBody;
  for (int i = 0; i < form_->Rectangle1->ChildrenCount(); ++i) underBody.push_back(form_->Rectangle1->Children(i)->Name);
  EXPECT_EQ(underBody, (std::vector<std::string>{"Image1", "Text1", "Text2", "Image4", "Layout1", "Layout4",
                                                 "Layout3", "Layout2"}));
}

// Every caption the design gives, byte for byte in code page 936.
TEST_F(Design, EveryCaptionIsTheDesignsText) {
  const std::pair<const char*, std::string> captions[] = {
      {"Text1", "Hi~ \xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Nimbara\xA3\xA1"},  // Hi~ 欢迎使用Nimbara！
      {"Text2", "\xB2\xEE\xC2\xC3\xB3\xF6\xD0\xD0\xA1\xA2\xC2\xC3\xD3\xCE\xB7\xFE\xCE\xF1\xD2\xBB\xD2\xBB\xC7\xE1"
                "\xCB\xC9\xB8\xE3\xB6\xA8\xA3\xAC\xBF\xEC\xC0\xD6\xB3\xF6\xD0\xD0\xA3\xA1"},  // 差旅出行、旅游服务一一轻松搞定，快乐出行！
      {"btnKSAZ", "\xBF\xEC\xCB\xD9\xB0\xB2\xD7\xB0"},                          // 快速安装
      {"CheckBox1", "\xCE\xD2\xD2\xD1\xD4\xC4\xB6\xC1\xB2\xA2\xCD\xAC\xD2\xE2"},  // 我已阅读并同意
      {"btnZDY", "\xD7\xD4\xB6\xA8\xD2\xE5"},                                    // 自定义
      {"Text4", "\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9"},                            // 许可协议
      {"RadioButton1", "\xC9\xBE\xB3\xFDNimbara\xC8\xED\xBC\xFE\xCD\xBC\xB1\xEA"},  // 删除Nimbara软件图标
      {"RadioButton2", "\xD0\xDE\xB8\xB4\xC8\xED\xBC\xFE"},                      // 修复软件
      {"RadioButton3", "\xC9\xBE\xB3\xFDNimbara\xC8\xED\xBC\xFE"},                // 删除Nimbara软件
      {"Button2", "\xC8\xA1\xCF\xFB"},                                            // 取消
      {"Button3", "\xCF\xC2\xD2\xBB\xB2\xBD"},                                   // 下一步
      {"Text5", "\xA1\xBENimbara\xA1\xBF \xCE\xAA\xC4\xFA\xCC\xE1\xB9\xA9\xB9\xDC\xBC\xD2\xCA\xBD\xB5\xC4\xB2\xEE"
                "\xC2\xC3\xB7\xFE\xCE\xF1\xA3\xAC"},  // 【Nimbara】 为您提供管家式的差旅服务，
      {"Text6", "\xC4\xFA\xD7\xE3\xB2\xBB\xB3\xF6\xBB\xA7\xBC\xB4\xBF\xC9\xCF\xED\xCA\xDC\xCE\xE5\xD0\xC7\xBC\xB6"
                "\xB0\xE3\xB5\xC4\xD6\xC1\xC9\xD0\xB7\xFE\xCE\xF1\xA3\xA1"},  // 您足不出户即可享受五星级般的至尚服务！
      {"btnOver", "\xCD\xEA\xB3\xC9"},                                           // 完成
      {"Button4", "\xE4\xAF\xC0\xC0. . ."},                                       // 浏览. . .
      {"Button5", "\xC9\xCF\xD2\xBB\xB2\xBD"},                                   // 上一步
      {"Button6", "\xCF\xC2\xD2\xBB\xB2\xBD"},                                   // 下一步
  };
  for (const auto& [name, text] : captions) {
    const scene::TvxObject* o = form_->vxScene1->Find(name);
    ASSERT_TRUE(o) << name;
    EXPECT_EQ(FieldsOf(*o).at("text"), text) << name;
  }
}

// Right after creation, without an installation or an argument: both folders are Program Files and the
// path box shows it, nothing has progressed, the repair flag is off, the timer is off at 1 ms, and the
// welcome page is shown with the first maintenance choice selected behind it.
TEST_F(Design, SetupStateAtCreation) {
  const std::string programFiles = testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES);
  EXPECT_EQ(form_->InstallDir, programFiles);
  EXPECT_EQ(form_->BaseDir, programFiles);
  EXPECT_EQ(appkit::WideToAnsi(form_->TextBox2_path->Text()), programFiles);
  EXPECT_EQ(form_->ProgressCount, 0);
  EXPECT_EQ(form_->btnKSAZ->Tag, 0);
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(form_->Timer1->Interval(), 1u);
  EXPECT_TRUE(form_->Layout1->Visible());
  EXPECT_FALSE(form_->Layout4->Visible());
  EXPECT_TRUE(form_->RadioButton1->IsChecked());
  EXPECT_FALSE(form_->RadioButton3->IsChecked());
}

// A click where a choice of the hidden maintenance page lies reaches nothing there.
TEST_F(Design, HiddenPageTakesNoClicks) {
  form_->Show();
  testsupport::Pump(500);
  RECT window;
  GetWindowRect(form_->Handle(), &window);
  const scene::RectF r = form_->RadioButton3->AbsoluteRect();
  const POINT at{window.left + static_cast<LONG>(r.X) + 6, window.top + static_cast<LONG>(r.Y + r.Height / 2)};
  for (const DWORD flags : {DWORD{0}, DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
    testsupport::MouseAt(at, flags);
    testsupport::Pump(300);
  }
  EXPECT_TRUE(form_->RadioButton1->IsChecked());
  EXPECT_FALSE(form_->RadioButton3->IsChecked());
}

// A reader that still holds the form's accessible object after the form has gone is told so on every
// call; nothing reaches the freed scene.
TEST_F(Design, AccessibleObjectOfAGoneFormIsNotConnected) {
  appkit::ComPtr<IAccessible> client;
  ASSERT_EQ(AccessibleObjectFromWindow(form_->Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       client.put_void()),
            S_OK);
  LONG count = 0;
  ASSERT_EQ(client->get_accChildCount(&count), S_OK);
  EXPECT_GT(count, 0);

  FormMain = nullptr;
  form_.reset();
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  VARIANT out;
  LONG x, y, w, h;
  EXPECT_EQ(client->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->get_accState(self, &out), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->accLocation(&x, &y, &w, &h, self), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->accHitTest(300, 300, &out), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->get_accFocus(&out), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->accDoDefaultAction(self), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(name, nullptr);
}
