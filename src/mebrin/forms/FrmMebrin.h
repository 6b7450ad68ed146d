// The Qt windows of the used-materials lists and of the add-materials
// pickers: each shows its plain model (Un_TableMebrin.h, Un_AddMebrin.h)
// and forwards the user's actions to it. RegisterMebrinWindows puts them
// behind the lists' select operations and the "Изменить" command.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "mebrin/Un_AddMebrin.h"
#include "mebrin/Un_TableMebrin.h"

class QStandardItemModel;
class QTableView;
class QTabBar;
class QToolButton;
class QGroupBox;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QComboBox;
class QPushButton;
class QAction;

namespace mebrin {

// "Используемый материал" and "Используемая облицовка".
class TFrmUsedMaterials : public QDialog {
public:
  explicit TFrmUsedMaterials(TUsedMaterialsWindow& model, QWidget* parent = nullptr);
  ~TFrmUsedMaterials() override;
  TUsedMaterialsWindow& Model() { return FModel; }
  QTableView* Grid() const { return FGrid; }
  QTabBar* Tabs() const { return FTabs; }
  // The grid again from the model.
  void ShowModel();
  void accept() override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The resizable columns keep their share of the grid's width.
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void BuildPanels();
  void TakePanels();
  void CellChanged(int row, int column);
  TUsedColumn ColumnAt(int column) const;
  TWindowLayout DefaultLayout() const;

  TUsedMaterialsWindow& FModel;
  QStandardItemModel* FItems = nullptr;
  QTableView* FGrid = nullptr;
  QTabBar* FTabs = nullptr;
  QToolButton* FUp = nullptr;
  QToolButton* FDown = nullptr;
  QAction* FRefreshRow = nullptr;
  QGroupBox* FPanel = nullptr;
  QCheckBox* FClip = nullptr;
  QCheckBox* FAddAllowance = nullptr;
  QLineEdit* FAllowance = nullptr;
  QRadioButton* FEach = nullptr;
  QRadioButton* FSingle = nullptr;
  QGroupBox* FParams = nullptr;
  QRadioButton* FClipChoice[3] = {};
  QRadioButton* FAllowanceChoice[3] = {};
  QLineEdit* FParamAllowance = nullptr;
  std::vector<int> FWidths;
  std::vector<double> FRatios; // a column's width over the grid's, 0: fixed
  bool FFilling = false;
};

// "Заполнение таблиц используемых материалов" and "Заполнение таблицы
// используемой облицовки".
class TFrmAddMaterials : public QDialog {
public:
  explicit TFrmAddMaterials(TAddMaterialsPicker& model, QWidget* parent = nullptr);
  TAddMaterialsPicker& Model() { return FModel; }
  void ShowModel();

private:
  void ShowMaterials();
  void ShowUsed();
  void ConnectMaterials();
  TAddMaterialsPicker& FModel;
  QTreeWidget* FTree = nullptr;
  QLineEdit* FFilter = nullptr;
  QComboBox* FField = nullptr;
  QTableView* FMaterials = nullptr;
  QStandardItemModel* FMaterialItems = nullptr;
  QTableView* FUsed = nullptr;
  QStandardItemModel* FUsedItems = nullptr;
  QTabBar* FTabs = nullptr;
  QPushButton* FAdd = nullptr;
};

// The modal windows: the key of the chosen entry (empty when cancelled),
// and true for a picker closed with OK.
std::string ShowUsedMaterialsWindow(TUsedMaterialsWindow& model, TButtWindowParams* params);
bool ShowAddMaterialsDialog(TAddMaterialsPicker& model);

// Puts the windows behind the lists (SetListWindows) and the pickers
// (SetPickerDialog).
void RegisterMebrinWindows();

} // namespace mebrin
