/*
 * Builds the wizard window from its static design and wires it up. The constructor creates the
 * borderless window from the design's place and size. LoadDesign then builds the style book, the
 * scene tree and the timer from the design's lists, and BindObjects points each named member at
 * its scene object, raising logic_error when one is missing or of another kind. Messages go to the
 * scene first and then to the base form. A WM_COPYDATA inspection query is answered with a text
 * dump of the form's state. FormCreate chooses the starting page from the command line and from
 * whether the install probe already exists.
 */
#include "UnitMain.h"
#include <shellapi.h>
#include <stdexcept>
#include "Ansi.h"
#include "Describe.h"
#include "FormDesign.h"
#include "InstallLayout.h"
#include "ShellFolder.h"
#include "ThreadExportFile.h"

TFormMain* FormMain = nullptr;

namespace {

// The first command-line argument, split by the system's rules (blanks separate, double quotes
// group and are dropped); empty when there is none.
std::wstring FirstArgument() {
  int count = 0;
  // CommandLineToArgvW returns one LocalFree-owned block holding both the array and its strings,
  // so the argument is copied into a std::wstring before the block is freed.
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  // A failed parse gives the same empty result as a command line with no argument.
  if (!args) return {};
  // args[0] is the program itself, so one argument makes count 2. With only the program name,
  // count is 1 and the result is empty.
  std::wstring first = count > 1 ? args[1] : L"";
  LocalFree(args);
  return first;
}

// Folds only A to Z, so other letters must match exactly. The loop stops at the first shorter or
// differing position, and the last test rejects a longer text: for text L"ABc" and word L"ab", the
// loop passes at i = 2, but the size is 3, so the result is false.
bool EqualsIgnoringAsciiCase(const std::wstring& text, const wchar_t* word) {
  auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  size_t i = 0;
  for (; word[i]; ++i)
    if (i >= text.size() || lower(text[i]) != lower(word[i])) return false;
  return i == text.size();
}

// True only for a file: a folder of that name does not count.
bool FileExists(const std::string& path) {
  // GetFileAttributesA takes a path in the ANSI code page. A missing path or any error returns
  // INVALID_FILE_ATTRIBUTES and so gives false.
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The client width and height taken here are the same values the constructor later passes to the
// scene's Attach, so window and scene start the same size.
appkit::FormParams ParamsOf(const FormDesign& d) {
  // Borderless: no frame, no title bar, not resizable. The minimise box lets the system's minimise
  // command work; layered for the scene's per-pixel alpha.
  return {d.ClassName, WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU, WS_EX_LAYERED, d.Left, d.Top, d.ClientWidth,
          d.ClientHeight, d.Caption};
}

// Each case returns, so the throw is reached only for a value outside the listed kinds, such as an
// integer cast to scene::Kind.
std::unique_ptr<scene::TvxObject> CreateObject(scene::Kind kind) {
  using namespace scene;
  switch (kind) {
    case Kind::Background: return std::make_unique<TvxBackground>();
    case Kind::Layout: return std::make_unique<TvxLayout>();
    case Kind::Rectangle: return std::make_unique<TvxRectangle>();
    case Kind::Image: return std::make_unique<TvxImage>();
    case Kind::Text: return std::make_unique<TvxText>();
    case Kind::Button: return std::make_unique<TvxButton>();
    case Kind::BitmapStateButton: return std::make_unique<TvxBitmapStateButton>();
    case Kind::CheckBox: return std::make_unique<TvxCheckBox>();
    case Kind::RadioButton: return std::make_unique<TvxRadioButton>();
    case Kind::TextBox: return std::make_unique<TvxTextBox>();
    case Kind::ProgressBar: return std::make_unique<TvxProgressBar>();
    case Kind::FloatAnimation: return std::make_unique<TvxFloatAnimation>();
  }
  throw std::logic_error("unknown object kind");
}

// The design's settings on a new object (before it joins the tree: no events fire).
void Apply(const ObjectDesign& d, scene::TvxObject& o) {
  using namespace scene;
  o.Name = d.Name;
  o.SetBounds(d.Bounds);
  o.Alignment = d.Alignment;
  o.Margin = d.Margin;
  o.SetVisible(d.Visible);
  o.SetHitTest(d.HitTest);
  o.SetEnabled(d.Enabled);
  o.Tag = d.Tag;
  o.TabOrder = d.TabOrder;
  // The design can choose only between the hand cursor and the default one.
  o.Cursor = d.HandCursor ? CursorKind::Hand : CursorKind::Default;
  // These casts are separate ifs, not else-ifs, so an object whose class derives from several of
  // these types receives every matching group of settings.
  if (auto* t = dynamic_cast<TvxTextControl*>(&o)) {
    t->SetText(d.Text);
    if (d.Font.Family.size()) t->Font = d.Font;
    t->TextColor = d.TextColor;
    t->HorzAlign = d.HorzAlign;
    t->VertAlign = d.VertAlign;
  }
  if (auto* c = dynamic_cast<TvxCheckBox*>(&o)) c->SetIsChecked(d.Checked);
  if (auto* r = dynamic_cast<TvxRadioButton*>(&o)) r->SetIsChecked(d.Checked);
  if (auto* b = dynamic_cast<TvxButton*>(&o)) b->Resource = d.Resource;
  if (auto* b = dynamic_cast<TvxBitmapStateButton*>(&o)) {
    b->NormalPicture = d.Picture;
    b->HotPicture = d.HotPicture;
    b->PressedPicture = d.PressedPicture;
  }
  if (auto* i = dynamic_cast<TvxImage*>(&o)) {
    i->Picture = d.Picture;
    i->Wrap = d.Wrap;
  }
  // Picture and Wrap are shared design fields: an image uses them as its own picture, while a
  // rectangle uses them as its fill picture and fill wrap.
  if (auto* r = dynamic_cast<TvxRectangle*>(&o)) {
    r->FillPicture = d.Picture;
    r->FillWrap = d.Wrap;
    r->Fill = d.Fill;
  }
  if (auto* b = dynamic_cast<TvxBackground*>(&o)) b->Fill = d.Fill;
  if (auto* p = dynamic_cast<TvxProgressBar*>(&o)) p->Resource = d.Resource;
}

// Looks an object up by its design name and requires the member's class. A missing name and a
// wrong kind both yield null from the cast and raise the same logic_error, which stops the form's
// construction.
template <typename T>
void Bind(scene::TvxScene& scene, T*& field, const char* name) {
  field = dynamic_cast<T*>(scene.Find(name));
  if (!field) throw std::logic_error(std::string("the form design has no ") + name + " of the expected kind");
}

}  // namespace

// The order matters. LoadDesign sets every member before any handler or FormCreate can touch them,
// and the scene is attached to the window handle only after FormCreate has run.
TFormMain::TFormMain() : appkit::Form(ParamsOf(FormMainDesign())) {
  LoadDesign();
  OnMessage(WM_COPYDATA, [this](appkit::Message& m) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(m.LParam);
    // Only copy-data tagged kInspectQuery is claimed; any other WM_COPYDATA leaves m.Result as it
    // was. By the message's definition, WParam carries the sending window.
    if (data && data->dwData == kInspectQuery) {
      AnswerInspection(reinterpret_cast<HWND>(m.WParam));
      m.Result = TRUE;
    }
  });
  // Worker reports arrive as custom messages. WMExportDone and WMExportFailed ignore any report
  // that TakeExtractionOutcome does not match to the running extraction.
  OnMessage(WM_EXPORT_DONE, [this](appkit::Message& m) { WMExportDone(m); });
  OnMessage(WM_EXPORT_FAILED, [this](appkit::Message& m) { WMExportFailed(m); });
  Guarded([this] { FormCreate(); });
  const FormDesign& d = FormMainDesign();
  vxScene1->Attach(Handle(), d.ClientWidth, d.ClientHeight);
}

