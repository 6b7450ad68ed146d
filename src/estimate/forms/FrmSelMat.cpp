/*
 * Picks one material of the base from a group tree and a grid of that group's items. Making a
 * group current passes it to TAddItemsWork and refills the grid, and the filter and the subgroup
 * switch go the same way, so the work object decides what is visible. On "OK" done() copies the
 * picked row into the Select fields and stores the group for the next opening. SelectMaterial
 * wraps all this in one modal call.
 */
#include "estimate/forms/FrmSelMat.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/HeaderFit.h"
#include "estimate/Un_ExecuteDLL.h"
#include "estimate/Un_MaterialFilter.h"
#include "stoverk/Un_BaseOption.h"

namespace estimate {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
std::string BaseSettingsFile() {
  std::string dir = stoverk::BaseOption().DirectorySetting();
  // "/set" and "/set/" give the same path; an empty folder is left empty, so the bare file name
  // results instead of a file in the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + stoverk::BaseSettingsFileName;
}
} // namespace

// Without a list FWork gets FDummy. FDummy must stay declared before FWork in the class, because
// members are built in that order and FWork's constructor receives a reference to it.
TFrmSelMat::TFrmSelMat(stoverk::Tmdm& mdm, TListEstimate* list, QWidget* parent)
    : QDialog(parent), FMdm(mdm), FWork(TAddKind::akMaterial, mdm, list ? *list : FDummy) {
  setWindowTitle(Tr("Выбор материала и комплектующих"));
  resize(677, 454);
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  QAction* baseMat = menu->addMenu(Tr("База"))->addAction(Tr("База материалов"));
  auto* split = new QSplitter(this);
  FTree = new QTreeWidget(split);
  FTree->setHeaderLabels({Tr("Группа материалов")});
  FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  FSubgroups = new QAction(Tr("В группе показывать все материалы подгрупп"), FTree);
  FSubgroups->setCheckable(true);
  FSubgroups->setChecked(true);
  FTree->addAction(FSubgroups);
  auto* right = new QWidget(split);
  auto* rl = new QVBoxLayout(right);
  auto* bar = new QHBoxLayout;
  FFilter = new QLineEdit(right);
  FFilter->setPlaceholderText(Tr("Фильтрация"));
  auto* button = new QPushButton("...", right);
  button->setToolTip(Tr("Фильтровать"));
  FField = new QComboBox(right);
  FField->addItems({Tr("Артикул"), Tr("Наименование")});
  FField->setCurrentIndex(1);
  bar->addWidget(FFilter);
  bar->addWidget(button);
  bar->addWidget(FField);
  rl->addLayout(bar);
  FGrid = new QTableWidget(0, 3, right);
  FGrid->setHorizontalHeaderLabels({Tr("Артикул"), Tr("Наименование материала"), Tr("Ед. изм.")});
  orv::FitHeaderCaptions(FGrid->horizontalHeader());
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->verticalHeader()->setVisible(false);
  rl->addWidget(FGrid);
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
  connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this] {
    if (FGrid->rowCount() > 0) accept();
  });
  // The combo box index is cast straight to TField, so the order of the entries must follow that
  // enum. The grid is not refilled until the filter is applied.
  connect(FField, &QComboBox::currentIndexChanged, this,
          [this](int i) { FWork.Filter().SetField(static_cast<TMaterialFilter::TField>(i)); });
  connect(FFilter, &QLineEdit::returnPressed, this, &TFrmSelMat::ApplyFilter);
  connect(button, &QPushButton::clicked, this, &TFrmSelMat::ApplyFilter);
  connect(FSubgroups, &QAction::toggled, this, [this](bool on) {
    FWork.SetWithSubgroups(on);
    FillGrid();
  });
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The current item becomes null when FillTree clears the tree.
    if (!item) return;
    FFilter->clear();
    FWork.SetGroup(item->data(0, Qt::UserRole).toInt());
    FillGrid();
  });
  connect(baseMat, &QAction::triggered, this, [this] {
    // The connection is closed while the base window is open. The catch below lets control go on
    // to the reconnection after an error too, and the tree is then reloaded, since groups may have
    // changed.
    FMdm.DisconnectBase();
    try {
      TStoverkDLLFunc::ShowTable(stoverk::TBaseTable::btMaterial, stoverk::BaseOption());
    } catch (const orv::Exception& e) {
      orv::TDialogs::ErrBox(e.what());
    }
    // Reopened in every case.
    FMdm.ConnectionBase(stoverk::BaseOption(), true);
    FillTree();
  });
  FillTree();
  // FillTree has already made the first group current, so that one stays if the stored group no
  // longer exists.
  FocusGroup(LoadSelectedGroup(BaseSettingsFile()));
}

