// The hole editor window of a fastener model file: the model in a 3D view,
// the diameters and depths of its holes in a grid on the right, "ОК" and
// "Отмена". It shows a TFrmFastenerEditor; OK saves the file, replacing it
// only once the whole document is written.
#pragma once

#include <string>

#include <QDialog>

#include "furniture/FormFastenerEditor.h"

namespace orv {

class TControl3D;
class TParamGridWidget;

class TFastenerEditorWindow : public QDialog {
public:
  explicit TFastenerEditorWindow(QWidget* parent = nullptr);
  ~TFastenerEditorWindow() override;

  // Opens the file in the view and fills the grid; false (with the error
  // shown) when it cannot be read.
  bool LoadFile(const std::string& fileName);
  TFrmFastenerEditor& Editor() { return FEditor; }
  TParamGridWidget* Grid() const { return FGrid; }
  TControl3D* View() const { return FView; }
  // Whether the last OK saved the file.
  bool Saved() const { return FSaved; }

  // Applies the grid and saves; an error is shown, the window stays open
  // and the previous file is kept.
  void accept() override;

private:
  TFrmFastenerEditor FEditor;
  TControl3D* FView = nullptr;
  TParamGridWidget* FGrid = nullptr;
  std::string FFileName;
  bool FSaved = false;
};

} // namespace orv
