/*
 * Holds the wizard window's whole design as one constant: window class, position and client size,
 * style book entries, timer settings, and every scene object with its parent, bounds, text,
 * pictures and handlers, grouped by page. Parents always precede their children in the list. The
 * four pages are client-docked layouts of the same size over Rectangle1. Only Layout1, the welcome
 * page, starts visible; Layout4, Layout3 and Layout2 start hidden. FormMainDesign hands the
 * constant out by reference.
 */
#include "FormDesign.h"
#include <stdexcept>
#include <type_traits>
#include "UnitMain.h"

namespace {

// Serves as ObjectDesign::Member. Member is a pointer to one of TFormMain's object pointer fields,
// such as &TFormMain::Root1. The field's scene class is taken from its type, the new object is
// cast to that class, and the result is stored in the form.
template <auto Member>
void Field(TFormMain& form, scene::TvxObject& object) {
  using Object = std::remove_pointer_t<std::remove_reference_t<decltype(form.*Member)>>;
  // A failed cast stores null, so the member is never left pointing at an object of another kind.
  form.*Member = dynamic_cast<Object*>(&object);
  // The message uses object.Name, so the object's Name must be set before Field is called on it.
  if (!(form.*Member)) throw std::logic_error("the form design's " + object.Name + " is not of its member's kind");
}

using scene::Align;
using scene::Kind;
using scene::TextAlign;
using scene::WrapMode;

// 宋体
#define SONG "\xCB\xCE\xCC\xE5"
// Text colour of the two link-like texts on the welcome page, btnZDY and Text4.
constexpr scene::Color kLink = 0xFF1D758E;
// Used for the headings Text1 and Text2, which are drawn over the body fill.
constexpr scene::Color kWhite = 0xFFFFFFFF;

// The styles the window's stock controls take, by kind name or Resource.
std::vector<StyleDesign> WindowStyles() {
  // Called once, from kDesign's initialiser. Fills are lists of colour and offset stops running
  // from 0 to 1. Each animation names a property, the state that starts it, its start and end
  // values, a duration and a repeat flag. The check box clears its mark at once, while the radio
  // button fades it out over 0.1 as well. The progress highlight moves its X from -50 to 800 over
  // 4 and repeats while visible, crossing the whole 420-wide bar.
  return {
        {"buttonstyle",
         {.Box = {.Fill = {{{0xFFFCFCFC, 0}, {0xFFB8B8B8, 1}}}, .Outline = 0xFF525252, .Radius = 3},
          .PressedGlow = {.Argb = 0xFF4F4848, .Softness = 0.4f, .Opacity = 0.9f},
          .Content = {5, 2, 5, 2}}},
        {"checkboxstyle",
         {.Box = {.Fill = {{{0xFFE8ECF1, 0}, {0xFF879BB1, 0.498f}, {0xFFE4E7ED, 0.956f}, {0xFF8793B1, 1}}},
                  .Outline = 0xFF6E7FAB,
                  .Radius = 2},
          .BoxSize = 13,
          .BoxShadow = {.Argb = 0x35000000, .OffsetX = 1, .OffsetY = 1},
          .Mark = 0xFF111111,
          // The tick fades in when set and is gone at once when cleared.
          .Animations = {{"Mark.Opacity", "IsChecked=true", 0, 1, 0.1, false},
                         {"Mark.Opacity", "IsChecked=false", 1, 0, 0, false}}}},
        {"radiobuttonstyle",
         {.Box = {.Fill = {{{0xFFF1F3F5, 0}, {0xFF879BB1, 0.498f}, {0xFFEDEEF3, 0.956f}, {0xFF8793B1, 1}}},
                  .Outline = 0xFF6E7FAB},
          .BoxSize = 13,
          .Round = true,
          .BoxShadow = {.Argb = 0x35000000, .OffsetX = 1, .OffsetY = 1},
          .Mark = 0xFF111111,
          .MarkSize = 5,
          .Animations = {{"Mark.Opacity", "IsChecked=true", 0, 1, 0.1, false},
                         {"Mark.Opacity", "IsChecked=false", 1, 0, 0.1, false}}}},
        {"textboxstyle",
         {.Box = {.Fill = {{{0xFFFFFFFF, 0}}}, .Outline = 0xFFC1C1C1},
          .Content = {4, 4, 4, 4},
          .Text = 0xFF373737,
          .Selection = 0x80879BB1}},
        // The set's stock progress bar with rounded corners and a highlight sweeping the indicator.
        {"ProgressBar1Style1",
         {.Box = {.Fill = {{{0xFFF8F8F8, 0}, {0xFFE7E7E7, 0.4836f}, {0xFFFFFFFF, 1}}},
                  .Outline = 0xFFA2A2A2,
                  .Radius = 5},
          .Animations = {{"Highlight.Position.X", "IsVisible=true", -50, 800, 4, true}},
          .Indicator = {.Fill = {{{0xFFB8BBC1, 0}, {0xFFA0A7B1, 0.498f}, {0xFFDCE4ED, 1}}}, .Radius = 4},
          .IndicatorMargin = {1, 1, 1, 1},
          .Highlight = {.Fill = {.Stops = {{0x002672B8, 0}, {0x5A808080, 0.5f}, {0x00085188, 1}}, .Horizontal = true},
                        .Radius = 9},
          .HighlightWidth = 62,
          .HighlightInset = 2}},
    };
}

// Bounds are parent-relative and already resolved. Rectangle1 sits at x 6 between the 6-wide
// Image2 and Image3, so its width is 550 - 6 - 6 = 538. Image6 docks to the bottom with margins
// -4, -5 and 43, giving x -4, width 538 + 4 + 5 = 547 and bottom 117 + 240 = 357 = 400 - 43. In
// Layout5, Left docking adds each left margin: 74 + 15 = 89, 89 + 74 + 30 = 193, 193 + 74 + 20 =
// 287.
const FormDesign kDesign{
    .ClassName = L"TFormMain",
    .Left = 243,
    .Top = 138,
    .ClientWidth = 854,
    .ClientHeight = 602,
    .Caption = "",
    .SceneName = "vxScene1",
    .StyleBookName = "vxResources1",
    .Styles = WindowStyles(),
    .TimerName = "Timer1",
    .TimerEnabled = false,
    .TimerInterval = 1,
    .OnTimer = &TFormMain::Timer1Timer,
    .Objects =
        {
            // Frame of the window.
            {.Name = "Root1", .Member = Field<&TFormMain::Root1>,
             .Kind = Kind::Background, .Parent = "vxScene1", .Bounds = {0, 0, 854, 602},
             .HitTest = false},
            {.Name = "LayoutBody", .Member = Field<&TFormMain::LayoutBody>,
             .Kind = Kind::Layout, .Parent = "Root1", .Bounds = {135, 118, 550, 400}},
            {.Name = "Image3", .Member = Field<&TFormMain::Image3>,
             .Kind = Kind::Image, .Parent = "LayoutBody", .Bounds = {544, 0, 6, 400},
             .Alignment = Align::Right, .Picture = "BORDER_RIGHT"},
            {.Name = "Image2", .Member = Field<&TFormMain::Image2>,
             .Kind = Kind::Image, .Parent = "LayoutBody", .Bounds = {0, 0, 6, 400},
             .Alignment = Align::Left, .Picture = "BORDER_LEFT"},
            {.Name = "Rectangle1", .Member = Field<&TFormMain::Rectangle1>,
             .Kind = Kind::Rectangle, .Parent = "LayoutBody", .Bounds = {6, 0, 538, 400},
             .Alignment = Align::Client, .HitTest = false, .Picture = "BODY_FILL", .Wrap = WrapMode::Tile,
             // Shown where the fill picture is missing, so the body is always painted.
             .Fill = 0xFFE8F1FA},
            {.Name = "LayoutTop", .Member = Field<&TFormMain::LayoutTop>,
             .Kind = Kind::Layout, .Parent = "LayoutBody", .Bounds = {0, 0, 550, 29}},
            // 最小化
            {.Name = "BitmapStateButton1", .Member = Field<&TFormMain::BitmapStateButton1>,
             .Kind = Kind::BitmapStateButton, .Parent = "LayoutTop", .Bounds = {489, 0, 28, 23},
             .AccessibleName = "\xD7\xEE\xD0\xA1\xBB\xAF", .TabOrder = 0, .Picture = "MIN_NORMAL", .HotPicture = "MIN_HOT",
             .PressedPicture = "MIN_PRESSED", .OnClick = &TFormMain::BitmapStateButton1Click},
            // 关闭
            {.Name = "BitmapStateButton2", .Member = Field<&TFormMain::BitmapStateButton2>,
             .Kind = Kind::BitmapStateButton, .Parent = "LayoutTop", .Bounds = {516, 0, 28, 23},
             .AccessibleName = "\xB9\xD8\xB1\xD5", .TabOrder = 1, .Picture = "CLOSE_NORMAL", .HotPicture = "CLOSE_HOT",
             .PressedPicture = "CLOSE_PRESSED", .OnClick = &TFormMain::BitmapStateButton2Click},

            // On every page.
            {.Name = "Image1", .Member = Field<&TFormMain::Image1>,
             .Kind = Kind::Image, .Parent = "Rectangle1", .Bounds = {24, 9, 89, 92},
             .HitTest = false, .Picture = "MASCOT"},
            // Hi~ 欢迎使用Nimbara！
            {.Name = "Text1", .Member = Field<&TFormMain::Text1>,
             .Kind = Kind::Text, .Parent = "Rectangle1", .Bounds = {121, 19, 342, 26},
             .Text = "Hi~ \xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Nimbara\xA3\xA1", .HitTest = false,
             .Font = {SONG, 14, true}, .TextColor = kWhite, .HorzAlign = TextAlign::Leading},
            // 差旅出行、旅游服务一一轻松搞定，快乐出行！
            {.Name = "Text2", .Member = Field<&TFormMain::Text2>,
             .Kind = Kind::Text, .Parent = "Rectangle1", .Bounds = {118, 38, 342, 26},
             .Text = "\xB2\xEE\xC2\xC3\xB3\xF6\xD0\xD0\xA1\xA2\xC2\xC3\xD3\xCE\xB7\xFE\xCE\xF1\xD2\xBB\xD2\xBB\xC7"
                     "\xE1\xCB\xC9\xB8\xE3\xB6\xA8\xA3\xAC\xBF\xEC\xC0\xD6\xB3\xF6\xD0\xD0\xA3\xA1",
             .HitTest = false, .Font = {SONG, 14, true}, .TextColor = kWhite, .HorzAlign = TextAlign::Leading},
            {.Name = "Image4", .Member = Field<&TFormMain::Image4>,
             .Kind = Kind::Image, .Parent = "Rectangle1", .Bounds = {413, 270, 130, 87},
             .Picture = "TRAVELLER"},
            {.Name = "Layout1", .Member = Field<&TFormMain::Layout1>,
             .Kind = Kind::Layout, .Parent = "Rectangle1", .Bounds = {0, 0, 538, 400},
             .Alignment = Align::Client},
            {.Name = "Layout4", .Member = Field<&TFormMain::Layout4>,
             .Kind = Kind::Layout, .Parent = "Rectangle1", .Bounds = {0, 0, 538, 400},
             .Alignment = Align::Client, .Visible = false},
            {.Name = "Layout3", .Member = Field<&TFormMain::Layout3>,
             .Kind = Kind::Layout, .Parent = "Rectangle1", .Bounds = {0, 0, 538, 400},
             .Alignment = Align::Client, .Visible = false},
            {.Name = "Layout2", .Member = Field<&TFormMain::Layout2>,
             .Kind = Kind::Layout, .Parent = "Rectangle1", .Bounds = {0, 0, 538, 400},
             .Alignment = Align::Client, .Visible = false},

            // Welcome page.
            // 快速安装
            {.Name = "btnKSAZ", .Member = Field<&TFormMain::btnKSAZ>,
             .Kind = Kind::Button, .Parent = "Layout1", .Bounds = {448, 366, 80, 27},
             .Text = "\xBF\xEC\xCB\xD9\xB0\xB2\xD7\xB0", .Tag = 0, .TabOrder = 0, .OnClick = &TFormMain::btnKSAZClick},
            // 我已阅读并同意
            {.Name = "CheckBox1", .Member = Field<&TFormMain::CheckBox1>,
             .Kind = Kind::CheckBox, .Parent = "Layout1", .Bounds = {14, 370, 116, 19},
             .Text = "\xCE\xD2\xD2\xD1\xD4\xC4\xB6\xC1\xB2\xA2\xCD\xAC\xD2\xE2", .Checked = true, .TabOrder = 1,
             .HandCursor = true, .HorzAlign = TextAlign::Leading, .OnChange = &TFormMain::CheckBox1Change},
            {.Name = "Image5", .Member = Field<&TFormMain::Image5>,
             .Kind = Kind::Image, .Parent = "Layout1", .Bounds = {105, 119, 308, 97},
             .HitTest = false, .Picture = "SLOGAN"},
            // 自定义
            {.Name = "btnZDY", .Member = Field<&TFormMain::btnZDY>,
             .Kind = Kind::Text, .Parent = "Layout1", .Bounds = {385, 369, 50, 22},
             .Text = "\xD7\xD4\xB6\xA8\xD2\xE5", .HandCursor = true, .Font = {SONG, 12, false}, .TextColor = kLink,
             .OnClick = &TFormMain::btnZDYClick},
            // 许可协议
            {.Name = "Text4", .Member = Field<&TFormMain::Text4>,
             .Kind = Kind::Text, .Parent = "Layout1", .Bounds = {120, 374, 67, 15},
             .Text = "\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9", .HandCursor = true, .Font = {SONG, 12, false},
             .TextColor = kLink, .HorzAlign = TextAlign::Leading, .VertAlign = TextAlign::Leading},

            // Maintenance page.
            {.Name = "Image6", .Member = Field<&TFormMain::Image6>,
             .Kind = Kind::Image, .Parent = "Layout4", .Bounds = {-4, 117, 547, 240},
             .Alignment = Align::Bottom, .Margin = {-4, 0, -5, 43}, .HitTest = false, .Picture = "PANEL",
             .Wrap = WrapMode::Tile},
            {.Name = "Image7", .Member = Field<&TFormMain::Image7>,
             .Kind = Kind::Image, .Parent = "Image6", .Bounds = {330, 196, 200, 27},
             .HitTest = false, .Picture = "HAND_SLOGAN"},
            // 删除Nimbara软件图标
            {.Name = "RadioButton1", .Member = Field<&TFormMain::RadioButton1>,
             .Kind = Kind::RadioButton, .Parent = "Layout4", .Bounds = {71, 143, 311, 19},
             .Text = "\xC9\xBE\xB3\xFDNimbara\xC8\xED\xBC\xFE\xCD\xBC\xB1\xEA", .Checked = true, .TabOrder = 1,
             .HandCursor = true, .HorzAlign = TextAlign::Leading},
            // 修复软件
            {.Name = "RadioButton2", .Member = Field<&TFormMain::RadioButton2>,
             .Kind = Kind::RadioButton, .Parent = "Layout4", .Bounds = {71, 179, 311, 19},
             .Text = "\xD0\xDE\xB8\xB4\xC8\xED\xBC\xFE", .TabOrder = 2, .HandCursor = true,
             .HorzAlign = TextAlign::Leading},
            // 删除Nimbara软件
            {.Name = "RadioButton3", .Member = Field<&TFormMain::RadioButton3>,
             .Kind = Kind::RadioButton, .Parent = "Layout4", .Bounds = {71, 214, 311, 19},
             .Text = "\xC9\xBE\xB3\xFDNimbara\xC8\xED\xBC\xFE", .TabOrder = 3, .HandCursor = true,
             .HorzAlign = TextAlign::Leading},
            // 取消
            {.Name = "Button2", .Member = Field<&TFormMain::Button2>,
             .Kind = Kind::Button, .Parent = "Layout4", .Bounds = {379, 366, 75, 27},
             .Text = "\xC8\xA1\xCF\xFB", .TabOrder = 4, .OnClick = &TFormMain::Button2Click},
            // 下一步
            {.Name = "Button3", .Member = Field<&TFormMain::Button3>,
             .Kind = Kind::Button, .Parent = "Layout4", .Bounds = {460, 366, 75, 27},
             .Text = "\xCF\xC2\xD2\xBB\xB2\xBD", .TabOrder = 5, .OnClick = &TFormMain::Button3Click},

            // Progress page.
            // 【Nimbara】 为您提供管家式的差旅服务，
            {.Name = "Text5", .Member = Field<&TFormMain::Text5>,
             .Kind = Kind::Text, .Parent = "Layout3", .Bounds = {68, 138, 366, 23},
             .Text = "\xA1\xBENimbara\xA1\xBF \xCE\xAA\xC4\xFA\xCC\xE1\xB9\xA9\xB9\xDC\xBC\xD2\xCA\xBD\xB5\xC4\xB2"
                     "\xEE\xC2\xC3\xB7\xFE\xCE\xF1\xA3\xAC",
             .Font = {SONG, 14, false}, .HorzAlign = TextAlign::Leading, .VertAlign = TextAlign::Trailing},
            // 您足不出户即可享受五星级般的至尚服务！
            {.Name = "Text6", .Member = Field<&TFormMain::Text6>,
             .Kind = Kind::Text, .Parent = "Layout3", .Bounds = {167, 161, 366, 23},
             .Text = "\xC4\xFA\xD7\xE3\xB2\xBB\xB3\xF6\xBB\xA7\xBC\xB4\xBF\xC9\xCF\xED\xCA\xDC\xCE\xE5\xD0\xC7\xBC"
                     "\xB6\xB0\xE3\xB5\xC4\xD6\xC1\xC9\xD0\xB7\xFE\xCE\xF1\xA3\xA1",
             .Font = {SONG, 14, false}, .HorzAlign = TextAlign::Leading, .VertAlign = TextAlign::Trailing},
            // 完成
            {.Name = "btnOver", .Member = Field<&TFormMain::btnOver>,
             .Kind = Kind::Button, .Parent = "Layout3", .Bounds = {448, 366, 80, 27},
             .Text = "\xCD\xEA\xB3\xC9", .Enabled = false, .TabOrder = 2, .OnClick = &TFormMain::btnOverClick},
            // 安装进度
            {.Name = "ProgressBar1", .Member = Field<&TFormMain::ProgressBar1>,
             .Kind = Kind::ProgressBar, .Parent = "Layout3", .Bounds = {33, 301, 420, 11},
             .AccessibleName = "\xB0\xB2\xD7\xB0\xBD\xF8\xB6\xC8", .TabOrder = 3, .Resource = "ProgressBar1Style1"},
            {.Name = "Layout5", .Member = Field<&TFormMain::Layout5>,
             .Kind = Kind::Layout, .Parent = "Layout3", .Bounds = {61, 202, 397, 74}},
            {.Name = "BitmapStateButton4", .Member = Field<&TFormMain::BitmapStateButton4>,
             .Kind = Kind::BitmapStateButton, .Parent = "Layout5",
             .Bounds = {0, 0, 74, 74}, .Alignment = Align::Left, .HitTest = false, .Picture = "SERVICE_FLIGHT"},
            {.Name = "BitmapStateButton5", .Member = Field<&TFormMain::BitmapStateButton5>,
             .Kind = Kind::BitmapStateButton, .Parent = "Layout5",
             .Bounds = {89, 0, 74, 74}, .Alignment = Align::Left, .Margin = {15, 0, 0, 0}, .HitTest = false,
             .Picture = "SERVICE_HOTEL"},
            {.Name = "BitmapStateButton6", .Member = Field<&TFormMain::BitmapStateButton6>,
             .Kind = Kind::BitmapStateButton, .Parent = "Layout5",
             .Bounds = {193, 0, 74, 74}, .Alignment = Align::Left, .Margin = {30, 0, 0, 0}, .HitTest = false,
             .Picture = "SERVICE_GUIDE"},
            {.Name = "BitmapStateButton7", .Member = Field<&TFormMain::BitmapStateButton7>,
             .Kind = Kind::BitmapStateButton, .Parent = "Layout5",
             .Bounds = {287, 0, 74, 74}, .Alignment = Align::Left, .Margin = {20, 0, 0, 0}, .HitTest = false,
             .Picture = "SERVICE_TRAIN"},

            // Custom-folder page.
            {.Name = "Image8", .Member = Field<&TFormMain::Image8>,
             .Kind = Kind::Image, .Parent = "Layout2", .Bounds = {-4, 117, 546, 240},
             .Alignment = Align::Bottom, .Margin = {-4, 0, -4, 43}, .HitTest = false, .Picture = "PANEL",
             .Wrap = WrapMode::Tile},
            {.Name = "Image9", .Member = Field<&TFormMain::Image9>,
             .Kind = Kind::Image, .Parent = "Image8", .Bounds = {35, 64, 50, 50},
             .Picture = "FOLDER"},
            // 安装位置
            {.Name = "TextBox2_path", .Member = Field<&TFormMain::TextBox2_path>,
             .Kind = Kind::TextBox, .Parent = "Image8", .Bounds = {85, 78, 329, 22},
             .AccessibleName = "\xB0\xB2\xD7\xB0\xCE\xBB\xD6\xC3", .TabOrder = 1},
            // 浏览. . .
            {.Name = "Button4", .Member = Field<&TFormMain::Button4>,
             .Kind = Kind::Button, .Parent = "Image8", .Bounds = {422, 78, 80, 22},
             .Text = "\xE4\xAF\xC0\xC0. . .", .TabOrder = 2, .OnClick = &TFormMain::Button4Click},
            // 上一步
            {.Name = "Button5", .Member = Field<&TFormMain::Button5>,
             .Kind = Kind::Button, .Parent = "Layout2", .Bounds = {372, 365, 75, 27},
             .Text = "\xC9\xCF\xD2\xBB\xB2\xBD", .TabOrder = 1, .OnClick = &TFormMain::Button5Click},
            // 下一步
            {.Name = "Button6", .Member = Field<&TFormMain::Button6>,
             .Kind = Kind::Button, .Parent = "Layout2", .Bounds = {457, 365, 75, 27},
             .Text = "\xCF\xC2\xD2\xBB\xB2\xBD", .TabOrder = 2, .OnClick = &TFormMain::Button6Click},
        },
};

}  // namespace

// Every caller receives the same object. Its const char* fields and vectors stay valid for the
// whole program, so callers may keep references to them without copying.
const FormDesign& FormMainDesign() { return kDesign; }
