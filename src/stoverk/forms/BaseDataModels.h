// The Qt models of the base windows over TBaseDataSet: a table of chosen
// fields for QTableView and a tree (parent by ENTRY) for QTreeView, both
// following the data set's re-reads and edits, and a binding that keeps a
// view's current row and the data set's current row together. Plus the key
// filter of the windows' edit fields.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_ModalForms.h"

class QAbstractItemView;
class QDialogButtonBox;
class QLineEdit;

namespace stoverk {

// A column of a table model: its caption and field; an empty field shows
// the row's position (1, 2, ...). Bold: rows shown in a bold font.
struct TDataColumn {
  QString Caption;
  std::string Field;
  std::function<bool(int32_t row)> Bold;
};

// The rows of a data set in its shown order and the models' common face.
class IDataSetModel {
public:
  virtual ~IDataSetModel() = default;
  virtual TBaseDataSet& DataSet() const = 0;
  // The data set's row of an index (-1 for none) and the index of a row.
  virtual int32_t RowOf(const QModelIndex& index) const = 0;
  virtual QModelIndex IndexOf(int32_t row) const = 0;
};

class TBaseTableModel : public QAbstractTableModel, public IDataSetModel {
public:
  TBaseTableModel(TBaseDataSet& set, std::vector<TDataColumn> columns, QObject* parent = nullptr);
  ~TBaseTableModel() override;

  TBaseDataSet& DataSet() const override { return FSet; }
  int32_t RowOf(const QModelIndex& index) const override;
  QModelIndex IndexOf(int32_t row) const override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  TBaseDataSet& FSet;
  std::vector<TDataColumn> FColumns;
  int32_t FSubscription;
};

// One column: the text field of every row, children under the row whose
// key equals their parent field.
class TBaseTreeModel : public QAbstractItemModel, public IDataSetModel {
public:
  TBaseTreeModel(TBaseDataSet& set, std::string keyField, std::string parentField, std::string textField,
                 QString caption, QObject* parent = nullptr);
  ~TBaseTreeModel() override;

  TBaseDataSet& DataSet() const override { return FSet; }
  int32_t RowOf(const QModelIndex& index) const override;
  QModelIndex IndexOf(int32_t row) const override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  void Rebuild();
  TBaseDataSet& FSet;
  std::string FKeyField, FParentField, FTextField;
  QString FCaption;
  int32_t FSubscription;
  std::vector<int32_t> FParent;                // per data-set row
  std::vector<int32_t> FPosition;              // per data-set row: its place among its siblings
  std::vector<std::vector<int32_t>> FChildren; // per data-set row
  std::vector<int32_t> FRoots;
};

// Keeps the view's current index and the data set's current row together
// while both live (the model must be the view's).
void BindCurrentRow(QAbstractItemView* view, IDataSetModel* model);

// Filters the keys typed into an edit: filter gives the key to pass (0
// swallows it); Enter and Return go to onEnter when it is set. Owned by the
// edit.
void InstallKeyFilter(QLineEdit* edit, std::function<char32_t(char32_t)> filter,
                      std::function<void()> onEnter = nullptr);

// A translated text of the library as a QString.
QString Tr(const char* text);

// "ОК" (object name "OkButton") and "Отмена" ("CancelButton") of a dialog,
// bound to its accept and reject.
QDialogButtonBox* OkCancelBox(QDialog* dialog);
// Runs a command of a window, showing a database error instead of passing
// it on.
void RunCommand(const std::function<void()>& command);

// The runner of TState's window: TForm(state, the active window) run
// modally; true when it was accepted.
template <class TForm, class TState> void RegisterModalRunner() {
  TModalForm<TState>::SetRunner([](TState& state) {
    TForm form(state, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
  });
}

} // namespace stoverk
