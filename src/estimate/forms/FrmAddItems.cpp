/*
 * Builds one dialog for materials, operations or costs from a table of texts and keeps its widgets
 * in step with FWork. Picking a group, toggling subgroups or applying the filter changes FWork
 * first, and FillBase then redraws the base grid from it. Choosing and deleting rows take the same
 * path through FillChosen, with FFilling muting the edit handler meanwhile. Closing with OK runs
 * FWork.Apply in done(), which can still turn the result into a rejection. The material dialog
 * also restores its size and column widths before it is shown and stores them afterwards.
 */
#include "estimate/forms/FrmAddItems.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <map>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "estimate/Un_EstSettings.h"
#include "formats/NativeXml.h"

namespace estimate {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
QString Num(double v) {
  return Q(orv::FloatToStrDigits(v));
}

// Captions are kept untranslated and go through Tr when the widgets are built. BaseColumns must
// follow the cell order of BaseCells; ChosenColumns adds a hand-count column at the end, except
// for costs, where the formula column is dropped instead.
struct TKindTexts {
  const char* Caption;
  const char* Tree;
  const char* Subgroups;
  std::vector<const char*> BaseColumns;
  std::vector<const char*> ChosenColumns;
  QSize Size;
};

// The map is built on the first call and lives until exit, so the returned reference stays valid.
// A kind without an entry makes at() throw.
const TKindTexts& Texts(TAddKind kind) {
  static const std::map<TAddKind, TKindTexts> texts = {
      {TAddKind::akMaterial,
       {"Добавить материалы в расчеты",
        "Группа материалов",
        "В группе показывать все материалы подгрупп",
        {"Артикул", "Наименование материала", "Ед. изм.", "Цена", "Коэф-т"},
        {"Артикул", "Наименование материала", "Ед. изм.", "Цена", "Коэф-т", "Ручное количество"},
        {806, 554}}},
      {TAddKind::akOperation,
       {"Добавить операции в расчеты",
        "Группа операций",
        "В группе показывать все операции подгрупп",
        {"Наименование операции", "Параметр с модели", "Ед. изм.", "Норма выработки"},
        {"Наименование операции", "Параметр с модели", "Ед. изм.", "Норма выработки", "Ручной объем"},
        {805, 573}}},
      {TAddKind::akCosts,
       {"Добавить статью затрат",
        "Группа статей",
        "В группе показывать все статьи подгрупп",
        {"Артикул", "Наименование статьи затрат", "Формула"},
        {"Артикул", "Наименование статьи затрат"},
        {752, 573}}}};
  return texts.at(kind);
}

std::vector<QString> BaseCells(TAddKind kind, const TBaseItemRow& r) {
  switch (kind) {
  case TAddKind::akMaterial: return {Q(r.Article), Q(r.Name), Q(r.Measure), Num(r.Price), Num(r.Coef)};
  case TAddKind::akOperation: return {Q(r.Name), Q(r.Param), Q(r.Measure), Num(r.OutNorm)};
  default: return {Q(r.Article), Q(r.Name), r.HasFunc ? Tr("Да") : Tr("Нет")};
  }
}

QTableWidget* Grid(const std::vector<const char*>& captions, QWidget* parent) {
  auto* g = new QTableWidget(0, static_cast<int>(captions.size()), parent);
  QStringList labels;
  for (const char* c : captions)
    labels << Tr(c);
  g->setHorizontalHeaderLabels(labels);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->horizontalHeader()->setStretchLastSection(true);
  g->verticalHeader()->setVisible(false);
  return g;
}

} // namespace

