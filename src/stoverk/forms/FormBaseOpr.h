// The window "База операций" over TFrmBaseOpr
// (Un_BaseMat.h): the group tree, the materials grid with its filter and
// footer, the two attendant panes, the menus and the notice of other
// users' changes. Every action forwards to the plain class.
#pragma once

#include <QDialog>
#include <map>
#include <string>

#include "stoverk/Un_BaseOpr.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeView;

namespace stoverk {

class TBaseTableModel;
class TBaseTreeModel;

class FormBaseOpr : public QDialog {
public:
  explicit FormBaseOpr(TFrmBaseOpr& base, QWidget* parent = nullptr);
  ~FormBaseOpr() override;

  QTreeView* GroupTree() const { return FTree; }
  QTableView* OperationGrid() const { return FGrid; }
  QTableView* AttendMaterialGrid() const { return FAttMat; }
  QTableView* AttendOperationGrid() const { return FAttOpr; }
  QLineEdit* FilterEdit() const { return FFilter; }
  QLabel* Footer() const { return FFooter; }
  QLabel* StatusText() const { return FStatus; }
  QAction* RefreshAction() const { return FRefresh; }
  // The action of a caption ("Добавить операцию", ...), nullptr when none.
  QAction* Action(const std::string& caption) const;
  // The widths and the size into the settings, then the file.
  void StoreSettings();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

private:
  QAction* AddAction(QWidget* bar, const char* caption, std::function<bool()> command);
  void BindAttendants();
  void UpdateTexts();
  std::vector<int32_t> SelectedRows(QTableView* view) const;

  TFrmBaseOpr& FBase;
  TBaseTreeModel* FGroupModel;
  TBaseTableModel* FOperationModel;
  QTreeView* FTree;
  QTableView* FGrid;
  QTableView* FAttMat;
  QTableView* FAttOpr;
  QLineEdit* FFilter;
  QComboBox* FFilterField;
  QLabel* FFooter;
  QLabel* FStaticText;
  QLabel* FStatus;
  QAction* FRefresh;
  std::map<std::string, QAction*> FActions;
  int32_t FSubscription;
  bool FSaved = false;
};

// Registers the window for the library's ShowOperationBase (kind 2).
void RegisterOperationWindow();

} // namespace stoverk
