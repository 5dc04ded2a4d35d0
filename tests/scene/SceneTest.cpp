// The scene kit on its own: docking, and a small scene in a real layered window driven by real
// mouse and keyboard input.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <set>
#include <string>
#include "Scene.h"
#include "SetupDriver.h"
#include "TestSupport.h"

using namespace scene;

namespace {

template <typename T>
T& AddTo(TvxScene& s, TvxObject* parent, const std::string& name, RectF bounds) {
  auto object = std::make_unique<T>();
  object->Name = name;
  object->SetBounds(bounds);
  return static_cast<T&>(s.Add(std::move(object), parent));
}

}  // namespace

// Docking with margins resolves to the values the window's design lists.
TEST(Layout, DockingAndMarginsResolve) {
  TvxScene s;
  auto& root = AddTo<TvxLayout>(s, nullptr, "root", {0, 0, 538, 400});
  auto& bottom = AddTo<TvxImage>(s, &root, "bottom", {0, 0, 1, 240});
  bottom.Alignment = Align::Bottom;
  bottom.Margin = {-4, 0, -5, 43};
  auto& fill = AddTo<TvxLayout>(s, &root, "fill", {0, 0, 1, 1});
  fill.Alignment = Align::Client;
  auto& body = AddTo<TvxLayout>(s, nullptr, "body", {0, 0, 550, 400});
  auto& right = AddTo<TvxImage>(s, &body, "right", {0, 0, 6, 1});
  right.Alignment = Align::Right;
  auto& left = AddTo<TvxImage>(s, &body, "left", {0, 0, 6, 1});
  left.Alignment = Align::Left;
  auto& rest = AddTo<TvxRectangle>(s, &body, "rest", {0, 0, 1, 1});
  rest.Alignment = Align::Client;
  auto& row = AddTo<TvxLayout>(s, nullptr, "row", {0, 0, 397, 74});
  const float leftMargins[] = {0, 15, 30, 20};
  for (float m : leftMargins) {
    auto& b = AddTo<TvxBitmapStateButton>(s, &row, "b", {0, 0, 74, 74});
    b.Alignment = Align::Left;
    b.Margin.Left = m;
  }
  s.Realign();

  struct Row {
    const TvxObject& object;
    RectF expected;
  };
  const Row rows[] = {
      {bottom, {-4, 117, 547, 240}}, {fill, {0, 0, 538, 117}},  {right, {544, 0, 6, 400}},
      {left, {0, 0, 6, 400}},        {rest, {6, 0, 538, 400}},  {*row.Children(1), {89, 0, 74, 74}},
      {*row.Children(2), {193, 0, 74, 74}}, {*row.Children(3), {287, 0, 74, 74}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.object.Name);
    const RectF& b = r.object.Bounds();
    EXPECT_EQ(b.X, r.expected.X);
    EXPECT_EQ(b.Y, r.expected.Y);
    EXPECT_EQ(b.Width, r.expected.Width);
    EXPECT_EQ(b.Height, r.expected.Height);
  }
}

// The scene makes each kind of object from its kind alone, as a design does.
TEST(Kinds, EachKindMakesAnObjectOfThatKind) {
  std::set<std::string> names;
  for (int k = 0; k <= static_cast<int>(Kind::FloatAnimation); ++k) {
    const Kind kind = static_cast<Kind>(k);
    SCOPED_TRACE(KindName(kind));
    EXPECT_EQ(NewObject(kind)->ObjectKind(), kind);
    names.insert(KindName(kind));
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(Kind::FloatAnimation) + 1);
}

TEST(Animation, FloatAnimationRunsAndLoops) {
  TvxFloatAnimation a;
  a.StartValue = -50;
  a.StopValue = 800;
  a.Duration = 4;
  EXPECT_FLOAT_EQ(a.ValueAt(2), 375);
  EXPECT_FLOAT_EQ(a.ValueAt(9), 800);  // stops at the end
  a.Loop = true;
  EXPECT_FLOAT_EQ(a.ValueAt(9), 162.5f);  // 1 s into the third run
}

