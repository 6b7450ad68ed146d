// The windows of a drawing run on the screen: the panels comparison, the
// library's save dialog, the progress window with its Cancel, the host's
// main window disabled for the run and the model window brought back
// afterwards. RegisterDrawingMakerWindows also binds the GOST
// specification dialog of the specification step.
#pragma once

#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "drawings/Drawings.Maker.h"

namespace orv {

class TFormProgress;

class TOrvDrawingMakerWindows : public IDrawingMakerWindows {
public:
  TOrvDrawingMakerWindows();
  ~TOrvDrawingMakerWindows() override;

  bool PanelsCompare(THoleDrilling& drilling, TModel3D* model, TUndo3D* undo) override;
  // Not yet the re-creation dialog: every choice stays as the run made it.
  bool ReplaceWindows(TReplaceWindowsData& data) override;
  bool LibraryFileDialog(std::string& fileName) override;
  void ShowProgress(const std::string& caption) override;
  bool Progress(const std::string& text, double percent) override;
  void FreeProgress() override;
  void EnableMainForm(bool enable) override;
  void ShowModelWindow(TCustomChild3D* child) override;

  // The progress window while it exists.
  TFormProgress* ProgressForm() const { return FProgress.get(); }
  // The host's main window: the active main window, else the first
  // top-level one; none without.
  static QWidget* MainWindow();

private:
  std::unique_ptr<TFormProgress> FProgress;
  QPointer<QWidget> FDisabled;
};

void RegisterDrawingMakerWindows();

} // namespace orv
