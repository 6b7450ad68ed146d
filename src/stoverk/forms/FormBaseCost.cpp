/*
 * Shows the cost items base as a dialog: a group tree on the left, the items grid with filter and
 * footer on the right, and toolbars and menus whose commands go to TFrmBaseCost. The window
 * translates captions, passes on the grid's selection and stores sizes, while the data work stays
 * in the base object. Notices and data set changes come back through two callbacks that both end
 * in UpdateTexts(). Since those callbacks point into the window, the base object has to outlive
 * it, and the destructor detaches them.
 */
#include "stoverk/forms/FormBaseCost.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/forms/HeaderFit.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/BaseWindowCommon.h"

namespace stoverk {

namespace {
// The same list builds the model and goes with the stored widths on both restoring and saving, so
// the three uses agree on the columns. It is rebuilt on each call, with the captions translated
// anew.
std::vector<TDataColumn> CostColumns() {
  return {{Tr("Артикул"), "ARTICLE", nullptr},
          {Tr("Наименование статьи затрат"), "NAME_COST", nullptr},
          {Tr("Класс"), "COST_CLASS", nullptr},
          {Tr("Формула"), "BOL_FUNC", nullptr}};
}
} // namespace

FormBaseCost::FormBaseCost(TFrmBaseCost& base, QWidget* parent) : QDialog(parent), FBase(base) {
  setObjectName("FrmBaseCost");
  setWindowTitle(Tr(TFrmBaseCost::Caption));
  const TGroupGridFrame frame =
      MakeGroupGridFrame(this, true, base.Groups(), {"ID_GRC", "NAME_GROUP", "Группа статей"});
  QMenuBar* menu = frame.Menu;
  QToolBar* groupBar = frame.GroupBar;
  FTree = frame.Tree;
  FGroupModel = frame.GroupModel;
  QToolBar* bar = frame.ItemBar;
  const TItemFilter filter = MakeItemFilter(frame.Right, false);
  FGrid = MakeBaseGrid(frame.Right, "CostGrid", true);
  FCostModel = new TBaseTableModel(base.Costs(), CostColumns(), FGrid);
  FGrid->setModel(FCostModel);
  BindCurrentRow(FGrid, FCostModel);
  FFooter = new QLabel(frame.Right);
  FFooter->setObjectName("Footer");
  frame.RightLayout->addWidget(FGrid);
  frame.RightLayout->addWidget(FFooter);
  FStatus = AddStatusRow(this, frame.Layout).Status;

  // Commands are kept under the untranslated caption, so Action() finds them whatever the
  // interface language is. Two commands with the same caption would overwrite each other in the
  // map.
  auto add = [this](QToolBar* tb, QWidget* view, const char* caption, std::function<void()> run) {
    FActions[caption] = AddBarCommand(this, tb, view, caption, std::move(run));
  };
  // Copies the grid's selected rows into the base object. Deleting and moving work on several rows
  // and call it first; without it they would run on whatever selection was handed over before.
  auto selected = [this] { FBase.SetSelection(GridSelectedRows(FGrid)); };
  add(groupBar, FTree, "Добавить группу", [this] { FBase.AddGroup(); });
  add(groupBar, FTree, "Редактировать группу", [this] { FBase.EditGroup(); });
  add(groupBar, FTree, "Удалить группу", [this] { FBase.DeleteGroup(); });
  add(groupBar, FTree, "Переместить группу", [this] { FBase.MoveGroup(); });
  add(groupBar, FTree, "Присвоить всей группе код класса", [this] { FBase.SetGroupClass(); });
  add(groupBar, FTree, "Удалить у всей группы код класса", [this] { FBase.ClearGroupClass(); });
  add(bar, FGrid, "Добавить статью затрат", [this] { FBase.AddCost(); });
  add(bar, FGrid, "Редактировать статью затрат", [this] { FBase.EditCost(); });
  add(bar, FGrid, "Удалить статью затрат", [this, selected] {
    selected();
    FBase.DeleteCosts();
  });
  add(bar, FGrid, "Переместить в группу...", [this, selected] {
    selected();
    FBase.MoveCosts();
  });
  AddItemFilter(this, bar, filter, FBase,
                [&](std::function<bool()> run) { add(bar, FGrid, "Фильтровать", [run = std::move(run)] { run(); }); });
  // Without write access a double click is dropped silently, before the edit command is reached.
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (!FBase.NoAccessWrite()) RunCommand([this] { FBase.EditCost(); });
  });
  QMenu* edit = menu->addMenu(Tr("Правка"));
  edit->addAction(Tr("Удалить все артикулы"), this, [this] { RunCommand([this] { FBase.DeleteAllArticles(); }); });
  QMenu* refs = menu->addMenu(Tr("Справочники"));
  refs->addAction(Tr("Классы статей затрат"), this, [this] { RunCommand([this] { FBase.ShowClasses(); }); });
  QMenu* tools = menu->addMenu(Tr("Инструменты"));
  FRefresh = tools->addAction(Tr("Обновить базу"), this, [this] { RunCommand([this] { FBase.Refresh(true, true); }); });
  // Hidden until UpdateTexts() finds that a refresh is needed; the status text appears and
  // disappears with it.
  FRefresh->setVisible(false);
  QAction* view = menu->addMenu(Tr("Настройки"))->addAction(Tr("В группе показывать все статьи затрат подгрупп"));
  view->setCheckable(true);
  connect(view, &QAction::toggled, this, [this](bool on) { RunCommand([this, on] { FBase.SetViewRecord(on); }); });

  // Both callbacks lead to UpdateTexts(), which uses the footer, the status label and the refresh
  // action, so they are attached only after those widgets exist.
  FBase.OnNotice = [this] { UpdateTexts(); };
  FSubscription = FBase.Costs().Subscribe([this](TBaseDataSet::TChange, int32_t) { UpdateTexts(); });
  FBase.LoadSettings();
  // Setting the check emits toggled only when the state changes. The action starts unchecked, so a
  // stored true runs SetViewRecord(true) here, while a stored false calls nothing.
  view->setChecked(FBase.Settings().ViewRecord);
  ApplyColumnWidths(FGrid, CostColumns(), FBase.Settings().CostColumns);
  RestoreFrameSize(this, nullptr, FBase.Settings(), 900, 560);
  UpdateTexts();
}

