/*
 * Shows two modal dialogs over models that hold the state: the window of a list's used materials
 * and the picker that adds materials to it. A user action goes to the model first, and a Show
 * method then copies the model back into the widgets. While a Show method runs, FFilling is set so
 * that the signals it raises are not taken for user actions. The item models keep no rows of their
 * own; they read the window models by reference and must be reset when the rows change.
 * RegisterMebrinWindows hands the list code the functions that open these dialogs.
 */
#include "mebrin/forms/FrmMebrin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/HeaderFit.h"

namespace mebrin {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

// QString::fromStdString reads UTF-8 and toStdString writes it, so the strings of the models cross
// into Qt and back as UTF-8.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool IsEnter(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// The profile bitmap at the cell's left edge, 2 pixels below its top, on
// the window colour.
class TProfileDelegate : public QStyledItemDelegate {
public:
  // The delegate keeps a reference, so the window model must outlive it. The QObject parent owns
  // the delegate, because a view does not take ownership of its delegates.
  TProfileDelegate(TUsedMaterialsWindow& model, QObject* parent) : QStyledItemDelegate(parent), FModel(model) {}
  // The base class is not called, so the cell shows neither its text nor a selection highlight. An
  // entry without a usable bitmap still gets its background, since the fill comes before the test.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->fillRect(option.rect, option.palette.window());
    const TIntBaseMaterial* m = FModel.RowEntry(index.row());
    if (!m || !m->ProfileBmp || m->ProfileBmp->Width <= 0 || m->ProfileBmp->Height <= 0) return;
    const orv::TBmpImage& b = *m->ProfileBmp;
    QImage img(b.Width, b.Height, QImage::Format_RGB32);
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x) {
        // The pixels lie row by row, with red in the lowest byte, while qRgb wants the channels
        // named one by one. For c = 0x00FF8000 red is 0x00, green 0x80 and blue 0xFF. In a bitmap
        // 10 wide, x = 3 and y = 2 is element 23.
        const uint32_t c = b.Pixels[static_cast<size_t>(y * b.Width + x)];
        img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
    p->save();
    // A picture larger than the cell would run over its neighbours. The save and restore around it
    // keep this clip from applying to the cells painted next.
    p->setClipRect(option.rect);
    p->drawImage(option.rect.left(), option.rect.top() + 2, img);
    p->restore();
  }

private:
  TUsedMaterialsWindow& FModel;
};

// Chooses the picker by the run-time type of the list and is given to FModel.Change as its
// callback. A list of neither type opens nothing and counts as no change.
bool RunPicker(TListMaterial& list, int32_t tab) {
  if (auto* butt = dynamic_cast<TListMaterialButt*>(&list)) return ShowAddButt(*butt, tab);
  if (auto* furn = dynamic_cast<TListMaterialFurn*>(&list)) return ShowAddFurn(*furn, tab);
  return false;
}

// Column widths that survive a reset of the rows.
std::vector<int> ShownWidths(const QTableView* grid, int columns) {
  // A hidden column is marked -1, because the grid reports its width as 0 and that would be kept
  // as if the user had chosen it. Callers fall back on FWidths for such a column.
  std::vector<int> w(static_cast<size_t>(columns), -1);
  for (int c = 0; c < columns; ++c)
    if (!grid->isColumnHidden(c)) w[static_cast<size_t>(c)] = grid->columnWidth(c);
  return w;
}

} // namespace

// QWidget::find knows only the widgets of this process. Without a handle, or with one that belongs
// to no such widget, the result is null and the dialog opens without a parent.
QWidget* LibraryHostWindow() {
  void* handle = LibraryAppHandle();
  return handle ? QWidget::find(reinterpret_cast<WId>(handle)) : nullptr;
}

// ---- the item models ----

TUsedRowsModel::TUsedRowsModel(TUsedMaterialsWindow& window, QObject* parent)
    : QAbstractTableModel(parent), FWindow(window) {}

// Qt asks for the children of a cell through a valid parent. A table has none, so the answer there
// must be 0; the other table models follow the same rule.
int TUsedRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FWindow.Rows.size());
}

// Counts the columns of this kind of list, including those hidden on the current tab. A column
// therefore keeps its number when the tab changes, and ShowModel only hides or shows it.
int TUsedRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(UsedColumns(FWindow.Edge()).size());
}

// The column is not checked here: it must come from a valid index of this model.
TUsedColumn TUsedRowsModel::ColumnAt(int column) const {
  return UsedColumns(FWindow.Edge())[static_cast<size_t>(column)].Column;
}

int TUsedRowsModel::ColumnOf(TUsedColumn column) const {
  const auto& cols = UsedColumns(FWindow.Edge());
  for (size_t c = 0; c < cols.size(); ++c)
    if (cols[c].Column == column) return static_cast<int>(c);
  return -1;
}

// Answers from the window model on each call, so nothing here can go stale. The Tape column has no
// display text: it gives a check state, and its text appears as the tooltip. For the other columns
// the editor opens with the same text as the cell shows.
QVariant TUsedRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount()) return {};
  TUsedMaterialsWindow& w = FWindow;
  const TIntBaseMaterial* m = w.RowEntry(index.row());
  if (!m) return {};
  const TUsedColumn c = ColumnAt(index.column());
  if (c == TUsedColumn::Tape) {
    if (role == Qt::CheckStateRole) return m->IsTape ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ToolTipRole) return Q(w.CellText(index.row(), c));
    return {};
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(w.CellText(index.row(), c));
  return {};
}

QVariant TUsedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
  return Tr(UsedColumns(FWindow.Edge())[static_cast<size_t>(section)].Caption);
}

// Adds to the base flags for columns marked Editable. Tape becomes checkable instead of editable,
// so a click toggles it and no text editor opens.
Qt::ItemFlags TUsedRowsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!index.isValid() || index.column() >= columnCount()) return f;
  const TUsedColumnInfo& info = UsedColumns(FWindow.Edge())[static_cast<size_t>(index.column())];
  if (!info.Editable) return f;
  return f | (info.Column == TUsedColumn::Tape ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

// Routes an edit by column and role to the window model; a pair that fits no branch is refused
// with false and changes nothing. Numbers are passed on as typed text, so reading them is left to
// EditNumber.
bool TUsedRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !FWindow.RowEntry(index.row())) return false;
  const TUsedColumn c = ColumnAt(index.column());
  if (c == TUsedColumn::Tape && role == Qt::CheckStateRole)
    FWindow.SetTape(index.row(), value.toInt() == Qt::Checked);
  else if (c == TUsedColumn::Label && role == Qt::EditRole)
    FWindow.EditLabel(index.row(), value.toString().toStdString());
  else if (role == Qt::EditRole &&
           (c == TUsedColumn::Thickness || c == TUsedColumn::Width || c == TUsedColumn::OverHang))
    FWindow.EditNumber(index.row(), c, value.toString().toStdString());
  else
    return false;
  // The view reads the cell again from the window model, so it shows what the model kept and not
  // what was typed.
  emit dataChanged(index, index);
  return true;
}