TFrmAddItems::TFrmAddItems(TAddKind kind, stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent)
    : QDialog(parent), FWork(kind, mdm, list) {
  const TKindTexts& t = Texts(kind);
  setWindowTitle(Tr(t.Caption));
  resize(t.Size);
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(this);
  FTree = new QTreeWidget(split);
  FTree->setHeaderLabels({Tr(t.Tree)});
  FTree->setSortingEnabled(true);
  FTree->sortByColumn(0, Qt::AscendingOrder);
  FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  FSubgroups = new QAction(Tr(t.Subgroups), FTree);
  FSubgroups->setCheckable(true);
  // Checked before toggled is connected, so FWork is not told of it; its own starting value has to
  // agree with this one.
  FSubgroups->setChecked(true);
  FTree->addAction(FSubgroups);
  auto* right = new QWidget(split);
  auto* rl = new QVBoxLayout(right);
  auto* filter = new QHBoxLayout;
  FFilter = new QLineEdit(right);
  FFilter->setPlaceholderText(Tr("Фильтрация"));
  auto* filterButton = new QPushButton("...", right);
  filterButton->setToolTip(Tr("Фильтровать"));
  filter->addWidget(FFilter);
  filter->addWidget(filterButton);
  // Operations have no article column, so they get no field choice and FField stays null.
  if (kind != TAddKind::akOperation) {
    FField = new QComboBox(right);
    FField->addItems({Tr("Артикул"), Tr("Наименование")});
    FField->setCurrentIndex(1);
    filter->addWidget(FField);
    // The combo index is cast straight to TField, so the entries must keep the order of that enum.
    // A change only stores the field; the grid is redrawn when the filter is next applied.
    connect(FField, &QComboBox::currentIndexChanged, this,
            [this](int i) { FWork.Filter().SetField(static_cast<TMaterialFilter::TField>(i)); });
  }
  rl->addLayout(filter);
  FBase = Grid(t.BaseColumns, right);
  FBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rl->addWidget(FBase);
  FAdd = new QPushButton(Tr("Добавить в таблицу"), right);
  FAdd->setEnabled(false);
  rl->addWidget(FAdd);
  FChosen = Grid(t.ChosenColumns, right);
  FChosen->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* remove = new QAction(Tr("Удалить"), FChosen);
  FChosen->addAction(remove);
  rl->addWidget(FChosen);
  layout->addWidget(split);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FAdd, &QPushButton::clicked, this, &TFrmAddItems::AddCurrent);
  connect(FBase, &QTableWidget::cellDoubleClicked, this, [this] { AddCurrent(); });
  connect(FBase, &QTableWidget::currentCellChanged, this, [this] { FAdd->setEnabled(FBase->rowCount() > 0); });
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    // Clearing the edit emits no returnPressed, so the base grid is filled just once, by the call
    // below.
    FFilter->clear();
    FWork.SetGroup(item->data(0, Qt::UserRole).toInt());
    FillBase();
  });
  connect(FSubgroups, &QAction::toggled, this, [this](bool on) {
    FWork.SetWithSubgroups(on);
    FillBase();
  });
  // Shared by the Enter key and the "..." button; typing alone does not filter.
  const auto applyFilter = [this] {
    FWork.Filter().Enter(FFilter->text().toStdString());
    FillBase();
  };
  connect(FFilter, &QLineEdit::returnPressed, this, applyFilter);
  connect(filterButton, &QPushButton::clicked, this, applyFilter);
  connect(remove, &QAction::triggered, this, [this] {
    // The grid row is passed as the index of the chosen item, and it is -1 when no row is current.
    // The grid is redrawn only if FWork reports a deletion.
    if (FWork.DeleteChosen(FChosen->currentRow())) FillChosen();
  });
  connect(FChosen, &QTableWidget::cellChanged, this, [this](int row, int col) {
    // Only the last column holds a hand-entered number, and costs have none. FFilling shuts out
    // the changes made by FillChosen and by the setText below, which would otherwise call this
    // handler again.
    if (FFilling || col != FChosen->columnCount() - 1 || FWork.Kind() == TAddKind::akCosts) return;
    // FWork parses the text and returns the value to show, so the cell ends up with the number in
    // its standard form rather than the typed text.
    const double v = FWork.SetHandCountText(row, FChosen->item(row, col)->text().toStdString());
    FFilling = true;
    FChosen->item(row, col)->setText(Num(v));
    FFilling = false;
  });

  // The group tree.
  FWork.LoadGroups();
  // Two passes, because a group may be listed before its parent: with group 5 (Entry 2) ahead of
  // group 2, node 2 already exists when 5 is attached.
  std::map<int32_t, QTreeWidgetItem*> nodes;
  for (const TBaseGroupRow& g : FWork.Groups()) {
    auto* item = new QTreeWidgetItem({Q(g.Name)});
    item->setData(0, Qt::UserRole, g.ID);
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    nodes[g.ID] = item;
  }
  for (const TBaseGroupRow& g : FWork.Groups()) {
    auto parentIt = nodes.find(g.Entry);
    // A group whose Entry is unknown or is its own ID becomes a top-level node.
    if (parentIt != nodes.end() && g.Entry != g.ID)
      parentIt->second->addChild(nodes[g.ID]);
    else
      FTree->addTopLevelItem(nodes[g.ID]);
  }
  if (FTree->topLevelItemCount() > 0) {
    FTree->topLevelItem(0)->setExpanded(true);
    // Selecting the first group fires currentItemChanged, which loads its items and fills the base
    // grid. This works only because the signals were connected earlier. With no groups the grid
    // stays empty.
    FTree->setCurrentItem(FTree->topLevelItem(0));
  }
}

// Visible() gives indexes into Items(), and each cell carries its index in UserRole. If Visible()
// is {3, 7}, grid row 1 stores 7, and that is what AddCurrent hands to Choose, not the row number.
void TFrmAddItems::FillBase() {
  FBase->setRowCount(0);
  for (int32_t i : FWork.Visible()) {
    const std::vector<QString> cells = BaseCells(FWork.Kind(), FWork.Items()[static_cast<size_t>(i)]);
    const int row = FBase->rowCount();
    FBase->insertRow(row);
    for (size_t c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setData(Qt::UserRole, i);
      FBase->setItem(row, static_cast<int>(c), item);
    }
  }
}