TFormMain::~TFormMain() = default;

// The table is a function-local static, built on the first call and shared by every later lookup.
const std::map<std::string, TFormMain::Handler>& TFormMain::Handlers() {
  // A design name without an entry stays unbound.
  static const std::map<std::string, Handler> handlers = {
      {"BitmapStateButton1Click", &TFormMain::BitmapStateButton1Click},
      {"BitmapStateButton2Click", &TFormMain::BitmapStateButton2Click},
      {"Button2Click", &TFormMain::Button2Click},
      {"btnZDYClick", &TFormMain::btnZDYClick},
      {"Button5Click", &TFormMain::Button5Click},
      {"CheckBox1Change", &TFormMain::CheckBox1Change},
      {"Button4Click", &TFormMain::Button4Click},
      {"Timer1Timer", &TFormMain::Timer1Timer},
      {"btnOverClick", &TFormMain::btnOverClick},
      {"btnKSAZClick", &TFormMain::btnKSAZClick},
      {"Button6Click", &TFormMain::Button6Click},
      {"Button3Click", &TFormMain::Button3Click},
  };
  return handlers;
}

void TFormMain::LoadDesign() {
  const FormDesign& d = FormMainDesign();
  scene_ = std::make_unique<scene::TvxScene>();
  styleBook_ = std::make_unique<scene::TvxResources>();
  // The style book is filled and attached before any object exists, so a named style such as
  // ProgressBar1Style1 is already present when the objects are added.
  for (const StyleDesign& s : d.Styles) styleBook_->Add(s.Name, s.Look);
  scene_->StyleBook = styleBook_.get();

  auto bind = [this](const char* name) -> scene::TNotifyEvent {
    auto it = Handlers().find(name);
    if (it == Handlers().end()) return {};
    const Handler h = it->second;
    // Each event captures this and a copy of the member pointer. The scene object passed in is
    // ignored, so the handler cannot tell which object fired it.
    return [this, h](scene::TvxObject&) { (this->*h)(); };
  };
  // Objects are added in list order, so each parent must come before its children. A parent that
  // appears later is not found by Find and raises.
  for (const ObjectDesign& od : d.Objects) {
    auto object = CreateObject(od.Kind);
    Apply(od, *object);
    object->OnClick = bind(od.OnClick);
    if (auto* c = dynamic_cast<scene::TvxCheckBox*>(object.get())) c->OnChange = bind(od.OnChange);
    if (auto* r = dynamic_cast<scene::TvxRadioButton*>(object.get())) r->OnChange = bind(od.OnChange);
    // A parent equal to the scene's name means the scene root, which is passed on as nullptr.
    scene::TvxObject* parent = std::string(od.Parent) == d.SceneName ? nullptr : scene_->Find(od.Parent);
    if (!parent && std::string(od.Parent) != d.SceneName)
      throw std::logic_error(std::string("the form design has no parent ") + od.Parent);
    scene_->Add(std::move(object), parent);
  }
  // A single pass after the whole tree exists gives docked objects (Client, Left, Bottom) their
  // final places.
  scene_->Realign();

  timer_ = std::make_unique<appkit::Timer>(*this);
  timer_->SetEnabled(d.TimerEnabled);
  timer_->SetInterval(d.TimerInterval);
  if (auto it = Handlers().find(d.OnTimer); it != Handlers().end()) {
    const Handler h = it->second;
    timer_->SetOnTimer([this, h](appkit::Timer&) { (this->*h)(); });
  }
  // This must come last, because it needs both the filled scene and timer_.
  BindObjects();
}

