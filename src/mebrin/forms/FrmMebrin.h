// The Qt windows of the used-materials lists and of the add-materials
// pickers: each shows its plain model (Un_TableMebrin.h, Un_AddMebrin.h)
// through small item models over the plain model's rows, so an edit in a
// grid goes straight to the row's list entry. RegisterMebrinWindows puts
// them behind the lists' select operations and the "Изменить" command.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <string>
#include <vector>

#include "mebrin/Un_AddMebrin.h"
#include "mebrin/Un_TableMebrin.h"

class QTableView;
class QTreeView;
class QTabBar;
class QToolBar;
class QToolButton;
class QGroupBox;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QComboBox;
class QPushButton;
class QAction;

namespace mebrin {

// The rows of a used-materials window: one row a list entry of the
// current kind, the columns of UsedColumns (the hidden ID and ID_GR last).
// Edits ask the plain window, which stores them into the entry.
class TUsedRowsModel : public QAbstractTableModel {
public:
  TUsedRowsModel(TUsedMaterialsWindow& window, QObject* parent);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // The rows again after the plain window changed them.
  void Reset();
  TUsedColumn ColumnAt(int column) const;
  int ColumnOf(TUsedColumn column) const;

private:
  TUsedMaterialsWindow& FWindow;
};

// The materials of the picker's focused group (all of them; the filter is
// TMaterialFilter's).
class TPickerMaterialsModel : public QAbstractTableModel {
public:
  TPickerMaterialsModel(TAddMaterialsPicker& picker, QObject* parent);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset();

private:
  TAddMaterialsPicker& FPicker;
};

// The client-side filter of the materials grid (the picker's filter rule);
// the order is the query's.
class TMaterialFilter : public QSortFilterProxyModel {
public:
  TMaterialFilter(TAddMaterialsPicker& picker, QObject* parent);
  void Refilter() { invalidateFilter(); }

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
  TAddMaterialsPicker& FPicker;
};

// The picker's used grid: the list's entries of the tab's kind, read-only.
class TPickerUsedModel : public QAbstractTableModel {
public:
  TPickerUsedModel(TAddMaterialsPicker& picker, QObject* parent);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset();

private:
  TAddMaterialsPicker& FPicker;
};

// The group tree: each group under its ENTRY (a group whose parent is not
// shown, or whose chain of parents comes back to it, is a root), siblings
// by name.
class TGroupTreeModel : public QAbstractItemModel {
public:
  TGroupTreeModel(TAddMaterialsPicker& picker, QObject* parent);
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The groups again from the picker.
  void Reset();
  // The picker's group of an index (-1 none) and back.
  int32_t GroupAt(const QModelIndex& index) const;
  QModelIndex IndexOf(int32_t group) const;

private:
  void Build();
  int RowOf(int32_t group) const;
  TAddMaterialsPicker& FPicker;
  std::vector<int32_t> FParent;                // per group: its parent group, -1 a root
  std::vector<std::vector<int32_t>> FChildren; // per group, and the roots last
};

// "Используемый материал" and "Используемая облицовка".
class TFrmUsedMaterials : public QDialog {
public:
  explicit TFrmUsedMaterials(TUsedMaterialsWindow& model, QWidget* parent = nullptr);
  ~TFrmUsedMaterials() override;
  TUsedMaterialsWindow& Model() { return FModel; }
  QTableView* Grid() const { return FGrid; }
  TUsedRowsModel* Rows() const { return FRows; }
  QTabBar* Tabs() const { return FTabs; }
  // The grid again from the model.
  void ShowModel();
  void accept() override;

protected:
  // The window sees the keys of its controls before they do.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The resizable columns keep their share of the grid's width.
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  bool WindowKey(QKeyEvent* event);
  bool AllowanceKey(QLineEdit* field, QKeyEvent* event);
  void Moved();
  void BuildPanels();
  void TakePanels();
  TWindowLayout DefaultLayout() const;

  TUsedMaterialsWindow& FModel;
  TUsedRowsModel* FRows = nullptr;
  QToolBar* FBar = nullptr;
  QTableView* FGrid = nullptr;
  QTabBar* FTabs = nullptr;
  QToolButton* FUp = nullptr;
  QToolButton* FDown = nullptr;
  QPushButton* FOk = nullptr;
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
  int FRowHeight = 0;          // the grid's own row height
  bool FWidthsSet = false;     // the grid shows FWidths
  bool FFilling = false;
};

// "Заполнение таблиц используемых материалов" and "Заполнение таблицы
// используемой облицовки".
class TFrmAddMaterials : public QDialog {
public:
  explicit TFrmAddMaterials(TAddMaterialsPicker& model, QWidget* parent = nullptr);
  TAddMaterialsPicker& Model() { return FModel; }
  QTreeView* Tree() const { return FTree; }
  QTableView* Materials() const { return FMaterials; }
  QTableView* Used() const { return FUsed; }
  QLineEdit* Filter() const { return FFilter; }
  QComboBox* Field() const { return FField; }
  QPushButton* AddButton() const { return FAdd; }
  // Everything again from the model.
  void ShowModel();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowGroups();
  void ShowMaterials();
  void ShowUsed();
  void Filtered();
  void Add();
  TAddMaterialsPicker& FModel;
  TGroupTreeModel* FGroups = nullptr;
  TPickerMaterialsModel* FMaterialRows = nullptr;
  TMaterialFilter* FMaterialFilter = nullptr;
  TPickerUsedModel* FUsedRows = nullptr;
  QTreeView* FTree = nullptr;
  QLineEdit* FFilter = nullptr;
  QComboBox* FField = nullptr;
  QTableView* FMaterials = nullptr;
  QTableView* FUsed = nullptr;
  QTabBar* FTabs = nullptr;
  QPushButton* FAdd = nullptr;
  QAction* FRemove = nullptr;
  bool FFilling = false;
};

// The host window of the library's application handle (none when the
// handle names no window of this process).
QWidget* LibraryHostWindow();

// The modal windows: the key of the chosen entry (empty when cancelled),
// and true for a picker closed with OK.
std::string ShowUsedMaterialsWindow(TUsedMaterialsWindow& model, TButtWindowParams* params);
bool ShowAddMaterialsDialog(TAddMaterialsPicker& model);

// Puts the windows behind the lists (SetListWindows) and the pickers
// (SetPickerDialog).
void RegisterMebrinWindows();

} // namespace mebrin