// The rows belong to the window model, so there is nothing to do between the two calls. The reset
// makes the view drop its indexes and its selection, which is why ShowModel selects the focused
// row again afterwards.
void TUsedRowsModel::Reset() {
  beginResetModel();
  endResetModel();
}

TPickerMaterialsModel::TPickerMaterialsModel(TAddMaterialsPicker& picker, QObject* parent)
    : QAbstractTableModel(parent), FPicker(picker) {}

int TPickerMaterialsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FPicker.Materials.size());
}

// Columns 0 to 4 are common to both kinds of list. The label (5) and the profile mark (6) exist
// only for an edge list, so the numbers in data do not shift between kinds.
int TPickerMaterialsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FPicker.Edge() ? 7 : 5;
}

QVariant TPickerMaterialsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TPickerMaterial& m = FPicker.Materials[static_cast<size_t>(index.row())];
  // The profile column is a check box, ticked when the material has a profile. It has to be
  // answered before the next test, which turns away every role but the display one.
  if (index.column() == 6)
    return role == Qt::CheckStateRole ? QVariant(m.Profile.empty() ? Qt::Unchecked : Qt::Checked) : QVariant();
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
  case 0: return Q(m.Article);
  case 1: return Q(m.Name);
  case 2: return Q(m.Unit);
  case 3: return Q(FormatGridNumber(m.Thickness));
  case 4: return Q(FormatGridNumber(m.Width));
  case 5: return Q(m.Label);
  default: return {};
  }
}

QVariant TPickerMaterialsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  const std::vector<std::string> cols = PickerMaterialColumns(FPicker.Edge());
  return section >= 0 && section < static_cast<int>(cols.size()) ? Tr(cols[static_cast<size_t>(section)].c_str())
                                                                 : QVariant();
}

void TPickerMaterialsModel::Reset() {
  beginResetModel();
  endResetModel();
}

TMaterialFilter::TMaterialFilter(TAddMaterialsPicker& picker, QObject* parent)
    : QSortFilterProxyModel(parent), FPicker(picker) {
  // The proxy neither sorts nor follows changes by itself: rows stay in the order of
  // FPicker.Materials, and ShowMaterials calls Refilter when the filter has to be applied again.
  setDynamicSortFilter(false);
}

// The rows accepted here must be the ones listed in FPicker.Visible, in the same order, because
// ShowMaterials uses a position in Visible as a row of this proxy. Field 0 tests the article and
// any other value the name, as in the combo box of the picker.
bool TMaterialFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  if (!FPicker.FilterOn) return true;
  if (sourceRow < 0 || sourceRow >= static_cast<int>(FPicker.Materials.size())) return false;
  const TPickerMaterial& m = FPicker.Materials[static_cast<size_t>(sourceRow)];
  return MaterialPassesFilter(FPicker.FilterField == 0 ? m.Article : m.Name, FPicker.FilterText);
}

TPickerUsedModel::TPickerUsedModel(TAddMaterialsPicker& picker, QObject* parent)
    : QAbstractTableModel(parent), FPicker(picker) {}

int TPickerUsedModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FPicker.UsedRows.size());
}

int TPickerUsedModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(PickerUsedColumns(FPicker.Edge()).size());
}

QVariant TPickerUsedModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
    return {};
  // A row holds an index into ListObjectMat, not the entry itself. The range test gives an empty
  // cell for an index that the list no longer covers.
  const int32_t i = FPicker.UsedRows[static_cast<size_t>(index.row())];
  if (i < 0 || i >= FPicker.List().ListObjectMat.Count()) return {};
  return Q(UsedCellText(FPicker.List().ListObjectMat[i],
                        PickerUsedColumns(FPicker.Edge())[static_cast<size_t>(index.column())].Column));
}

QVariant TPickerUsedModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
  return Tr(PickerUsedColumns(FPicker.Edge())[static_cast<size_t>(section)].Caption);
}

void TPickerUsedModel::Reset() {
  beginResetModel();
  endResetModel();
}

TGroupTreeModel::TGroupTreeModel(TAddMaterialsPicker& picker, QObject* parent)
    : QAbstractItemModel(parent), FPicker(picker) {
  // The parent and child tables must exist before a view asks for rows.
  Build();
}

// Turns the flat list of groups into a tree. FParent holds for each group the position of its
// parent in Groups, or -1 for a root. FChildren has one list per group and one more at position n
// for the roots, so with 3 groups the roots are in list 3.
void TGroupTreeModel::Build() {
  const auto& groups = FPicker.Groups;
  const int32_t n = static_cast<int32_t>(groups.size());
  FParent.assign(static_cast<size_t>(n), -1);
  FChildren.assign(static_cast<size_t>(n) + 1, {});
  // A group's parent is the one whose ID_GRM equals its Entry. With duplicate numbers the first
  // match wins. The test j != i leaves a group that names itself without that link, and one whose
  // parent is not found stays a root.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      if (j != i && groups[static_cast<size_t>(j)].ID_GRM == groups[static_cast<size_t>(i)].Entry) {
        FParent[static_cast<size_t>(i)] = j;
        break;
      }
  // A chain of parents that comes back to a group would never end: the
  // group where it closes becomes a root.
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = FParent[static_cast<size_t>(i)];
    // Two groups that name each other: for i = 0 the walk goes 1, then 0, so group 0 becomes a
    // root and group 1 stays below it. The step limit is for a group that hangs from a ring
    // without being part of it; its walk never meets i, and the ring is cut when i reaches a
    // member.
    for (int32_t steps = 0; p >= 0 && steps <= n; ++steps) {
      if (p == i) {
        FParent[static_cast<size_t>(i)] = -1;
        break;
      }
      p = FParent[static_cast<size_t>(p)];
    }
  }
  // The child lists are filled after the rings are cut, so that they agree with the final FParent.
  // RowOf relies on finding each group in its parent's list.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = FParent[static_cast<size_t>(i)];
    FChildren[static_cast<size_t>(p >= 0 ? p : n)].push_back(i);
  }
  for (auto& children : FChildren)
    std::stable_sort(children.begin(), children.end(), [&](int32_t a, int32_t b) {
      // Names are compared by the rules of the user's language. The sort is stable, so groups with
      // equal names keep their order in Groups.
      return Q(groups[static_cast<size_t>(a)].Name).localeAwareCompare(Q(groups[static_cast<size_t>(b)].Name)) < 0;
    });
}

