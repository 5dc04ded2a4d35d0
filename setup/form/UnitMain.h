#pragma once
// The wizard's main form: its named objects, the setup state and the form's event handlers.
#include <windows.h>
#include <memory>
#include <string>
#include "Form.h"
#include "Install.h"
#include "Scene.h"
#include "Timer.h"

class TFormMain : public appkit::Form {
 public:
  // Builds the window and every object from the design, runs FormCreate and draws the first frame;
  // the window is shown by the application's Run.
  TFormMain();
  ~TFormMain() override;

  // The design's objects, in the design's order (FormDesign.cpp points each at its object).
  scene::TvxScene* vxScene1 = nullptr;
  scene::TvxBackground* Root1 = nullptr;
  scene::TvxResources* vxResources1 = nullptr;
  scene::TvxRectangle* Rectangle1 = nullptr;
  scene::TvxLayout* LayoutTop = nullptr;
  scene::TvxBitmapStateButton* BitmapStateButton1 = nullptr;
  scene::TvxBitmapStateButton* BitmapStateButton2 = nullptr;
  scene::TvxImage* Image1 = nullptr;
  scene::TvxLayout* LayoutBody = nullptr;
  scene::TvxImage* Image2 = nullptr;
  scene::TvxImage* Image3 = nullptr;
  scene::TvxText* Text1 = nullptr;
  scene::TvxText* Text2 = nullptr;
  scene::TvxImage* Image4 = nullptr;
  scene::TvxImage* Image5 = nullptr;
  scene::TvxButton* btnKSAZ = nullptr;
  scene::TvxText* btnZDY = nullptr;
  scene::TvxCheckBox* CheckBox1 = nullptr;
  scene::TvxText* Text4 = nullptr;
  scene::TvxLayout* Layout1 = nullptr;
  scene::TvxLayout* Layout4 = nullptr;
  scene::TvxLayout* Layout3 = nullptr;
  scene::TvxText* Text5 = nullptr;
  scene::TvxText* Text6 = nullptr;
  scene::TvxImage* Image6 = nullptr;
  scene::TvxImage* Image7 = nullptr;
  scene::TvxRadioButton* RadioButton1 = nullptr;
  scene::TvxRadioButton* RadioButton2 = nullptr;
  scene::TvxRadioButton* RadioButton3 = nullptr;
  scene::TvxButton* Button2 = nullptr;
  scene::TvxButton* Button3 = nullptr;
  scene::TvxLayout* Layout2 = nullptr;
  scene::TvxImage* Image8 = nullptr;
  scene::TvxImage* Image9 = nullptr;
  scene::TvxTextBox* TextBox2_path = nullptr;
  scene::TvxButton* Button4 = nullptr;
  scene::TvxButton* Button5 = nullptr;
  scene::TvxButton* Button6 = nullptr;
  scene::TvxButton* btnOver = nullptr;
  scene::TvxProgressBar* ProgressBar1 = nullptr;
  appkit::Timer* Timer1 = nullptr;
  scene::TvxLayout* Layout5 = nullptr;
  scene::TvxBitmapStateButton* BitmapStateButton4 = nullptr;
  scene::TvxBitmapStateButton* BitmapStateButton5 = nullptr;
  scene::TvxBitmapStateButton* BitmapStateButton6 = nullptr;
  scene::TvxBitmapStateButton* BitmapStateButton7 = nullptr;

  // Setup state, touched on the GUI thread only. The repair flag is btnKSAZ's Tag (0 or 1).
  std::string InstallDir;  // the Program Files folder; the installation folder once an install starts
  std::string BaseDir;     // the Program Files folder, fixed by FormCreate
  int ProgressCount = 0;

  // Event handlers; the sender is never looked at, so they take none.
  void FormCreate();

  // Wizard pages and navigation (WizardPages.cpp).
  // Hides every direct child of Container that is exactly a layout, then shows Page.
  void ShowPage(scene::TvxObject& Page, scene::TvxObject& Container);
  void BitmapStateButton1Click();
  void BitmapStateButton2Click();
  void Button2Click();
  void btnZDYClick();
  void Button5Click();
  void CheckBox1Change();
  void Button4Click();
  void Timer1Timer();
  void btnOverClick();

  // Install start and finishing, and the maintenance page's "下一步" (Actions.cpp). A repair sets
  // btnKSAZ's Tag to 1 and calls btnKSAZClick.
  void btnKSAZClick();
  void Button6Click();
  void StartInstall();
  // Each acts only on the outcome this form's own running worker has stored, once; any other such
  // message (posted by another program, a stray or a second one) does nothing.
  void WMExportDone(appkit::Message& Message);
  void WMExportFailed(appkit::Message& Message);
  void Button3Click();

 protected:
  void WndProc(appkit::Message& message) override;

 private:
  void LoadDesign();

  std::unique_ptr<scene::TvxScene> scene_;
  std::unique_ptr<scene::TvxResources> styleBook_;
  std::unique_ptr<appkit::Timer> timer_;
  // The running extraction's outcome once stored: taken when it is a failure exactly when failed says
  // so, which ends the extraction for the form; else nothing.
  std::shared_ptr<const ExportResult> TakeExtractionOutcome(bool failed);

  // What the running install or repair was started with; its finishing steps use the same.
  InstallPlan plan_;
  // Shared with the running extraction's worker until the form has acted on its outcome.
  std::shared_ptr<ExportResult> extraction_;
};

extern TFormMain* FormMain;