void TFrmSelMat::FillTree() {
  FTree->clear();
  FWork.LoadGroups();
  // Nodes are created in one pass and linked in a second, because a subgroup may come before its
  // parent in the list.
  std::map<int32_t, QTreeWidgetItem*> nodes;
  for (const TBaseGroupRow& g : FWork.Groups()) {
    auto* item = new QTreeWidgetItem({QString::fromStdString(g.Name)});
    item->setData(0, Qt::UserRole, g.ID);
    nodes[g.ID] = item;
  }
  for (const TBaseGroupRow& g : FWork.Groups()) {
    auto it = nodes.find(g.Entry);
    // A group whose Entry matches no group, or is its own ID, goes to the top level. With (ID 1,
    // Entry 0) and (ID 2, Entry 1) and no group 0, group 1 is at the top and group 2 below it.
    if (it != nodes.end() && g.Entry != g.ID)
      it->second->addChild(nodes[g.ID]);
    else
      FTree->addTopLevelItem(nodes[g.ID]);
  }
  if (FTree->topLevelItemCount() > 0) {
    FTree->topLevelItem(0)->setExpanded(true);
    // Raises currentItemChanged, whose handler sets the group and fills the grid.
    FTree->setCurrentItem(FTree->topLevelItem(0));
  }
}

// Searches all levels of the tree; when the identifier is not found, the current group is left
// alone.
void TFrmSelMat::FocusGroup(int32_t id) {
  for (QTreeWidgetItem* i : FTree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
    if (i->data(0, Qt::UserRole).toInt() == id) {
      FTree->setCurrentItem(i);
      FTree->scrollToItem(i, QAbstractItemView::PositionAtTop);
      return;
    }
}

// Runs on Enter in the filter box or on the button beside it, not on each keystroke.
void TFrmSelMat::ApplyFilter() {
  FWork.Filter().Enter(FFilter->text().toStdString());
  FillGrid();
}

void TFrmSelMat::FillGrid() {
  FGrid->setRowCount(0);
  for (int32_t i : FWork.Visible()) {
    const TBaseItemRow& r = FWork.Items()[static_cast<size_t>(i)];
    const int row = FGrid->rowCount();
    FGrid->insertRow(row);
    const QString cells[] = {QString::fromStdString(r.Article), QString::fromStdString(r.Name),
                             QString::fromStdString(r.Measure)};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Visible() yields indexes into Items(), and each cell keeps its own, since row numbers
      // differ from them: if items 2 and 5 are visible, row 1 holds item 5.
      item->setData(Qt::UserRole, i);
      FGrid->setItem(row, c, item);
    }
  }
  // Makes the first row current, so "OK" works at once without a click in the grid.
  if (FGrid->rowCount() > 0) FGrid->setCurrentCell(0, 0);
}

void TFrmSelMat::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(result);
    return;
  }
  const int row = FGrid->currentRow();
  if (FGrid->rowCount() == 0 || row < 0) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Не выбран материал"));
    // Returning without QDialog::done keeps the dialog open for another try.
    return;
  }
  const TBaseItemRow& r = FWork.Items()[static_cast<size_t>(FGrid->item(row, 0)->data(Qt::UserRole).toInt())];
  SelectName = r.Name;
  SelectArt = r.Article;
  SelectID = r.ID;
  SelectMs = r.IDMeasure;
  // The pick is already copied, so failing to store the group shows an error but does not undo the
  // selection.
  try {
    SaveSelectedGroup(BaseSettingsFile(), FWork.Group());
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
  QDialog::done(result);
}

// The name and article are emptied even on cancel, whereas the identifier and unit are written
// only on confirmation.
bool SelectMaterial(stoverk::Tmdm& mdm, std::string& name, std::string& article, int32_t& id, int32_t& measure,
                    QWidget* parent) {
  name.clear();
  article.clear();
  TFrmSelMat form(mdm, nullptr, parent);
  form.SelectMs = -1;
  const bool ok = form.exec() == QDialog::Accepted;
  if (!ok) return false;
  name = form.SelectName;
  article = form.SelectArt;
  id = form.SelectID;
  measure = form.SelectMs;
  return true;
}

bool SelectMaterial(stoverk::Tmdm& mdm, std::string& name, std::string& article, int32_t& id, QWidget* parent) {
  // Takes the unit that this variant's callers do not ask for.
  int32_t measure = -1;
  return SelectMaterial(mdm, name, article, id, measure, parent);
}

} // namespace estimate
