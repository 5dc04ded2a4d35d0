// The form's install, repair and maintenance handlers: they read the widgets, run the actions of
// setup/install and setup/maintenance, and show what those report.
#include <windows.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Ansi.h"
#include "Install.h"
#include "InstallLayout.h"
#include "Maintenance.h"
#include "Notice.h"
#include "ShellStart.h"
#include "Texts.h"
#include "ThreadExportFile.h"
#include "UnitMain.h"

void TFormMain::btnKSAZClick() { StartInstall(); }

void TFormMain::Button6Click() { StartInstall(); }

void TFormMain::StartInstall() {
  ShowPage(*Layout3, *Rectangle1);
  // The text as typed: not trimmed, not tested; a trailing backslash stays.
  InstallDir = appkit::WideToAnsi(TextBox2_path->Text()) + layout::InstallSubdir;
  plan_ = InstallPlan{InstallDir, BaseDir, btnKSAZ->Tag != 0};
  extraction_ = StartExtraction(plan_, Handle());
  Timer1->SetEnabled(true);
}

std::shared_ptr<const ExportResult> TFormMain::TakeExtractionOutcome(bool failed) {
  if (!extraction_ || !extraction_->Stored() || extraction_->Failure().has_value() != failed) return nullptr;
  return std::exchange(extraction_, nullptr);
}

void TFormMain::WMExportDone(appkit::Message&) {
  const std::shared_ptr<const ExportResult> result = TakeExtractionOutcome(false);
  if (!result) return;  // not this form's worker reporting, or not now
  ProgressBar1->SetValue(100);
  btnOver->SetEnabled(true);
  Timer1->SetEnabled(false);

  // The files the worker had to leave as they were come first: they were the first step.
  std::vector<std::string> failed;
  for (const SkippedFile& file : result->Skipped()) failed.push_back(DescribeSkippedFile(file));
  for (std::string& line : FinishInstall(plan_)) failed.push_back(std::move(line));
  if (plan_.Repair) {
    ShowNotice(failed.empty() ? std::string(texts::RepairDoneText) : ListedText(texts::RepairIncompleteText, failed));
    return;
  }
  ShowNotice(failed.empty() ? std::string(texts::InstallDoneText) : ListedText(texts::InstallIncompleteText, failed));
  ShellExecuteAsUser(layout::ShellVerbOpen, plan_.TargetDir + layout::AppExe, "");
  Close();
}

void TFormMain::WMExportFailed(appkit::Message&) {
  const std::shared_ptr<const ExportResult> result = TakeExtractionOutcome(true);
  if (!result) return;  // not this form's worker reporting, or not now
  // The bar stops where it is and "完成" stays disabled: nothing after the payload gets written.
  Timer1->SetEnabled(false);
  ShowNotice(texts::InstallFailedText + DescribeExportFailure(*result->Failure()), MB_ICONERROR);
}

void TFormMain::Button3Click() {
  if (RadioButton1->IsChecked()) {
    const std::vector<std::string> left = RemoveDesktopIcon();
    ShowNotice(left.empty() ? std::string(texts::IconRemovedText) : ListedText(texts::IconNotRemovedText, left));
    Close();
  } else if (RadioButton2->IsChecked()) {
    // The flag goes into the install plan: repair message, window stays open. Nothing is stopped first.
    btnKSAZ->Tag = 1;
    btnKSAZClick();
  } else if (RadioButton3->IsChecked()) {
    // Only the default folder under the Program Files folder is removed.
    const std::vector<std::string> remaining = Uninstall(BaseDir);
    ShowNotice(remaining.empty() ? std::string(texts::UninstalledText)
                                 : ListedText(texts::UninstallIncompleteText, remaining));
    ShellExecuteAsUser(layout::ShellVerbOpen, layout::UninstallPageUrl, "");
    Close();
  }
  Button3->SetText(texts::FinishText);
}