// vxScene1, vxResources1 and Timer1 are plain aliases of the owned scene_, styleBook_ and timer_.
// Every other member is looked up by name with its kind checked.
void TFormMain::BindObjects() {
  scene::TvxScene& s = *scene_;
  vxScene1 = scene_.get();
  Bind(s, Root1, "Root1");
  vxResources1 = styleBook_.get();
  Bind(s, Rectangle1, "Rectangle1");
  Bind(s, LayoutTop, "LayoutTop");
  Bind(s, BitmapStateButton1, "BitmapStateButton1");
  Bind(s, BitmapStateButton2, "BitmapStateButton2");
  Bind(s, Image1, "Image1");
  Bind(s, LayoutBody, "LayoutBody");
  Bind(s, Image2, "Image2");
  Bind(s, Image3, "Image3");
  Bind(s, Text1, "Text1");
  Bind(s, Text2, "Text2");
  Bind(s, Image4, "Image4");
  Bind(s, Image5, "Image5");
  Bind(s, btnKSAZ, "btnKSAZ");
  Bind(s, btnZDY, "btnZDY");
  Bind(s, CheckBox1, "CheckBox1");
  Bind(s, Text4, "Text4");
  Bind(s, Layout1, "Layout1");
  Bind(s, Layout4, "Layout4");
  Bind(s, Layout3, "Layout3");
  Bind(s, Text5, "Text5");
  Bind(s, Text6, "Text6");
  Bind(s, Image6, "Image6");
  Bind(s, Image7, "Image7");
  Bind(s, RadioButton1, "RadioButton1");
  Bind(s, RadioButton2, "RadioButton2");
  Bind(s, RadioButton3, "RadioButton3");
  Bind(s, Button2, "Button2");
  Bind(s, Button3, "Button3");
  Bind(s, Layout2, "Layout2");
  Bind(s, Image8, "Image8");
  Bind(s, Image9, "Image9");
  Bind(s, TextBox2_path, "TextBox2_path");
  Bind(s, Button4, "Button4");
  Bind(s, Button5, "Button5");
  Bind(s, Button6, "Button6");
  Bind(s, btnOver, "btnOver");
  Bind(s, ProgressBar1, "ProgressBar1");
  Timer1 = timer_.get();
  Bind(s, Layout5, "Layout5");
  Bind(s, BitmapStateButton4, "BitmapStateButton4");
  Bind(s, BitmapStateButton5, "BitmapStateButton5");
  Bind(s, BitmapStateButton6, "BitmapStateButton6");
  Bind(s, BitmapStateButton7, "BitmapStateButton7");
}

