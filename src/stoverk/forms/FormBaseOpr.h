// The window "База операций" over TFrmBaseOpr
// (Un_BaseMat.h): the group tree, the materials grid with its filter and
// footer, the two attendant panes, the menus and the notice of other
// users' changes. Every action forwards to the plain class.
#pragma once

#include "stoverk/Un_BaseOpr.h"
#include "stoverk/forms/BaseWindowCommon.h"

class QTableView;

namespace stoverk {

class FormBaseOpr : public FormAttendBase {
public:
  explicit FormBaseOpr(TFrmBaseOpr& base, QWidget* parent = nullptr);

  QTableView* OperationGrid() const { return FGrid; }
  // The widths and the size into the settings, then the file.
  void StoreSettings() override;

protected:
  void EditItem() override;
  void UpdateTexts() override;

private:
  TFrmBaseOpr& FBase;
};

// Registers the window for the library's ShowOperationBase (kind 2).
void RegisterOperationWindow();

} // namespace stoverk