// The internal id of an index is a position in Groups, so an old index could mean another group
// after a rebuild. Building between the two calls makes the view discard its indexes.
void TGroupTreeModel::Reset() {
  beginResetModel();
  Build();
  endResetModel();
}

// The internal id is the group's position plus 1, so 0 stands for no group. Group 4 has id 5, and
// its children are in FChildren[4]. An invalid parent means the top level, whose list is the last
// one, at FParent.size().
QModelIndex TGroupTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const size_t node = parent.isValid() ? static_cast<size_t>(parent.internalId() - 1) : FParent.size();
  if (node >= FChildren.size() || row >= static_cast<int>(FChildren[node].size())) return {};
  return createIndex(row, 0, static_cast<quintptr>(FChildren[node][static_cast<size_t>(row)] + 1));
}

// Finds the row by a linear search among the siblings. The group must be a valid position, since
// it is not checked here.
int TGroupTreeModel::RowOf(int32_t group) const {
  const int32_t p = FParent[static_cast<size_t>(group)];
  const auto& siblings = FChildren[p >= 0 ? static_cast<size_t>(p) : FParent.size()];
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), group) - siblings.begin());
}

// A root has an invalid parent. For the others the index needs the parent's own row among its
// siblings, because Qt treats indexes with different rows as different items.
QModelIndex TGroupTreeModel::parent(const QModelIndex& child) const {
  const int32_t g = GroupAt(child);
  if (g < 0) return {};
  const int32_t p = FParent[static_cast<size_t>(g)];
  return p < 0 ? QModelIndex() : createIndex(RowOf(p), 0, static_cast<quintptr>(p + 1));
}

int TGroupTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column of a tree has children.
  if (parent.column() > 0) return 0;
  const size_t node = parent.isValid() ? static_cast<size_t>(parent.internalId() - 1) : FParent.size();
  return node < FChildren.size() ? static_cast<int>(FChildren[node].size()) : 0;
}

int TGroupTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

QVariant TGroupTreeModel::data(const QModelIndex& index, int role) const {
  const int32_t g = GroupAt(index);
  if (g < 0 || role != Qt::DisplayRole) return {};
  return Q(FPicker.Groups[static_cast<size_t>(g)].Name);
}

QVariant TGroupTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole ? Tr("Группа материалов")
                                                                                  : QVariant();
}

// The way back from an index to a position in Groups, with -1 for an invalid index or one of
// another model. The id is made signed before 1 is taken off, so an id of 0 gives -1 and not a
// huge unsigned number.
int32_t TGroupTreeModel::GroupAt(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return -1;
  const auto g = static_cast<int64_t>(index.internalId()) - 1;
  return g >= 0 && g < static_cast<int64_t>(FParent.size()) ? static_cast<int32_t>(g) : -1;
}

// The inverse of GroupAt; a position out of range, such as -1 for no focused group, gives an
// invalid index.
QModelIndex TGroupTreeModel::IndexOf(int32_t group) const {
  if (group < 0 || group >= static_cast<int32_t>(FParent.size())) return {};
  return createIndex(RowOf(group), 0, static_cast<quintptr>(group + 1));
}

// ---- the used-materials window ----