void TFormMain::WndProc(appkit::Message& m) {
  // The null test covers messages that arrive while the base Form constructor creates the window,
  // before LoadDesign has set vxScene1. When the scene handles a message, it has already set
  // m.Result.
  if (vxScene1 && vxScene1->HandleMessage(m.Msg, m.WParam, m.LParam, m.Result)) return;
  Form::WndProc(m);
}

void TFormMain::AnswerInspection(HWND asking) {
  // A handle that no longer names a window is dropped without a reply.
  if (!IsWindow(asking)) return;
  std::string text = "form=FormMain\tInstallDir=" + InstallDir + "\tBaseDir=" + BaseDir +
                     "\tProgressCount=" + std::to_string(ProgressCount) +
                     "\tTimer1.Enabled=" + (Timer1->Enabled() ? "1" : "0") +
                     "\tTimer1.Interval=" + std::to_string(Timer1->Interval()) + "\n";
  text += scene::DescribeScene(*vxScene1, FormMainDesign().SceneName);
  // The header line holds tab-separated key=value pairs, and the scene description follows it.
  // cbData counts the bytes without the terminating null. SendMessageA returns only after the
  // receiver is done, so text and reply stay alive long enough.
  COPYDATASTRUCT reply{kInspectReply, static_cast<DWORD>(text.size()), text.data()};
  SendMessageA(asking, WM_COPYDATA, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&reply));
}

void TFormMain::FormCreate() {
  InstallDir = GetShellFolder(CSIDL_PROGRAM_FILES);
  // BaseDir keeps the Program Files path, while StartInstall later rebuilds InstallDir from the
  // text box.
  BaseDir = InstallDir;
  TextBox2_path->SetText(appkit::AnsiToWide(InstallDir));
  ProgressCount = 0;
  // Started as the registered uninstaller.
  if (EqualsIgnoringAsciiCase(FirstArgument(), appkit::AnsiToWide(layout::UninstallArgument).c_str())) {
    Layout1->SetVisible(false);
    Layout4->SetVisible(true);
    RadioButton2->SetIsChecked(true);
  }
  // Installed in the default folder: maintenance, offering to remove the icon first.
  if (FileExists(InstallDir + layout::InstallProbe)) {
    Layout1->SetVisible(false);
    Layout4->SetVisible(true);
    RadioButton1->SetIsChecked(true);
  }
}