namespace {

TvxScene* g_scene = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (g_scene && g_scene->Window() == hwnd && g_scene->HandleMessage(msg, wp, lp, result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void Pump(DWORD ms = 250) { testsupport::Pump(ms); }

// A 400 x 300 layered window at 100, 100 whose scene paints only a body at 50, 50, 300 x 200.
class SceneWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"SceneHost";
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, L"SceneHost", L"", WS_POPUP, 100, 100, 400, 300, nullptr, nullptr, wc.hInstance,
                              nullptr);
    auto& root = AddTo<TvxBackground>(scene_, nullptr, "root", {0, 0, 400, 300});
    root.SetHitTest(false);
    body_ = &AddTo<TvxRectangle>(scene_, &root, "body", {50, 50, 300, 200});
    body_->Fill = 0xFF3366AA;
    body_->SetHitTest(false);
    button_ = &AddTo<TvxButton>(scene_, body_, "button", {10, 10, 80, 27});
    button_->TabOrder = 0;
    button_->OnClick = [this](TvxObject&) { ++buttonClicks_; };
    cover_ = &AddTo<TvxText>(scene_, body_, "cover", {10, 10, 40, 27});  // over the button's left half
    cover_->SetHitTest(false);
    disabled_ = &AddTo<TvxButton>(scene_, body_, "disabled", {100, 10, 80, 27});
    disabled_->TabOrder = 1;
    disabled_->SetEnabled(false);
    disabled_->OnClick = [this](TvxObject&) { ++disabledClicks_; };
    box_ = &AddTo<TvxTextBox>(scene_, body_, "box", {10, 50, 200, 22});
    box_->TabOrder = 2;
    page_ = &AddTo<TvxLayout>(scene_, body_, "page", {0, 80, 300, 120});
    page_->SetVisible(false);
    hidden_ = &AddTo<TvxButton>(scene_, page_, "hidden", {110, 40, 80, 27});
    hidden_->TabOrder = 0;
    hidden_->OnClick = [this](TvxObject&) { ++hiddenClicks_; };
    auto& choices = AddTo<TvxLayout>(scene_, body_, "choices", {200, 80, 100, 120});
    auto& other = AddTo<TvxLayout>(scene_, body_, "other", {0, 80, 100, 120});
    for (int i = 0; i < 2; ++i) radios_[i] = &AddTo<TvxRadioButton>(scene_, &choices, "r", {0, 10.f + 30 * i, 90, 19});
    radios_[2] = &AddTo<TvxRadioButton>(scene_, &other, "r", {0, 10, 90, 19});  // same group, other parent
    radios_[3] = &AddTo<TvxRadioButton>(scene_, &other, "r", {0, 40, 90, 19});
    radios_[3]->GroupName = "elsewhere";
    radios_[0]->SetIsChecked(true);
    radios_[3]->SetIsChecked(true);
    scene_.Realign();
    g_scene = &scene_;
    scene_.Attach(window_, 400, 300);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    Pump();
  }
  void TearDown() override {
    g_scene = nullptr;
    DestroyWindow(window_);
  }

  // Real mouse input at window client coordinates.
  void MouseAt(int x, int y, DWORD flags) {
    testsupport::MouseAt({100 + x, 100 + y}, flags);
    Settle();
  }
  // A click at window client coordinates, as real input.
  void Click(int x, int y) {
    MouseAt(x, y, 0);
    MouseAt(x, y, MOUSEEVENTF_LEFTDOWN);
    MouseAt(x, y, MOUSEEVENTF_LEFTUP);
  }
  void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
  }
  void Press(WORD vk, WORD modifier = 0) {
    if (modifier) Key(modifier, false);
    Key(vk, false);
    Key(vk, true);
    if (modifier) Key(modifier, true);
    Settle();
  }
  void Type(const std::wstring& text) {
    for (wchar_t ch : text) {
      INPUT in[2] = {};
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki.wScan = in[1].ki.wScan = ch;
      in[0].ki.dwFlags = KEYEVENTF_UNICODE;
      in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
      SendInput(2, in, sizeof(INPUT));
    }
    Settle();
  }
  // Handles all queued input and what it posts before the test looks: under emulation on a loaded
  // machine a fixed wait can end with input still queued.
  void Settle() {
    testsupport::PumpUntil([] { return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) == 0; }, 10000);
    Pump(50);
  }

  HWND window_ = nullptr;
  TvxResources styles_;  // outlives the scene, which may point at it
  TvxScene scene_;
  TvxRectangle* body_ = nullptr;
  TvxButton *button_ = nullptr, *disabled_ = nullptr, *hidden_ = nullptr;
  TvxText* cover_ = nullptr;
  TvxTextBox* box_ = nullptr;
  TvxLayout* page_ = nullptr;
  TvxRadioButton* radios_[4] = {};
  int buttonClicks_ = 0, disabledClicks_ = 0, hiddenClicks_ = 0;
};

}  // namespace