TFrmUsedMaterials::TFrmUsedMaterials(TUsedMaterialsWindow& model, QWidget* parent) : QDialog(parent), FModel(model) {
  // The widgets are built and the saved layout applied before the signals are connected, so
  // building them does not write to the model. ShowModel then fills them.
  const bool edge = model.Edge();
  setWindowTitle(Q(model.Caption()));
  setObjectName(edge ? "FrmButtMat" : "FrmMebrin");
  setMinimumSize(600, 300);
  auto* layout = new QVBoxLayout(this);

  FBar = new QToolBar(this);
  FBar->setObjectName("ToolBar");
  FBar->setMovable(false);
  FBar->setFloatable(false);
  FBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* load = FBar->addAction(Tr("Загрузить"));
  load->setObjectName("Load");
  load->setToolTip(Tr("Загрузить (Ctrl+O)"));
  load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* save = FBar->addAction(Tr("Сохранить"));
  save->setObjectName("Save");
  save->setToolTip(Tr("Сохранить (Ctrl+S)"));
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QAction* refresh = FBar->addAction(Tr("Перечитать"));
  refresh->setObjectName("Refresh");
  refresh->setToolTip(Tr("Перечитать параметры из базы материалов"));
  QAction* change = FBar->addAction(Tr("Изменить"));
  change->setObjectName("Change");
  change->setToolTip(Tr("Изменить (Ctrl+E)"));
  change->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  layout->addWidget(FBar);

  auto* middle = new QHBoxLayout;
  FGrid = new QTableView(this);
  FGrid->setObjectName("Grid");
  // The grid shows this model without a proxy, so a grid row is also a row of the window model.
  // MoveUp, SetFocused and the profile delegate depend on that.
  FRows = new TUsedRowsModel(model, this);
  FGrid->setModel(FRows);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click chooses; typing or F2 edits.
  FGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::SelectedClicked);
  FGrid->verticalHeader()->hide();
  FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Kept now because ShowModel changes the default height for the profile tab and needs this value
  // to go back.
  FRowHeight = FGrid->verticalHeader()->defaultSectionSize();
  FGrid->horizontalHeader()->setSectionsClickable(true);
  orv::FitHeaderCaptions(FGrid->horizontalHeader());
  FGrid->horizontalHeader()->setSortIndicatorShown(true);
  FGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  FRefreshRow = new QAction(Tr("Перечитать параметры из базы материалов"), FGrid);
  FRefreshRow->setObjectName("RefreshRow");
  FGrid->addAction(FRefreshRow);
  // The column number is looked up once, which is enough because hidden columns keep their place
  // in the model.
  if (edge) FGrid->setItemDelegateForColumn(FRows->ColumnOf(TUsedColumn::Profile), new TProfileDelegate(model, this));
  middle->addWidget(FGrid, 1);
  auto* side = new QVBoxLayout;
  side->addStretch(1);
  FUp = new QToolButton(this);
  FUp->setObjectName("Up");
  FUp->setArrowType(Qt::UpArrow);
  FUp->setToolTip(Tr("Переместить вверх (Ctrl + PageUp)"));
  FUp->setEnabled(false);
  FDown = new QToolButton(this);
  FDown->setObjectName("Down");
  FDown->setArrowType(Qt::DownArrow);
  FDown->setToolTip(Tr("Переместить вниз (Ctrl + PageDown)"));
  FDown->setEnabled(false);
  side->addWidget(FUp);
  side->addSpacing(10);
  side->addWidget(FDown);
  side->addSpacing(10);
  middle->addLayout(side);
  layout->addLayout(middle, 1);

  FTabs = new QTabBar(this);
  FTabs->setObjectName("Tabs");
  // QTabBar reports a current tab as soon as the first one is added. That signal is connected
  // further down, so it cannot change the model's tab here.
  for (const std::string& t : model.TabCaptions())
    FTabs->addTab(Q(t));
  layout->addWidget(FTabs);
  // Creates FPanel, FParams, both or neither, depending on the model, hence the null tests below.
  if (edge) BuildPanels();
  if (FPanel) layout->addWidget(FPanel);
  if (FParams) layout->addWidget(FParams);

  auto* buttons = new QDialogButtonBox(this);
  FOk = buttons->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole);
  FOk->setObjectName("OK");
  FOk->setDefault(true);
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("Cancel");
  layout->addWidget(buttons);
  // accept is virtual, so this connection runs the override of this class, which reads the panels
  // and asks the model before closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The layout section of the settings file.
  const TWindowLayout l =
      ReadWindowLayout(model.List().DefaultFile(), edge ? EdgeLayoutSection : SheetLayoutSection, DefaultLayout());
  // State 2 means maximized. A state of 1, saved from a minimized window, opens at the stored size
  // like a normal one. The size has to be set before the window is centred, because the move uses
  // half of it.
  if (l.WindowState != 2) resize(l.FormWidth, l.FormHeight);
  if (l.WindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
  // Centred on the screen, not on the host window.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  const auto& cols = UsedColumns(edge);
  for (const TUsedColumnInfo& c : cols) {
    // A width from the settings file replaces the built-in one. A column without a layout name is
    // not stored and keeps its built-in width. FWidths gets one entry per column, hidden ones
    // included, so it is indexed by column number.
    int width = c.Width;
    if (c.Layout)
      if (auto it = l.ColumnWidths.find(c.Layout); it != l.ColumnWidths.end()) width = it->second;
    FWidths.push_back(width);
  }

  connect(load, &QAction::triggered, this, [this, edge] {
    const QString f =
        QFileDialog::getOpenFileName(this, Tr("Загрузить"), QString(), Q(ListFileFilter(edge)).split('|')[0]);
    // An empty name means the user cancelled; the list stays as it was.
    if (f.isEmpty()) return;
    FModel.LoadList(f.toStdString());
    ShowModel();
  });
  connect(save, &QAction::triggered, this, [this, edge] {
    // A dialog object is used because the static getSaveFileName cannot set a default suffix,
    // which adds the extension when the typed name has none.
    QFileDialog d(this, Tr("Сохранить"), QString(), Q(ListFileFilter(edge)).split('|')[0]);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(ListFileExtension);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    FModel.SaveList(d.selectedFiles().front().toStdString());
  });
  connect(refresh, &QAction::triggered, this, [this] {
    if (FModel.Refresh()) ShowModel();
  });
  connect(FRefreshRow, &QAction::triggered, this, [this] {
    if (FModel.RefreshFocused()) ShowModel();
  });
  connect(change, &QAction::triggered, this, [this] {
    // The picker opens inside this call, and the grid is filled again only when the model reports
    // a change.
    if (FModel.Change(RunPicker)) ShowModel();
  });
  connect(FUp, &QToolButton::clicked, this, [this] {
    FModel.MoveUp();
    Moved();
  });
  connect(FDown, &QToolButton::clicked, this, [this] {
    FModel.MoveDown();
    Moved();
  });
  connect(FTabs, &QTabBar::currentChanged, this, [this](int tab) {
    // ShowModel sets the tab itself, which raises this signal again. Without the test it would
    // call SetTab and ShowModel from within ShowModel.
    if (FFilling) return;
    // The panels are read before the switch, so the model already has what the user entered when
    // it changes tabs.
    TakePanels();
    FModel.SetTab(tab);
    ShowModel();
  });
  connect(FGrid, &QTableView::doubleClicked, this, [this] {
    if (!FModel.Rows.empty()) accept();
  });
  connect(FGrid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
    if (FFilling) return;
    const auto& all = UsedColumns(FModel.Edge());
    const int32_t tag =
        column >= 0 && column < static_cast<int>(all.size()) ? all[static_cast<size_t>(column)].SortTag : 0;
    // A column without a sort tag does not sort. Qt has already moved the arrow to it, and
    // ShowModel puts the arrow back on the column the model is sorted by.
    if (tag != 0) FModel.SortBy(tag, order == Qt::AscendingOrder);
    ShowModel();
  });
  connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (FFilling) return;
    // Only the two buttons are updated here. Calling ShowModel would reset the rows in the middle
    // of the user's selection. Without a current row the model is told -1.
    FModel.SetFocused(current.row());
    FUp->setEnabled(FModel.UpEnabled);
    FDown->setEnabled(FModel.DownEnabled);
  });
  ShowModel();
  // The window sees the keys first.
  for (QWidget* w : findChildren<QWidget*>())
    w->installEventFilter(this);
}

// Saves the layout however the window was closed. The child widgets still exist at this point,
// since Qt deletes them in the base class destructor, and the model must still be alive too.
TFrmUsedMaterials::~TFrmUsedMaterials() {
  TWindowLayout l;
  l.WindowState = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
  l.FormHeight = height();
  l.FormWidth = width();
  const auto& cols = UsedColumns(FModel.Edge());
  // A column hidden on the current tab has no width to read, so the last known one from FWidths is
  // written in its place.
  const std::vector<int> shown = ShownWidths(FGrid, static_cast<int>(cols.size()));
  for (size_t c = 0; c < cols.size(); ++c)
    if (cols[c].Layout) l.ColumnWidths[cols[c].Layout] = shown[c] >= 0 ? shown[c] : FWidths[c];
  WriteWindowLayout(FModel.List().DefaultFile(), FModel.Edge() ? EdgeLayoutSection : SheetLayoutSection, l);
}

// The values handed to ReadWindowLayout as defaults, built from the same column table that the
// grid uses.
TWindowLayout TFrmUsedMaterials::DefaultLayout() const {
  TWindowLayout l;
  l.FormWidth = FModel.Edge() ? 760 : 640;
  l.FormHeight = FModel.Edge() ? 480 : 420;
  for (const TUsedColumnInfo& c : UsedColumns(FModel.Edge()))
    if (c.Layout) l.ColumnWidths[c.Layout] = c.Width;
  return l;
}

