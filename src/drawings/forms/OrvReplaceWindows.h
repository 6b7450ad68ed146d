// "Повторное создание чертежей" on the screen: the objects whose drawings
// of an earlier run are still open, each to be replaced or left, with the
// earlier drawing of the selected one, and the assembly drawing's box.
#pragma once

#include <QDialog>
#include <functional>

#include "drawings/Drawings.ReplaceWindows.h"

class QCheckBox;
class QTableWidget;

namespace orv {

class TCustomChild;
class TOblOkn;
class TPaintBoxWMF;

class TFormReplaceWindows : public QDialog {
public:
  TFormReplaceWindows(TReplaceWindowsDialog& logic, QWidget* parent = nullptr);

  // Shows the dialog on the record; on OK the dialog's record goes back
  // into data. True on OK; the choices are in the objects in every case.
  static bool GetReplaceWindows(TReplaceWindowsData& data);

  QTableWidget* Grid() const { return FGrid; }
  QWidget* ObjectPanel() const { return FObjectPanel; }
  QWidget* BoxPanel() const { return FBoxPanel; }
  QCheckBox* AssemblyBox() const { return FAssembly; }
  TPaintBoxWMF* Preview() const { return FPreview; }
  // The 2D document of an earlier drawing window (a sheet window's by
  // default); nil shows nothing.
  std::function<TOblOkn*(TCustomChild*)> DocumentOf;

  // The rows and headers anew, the first row selected, the preview shown.
  void Refresh();
  void done(int result) override;

private:
  void Repaint();
  void ShowPreview();
  TReplaceWindowsDialog& FLogic;
  QWidget *FObjectPanel = nullptr, *FBoxPanel = nullptr;
  QTableWidget* FGrid = nullptr;
  TPaintBoxWMF* FPreview = nullptr;
  QCheckBox* FAssembly = nullptr;
};

// The re-creation dialog of a drawing run: true on OK.
bool ShowFormReplaceWindows(TReplaceWindowsData& data);

} // namespace orv
