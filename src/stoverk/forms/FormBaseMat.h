// The window "База материалов и комплектующих" over TFrmBaseMat
// (Un_BaseMat.h): the group tree, the materials grid with its filter and
// footer, the two attendant panes, the menus and the notice of other
// users' changes. Every action forwards to the plain class.
#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "stoverk/Un_BaseMat.h"

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeView;

namespace stoverk {

class TBaseTableModel;
class TBaseTreeModel;

class FormBaseMat : public QDialog {
public:
  // basePath: the display path of the base, shortened in the caption.
  FormBaseMat(TFrmBaseMat& base, const std::string& basePath, QWidget* parent = nullptr);
  ~FormBaseMat() override;

  QTreeView* GroupTree() const { return FTree; }
  QTableView* MaterialGrid() const { return FGrid; }
  QTableView* AttendMaterialGrid() const { return FAttMat; }
  QTableView* AttendOperationGrid() const { return FAttOpr; }
  QLineEdit* FilterEdit() const { return FFilter; }
  QLabel* Footer() const { return FFooter; }
  QLabel* StatusText() const { return FStatus; }
  QAction* RefreshAction() const { return FRefresh; }
  // The action of a caption ("Добавить материал", ...), nullptr when none.
  QAction* Action(const std::string& caption) const;
  // Opens the card of a material once the window runs (ShowMaterialCard).
  void QueueMaterialCard(int32_t idMaterial);
  // The widths, the size and the state into the settings, then the file.
  void StoreSettings();
  // The enabled states of the pop-up menus (run as one opens).
  void UpdateMenuStates();
  // The group and materials menus' "Вставить сопутствие из буфера",
  // "Информация о материале", "Показать группу".
  QAction* GroupPasteAction() const { return FGroupPaste; }
  QAction* MaterialPasteAction() const { return FMaterialPaste; }
  QAction* InfoAction() const { return FInfo; }
  QAction* ShowGroupAction() const { return FShowGroup; }
  // "Добавить", "Удалить" or "Скопировать в буфер" of the attendant pane
  // shown (materials or operations).
  QAction* AttendAction(bool operations, const std::string& caption) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Ctrl+Enter anywhere in the window closes it with OK.
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

private:
  QAction* AddAction(QWidget* bar, const char* caption, std::function<bool()> command);
  void BindAttendants();
  void AttachPopup(QWidget* w);
  void UpdateTexts();
  // The header's sort indicator as the settings hold it.
  void ShowSort();
  std::vector<int32_t> SelectedRows(QTableView* view) const;

  TFrmBaseMat& FBase;
  TBaseTreeModel* FGroupModel;
  TBaseTableModel* FMaterialModel;
  TBaseTableModel *FAttMatGroupModel, *FAttMatMatModel, *FAttOprGroupModel, *FAttOprMatModel;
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
  QAction* FGroupPaste = nullptr;
  QAction* FMaterialPaste = nullptr;
  QAction* FInfo = nullptr;
  QAction* FShowGroup = nullptr;
  QAction* FShowGroupSeparator = nullptr;
  struct TAttendMenu {
    QTableView* Grid;
    QAction *Add, *Delete, *Copy;
    bool Operations;
  };
  std::vector<TAttendMenu> FAttendMenus;
  std::map<std::string, QAction*> FActions;
  int32_t FMaterialSubscription;
  bool FSaved = false;
};

// Registers the window for the library's ShowMaterialBase and
// ShowMaterialCard (kind 1).
void RegisterMaterialWindow();

} // namespace stoverk
