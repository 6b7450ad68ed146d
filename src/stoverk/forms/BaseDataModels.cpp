/*
 * Connects a TBaseDataSet to Qt's views. Both models subscribe to the set when built, turn its
 * changes into model resets or dataChanged signals, and unsubscribe when destroyed, so the set
 * must outlive them. The table uses data-set rows directly, while the tree keeps vectors derived
 * from the parent field and carries the data-set row inside each index. BindCurrentRow then passes
 * the current row both ways between a view and the set, using RowOf and IndexOf of either model.
 */
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/Un_BaseErrors.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFont>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <QDialogButtonBox>
#include <QPushButton>

#include "base/Localization.h"
#include "base/MessageDialogs.h"

namespace stoverk {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

QDialogButtonBox* OkCancelBox(QDialog* d) {
  auto* buttons = new QDialogButtonBox(d);
  buttons->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole)->setObjectName("OkButton");
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
  // The box emits accepted and rejected from the roles given above, so the buttons need no
  // connections of their own.
  QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return buttons;
}

// Slots run their work through here so that an orv::Exception ends in a message box and does not
// travel through Qt's event dispatch. Other exception types are not caught.
void RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(BaseErrorText(e));
  }
}

// ---- the table ----

TBaseTableModel::TBaseTableModel(TBaseDataSet& set, std::vector<TDataColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), FSet(set), FColumns(std::move(columns)) {
  // The callback holds this, so the id is kept for the destructor to remove it.
  FSubscription = FSet.Subscribe([this](TBaseDataSet::TChange change, int32_t row) {
    if (change == TBaseDataSet::TChange::Reset) {
      beginResetModel();
      endResetModel();
    } else if (change == TBaseDataSet::TChange::Row && row >= 0 && row < rowCount()) {
      // The notice names a row but no field, so the whole row is announced as changed.
      emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
  });
}

TBaseTableModel::~TBaseTableModel() {
  FSet.Unsubscribe(FSubscription);
}

// An index whose row lies past the current record count also gives -1, so callers need one test
// for both cases.
int32_t TBaseTableModel::RowOf(const QModelIndex& index) const {
  return index.isValid() && index.row() < FSet.RecordCount() ? index.row() : -1;
}

QModelIndex TBaseTableModel::IndexOf(int32_t row) const {
  return row >= 0 && row < FSet.RecordCount() ? index(row, 0) : QModelIndex();
}

// Cells have no children: a valid parent must give 0, or views would take the table for a tree.
int TBaseTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FSet.RecordCount();
}

int TBaseTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TBaseTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FSet.RecordCount() || index.column() >= columnCount()) return {};
  const TDataColumn& c = FColumns[index.column()];
  if (role == Qt::DisplayRole) {
    // Without a field the cell shows its position, so row 0 shows 1.
    if (c.Field.empty()) return index.row() + 1;
    return QString::fromStdString(FSet.AsString(index.row(), c.Field));
  }
  if (role == Qt::FontRole && c.Bold && c.Bold(index.row())) {
    QFont f;
    f.setBold(true);
    return f;
  }
  return {};
}

QVariant TBaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  return FColumns[section].Caption;
}

// ---- the tree ----

TBaseTreeModel::TBaseTreeModel(TBaseDataSet& set, std::string keyField, std::string parentField, std::string textField,
                               QString caption, QObject* parent)
    : QAbstractItemModel(parent), FSet(set), FKeyField(std::move(keyField)), FParentField(std::move(parentField)),
      FTextField(std::move(textField)), FCaption(std::move(caption)) {
  // The vectors must be filled before a view asks for rows, because rowCount, index and parent
  // read them and not the set.
  Rebuild();
  FSubscription = FSet.Subscribe([this](TBaseDataSet::TChange change, int32_t row) {
    if (change == TBaseDataSet::TChange::Reset) {
      beginResetModel();
      Rebuild();
      endResetModel();
    } else if (change == TBaseDataSet::TChange::Row) {
      // A row given its parent (a new sub-group, a moved group) takes its
      // place under that parent at once.
      const int32_t n = FSet.Active() ? FSet.RecordCount() : 0;
      // The parents are worked out afresh and compared with the stored ones. An edited name leaves
      // them equal and repaints one item; a row moved from parent 2 to parent 5 makes them differ
      // and forces a rebuild. The size is compared first, and an empty set never reaches
      // TreeParents.
      if (n != static_cast<int32_t>(FParent.size()) || (n && TreeParents(FSet, FKeyField, FParentField) != FParent)) {
        beginResetModel();
        Rebuild();
        endResetModel();
        return;
      }
      const QModelIndex i = IndexOf(row);
      if (i.isValid()) emit dataChanged(i, i);
    }
  });
}

TBaseTreeModel::~TBaseTreeModel() {
  FSet.Unsubscribe(FSubscription);
}

// Sorts rows into sibling lists in data-set order. Parents {-1, 0, 0, -1} give roots {0, 3},
// children {1, 2} for row 0, and positions {0, 0, 1, 1}. Once a view is attached this must run
// between beginResetModel and endResetModel, since existing indexes carry old row numbers.
void TBaseTreeModel::Rebuild() {
  const int32_t n = FSet.Active() ? FSet.RecordCount() : 0;
  FParent = n ? TreeParents(FSet, FKeyField, FParentField) : std::vector<int32_t>{};
  FChildren.assign(n, {});
  FPosition.assign(n, 0);
  FRoots.clear();
  for (int32_t r = 0; r < n; ++r) {
    auto& siblings = FParent[r] < 0 ? FRoots : FChildren[FParent[r]];
    FPosition[r] = static_cast<int32_t>(siblings.size());
    siblings.push_back(r);
  }
}

