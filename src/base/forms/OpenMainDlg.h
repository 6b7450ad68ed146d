// OpenMainDlg: the open dialogs with a preview beside the file list.
// TOpenMainDlg serves the folder settings that ask for a preview (models,
// drawings, fragments, hardware, import): the preview pane is made by the
// factory the drawing side registers (without one the dialog has no pane).
// TOpenPictureDlg serves the picture folders: the picture itself, fitted.
// Both preview only regular files up to 64 MiB (MayPreviewFile); a pane's
// error while previewing leaves the preview empty and the dialog usable.
#pragma once

#include <QFileDialog>
#include <functional>
#include <string>

class QLabel;

namespace orv {

class TOpenDialogPreviewPane : public QWidget {
public:
  using QWidget::QWidget;
  // The preview of a file that may be previewed.
  virtual void ShowPreview(const std::string& fileName) = 0;
  // Nothing to preview (a folder, a missing or too large file).
  virtual void ClearPreview() = 0;
};

using TOpenDialogPreviewFactory = std::function<TOpenDialogPreviewPane*(QWidget* parent)>;
// Returns the previous one.
TOpenDialogPreviewFactory SetOpenDialogPreviewFactory(TOpenDialogPreviewFactory factory);

class TOpenMainDlg : public QFileDialog {
public:
  explicit TOpenMainDlg(QWidget* parent = nullptr, const QString& caption = QString());
  // Nil without a registered factory.
  TOpenDialogPreviewPane* PreviewPane() const { return FPane; }
  // The selection-change step: the pane shows the file, or clears.
  void SelectionChanged(const QString& path);

private:
  TOpenDialogPreviewPane* FPane = nullptr;
};

class TOpenPictureDlg : public QFileDialog {
public:
  explicit TOpenPictureDlg(QWidget* parent = nullptr, const QString& caption = QString());
  QLabel* Preview() const { return FPreview; }
  void SelectionChanged(const QString& path);

private:
  QLabel* FPreview;
};

} // namespace orv