// Both callbacks hold a pointer to this window, and the base object goes on living after it. Left
// in place, the next notice or data change would call into a destroyed window.
FormBaseCost::~FormBaseCost() {
  FBase.OnNotice = nullptr;
  FBase.Costs().Unsubscribe(FSubscription);
}

QAction* FormBaseCost::Action(const std::string& caption) const {
  return FindAction(FActions, caption);
}

// Brings the footer count, the refresh hint and the add command in line with the base object. It
// only reads state and sets widgets, so it can be called at any time after construction.
void FormBaseCost::UpdateTexts() {
  FFooter->setText(Tr("Всего статей") + " :  " + QString::number(FBase.Costs().RecordCount()));
  FRefresh->setVisible(FBase.RefreshNeeded());
  FStatus->setText(Tr(TFrmBaseMat::RefreshNeededText));
  FStatus->setVisible(FBase.RefreshNeeded());
  if (auto* a = Action("Добавить статью затрат")) a->setEnabled(FBase.CanAddCost());
}

void FormBaseCost::done(int result) {
  // Settings are written on the first call only, whatever the result, so cancelling keeps the new
  // sizes too. The flag is set before the save, so a save that did not finish is not tried again
  // by a later call.
  if (!FSaved) {
    FSaved = true;
    RunCommand([this] {
      auto& s = FBase.Settings();
      s.FormWidth = width();
      s.FormHeight = height();
      StoreColumnWidths(FGrid, CostColumns(), s.CostColumns);
      s.TreeWidth = FTree->width();
      FBase.SaveSettings();
    });
  }
  QDialog::done(result);
}

void RegisterCostWindow() {
  RegisterBaseWindow(3, [](TStoverkCallFrame& frame, int32_t) {
    // The base object is declared before the window and is therefore destroyed after it, as the
    // window's destructor still uses it. The item id is ignored, and the result is 1 however the
    // window was closed.
    TFrmBaseCost base(frame.mdm(), frame.Options(), &frame.dm());
    FormBaseCost w(base);
    w.exec();
    return 1;
  });
}

} // namespace stoverk