int32_t TBaseTreeModel::RowOf(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  // The internal id is the data-set row; index.row() is only the place among siblings and must not
  // be used to address the set.
  const auto r = static_cast<int32_t>(index.internalId());
  return r >= 0 && r < static_cast<int32_t>(FParent.size()) ? r : -1;
}

QModelIndex TBaseTreeModel::IndexOf(int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(FParent.size())) return {};
  return createIndex(FPosition[row], 0, static_cast<quintptr>(row));
}

QModelIndex TBaseTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const std::vector<int32_t>* list = &FRoots;
  if (parent.isValid()) {
    const int32_t p = RowOf(parent);
    if (p < 0) return {};
    list = &FChildren[p];
  }
  if (row >= static_cast<int>(list->size())) return {};
  return createIndex(row, 0, static_cast<quintptr>((*list)[row]));
}

// The parent's index takes its row from FPosition through IndexOf, because Qt expects it to equal
// the one index() gives for the same item.
QModelIndex TBaseTreeModel::parent(const QModelIndex& child) const {
  const int32_t r = RowOf(child);
  if (r < 0 || FParent[r] < 0) return {};
  return IndexOf(FParent[r]);
}

int TBaseTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(FRoots.size());
  const int32_t r = RowOf(parent);
  // By Qt's convention only column 0 has children.
  return r < 0 || parent.column() != 0 ? 0 : static_cast<int>(FChildren[r].size());
}

int TBaseTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

QVariant TBaseTreeModel::data(const QModelIndex& index, int role) const {
  const int32_t r = RowOf(index);
  // The vectors are as old as the last Rebuild, so the row is checked against the live record
  // count as well.
  if (r < 0 || role != Qt::DisplayRole || r >= FSet.RecordCount()) return {};
  return QString::fromStdString(FSet.AsString(r, FTextField));
}

QVariant TBaseTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section != 0) return {};
  return FCaption;
}

// ---- current rows ----

void BindCurrentRow(QAbstractItemView* view, IDataSetModel* model) {
  // Both directions share this flag through the pointer. Without it, show would change the view's
  // current index, follow would write that back to the set, and the set's notice could start show
  // again.
  auto busy = std::make_shared<bool>(false);
  QPointer<QAbstractItemView> guard(view);
  auto show = [guard, model, busy]() {
    if (!guard || *busy) return;
    *busy = true;
    const QModelIndex i = model->IndexOf(model->DataSet().RecNo());
    if (i.isValid()) {
      guard->setCurrentIndex(i);
      guard->scrollTo(i);
    }
    *busy = false;
  };
  const int32_t id = model->DataSet().Subscribe([show](TBaseDataSet::TChange change, int32_t) {
    // An edit of one row does not move or scroll the view; the other changes do.
    if (change != TBaseDataSet::TChange::Row) show();
  });
  TBaseDataSet* set = &model->DataSet();
  QObject::connect(view, &QObject::destroyed, [set, id]() { set->Unsubscribe(id); });
  auto follow = [model, busy](const QModelIndex& current) {
    if (*busy) return;
    const int32_t row = model->RowOf(current);
    // A view without a current index, as after a model reset, leaves the set's current row as it
    // was.
    if (row < 0) return;
    *busy = true;
    model->DataSet().SetRecNo(row);
    *busy = false;
  };
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                   [follow](const QModelIndex& current, const QModelIndex&) { follow(current); });
  // Brings the view to the set's present row, since no notice is due for it.
  show();
}

// ---- keys ----

namespace {
// Returning true swallows a key and false lets the edit handle it. Only a zero result of FFilter
// matters: any other value passes the original event on unchanged.
class TKeyFilter : public QObject {
public:
  TKeyFilter(QLineEdit* edit, std::function<char32_t(char32_t)> filter, std::function<void()> onEnter)
      : QObject(edit), FFilter(std::move(filter)), FOnEnter(std::move(onEnter)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (FOnEnter) {
        FOnEnter();
        return true;
      }
      // With no handler, Enter goes on to the edit and is not offered to FFilter.
      return false;
    }
    // Backspace must be tested before the printable check, which would let it through unfiltered.
    // The filter sees it as character 8.
    if (k->key() == Qt::Key_Backspace) return FFilter && FFilter(8) == 0;
    const QString text = k->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false; // movement and editing keys
    const auto ucs = text.toUcs4();
    if (ucs.isEmpty()) return false;
    return FFilter && FFilter(static_cast<char32_t>(ucs.front())) == 0;
  }

private:
  std::function<char32_t(char32_t)> FFilter;
  std::function<void()> FOnEnter;
};
} // namespace

void InstallKeyFilter(QLineEdit* edit, std::function<char32_t(char32_t)> filter, std::function<void()> onEnter) {
  edit->installEventFilter(new TKeyFilter(edit, std::move(filter), std::move(onEnter)));
}

} // namespace stoverk