TEST_F(SceneWindow, OnlyPaintedPointsAreOpaque) {
  EXPECT_EQ(scene_.AlphaAt(20, 20), 0);
  EXPECT_EQ(scene_.AlphaAt(399, 299), 0);
  EXPECT_EQ(scene_.AlphaAt(60, 200), 255);
  // Unpainted points answer the system's hit test as see-through.
  LRESULT r = 0;
  ASSERT_TRUE(scene_.HandleMessage(WM_NCHITTEST, 0, MAKELPARAM(100 + 20, 100 + 20), r));
  EXPECT_EQ(r, HTTRANSPARENT);
  ASSERT_TRUE(scene_.HandleMessage(WM_NCHITTEST, 0, MAKELPARAM(100 + 60, 100 + 200), r));
  EXPECT_EQ(r, HTCLIENT);
}

TEST_F(SceneWindow, ClicksReachOnlyVisibleEnabledHitTestableObjects) {
  Click(50 + 10 + 20, 50 + 20);  // through the non-hit-testable text onto the button
  EXPECT_EQ(buttonClicks_, 1);
  Click(50 + 100 + 40, 50 + 20);  // disabled
  EXPECT_EQ(disabledClicks_, 0);
  Click(50 + 110 + 40, 50 + 80 + 40 + 13);  // where the hidden page's button lies
  EXPECT_EQ(hiddenClicks_, 0);
  page_->SetVisible(true);
  Pump();
  Click(50 + 110 + 40, 50 + 80 + 40 + 13);
  EXPECT_EQ(hiddenClicks_, 1);
  // Pressed on the button, released elsewhere: no click.
  MouseAt(50 + 70, 50 + 20, MOUSEEVENTF_LEFTDOWN);
  MouseAt(50 + 150, 50 + 150, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(buttonClicks_, 1);
  // Hit-testing switched off at run time: clicks fall through to what lies beneath.
  button_->SetHitTest(false);
  Click(50 + 70, 50 + 20);
  EXPECT_EQ(buttonClicks_, 1);
}

TEST_F(SceneWindow, RadioGroupIsSceneWide) {
  Click(50 + 200 + 6, 50 + 80 + 40 + 9);  // radios_[1]
  EXPECT_FALSE(radios_[0]->IsChecked());
  EXPECT_TRUE(radios_[1]->IsChecked());
  Click(50 + 0 + 6, 50 + 80 + 10 + 9);  // radios_[2], same group under another parent
  EXPECT_FALSE(radios_[1]->IsChecked());
  EXPECT_TRUE(radios_[2]->IsChecked());
  EXPECT_TRUE(radios_[3]->IsChecked());  // another group
  Click(50 + 0 + 6, 50 + 80 + 10 + 9);  // the selected one stays selected
  EXPECT_TRUE(radios_[2]->IsChecked());
}

TEST_F(SceneWindow, TabSkipsDisabledAndHiddenObjects) {
  std::vector<std::string> order;
  for (int i = 0; i < 8; ++i) {
    Press(VK_TAB);
    order.push_back(scene_.State().Focused ? scene_.State().Focused->Name : "");
  }
  // button (0), box (2); the disabled button and the hidden page are skipped; then the radio buttons.
  EXPECT_EQ(order, (std::vector<std::string>{"button", "box", "r", "r", "r", "r", "button", "box"}));
  // Space on the focused button clicks it; the disabled one never gets there.
  while (scene_.State().Focused != button_) Press(VK_TAB);
  Press(VK_SPACE);
  EXPECT_EQ(buttonClicks_, 1);
}

TEST_F(SceneWindow, TextBoxEditing) {
  Click(50 + 10 + 100, 50 + 50 + 11);
  ASSERT_EQ(scene_.State().Focused, box_);
  Type(L"ab\x4E2D\x6587");  // ab中文
  EXPECT_EQ(box_->Text(), L"ab\x4E2D\x6587");
  Press(VK_BACK);
  Press(VK_LEFT);
  Type(L"c");
  EXPECT_EQ(box_->Text(), L"abc\x4E2D");
  // Select the first two characters and type over them.
  Press(VK_HOME);
  Key(VK_SHIFT, false);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  Key(VK_SHIFT, true);
  Pump(100);
  EXPECT_EQ(box_->SelectedText(), L"ab");
  Type(L"X");
  EXPECT_EQ(box_->Text(), L"Xc\x4E2D");
  // Paste takes the clipboard's first line.
  ASSERT_TRUE(OpenClipboard(window_));
  EmptyClipboard();
  const std::wstring clip = L"C:\\Program Files\r\nsecond";
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (clip.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(mem), clip.c_str(), (clip.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(mem);
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  Press('A', VK_CONTROL);
  Press('V', VK_CONTROL);
  EXPECT_EQ(box_->Text(), L"C:\\Program Files");
  EXPECT_EQ(box_->CaretPosition(), 16);
}

// A press in the text puts the caret at the nearest character boundary, measured from where the
// style's inset puts the text.
TEST_F(SceneWindow, PressPlacesTheCaretByTheDrawnText) {
  Style look;
  look.Content = {30, 4, 4, 4};
  styles_.Add("textboxstyle", look);
  scene_.StyleBook = &styles_;
  Click(50 + 10 + 190, 50 + 50 + 11);
  Type(L"WWWWWW");
  ASSERT_EQ(box_->Text(), L"WWWWWW");
  const float three = scene_.TextWidth(box_->Font, box_->Text(), 3);
  ASSERT_GT(three, 10);
  Click(50 + 10 + 30 + static_cast<int>(three + 0.5f), 50 + 50 + 11);
  EXPECT_EQ(box_->CaretPosition(), 3);
}

TEST_F(SceneWindow, DraggingThePaintedBackgroundMovesTheWindow) {
  MouseAt(50 + 250, 50 + 30, 0);
  MouseAt(50 + 250, 50 + 30, MOUSEEVENTF_LEFTDOWN);
  MouseAt(50 + 270, 50 + 40, 0);
  MouseAt(50 + 290, 50 + 50, MOUSEEVENTF_LEFTUP);
  RECT r;
  GetWindowRect(window_, &r);
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 120);
}

// Moved to a monitor of 150 %: the window takes the suggested rectangle, the body is painted over its
// scaled rectangle, clicks reach the objects where they are drawn now, and a press in the text box
// places the caret by the text as drawn at that scale.
TEST_F(SceneWindow, AtAnotherDpiDrawsAndTakesInputScaled) {
  const RECT to{100, 100, 100 + 600, 100 + 450};
  SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&to));
  Pump();
  RECT window;
  GetWindowRect(window_, &window);
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.right, 700);
  EXPECT_EQ(window.bottom, 550);
  EXPECT_EQ(scene_.AlphaAt(74, 200), 0);  // the body, 50 to 350 wide, lies at 75 to 525
  EXPECT_EQ(scene_.AlphaAt(75, 200), 255);
  EXPECT_EQ(scene_.AlphaAt(524, 200), 255);
  EXPECT_EQ(scene_.AlphaAt(525, 200), 0);

  // The button (60, 60, 80 x 27 in the design) lies at 90, 90 to 210, 131.
  EXPECT_EQ(scene_.ObjectAtPoint(90, 90), button_);
  EXPECT_EQ(scene_.ObjectAtPoint(209, 130), button_);
  EXPECT_NE(scene_.ObjectAtPoint(89, 100), button_);
  EXPECT_NE(scene_.ObjectAtPoint(210, 100), button_);
  Click(200, 125);  // where it is drawn now, past where it lay at 100 %
  EXPECT_EQ(buttonClicks_, 1);

  Style look;
  look.Content = {30, 4, 4, 4};
  styles_.Add("textboxstyle", look);
  scene_.StyleBook = &styles_;
  box_->SetText(L"WWWWWW");  // the box: 60, 100, 200 x 22 in the design
  Pump();
  const float three = scene_.TextWidth(box_->Font, box_->Text(), 3);
  ASSERT_GT(three, 15) << "measured in the font at 150 %";
  Click(90 + 45 + static_cast<int>(three + 0.5f), 166);  // the box's left, its scaled inset, three letters
  EXPECT_EQ(box_->CaretPosition(), 3);
}