void TFrmUsedMaterials::BuildPanels() {
  // The allowance fields take digits and one "," or "." (at most 8
  // characters).
  auto allowanceField = [this](const std::string& text) {
    auto* f = new QLineEdit(Q(text), this);
    f->setMaxLength(8);
    // The pattern accepts 12, 1.5 and 1,5, but also an empty text and a separator alone, so the
    // model must expect such texts. The field owns the validator and deletes it with itself.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*[.,]?[0-9]*"), f));
    return f;
  };
  if (FModel.PanelShown) {
    FPanel = new QGroupBox(Tr("Панель"), this);
    FPanel->setObjectName("Panel");
    auto* g = new QHBoxLayout(FPanel);
    FClip = new QCheckBox(Tr("Подрезать"), FPanel);
    FClip->setChecked(FModel.Clip);
    FAddAllowance = new QCheckBox(Tr("добавить припуск"), FPanel);
    FAddAllowance->setChecked(FModel.AddAllowance);
    FAllowance = allowanceField(FModel.AllowanceText);
    FAllowance->setObjectName("Allowance");
    // The signal below reports later changes only, so the first state is set by hand.
    FAllowance->setEnabled(FModel.AddAllowance);
    connect(FAddAllowance, &QCheckBox::toggled, FAllowance, &QLineEdit::setEnabled);
    // Radio buttons exclude each other within one parent. The box of their own makes these two a
    // pair; the parameter choices below are kept apart in the same way.
    auto* way = new QGroupBox(Tr("Способ облицовки кромок"), FPanel);
    auto* wl = new QVBoxLayout(way);
    FEach = new QRadioButton(Tr("каждую отдельно"), way);
    FSingle = new QRadioButton(Tr("один отрез на несколько кромок"), way);
    (FModel.SingleCut ? FSingle : FEach)->setChecked(true);
    wl->addWidget(FEach);
    wl->addWidget(FSingle);
    g->addWidget(FClip);
    g->addWidget(FAddAllowance);
    g->addWidget(FAllowance);
    g->addWidget(way);
  }
  if (FModel.ParamsShown) {
    FParams = new QGroupBox(this);
    FParams->setObjectName("Params");
    auto* g = new QHBoxLayout(FParams);
    auto* clip = new QGroupBox(Tr("Изменение параметра подрезки"), FParams);
    auto* cl = new QVBoxLayout(clip);
    // The position of a text is the value TakePanels stores in ClipChoice, so the order must match
    // the meaning the model gives to 0, 1 and 2.
    const char* clips[3] = {"не изменять", "отменить подрезку", "везде подрезать"};
    for (int i = 0; i < 3; ++i) {
      FClipChoice[i] = new QRadioButton(Tr(clips[i]), clip);
      cl->addWidget(FClipChoice[i]);
    }
    // The choice is used as an array index without a test, so the model must hold 0 to 2; the same
    // goes for AllowanceChoice.
    FClipChoice[FModel.ClipChoice]->setChecked(true);
    auto* allowance = new QGroupBox(Tr("Изменение параметра припуска"), FParams);
    auto* al = new QVBoxLayout(allowance);
    const char* allowances[3] = {"не изменять", "отменить припуск", "везде добавить припуск"};
    for (int i = 0; i < 3; ++i) {
      FAllowanceChoice[i] = new QRadioButton(Tr(allowances[i]), allowance);
      al->addWidget(FAllowanceChoice[i]);
    }
    FAllowanceChoice[FModel.AllowanceChoice]->setChecked(true);
    FParamAllowance = allowanceField(FModel.ParamAllowanceText);
    FParamAllowance->setObjectName("ParamAllowance");
    al->addWidget(FParamAllowance);
    g->addWidget(clip);
    g->addWidget(allowance);
  }
}

// Copies the model into the grid, tabs and buttons, and is called after each change that affects
// the rows. The panels are not filled here; they get their values once, in BuildPanels.
void TFrmUsedMaterials::ShowModel() {
  FFilling = true;
  const auto& cols = UsedColumns(FModel.Edge());
  // The user's column widths stay when the rows are made again.
  if (FWidthsSet) {
    // Not done on the first call: the grid still has Qt's default widths then, and they would
    // overwrite those read from the settings file. Hidden columns, marked -1, keep their entry in
    // FWidths.
    const std::vector<int> shown = ShownWidths(FGrid, static_cast<int>(cols.size()));
    for (size_t c = 0; c < cols.size(); ++c)
      if (shown[c] > 0) FWidths[c] = shown[c];
  }
  FWidthsSet = true;
  FRows->Reset();
  for (size_t c = 0; c < cols.size(); ++c) {
    const bool visible = UsedColumnShown(FModel.Edge(), cols[c].Column, FModel.CurTab);
    FGrid->setColumnHidden(static_cast<int>(c), !visible);
    if (visible) FGrid->setColumnWidth(static_cast<int>(c), FWidths[c]);
  }
  // The profile tab's rows hold the section's picture.
  FGrid->verticalHeader()->setDefaultSectionSize(FModel.Edge() && FModel.CurTab == 1 ? 40 : FRowHeight);
  FTabs->setCurrentIndex(FModel.CurTab);
  FTabs->setVisible(FModel.TabsVisible);
  // The reset has dropped the selection, so the focused row is selected again from the model.
  if (FModel.Focused >= 0) FGrid->selectRow(FModel.Focused);
  // Without an active sort the value stays -1, which removes the arrow from every header.
  int sorted = -1;
  for (size_t c = 0; c < cols.size(); ++c)
    if (FModel.SortTag != 0 && cols[c].SortTag == FModel.SortTag) sorted = static_cast<int>(c);
  FGrid->horizontalHeader()->setSortIndicator(sorted, FModel.SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  FUp->setEnabled(FModel.UpEnabled);
  FDown->setEnabled(FModel.DownEnabled);
  FRefreshRow->setEnabled(!FModel.Rows.empty());
  FFilling = false;
}

void TFrmUsedMaterials::Moved() {
  ShowModel();
  // The focus goes to the grid so that the next key acts on the rows.
  FGrid->setFocus();
}

// Carries the panel values into the model before a tab change and before closing. A control exists
// only if BuildPanels made its group, so each one is tested, and the model keeps its value where
// there is none.
void TFrmUsedMaterials::TakePanels() {
  if (FClip) FModel.Clip = FClip->isChecked();
  if (FAddAllowance) FModel.AddAllowance = FAddAllowance->isChecked();
  if (FAllowance) FModel.AllowanceText = FAllowance->text().toStdString();
  if (FSingle) FModel.SingleCut = FSingle->isChecked();
  for (int i = 0; i < 3; ++i) {
    if (FClipChoice[i] && FClipChoice[i]->isChecked()) FModel.ClipChoice = i;
    if (FAllowanceChoice[i] && FAllowanceChoice[i]->isChecked()) FModel.AllowanceChoice = i;
  }
  if (FParamAllowance) FModel.ParamAllowanceText = FParamAllowance->text().toStdString();
}

// The panels are read first because CanClose judges the model, not the widgets. When it answers
// no, the window stays open. Cancel does not come through here.
void TFrmUsedMaterials::accept() {
  TakePanels();
  if (!FModel.CanClose(true)) return;
  QDialog::accept();
}

void TFrmUsedMaterials::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The ratios are taken once, at the first showing, when the layout has given the grid its real
  // width. Later showings keep them.
  if (!FRatios.empty()) return;
  const double grid = FGrid->viewport()->width();
  const auto& cols = UsedColumns(FModel.Edge());
  for (size_t c = 0; c < cols.size(); ++c)
    FRatios.push_back(cols[c].Layout && grid > 0 ? FWidths[c] / grid : 0);
}

