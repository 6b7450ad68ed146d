// "Выбор материала и комплектующих": one material of the base picked in
// the group tree and the grid of the group's materials (with or without
// its subgroups, filtered by article or name). The last group is kept in
// "BaseSettings.xml" of the settings folder ("Table_SelectionMaterial").
#pragma once

#include <QDialog>
#include <string>

#include "estimate/Un_EstAddItems.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QAction;

namespace estimate {

class TFrmSelMat : public QDialog {
public:
  TFrmSelMat(stoverk::Tmdm& mdm, TListEstimate* list, QWidget* parent = nullptr);
  QTreeWidget* Tree() const { return FTree; }
  QTableWidget* Grid() const { return FGrid; }
  QLineEdit* FilterEdit() const { return FFilter; }
  QComboBox* FilterField() const { return FField; }
  QAction* SubgroupsItem() const { return FSubgroups; }
  TAddItemsWork& Work() { return FWork; }
  // The tree's group by identifier (the first when there is none).
  void FocusGroup(int32_t id);
  void ApplyFilter();

  std::string SelectName, SelectArt;
  int32_t SelectID = 0, SelectMs = -1;
  void done(int result) override;

private:
  void FillTree();
  void FillGrid();

  stoverk::Tmdm& FMdm;
  TListEstimate FDummy{nullptr};
  TAddItemsWork FWork;
  QTreeWidget* FTree;
  QTableWidget* FGrid;
  QLineEdit* FFilter;
  QComboBox* FField;
  QAction* FSubgroups;
};

// The picked material's name, article, identifier and unit; true when
// confirmed.
bool SelectMaterial(stoverk::Tmdm& mdm, std::string& name, std::string& article, int32_t& id, int32_t& measure,
                    QWidget* parent = nullptr);
bool SelectMaterial(stoverk::Tmdm& mdm, std::string& name, std::string& article, int32_t& id,
                    QWidget* parent = nullptr);

} // namespace estimate