void TFrmAddItems::FillChosen() {
  FFilling = true;
  FChosen->setRowCount(0);
  for (const TChosenRow& r : FWork.Chosen()) {
    std::vector<QString> cells = BaseCells(FWork.Kind(), r.Item);
    // Costs lose the third cell, the formula mark, to fit their two columns. The other kinds gain
    // the count at the end, so a material row has 5 + 1 = 6 cells.
    if (FWork.Kind() == TAddKind::akCosts)
      cells.resize(2);
    else
      cells.push_back(Num(r.Count));
    const int row = FChosen->rowCount();
    FChosen->insertRow(row);
    for (size_t c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Leaves only the count editable: for a material, c = 4 gives 5 < 6 and is locked, while c =
      // 5 gives 6 < 6 and stays open. Cost rows are locked entirely.
      if (FWork.Kind() == TAddKind::akCosts || c + 1 < cells.size())
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      FChosen->setItem(row, static_cast<int>(c), item);
    }
  }
  FFilling = false;
}

// Serves both the button and a double click. Without a current row nothing happens, and the chosen
// grid is redrawn only when Choose accepts the item.
void TFrmAddItems::AddCurrent() {
  const int row = FBase->currentRow();
  if (row < 0 || !FBase->item(row, 0)) return;
  if (FWork.Choose(FBase->item(row, 0)->data(Qt::UserRole).toInt())) FillChosen();
}

// Both accept() and reject() end here. Apply runs only for OK; if it returns false the dialog
// still closes, but as rejected, so ShowForm returns false.
void TFrmAddItems::done(int result) {
  if (result == QDialog::Accepted && !FWork.Apply()) result = QDialog::Rejected;
  QDialog::done(result);
}

namespace {
// Indexed by base grid column, so the order must match the material BaseColumns; the loops that
// load and save widths both count to 5.
const char* const BaseGridKeys[] = {"ARTICLE", "NAME_MAT", "NAME_MEAS", "PRICE", "COEF_EXC"};
}

// A missing or unreadable file, or one without the node, leaves the size and widths set by the
// constructor.
void TFrmAddMat::LoadPosition(const std::string& fileName) {
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) return;
  orv::TNativeXml doc;
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::Exception&) {
    return;
  }
  orv::TXmlNode node = doc.Root() ? doc.Root().NodeByName("Table_AddMaterial") : orv::TXmlNode();
  if (!node) return;
  // The current values serve as defaults, so a node with only some of the keys changes only those.
  resize(node.ReadInteger("FormWidth", width()), node.ReadInteger("FormHeight", height()));
  // Only the maximized state is restored; a window saved as minimized (1) opens normally.
  if (node.ReadInteger("WindowState", 0) == 2) setWindowState(Qt::WindowMaximized);
  for (int c = 0; c < 5; ++c)
    BaseGrid()->setColumnWidth(c, node.ReadInteger(BaseGridKeys[c], BaseGrid()->columnWidth(c)));
}

void TFrmAddMat::SavePosition(const std::string& fileName) const {
  if (fileName.empty()) return;
  orv::TNativeXml doc("Settings");
  LoadSettingsDocument(doc, fileName);
  orv::TXmlNode node = doc.Root().NodeFindOrCreate("Table_AddMaterial");
  // Emptied first, since the values below are added as new nodes and would otherwise pile up
  // beside those of an earlier save.
  node.NodesClear();
  node.NodeNew("FormHeight").SetValueAsString(std::to_string(height()));
  node.NodeNew("FormWidth").SetValueAsString(std::to_string(width()));
  node.NodeNew("WindowState").SetValueAsString(isMaximized() ? "2" : isMinimized() ? "1" : "0");
  for (int c = 0; c < 5; ++c)
    node.NodeNew(BaseGridKeys[c]).SetValueAsString(std::to_string(BaseGrid()->columnWidth(c)));
  doc.SaveToFile(fileName);
}

bool TFrmAddMat::ShowForm(stoverk::Tmdm& mdm, TListEstimate& list, const std::string& settingsFile, QWidget* parent) {
  TFrmAddMat f(mdm, list, parent);
  f.LoadPosition(settingsFile);
  // The result is taken before saving, so a failed save shows an error box but does not change
  // what the caller gets. The position is stored after a cancel too.
  const bool ok = f.exec() == QDialog::Accepted;
  try {
    f.SavePosition(settingsFile);
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
  return ok;
}

// No settings file is involved here, so this dialog opens at the size from Texts each time.
bool TFrmAddOpr::ShowForm(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent) {
  TFrmAddOpr f(mdm, list, parent);
  return f.exec() == QDialog::Accepted;
}

bool TFrmAddCost::ShowForm(stoverk::Tmdm& mdm, TListEstimate& list, QWidget* parent) {
  TFrmAddCost f(mdm, list, parent);
  return f.exec() == QDialog::Accepted;
}

} // namespace estimate
