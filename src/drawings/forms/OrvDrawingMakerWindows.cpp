/*
 * Answers a drawing run's requests by opening forms and returning their results. The progress form
 * lives from ShowProgress to FreeProgress; in between, Progress passes it the reports and returns
 * its cancel flag. EnableMainForm(false) remembers the window it disabled for the later call with
 * true.
 */
#include "drawings/forms/OrvDrawingMakerWindows.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "base/FileDialogTable.h"
#include "drawgen/forms/FormProgress.h"
#include "drawings/forms/OrvGostSpecifDialog.h"
#include "drawings/forms/OrvReplaceWindows.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/forms/FormPanelsCompare.h"

namespace orv {

TOrvDrawingMakerWindows::TOrvDrawingMakerWindows() = default;

TOrvDrawingMakerWindows::~TOrvDrawingMakerWindows() = default;

QWidget* TOrvDrawingMakerWindows::MainWindow() {
  if (auto* main = qobject_cast<QMainWindow*>(QApplication::activeWindow())) return main;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w)) return main;
  return nullptr;
}

bool TOrvDrawingMakerWindows::PanelsCompare(THoleDrilling& drilling, TModel3D* model, TUndo3D* undo) {
  return TFormPanelsCompare::ShowForm(&drilling, model, pctAll, undo);
}

bool TOrvDrawingMakerWindows::ReplaceWindows(TReplaceWindowsData& data) {
  return ShowFormReplaceWindows(data);
}

bool TOrvDrawingMakerWindows::LibraryFileDialog(std::string& fileName) {
  return TFileDialogTable::ExecuteSaveDialogNoPrompt(SBLNDr, fileName);
}

void TOrvDrawingMakerWindows::ShowProgress(const std::string& caption) {
  // Destroys the old form before the new one is built; the assignment alone would have both alive
  // for a moment.
  FProgress.reset();
  FProgress = std::make_unique<TFormProgress>(caption, 1);
}

bool TOrvDrawingMakerWindows::Progress(const std::string& text, double percent) {
  // With no progress form the report is dropped, and false tells the caller that nothing was
  // cancelled.
  if (!FProgress) return false;
  bool cancel = false;
  if (const TFormProgressEvent& report = FProgress->OnProgress()) report(percent, cancel, text);
  return cancel;
}

void TOrvDrawingMakerWindows::FreeProgress() {
  FProgress.reset();
}

void TOrvDrawingMakerWindows::EnableMainForm(bool enable) {
  // The window disabled is the one enabled again.
  QWidget* main = enable && FDisabled ? FDisabled.data() : MainWindow();
  // The QPointer turns null if the window is destroyed in the meantime; enabling then falls back
  // to MainWindow().
  FDisabled = enable ? nullptr : main;
  if (!main) return;
  main->setEnabled(enable);
  if (enable && main->isVisible()) main->activateWindow();
}

void TOrvDrawingMakerWindows::ShowModelWindow(TCustomChild3D* child) {
  if (!child) return;
  // The host's sub-window of the document, known by its title.
  const QString title = QString::fromStdString(child->Caption());
  for (QWidget* w : QApplication::allWidgets()) {
    auto* area = qobject_cast<QMdiArea*>(w);
    if (!area) continue;
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->windowTitle() == title) {
        sub->show();
        area->setActiveSubWindow(sub);
        return;
      }
  }
  // Reached only when no MDI area has a sub-window with that title; of several with the same
  // title, the first found is shown.
  child->MdiActivated();
}

void RegisterDrawingMakerWindows() {
  // Static, because the registered pointers must stay valid after this function returns.
  static TOrvDrawingMakerWindows windows;
  static TGostSpecifDialog gost;
  SetDrawingMakerWindows(&windows);
  SetGostSpecifDialog(&gost);
}

} // namespace orv