// Keeps the columns in proportion to the grid: a column of 100 in a grid 400 wide has the ratio
// 0.25 and becomes 150 at a width of 600. A ratio of 0 marks a column that is not scaled. Before
// the first showing there are no ratios, so the resize in the constructor changes nothing.
void TFrmUsedMaterials::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const double grid = FGrid->viewport()->width();
  for (size_t c = 0; c < FRatios.size(); ++c)
    if (FRatios[c] > 0) {
      // Set for hidden columns too, so that they have the right width when their tab is shown.
      FWidths[c] = static_cast<int>(std::lround(grid * FRatios[c]));
      if (!FGrid->isColumnHidden(static_cast<int>(c))) FGrid->setColumnWidth(static_cast<int>(c), FWidths[c]);
    }
}

// Handles the Ctrl keys of the whole window and returns true when the key is used up. Shift with
// Tab arrives as Key_Backtab, so both forms are listed.
bool TFrmUsedMaterials::WindowKey(QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return false;
  switch (event->key()) {
  case Qt::Key_PageUp:
    FModel.MoveUp();
    Moved();
    return true;
  case Qt::Key_PageDown:
    FModel.MoveDown();
    Moved();
    return true;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    // Also while the strip is hidden.
    TakePanels();
    FModel.SwitchTab();
    ShowModel();
    return true;
  default: return false;
  }
}

// Returns true when the field must not see the key. Enter moves the focus to the OK button instead
// of closing the window at once.
bool TFrmUsedMaterials::AllowanceKey(QLineEdit* field, QKeyEvent* event) {
  if (IsEnter(event)) {
    FOk->setFocus();
    return true;
  }
  const QString text = event->text();
  if (text == "," || text == ".") {
    // Either becomes the system's decimal separator.
    const QString separator = QLocale::system().decimalPoint();
    if (!field->text().contains(',') && !field->text().contains('.') && field->text().size() < field->maxLength())
      field->insert(separator);
    // The key is used up even when nothing is inserted. With a comma as the system separator,
    // typing a dot after 12 gives 12, with the comma, while in 1,5 a second separator is ignored.
    return true;
  }
  // Digits and backspace; keys without a character (moves, Delete) stay the
  // field's own.
  if (text.isEmpty() || event->key() == Qt::Key_Backspace) return false;
  return !(text.size() == 1 && text[0].isDigit());
}

bool TFrmUsedMaterials::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The window's keys come first whichever child has the focus; otherwise the grid would take
    // Ctrl+PageUp and Ctrl+PageDown for its own moves.
    if (WindowKey(key)) return true;
    if (watched == FAllowance || watched == FParamAllowance) return AllowanceKey(static_cast<QLineEdit*>(watched), key);
  }
  return QDialog::eventFilter(watched, event);
}

// For keys that reach the dialog itself, which the filter on the child widgets does not see. A key
// handled by the filter does not arrive here, so a row is not moved twice.
void TFrmUsedMaterials::keyPressEvent(QKeyEvent* event) {
  if (WindowKey(event)) return;
  QDialog::keyPressEvent(event);
}

// ---- the picker ----

