#include "UnitMain.h"
#include <stdexcept>
#include "Ansi.h"
#include "CommandLine.h"
#include "Files.h"
#include "FormDesign.h"
#include "InstallLayout.h"
#include "NeededFolder.h"
#include "Notice.h"
#include "ThreadExportFile.h"

TFormMain* FormMain = nullptr;

namespace {

// The first command-line argument: arguments are separated by blanks and control characters, double
// quotes group and are dropped; empty when there is none.
std::wstring FirstArgument() { return appkit::CommandLineArgument(GetCommandLineW(), 1); }

appkit::FormParams ParamsOf(const FormDesign& d) {
  // Borderless: no frame, no title bar, no system menu, not resizable (the form handles its own
  // minimise command); layered for the scene's per-pixel alpha.
  return {d.ClassName, WS_POPUP | WS_MINIMIZEBOX, WS_EX_LAYERED, d.Left, d.Top, d.ClientWidth, d.ClientHeight,
          d.Caption};
}

// The design's settings on a new object (before it joins the tree: no events fire).
void Apply(const ObjectDesign& d, scene::TvxObject& o) {
  using namespace scene;
  o.Name = d.Name;
  o.AccessibleName = d.AccessibleName;
  o.SetBounds(d.Bounds);
  o.Alignment = d.Alignment;
  o.Margin = d.Margin;
  o.SetVisible(d.Visible);
  o.SetHitTest(d.HitTest);
  o.SetEnabled(d.Enabled);
  o.Tag = d.Tag;
  o.TabOrder = d.TabOrder;
  o.Cursor = d.HandCursor ? CursorKind::Hand : CursorKind::Default;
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
  if (auto* r = dynamic_cast<TvxRectangle*>(&o)) {
    r->FillPicture = d.Picture;
    r->FillWrap = d.Wrap;
    r->Fill = d.Fill;
  }
  if (auto* b = dynamic_cast<TvxBackground*>(&o)) b->Fill = d.Fill;
  if (auto* p = dynamic_cast<TvxProgressBar*>(&o)) p->Resource = d.Resource;
}

}  // namespace

TFormMain::TFormMain() : appkit::Form(ParamsOf(FormMainDesign())) {
  LoadDesign();
  OnMessage(WM_EXPORT_DONE, [this](appkit::Message& m) { WMExportDone(m); });
  OnMessage(WM_EXPORT_FAILED, [this](appkit::Message& m) { WMExportFailed(m); });
  Guarded([this] { FormCreate(); });
  const FormDesign& d = FormMainDesign();
  vxScene1->Attach(Handle(), d.ClientWidth, d.ClientHeight);
}

// Closed during the extraction: the worker finishes or gives up the file it is writing and starts no
// other, so the program does not end with a file half-way into place.
TFormMain::~TFormMain() {
  if (extraction_) extraction_->Abandon();
}

void TFormMain::LoadDesign() {
  const FormDesign& d = FormMainDesign();
  scene_ = std::make_unique<scene::TvxScene>();
  styleBook_ = std::make_unique<scene::TvxResources>();
  for (const StyleDesign& s : d.Styles) styleBook_->Add(s.Name, s.Look);
  scene_->StyleBook = styleBook_.get();

  vxScene1 = scene_.get();
  vxResources1 = styleBook_.get();
  auto bind = [this](FormHandler h) -> scene::TNotifyEvent {
    if (!h) return {};
    return [this, h](scene::TvxObject&) { (this->*h)(); };
  };
  for (const ObjectDesign& od : d.Objects) {
    auto object = scene::NewObject(od.Kind);
    Apply(od, *object);
    if (!od.Member) throw std::logic_error(std::string("the form design's ") + od.Name + " has no member");
    od.Member(*this, *object);
    object->OnClick = bind(od.OnClick);
    if (auto* c = dynamic_cast<scene::TvxCheckBox*>(object.get()))
      c->OnChange = bind(od.OnChange);
    else if (auto* r = dynamic_cast<scene::TvxRadioButton*>(object.get()))
      r->OnChange = bind(od.OnChange);
    else if (od.OnChange)
      throw std::logic_error(std::string("the form design's ") + od.Name + " has no OnChange event");
    scene::TvxObject* parent = std::string(od.Parent) == d.SceneName ? nullptr : scene_->Find(od.Parent);
    if (!parent && std::string(od.Parent) != d.SceneName)
      throw std::logic_error(std::string("the form design has no parent ") + od.Parent);
    scene_->Add(std::move(object), parent);
  }
  scene_->Realign();

  timer_ = std::make_unique<appkit::Timer>(*this);
  timer_->SetEnabled(d.TimerEnabled);
  timer_->SetInterval(d.TimerInterval);
  if (const FormHandler h = d.OnTimer) timer_->SetOnTimer([this, h](appkit::Timer&) { (this->*h)(); });
  Timer1 = timer_.get();
}

void TFormMain::WndProc(appkit::Message& m) {
  if (vxScene1 && vxScene1->HandleMessage(m.Msg, m.WParam, m.LParam, m.Result)) return;
  Form::WndProc(m);
}

void TFormMain::FormCreate() {
  try {
    InstallDir = NeededShellFolder(CSIDL_PROGRAM_FILES);
  } catch (const MissingFolderError& error) {
    // Every install and maintenance path is formed on this folder: without it there is nothing to do.
    ShowNotice(error.what(), MB_ICONERROR);
    Close();
    return;
  }
  BaseDir = InstallDir;
  TextBox2_path->SetText(appkit::AnsiToWide(InstallDir));
  ProgressCount = 0;
  // Started as the registered uninstaller.
  if (appkit::EqualsIgnoringAsciiCase(FirstArgument(), appkit::AnsiToWide(layout::UninstallArgument))) {
    Layout1->SetVisible(false);
    Layout4->SetVisible(true);
    RadioButton2->SetIsChecked(true);
  }
  // Installed in the default folder: maintenance, offering to remove the icon first.
  if (appkit::FileExists(InstallDir + layout::InstallProbe)) {
    Layout1->SetVisible(false);
    Layout4->SetVisible(true);
    RadioButton1->SetIsChecked(true);
  }
}
