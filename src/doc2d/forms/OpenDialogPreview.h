// OpenDialogPreview: the preview pane of the open dialogs of models,
// drawings and fragments (TOpenMainDlg of base/forms). A button switches
// the preview on and off (the setting "OpenDialogPreview"); below it the
// file is shown by its extension:
//   ".wrl", ".3ds", ".obj"   imported into a small 3D view, fitted;
//   ".b3d", ".f3d", ".fr3d"  the document's stored thumbnail, fitted;
//   any other                the drawing side's preview of the extension
//                            (FindFilePreview of doc2d/qt); an empty box
//                            while none is registered.
// Only regular files up to 64 MiB reach the pane; a file that cannot be
// read leaves the preview empty.
#pragma once

#include <QIcon>
#include <string>

#include "base/forms/OpenMainDlg.h"

class QFrame;
class QToolButton;

namespace orv {

class TControl3D;
class TPaintBoxWMF;

class TOpenPreviewPane : public TOpenDialogPreviewPane {
public:
  explicit TOpenPreviewPane(QWidget* parent = nullptr);

  void ShowPreview(const std::string& fileName) override;
  void ClearPreview() override;

  QToolButton* PreviewButton() const { return FPreviewButton; }
  TPaintBoxWMF* PaintBox() const { return FPreview; }
  // The 3D view; nil until a mesh was first shown.
  TControl3D* Control3D() const { return FControl3D; }
  // The 3D view, made on the first call: camera turned 20 degrees about X
  // and -20 degrees about Y.
  TControl3D* GetControl3D();
  // Button down: the preview of the current file; up: the picture cleared.
  // Either way the state goes to "OpenDialogPreview".
  void PreviewButtonClick();

private:
  void ShowPictureBox();
  bool ShowMesh(const std::string& fileName);
  bool ShowThumbnail(const std::string& fileName);
  bool ShowDrawing(const std::string& fileName);

  QWidget* FToptPanel;
  QToolButton* FPreviewButton;
  QFrame* FPaintPanel;
  TPaintBoxWMF* FPreview;
  TControl3D* FControl3D = nullptr;
  std::string FFileName;
};

// The glyph of the preview button (an eye), drawn by the program.
QIcon PreviewButtonIcon();
// Registers the pane with the open dialogs.
void RegisterOpenDialogPreview();

} // namespace orv