TFrmAddMaterials::TFrmAddMaterials(TAddMaterialsPicker& model, QWidget* parent) : QDialog(parent), FModel(model) {
  const bool edge = model.Edge();
  setWindowTitle(Q(model.Caption()));
  setObjectName(edge ? "FrmAddButt" : "FrmAddFurn");
  auto* layout = new QVBoxLayout(this);
  // "База" and "Настройки"; the tree's context menu holds the two show
  // options too.
  auto* menus = new QMenuBar(this);
  QMenu* baseMenu = menus->addMenu(Tr("База"));
  QAction* baseWindow = baseMenu->addAction(Tr("База материалов"));
  baseWindow->setObjectName("BaseWindow");
  QMenu* settings = menus->addMenu(Tr("Настройки"));
  // The same action object sits in the menu and in the tree's context menu, so its tick is the
  // same in both places.
  auto* allMaterials = new QAction(Tr("В группе показывать все материалы подгрупп"), this);
  allMaterials->setObjectName("ShowAllMaterial");
  auto* allGroups = new QAction(Tr("Показывать все группы материалов"), this);
  allGroups->setObjectName("ShowAllGroup");
  auto* keepSort = new QAction(Tr("Сохранять сортировку материалов в подгруппах"), this);
  keepSort->setObjectName("SortSubGroup");
  for (QAction* a : {allMaterials, allGroups, keepSort})
    a->setCheckable(true);
  // The ticks are set before the toggled signals are connected, so opening the picker does not run
  // their handlers.
  allMaterials->setChecked(model.Options.ShowAllMaterial);
  allGroups->setChecked(model.Options.ShowAllGroup);
  keepSort->setChecked(model.Options.SortSubGroup);
  settings->addAction(allMaterials);
  settings->addAction(allGroups);
  settings->addAction(keepSort);
  layout->setMenuBar(menus);

  auto* top = new QHBoxLayout;
  FTree = new QTreeView(this);
  FTree->setObjectName("Groups");
  FGroups = new TGroupTreeModel(model, this);
  FTree->setModel(FGroups);
  QFont bold = FTree->font();
  bold.setBold(true);
  FTree->setFont(bold);
  FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  FTree->addAction(allMaterials);
  FTree->addAction(allGroups);
  FTree->setFixedWidth(223);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  top->addWidget(FTree);
  auto* right = new QVBoxLayout;
  auto* filterBar = new QHBoxLayout;
  FFilter = new QLineEdit(this);
  FFilter->setObjectName("Filter");
  FFilter->setPlaceholderText(Tr("Фильтрация"));
  auto* filterButton = new QPushButton(Tr("Фильтровать"), this);
  filterButton->setObjectName("FilterButton");
  filterButton->setAutoDefault(false);
  FField = new QComboBox(this);
  FField->setObjectName("Field");
  // The order gives the values of FilterField: 0 for the article, 1 for the name. TMaterialFilter
  // depends on it.
  FField->addItems({Tr("Артикул"), Tr("Наименование")});
  FField->setCurrentIndex(1);
  filterBar->addWidget(FFilter, 1);
  filterBar->addWidget(filterButton);
  filterBar->addWidget(FField);
  right->addLayout(filterBar);
  FMaterials = new QTableView(this);
  FMaterials->setObjectName("Materials");
  FMaterialRows = new TPickerMaterialsModel(model, this);
  FMaterialFilter = new TMaterialFilter(model, this);
  FMaterialFilter->setSourceModel(FMaterialRows);
  FMaterials->setModel(FMaterialFilter);
  FMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FMaterials->setSelectionBehavior(QAbstractItemView::SelectRows);
  FMaterials->setSelectionMode(QAbstractItemView::SingleSelection);
  FMaterials->verticalHeader()->hide();
  // The order is the query's: a header click reads the materials again.
  FMaterials->horizontalHeader()->setSectionsClickable(true);
  FMaterials->horizontalHeader()->setSortIndicatorShown(true);
  FMaterials->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  {
    // One width per column of an edge list; another list uses the first five.
    const int widths[] = {70, edge ? 200 : 260, 54, 100, 100, 80, 55};
    for (int c = 0; c < FMaterialRows->columnCount(); ++c)
      FMaterials->setColumnWidth(c, widths[c]);
  }
  right->addWidget(FMaterials, 1);
  top->addLayout(right, 1);
  layout->addLayout(top, 1);
  FAdd = new QPushButton(Tr("Добавить в таблицу"), this);
  FAdd->setObjectName("Add");
  FAdd->setAutoDefault(false);
  FAdd->setEnabled(false);
  layout->addWidget(FAdd);
  FUsed = new QTableView(this);
  FUsed->setObjectName("Used");
  FUsedRows = new TPickerUsedModel(model, this);
  FUsed->setModel(FUsedRows);
  FUsed->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FUsed->setSelectionBehavior(QAbstractItemView::SelectRows);
  FUsed->setSelectionMode(QAbstractItemView::SingleSelection);
  FUsed->verticalHeader()->hide();
  FUsed->setFixedHeight(180);
  FUsed->setContextMenuPolicy(Qt::ActionsContextMenu);
  {
    const auto& cols = PickerUsedColumns(edge);
    for (size_t c = 0; c < cols.size(); ++c)
      if (cols[c].Width > 0) FUsed->setColumnWidth(static_cast<int>(c), cols[c].Width);
  }
  auto* remove = FRemove = new QAction(Tr("Удалить материал"), FUsed);
  remove->setObjectName("Remove");
  remove->setShortcut(QKeySequence(Qt::Key_Delete));
  // Limits the Delete key to the used grid, so that pressing it in the filter box edits the text
  // and does not remove a material.
  remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  auto* removeAll = new QAction(Tr("Удалить все материалы"), FUsed);
  removeAll->setObjectName("RemoveAll");
  FUsed->addAction(remove);
  FUsed->addAction(removeAll);
  layout->addWidget(FUsed);
  FTabs = new QTabBar(this);
  FTabs->setObjectName("Tabs");
  if (edge) {
    FTabs->addTab(Tr("Облицовка"));
    FTabs->addTab(Tr("Кант"));
  } else {
    FTabs->addTab(Tr("Площадной"));
    FTabs->addTab(Tr("Погонный"));
  }
  layout->addWidget(FTabs);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OK");
  ok->setDefault(true);
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("Cancel");
  layout->addWidget(buttons);
  resize(800, 620);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  connect(filterButton, &QPushButton::clicked, this, &TFrmAddMaterials::Filtered);
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (FFilling) return;
    const int32_t group = FGroups->GroupAt(current);
    if (group < 0) return;
    // The group is focused in the model before the materials are shown. ShowMaterials then sets
    // the filter box again if its text differs from the model's.
    FModel.FocusGroup(group);
    FFilter->clear();
    ShowMaterials();
  });
  connect(FAdd, &QPushButton::clicked, this, &TFrmAddMaterials::Add);
  connect(FMaterials, &QTableView::doubleClicked, this, &TFrmAddMaterials::Add);
  connect(FMaterials->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (FFilling) return;
            // The grid gives a row of the proxy, which is mapped to a row of Materials and then
            // searched for in Visible. If Visible is 2, 5, 9 and the source row is 5, the model
            // gets position 1. A row that is not found gives -1, no material.
            const int source = FMaterialFilter->mapToSource(current).row();
            const auto at = std::find(FModel.Visible.begin(), FModel.Visible.end(), source);
            FModel.FocusMaterial(at == FModel.Visible.end() ? -1 : static_cast<int32_t>(at - FModel.Visible.begin()));
            FAdd->setEnabled(FModel.AddEnabled);
          });
  connect(FUsed->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!FFilling) FModel.UsedFocused = current.row();
  });
  connect(remove, &QAction::triggered, this, [this] {
    FModel.RemoveFocused();
    ShowUsed();
    FAdd->setEnabled(FModel.AddEnabled);
  });
  connect(removeAll, &QAction::triggered, this, [this] {
    FModel.RemoveAll();
    ShowUsed();
    FAdd->setEnabled(FModel.AddEnabled);
  });
  connect(FTabs, &QTabBar::currentChanged, this, [this](int tab) {
    if (FFilling) return;
    FModel.SetTab(tab);
    ShowUsed();
  });
  connect(allMaterials, &QAction::toggled, this, [this](bool on) {
    FModel.SetShowAllMaterial(on);
    // Only the list of materials depends on this option here, so the tree is left as it is.
    ShowMaterials();
  });
  connect(allGroups, &QAction::toggled, this, [this](bool on) {
    FModel.SetShowAllGroup(on);
    ShowModel();
    // Must follow ShowModel, which sets the button from the model.
    FAdd->setEnabled(false);
  });
  // Only stored; the materials on show are not read again.
  connect(keepSort, &QAction::toggled, this, [this](bool on) { FModel.Options.SortSubGroup = on; });
  connect(baseWindow, &QAction::triggered, this, [this] {
    // An exception is caught here so that it does not pass through Qt's event loop. The value
    // stays true in that case, so the picker remains open after the message. The lists are
    // refreshed first in either case, and a result of false closes the picker as cancelled.
    bool open = true;
    std::string error;
    try {
      open = FModel.ShowBaseWindow();
    } catch (const std::exception& e) {
      error = e.what();
    }
    ShowModel();
    if (!error.empty()) orv::TDialogs::MsgBox(error);
    if (!open) reject();
  });
  connect(FMaterials->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) {
            if (FFilling) return;
            // The model takes 1 for ascending and 2 for descending; ShowMaterials turns them back
            // into the arrow.
            FModel.SetSort(column, order == Qt::AscendingOrder ? 1 : 2);
            ShowMaterials();
          });
  for (QWidget* w : {static_cast<QWidget*>(FTree), static_cast<QWidget*>(FFilter), static_cast<QWidget*>(FMaterials),
                     static_cast<QWidget*>(FUsed)})
    w->installEventFilter(this);
  ShowModel();
}

