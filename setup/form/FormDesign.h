#pragma once
// The design of the wizard window: the window itself, the style book, the timer and every object
// of the scene with the form's member that names it, its parent, place, size, text, settings and event
// handlers. Loaded once, when the main form is created.
#include <vector>
#include "Scene.h"

class TFormMain;
// An event handler of the form.
using FormHandler = void (TFormMain::*)();
// Points one of the form's members at its new design object; raises when the object is not of the
// member's kind.
using FormMember = void (*)(TFormMain&, scene::TvxObject&);

struct ObjectDesign {
  const char* Name;
  FormMember Member;
  scene::Kind Kind;
  const char* Parent;  // "vxScene1" for the scene's root
  scene::RectF Bounds;  // as resolved: docked objects show the values docking gives them
  scene::Align Alignment = scene::Align::None;
  scene::Margins Margin{};
  const char* Text = "";  // ANSI (GBK)
  const char* AccessibleName = "";  // what screen readers call an object without a caption (GBK)
  bool Visible = true;
  bool HitTest = true;
  bool Enabled = true;
  bool Checked = false;
  int Tag = 0;
  int TabOrder = -1;
  bool HandCursor = false;
  scene::FontSpec Font{};  // an empty family keeps the kind's own font
  scene::Color TextColor = 0xFF000000;
  scene::TextAlign HorzAlign = scene::TextAlign::Center;
  scene::TextAlign VertAlign = scene::TextAlign::Center;
  const char* Picture = "";  // picture, rectangle fill or picture button's normal picture
  const char* HotPicture = "";
  const char* PressedPicture = "";
  scene::WrapMode Wrap = scene::WrapMode::Fit;
  scene::Color Fill = 0;
  const char* Resource = "";
  FormHandler OnClick = nullptr;
  FormHandler OnChange = nullptr;  // check boxes and radio buttons only
};

struct StyleDesign {
  const char* Name;
  scene::Style Look;
};

struct FormDesign {
  const wchar_t* ClassName;
  int Left, Top, ClientWidth, ClientHeight;
  const char* Caption;
  const char* SceneName;
  const char* StyleBookName;
  std::vector<StyleDesign> Styles;
  const char* TimerName;
  bool TimerEnabled;
  unsigned TimerInterval;
  FormHandler OnTimer;
  std::vector<ObjectDesign> Objects;
};

const FormDesign& FormMainDesign();