// The text and field are stored in the model first, because TMaterialFilter reads them from there
// when ShowMaterials applies the filter.
void TFrmAddMaterials::Filtered() {
  FModel.FilterText = FFilter->text().toStdString();
  FModel.FilterField = FField->currentIndex();
  FModel.ApplyFilter();
  ShowMaterials();
}

// Shared by the button, a double click and Enter in the materials grid. With no visible material
// there is nothing to add, and the used rows are redrawn only when the model has added one.
void TFrmAddMaterials::Add() {
  if (FModel.Visible.empty()) return;
  if (FModel.AddFocused()) ShowUsed();
  FAdd->setEnabled(FModel.AddEnabled);
}

bool TFrmAddMaterials::eventFilter(QObject* watched, QEvent* event) {
  // Delete in the used grid means "Удалить материал".
  if (event->type() == QEvent::KeyPress && watched == FUsed &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    // Triggering the action runs the same handler as the context menu, so the two cannot drift
    // apart.
    FRemove->trigger();
    return true;
  }
  if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event))) {
    // Enter filters in the text box and adds in the materials grid; it
    // does not close the picker there.
    if (watched == FFilter) {
      Filtered();
      return true;
    }
    if (watched == FMaterials) {
      Add();
      return true;
    }
  }
  // Tells the model which grid has the focus, since that can change whether adding is allowed. The
  // event is passed on, so the widget still receives its focus. The filter box leaves the state
  // alone.
  if (event->type() == QEvent::FocusIn) {
    if (watched == FTree || watched == FUsed) {
      FModel.OtherGridFocused();
      FAdd->setEnabled(FModel.AddEnabled);
    } else if (watched == FMaterials) {
      FModel.MaterialsGridFocused();
      FAdd->setEnabled(FModel.AddEnabled);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmAddMaterials::ShowModel() {
  ShowGroups();
  // FFilling is a plain flag, not a counter, and ShowGroups has cleared it on leaving. The tab
  // change therefore needs its own guard.
  FFilling = true;
  FTabs->setCurrentIndex(FModel.Tab);
  FFilling = false;
  ShowMaterials();
  ShowUsed();
}

void TFrmAddMaterials::ShowGroups() {
  FFilling = true;
  FGroups->Reset();
  if (FGroups->rowCount() > 0) FTree->expand(FGroups->index(0, 0));
  // Looked up after the reset, because the rebuild can give the group another row. Only the first
  // root is opened above.
  const QModelIndex focused = FGroups->IndexOf(FModel.FocusedGroup);
  if (focused.isValid()) FTree->setCurrentIndex(focused);
  FFilling = false;
}

void TFrmAddMaterials::ShowMaterials() {
  FFilling = true;
  // Written only when it differs, because setText would move the user's cursor to the end.
  if (FFilter->text().toStdString() != FModel.FilterText) FFilter->setText(Q(FModel.FilterText));
  // The source rows come first and the filter second, so the filter tests the new materials. The
  // selection below uses FocusedMaterial as a proxy row, which requires both to be done.
  FMaterialRows->Reset();
  FMaterialFilter->Refilter();
  const TMaterialOrder order = FModel.MaterialsOrder();
  FMaterials->horizontalHeader()->setSortIndicator(order.Active() ? order.Column : -1,
                                                   order.Order == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
  if (FModel.FocusedMaterial >= 0) FMaterials->selectRow(FModel.FocusedMaterial);
  FAdd->setEnabled(FModel.AddEnabled);
  FFilling = false;
}

void TFrmAddMaterials::ShowUsed() {
  FFilling = true;
  const bool edge = FModel.Edge();
  FUsedRows->Reset();
  const auto& cols = PickerUsedColumns(edge);
  // The model keeps its columns on both tabs; the tab only decides which of them are hidden.
  for (size_t c = 0; c < cols.size(); ++c)
    FUsed->setColumnHidden(static_cast<int>(c), !PickerUsedColumnShown(edge, cols[c].Column, FModel.Tab));
  if (FModel.UsedFocused >= 0) FUsed->selectRow(FModel.UsedFocused);
  FFilling = false;
}

// ---- the entry points ----

std::string ShowUsedMaterialsWindow(TUsedMaterialsWindow& model, TButtWindowParams* params) {
  // The inner block destroys the window before the model is closed, so the layout is written while
  // the model still has its list. The string returned is whatever Close makes of the answer and
  // the parameters.
  bool ok = false;
  {
    // Modal to the host window of the list (the application handle).
    TFrmUsedMaterials window(model, LibraryHostWindow());
    ok = window.exec() == QDialog::Accepted;
  }
  return model.Close(ok, params);
}

bool ShowAddMaterialsDialog(TAddMaterialsPicker& model) {
  // Opened from the used-materials window, the picker belongs to that window and stays above it.
  // Without an active modal window the host window is the owner.
  QWidget* owner = QApplication::activeModalWidget();
  TFrmAddMaterials dialog(model, owner ? owner : LibraryHostWindow());
  return dialog.exec() == QDialog::Accepted;
}

// Must run before the list code can open these windows. Each function keeps its model on the
// stack, which is enough because exec does not return until the dialog is closed.
void RegisterMebrinWindows() {
  TListWindows w;
  // The modes for a profile and for a change have their own counterpart; any other mode opens the
  // window for choosing. These lists have no edge parameters, hence the null pointer.
  w.Furn = [](TListMaterialFurn& list, TFurnWindowMode mode) {
    using M = TUsedMaterialsWindow::TMode;
    TUsedMaterialsWindow model(list, mode == TFurnWindowMode::Profile  ? M::SheetProfile
                                     : mode == TFurnWindowMode::Change ? M::SheetChange
                                                                       : M::SheetChoose);
    return ShowUsedMaterialsWindow(model, nullptr);
  };
  // Works like the function above, but the caller's params are passed on by address so that Close
  // can reach them.
  w.Butt = [](TListMaterialButt& list, TButtWindowMode mode, bool showTabEdge, TButtWindowParams& params) {
    using M = TUsedMaterialsWindow::TMode;
    TUsedMaterialsWindow model(list,
                               mode == TButtWindowMode::Panel        ? M::EdgePanel
                               : mode == TButtWindowMode::EditParams ? M::EdgeParams
                                                                     : M::EdgeChoose,
                               showTabEdge);
    return ShowUsedMaterialsWindow(model, &params);
  };
  SetListWindows(std::move(w));
  SetPickerDialog(ShowAddMaterialsDialog);
}

} // namespace mebrin
