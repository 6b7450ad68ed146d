/*
 * Builds the common parts of the base windows and joins them in FormAttendBase: a group tree
 * beside an item grid, with panes for the attendant materials and operations. User actions reach
 * the window core through RunCommand, and the core and the data sets answer through OnNotice and
 * subscriptions, which refresh the texts. Keyboard focus in the tree or the grid chooses the
 * core's active side, and that side decides which stack pages are shown. The Finish methods copy
 * what the toolbars hold at that moment, so commands go on the bars first. Settings are stored
 * once, when the dialog is done.
 */
#include "stoverk/forms/BaseWindowCommon.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/forms/HeaderFit.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseWindowCommon.h"

namespace stoverk {

TGroupGridFrame MakeGroupGridFrame(QDialog* dialog, bool menu, TBaseDataSet& groups, const TGroupTreeKind& kind,
                                   const QString& itemBarTitle) {
  TGroupGridFrame f;
  f.Layout = new QVBoxLayout(dialog);
  // Without a menu f.Menu is not set here, so callers that pass false must not use it.
  if (menu) {
    f.Menu = new QMenuBar(dialog);
    f.Layout->setMenuBar(f.Menu);
  }
  f.Split = new QSplitter(dialog);
  f.Split->setObjectName("TreeSplitter");
  // The group tree.
  auto* left = new QWidget(f.Split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  f.GroupBar = new QToolBar(left);
  f.Tree = new QTreeView(left);
  f.Tree->setObjectName("GroupTree");
  // With this policy the tree's own action list is its context menu, so commands enter the menu
  // through addAction.
  f.Tree->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The tree owns the model, which therefore goes away with its view.
  f.GroupModel = new TBaseTreeModel(groups, kind.IdField, "ENTRY", kind.NameField, Tr(kind.Caption), f.Tree);
  f.Tree->setModel(f.GroupModel);
  BindCurrentRow(f.Tree, f.GroupModel);
  // Opens the first root group. The test keeps an empty tree from being asked to expand an invalid
  // index.
  if (f.GroupModel->rowCount() > 0) f.Tree->expand(f.GroupModel->index(0, 0));
  leftLayout->addWidget(f.GroupBar);
  leftLayout->addWidget(f.Tree);
  // The items.
  f.Right = new QWidget(f.Split);
  f.RightLayout = new QVBoxLayout(f.Right);
  f.RightLayout->setContentsMargins(0, 0, 0, 0);
  f.ItemBar = new QToolBar(itemBarTitle, f.Right);
  f.RightLayout->addWidget(f.ItemBar);
  // The order of these two calls puts the tree on the left and the items on the right.
  f.Split->addWidget(left);
  f.Split->addWidget(f.Right);
  f.Layout->addWidget(f.Split);
  return f;
}

TStatusRow AddStatusRow(QDialog* dialog, QVBoxLayout* layout) {
  TStatusRow r;
  r.Status = new QLabel(dialog);
  r.Status->setObjectName("Status");
  r.Status->setStyleSheet("color: red; font-weight: bold;");
  // Hidden until there is something to report; FormAttendBase::UpdateTexts switches it on and off.
  r.Status->hide();
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(r.Status, 1);
  r.Ok = new QPushButton(Tr("ОК"), dialog);
  r.Ok->setObjectName("OkButton");
  QObject::connect(r.Ok, &QPushButton::clicked, dialog, &QDialog::accept);
  bottom->addWidget(r.Ok);
  layout->addLayout(bottom);
  return r;
}

TItemFilter MakeItemFilter(QWidget* parent, bool namedField) {
  TItemFilter f;
  f.Edit = new QLineEdit(parent);
  f.Edit->setObjectName("FilterEdit");
  f.Edit->setPlaceholderText(Tr("Фильтрация"));
  f.Field = new QComboBox(parent);
  if (namedField) f.Field->setObjectName("FilterField");
  // The place in this list is what AddItemFilter hands to SetFilterField: 0 for the article, 1 for
  // the name, 2 for the class. Reordering the texts would change what a choice means to the core.
  // The start value is 1, the name.
  f.Field->addItems({Tr("Артикул"), Tr("Наименование"), Tr("Класс")});
  f.Field->setCurrentIndex(1);
  return f;
}

void AddItemFilter(QObject* owner, QToolBar* bar, const TItemFilter& filter, TBaseWindowCore& base,
                   const std::function<void(std::function<bool()>)>& addCommand) {
  // Copies text and field into the core before either way of filtering, so that both work on what
  // the user sees. The filter struct is captured by value, which copies only widget pointers,
  // while base is held by reference and must outlive owner.
  const auto take = [filter, &base] {
    base.SetFilterText(filter.Edit->text().toStdString());
    base.SetFilterField(filter.Field->currentIndex());
  };
  bar->addSeparator();
  bar->addWidget(filter.Edit);
  // The caller decides how the command is made and registered; here it only gets its place on the
  // bar, between the edit and the field list.
  addCommand([take, &base] {
    take();
    return base.FilterCommand();
  });
  bar->addWidget(filter.Field);
  QObject::connect(filter.Edit, &QLineEdit::returnPressed, owner, [take, &base] {
    take();
    base.ApplyFilter();
  });
}

QAction* AddBarCommand(QObject* owner, QToolBar* bar, QWidget* view, const char* caption, std::function<void()> run) {
  auto* a = new QAction(Tr(caption), owner);
  QObject::connect(a, &QAction::triggered, owner, [run = std::move(run)]() { RunCommand(run); });
  bar->addAction(a);
  // The same action also goes to the view, where it shows in the context menu if the view uses
  // ActionsContextMenu.
  view->addAction(a);
  return a;
}

QAction* AddNamedCommand(QObject* owner, QWidget* bar, const char* caption, std::function<bool()> command,
                         std::map<std::string, QAction*>& actions) {
  auto* a = new QAction(Tr(caption), owner);
  // The untranslated caption serves as object name and map key, so lookups do not depend on the
  // language. Adding the same caption again replaces the earlier entry in the map.
  a->setObjectName(caption);
  // The command's bool result is dropped; a database error is shown by RunCommand.
  QObject::connect(a, &QAction::triggered, owner, [command = std::move(command)] { RunCommand([&] { command(); }); });
  bar->addAction(a);
  actions[caption] = a;
  return a;
}

void AddAttendCommands(QObject* owner, QStackedWidget* materials, QStackedWidget* operations, TAttendWindowCore& base,
                       bool quietReadOnly, const TAttendMenuAdded& added) {
  // The first pass handles materials and the second operations. findChildren picks up the grids on
  // both the item and the group page, so the stacks must be filled before this call.
  for (const bool opr : {false, true})
    for (QTableView* g : (opr ? operations : materials)->findChildren<QTableView*>()) {
      auto* add = new QAction(Tr("Добавить"), g);
      QObject::connect(add, &QAction::triggered, owner, [&base, opr] {
        RunCommand([&base, opr] { opr ? base.AddAttendOperations() : base.AddAttendMaterials(); });
      });
      auto* del = new QAction(Tr("Удалить"), g);
      QObject::connect(del, &QAction::triggered, owner, [&base, opr] {
        RunCommand([&base, opr] { opr ? base.DeleteAttendOperation() : base.DeleteAttendMaterial(); });
      });
      auto* copy = new QAction(Tr("Скопировать в буфер"), g);
      QObject::connect(copy, &QAction::triggered, owner, [&base, opr, g] {
        RunCommand([&base, opr, g] {
          // The selection is read when the action is triggered, not when the menu is built.
          opr ? base.CopyAttendOperations(GridSelectedRows(g)) : base.CopyAttendMaterials(GridSelectedRows(g));
        });
      });
      g->addActions({add, del, copy});
      if (added) added(g, add, del, copy, opr);
      QObject::connect(g, &QTableView::doubleClicked, owner, [&base, opr, quietReadOnly](const QModelIndex& i) {
        // With quietReadOnly a double click in a read-only window ends here silently. Otherwise
        // the edit call is made and the core deals with the access.
        if (quietReadOnly && (base.NoAccessWrite() || !i.isValid())) return;
        // Column 2 is COUNT_ATT in both column lists and column 4 is ATT_OUT_NORM, present only
        // for operations. These numbers must follow any reordering in AttendMaterialColumns and
        // AttendOperationColumns.
        if (i.column() == 2) RunCommand([&base, opr] { base.EditAttendCount(opr); });
        if (opr && i.column() == 4) RunCommand([&base] { base.EditAttendNorm(); });
      });
    }
}

QMenu* AddEditAndReferenceMenus(QObject* owner, QMenuBar* menu, TAttendWindowCore& base, const char* classesCaption) {
  QMenu* edit = menu->addMenu(Tr("Правка"));
  edit->addAction(Tr("Удалить все сопутствия"), owner,
                  [&base] { RunCommand([&base] { base.DeleteAllAttendants(); }); });
  edit->addAction(Tr("Удалить все артикулы"), owner, [&base] { RunCommand([&base] { base.DeleteAllArticles(); }); });
  QMenu* refs = menu->addMenu(Tr("Справочники"));
  refs->addAction(Tr(classesCaption), owner, [&base] { RunCommand([&base] { base.ShowClasses(); }); });
  refs->addAction(Tr("Единицы измерения"), owner, [&base] { RunCommand([&base] { base.ShowMeasures(); }); });
  // Returned so that the caller can add its own reference entries.
  return refs;
}

QMenu* AddToolsMenu(QObject* owner, QMenuBar* menu, TBaseWindowCore& base, QAction*& refresh) {
  QMenu* tools = menu->addMenu(Tr("Инструменты"));
  refresh =
      tools->addAction(Tr("Обновить базу"), owner, [&base] { RunCommand([&base] { base.Refresh(true, true); }); });
  refresh->setObjectName("RefreshBase");
  // Starts hidden because it matters only once the core reports that a refresh is needed.
  refresh->setVisible(false);
  return tools;
}

QTableView* MakeBaseGrid(QWidget* parent, const char* name, bool multi, bool fitCaptions) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  // The last column takes up the free width, so its actual width depends on the grid and not only
  // on a stored value.
  g->horizontalHeader()->setStretchLastSection(true);
  if (fitCaptions) orv::FitHeaderCaptions(g->horizontalHeader());
  g->setContextMenuPolicy(Qt::ActionsContextMenu);
  return g;
}

// The position in columns is used as the column number of the grid, so this must be the list its
// model was built from. Widths are looked up by field name and therefore survive a change of
// column order. A missing field or a width of 0 keeps the present width.
void ApplyColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       const std::map<std::string, int32_t>& widths) {
  for (size_t i = 0; i < columns.size(); ++i) {
    auto it = widths.find(columns[i].Field);
    if (it != widths.end() && it->second > 0) grid->setColumnWidth(static_cast<int>(i), it->second);
  }
}

void StoreColumnWidths(QTableView* grid, const std::vector<TDataColumn>& columns,
                       std::map<std::string, int32_t>& widths) {
  for (size_t i = 0; i < columns.size(); ++i)
    widths[columns[i].Field] = grid->columnWidth(static_cast<int>(i));
}

// Double-click handling in AddAttendCommands relies on this order, and stored widths rely on the
// field names.
std::vector<TDataColumn> AttendMaterialColumns() {
  return {{Tr("Артикул"), "ARTICLE", nullptr},
          {Tr("Сопутствующий материал"), "NAME_MAT", nullptr},
          {Tr("Кол-во"), "COUNT_ATT", nullptr},
          {Tr("Ед. изм."), "NAME_MEAS", nullptr}};
}

// The first four places hold the same kinds of value as a row's text and count columns elsewhere;
// only place 4, the output norm, has its own editor in AddAttendCommands.
std::vector<TDataColumn> AttendOperationColumns() {
  return {{Tr("Операция"), "NAME_OPER", nullptr},
          {Tr("Параметр с модели"), "ALL_NAME_PAR", nullptr},
          {Tr("Кол-во"), "COUNT_ATT", nullptr},
          {Tr("Ед. изм."), "NAME_MEAS", nullptr},
          {Tr("Норма выработки"), "ATT_OUT_NORM", nullptr}};
}

TAttendStacks MakeAttendStacks(QWidget* parent, TAttendWindowCore& base, QObject* filter, const std::string& item) {
  TAttendStacks a;
  a.Panes = new QSplitter(parent);
  a.Panes->setObjectName("AttendSplitter");
  a.Materials = new QStackedWidget(a.Panes);
  a.Operations = new QStackedWidget(a.Panes);
  // Each call appends one page, so the order of calls fixes the page numbers used by
  // ShowAttendPage. The model belongs to its grid, and the filter object receives the grid's keys.
  auto attendGrid = [&](QStackedWidget* stack, TBaseDataSet& set, std::vector<TDataColumn> cols,
                        const std::string& name) -> TBaseTableModel* {
    auto* g = MakeBaseGrid(stack, name.c_str(), true);
    auto* m = new TBaseTableModel(set, std::move(cols), g);
    g->setModel(m);
    BindCurrentRow(g, m);
    stack->addWidget(g);
    g->installEventFilter(filter);
    return m;
  };
  // The item panes first (index 0), the group panes second.
  base.SetActiveGroup(false);
  // The core is asked for its sets after the switch to the item side, and each model keeps a
  // reference to the set it was given here.
  a.MaterialsOfItem =
      attendGrid(a.Materials, base.AttendMaterials(), AttendMaterialColumns(), "AttendMaterialsOf" + item);
  a.OperationsOfItem =
      attendGrid(a.Operations, base.AttendOperations(), AttendOperationColumns(), "AttendOperationsOf" + item);
  // Must come before the group sets are fetched. It also leaves the core on the group side, which
  // ShowGroupPanes then finds.
  base.SetActiveGroup(true);
  a.MaterialsOfGroup =
      attendGrid(a.Materials, base.AttendMaterials(), AttendMaterialColumns(), "AttendMaterialsOfGroup");
  a.OperationsOfGroup =
      attendGrid(a.Operations, base.AttendOperations(), AttendOperationColumns(), "AttendOperationsOfGroup");
  a.Panes->addWidget(a.Materials);
  a.Panes->addWidget(a.Operations);
  return a;
}

void ApplyAttendColumnWidths(QStackedWidget* materials, QStackedWidget* operations,
                             const std::map<std::string, int32_t>& materialWidths,
                             const std::map<std::string, int32_t>& operationWidths) {
  // Both pages of a stack get the same widths, as the settings hold one map for materials and one
  // for operations.
  for (auto* g : materials->findChildren<QTableView*>())
    ApplyColumnWidths(g, AttendMaterialColumns(), materialWidths);
  for (auto* g : operations->findChildren<QTableView*>())
    ApplyColumnWidths(g, AttendOperationColumns(), operationWidths);
}

QAction* FindAction(const std::map<std::string, QAction*>& actions, const std::string& caption) {
  auto it = actions.find(caption);
  // An unknown caption gives null, so callers must test the result before using it.
  return it == actions.end() ? nullptr : it->second;
}

std::vector<int32_t> GridSelectedRows(QTableView* view) {
  std::vector<int32_t> rows;
  // A view has no selection model before setModel; that counts as nothing selected.
  if (!view->selectionModel()) return rows;
  // Rows come in the order the selection reports them, which need not be ascending. For
  // TBaseTableModel they are data-set rows.
  for (const QModelIndex& i : view->selectionModel()->selectedRows())
    rows.push_back(i.row());
  return rows;
}

void ShowAttendPage(bool group, QTableView*& materials, QTableView*& operations) {
  // Stack page 1 holds the group panes, page 0 the item panes.
  const int page = group ? 1 : 0;
  // The parent of a stacked page is its stack, so either page's grid leads to it. Both pointers
  // must already be such pages, since the casts are not checked. On return they name the grids now
  // shown.
  auto* matStack = static_cast<QStackedWidget*>(materials->parentWidget());
  auto* oprStack = static_cast<QStackedWidget*>(operations->parentWidget());
  matStack->setCurrentIndex(page);
  oprStack->setCurrentIndex(page);
  materials = static_cast<QTableView*>(matStack->widget(page));
  operations = static_cast<QTableView*>(oprStack->widget(page));
}

FormAttendBase::FormAttendBase(TAttendWindowCore& base, TBaseDataSet& items, std::vector<TDataColumn> columns,
                               const TKind& kind, TAttendWindowSettings& settings,
                               std::map<std::string, int32_t>& itemWidths, QWidget* parent)
    : QDialog(parent), FCore(base), FSettings(settings), FItemWidths(itemWidths), FColumns(std::move(columns)),
      FFooterCaption(kind.FooterCaption), FItems(items) {
  FFrame = MakeGroupGridFrame(this, true, base.Groups(), kind.Groups, Tr(kind.ItemBarTitle));
  FTree = FFrame.Tree;
  // The items and the attendant panes.
  QWidget* right = FFrame.Right;
  FItemFilter = MakeItemFilter(right, true);
  FFilter = FItemFilter.Edit;
  FGrid = MakeBaseGrid(right, kind.GridName, true);
  // The model gets a copy of FColumns; the member stays for restoring and storing widths.
  FItemModel = new TBaseTableModel(items, FColumns, FGrid);
  FGrid->setModel(FItemModel);
  BindCurrentRow(FGrid, FItemModel);
  FFooter = new QLabel(right);
  FFooter->setObjectName("Footer");
  FStaticText = new QLabel(right);
  FStaticText->setObjectName("StaticText");
  // This passes the dialog as event filter of the four attendant grids, so their Enter keys also
  // arrive in eventFilter.
  FAttend = MakeAttendStacks(right, base, this, kind.AttendItem);
  // The grid and the attendant panes share the free height 3 to 2; the labels between them take no
  // share.
  FFrame.RightLayout->addWidget(FGrid, 3);
  FFrame.RightLayout->addWidget(FFooter);
  FFrame.RightLayout->addWidget(FStaticText);
  FFrame.RightLayout->addWidget(FAttend.Panes, 2);
  FStatusRow = AddStatusRow(this, FFrame.Layout);
  FStatus = FStatusRow.Status;
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (!FCore.NoAccessWrite()) RunCommand([this] { EditItem(); });
  });
  // Focus decides what the attendant panes follow.
  FTree->installEventFilter(this);
  FGrid->installEventFilter(this);
}

FormAttendBase::~FormAttendBase() {
  // The core and the item set are only referenced and may live on, so both callbacks that hold
  // this are removed here. A negative id stands for no subscription.
  FCore.OnNotice = nullptr;
  if (FSubscription >= 0) FItems.Unsubscribe(FSubscription);
}

QAction* FormAttendBase::AddAction(QWidget* bar, const char* caption, std::function<bool()> command) {
  return AddNamedCommand(this, bar, caption, std::move(command), FActions);
}

QAction* FormAttendBase::Action(const std::string& caption) const {
  return FindAction(FActions, caption);
}

// Commands on several items read the selection from the core, so it has to be handed over before
// they run.
void FormAttendBase::SelectItems() {
  FCore.SetSelection(GridSelectedRows(FGrid));
}

QAction* FormAttendBase::FinishGroupCommands() {
  // Only actions already on the bar reach the tree's menu; add the group commands first. The paste
  // command goes into the menu alone.
  for (auto* a : FFrame.GroupBar->actions())
    FTree->addAction(a);
  auto* paste = new QAction(Tr("Вставить сопутствие из буфера"), this);
  connect(paste, &QAction::triggered, this, [this] { RunCommand([this] { FCore.PasteToGroup(); }); });
  FTree->addAction(paste);
  return paste;
}

QAction* FormAttendBase::FinishItemCommands(std::function<void()> paste) {
  // Takes over what the bar holds now. If AddFilter has run before, its separator, edit and field
  // list are among these actions too.
  for (auto* a : FFrame.ItemBar->actions())
    FGrid->addAction(a);
  auto* action = new QAction(Tr("Вставить сопутствие из буфера"), this);
  connect(action, &QAction::triggered, this, [this, paste = std::move(paste)] {
    // The selection is passed before paste so that it works on the rows marked at that moment.
    SelectItems();
    RunCommand(paste);
  });
  FGrid->addAction(action);
  return action;
}

void FormAttendBase::AddFilter() {
  QToolBar* bar = FFrame.ItemBar;
  AddItemFilter(this, bar, FItemFilter, FCore,
                [this, bar](std::function<bool()> run) { AddAction(bar, "Фильтровать", std::move(run)); });
}

// Call it once, after FRefresh is set: UpdateTexts uses that action on the first notice, and
// FSubscription has room for one id, which the destructor removes.
void FormAttendBase::WatchItems() {
  FCore.OnNotice = [this] { UpdateTexts(); };
  FSubscription = FItems.Subscribe([this](TBaseDataSet::TChange, int32_t) { UpdateTexts(); });
}

// Applies the stored column widths to the item grid and to both pages of each stack, then restores
// the window and splitter sizes.
void FormAttendBase::RestoreSizes() {
  ApplyColumnWidths(FGrid, FColumns, FItemWidths);
  ApplyAttendColumnWidths(FAttend.Materials, FAttend.Operations, FSettings.AttendMaterialColumns,
                          FSettings.AttendOperationColumns);
  RestoreFrameSize(this, FFrame.Split, FSettings, 1000, 680);
}

void FormAttendBase::ShowGroupPanes() {
  // ShowAttendPage finds the stacks through these two grids, so they need a valid page before
  // BindAttendants. Page 1 is only the start; the core's active side decides the final one.
  FAttMat = static_cast<QTableView*>(FAttend.Materials->widget(1));
  FAttOpr = static_cast<QTableView*>(FAttend.Operations->widget(1));
  BindAttendants();
  UpdateTexts();
}

void FormAttendBase::BindAttendants() {
  ShowAttendPage(FCore.ActiveGroup(), FAttMat, FAttOpr);
}

void FormAttendBase::UpdateTexts() {
  // The count is that of the records in FItems, whatever is selected in the grid.
  FFooter->setText(Tr(FFooterCaption) + " :  " + QString::number(FItems.RecordCount()));
  FStaticText->setText(QString::fromStdString(FCore.StaticText()));
  // The menu command and the red status line follow the same flag, so they appear and vanish
  // together.
  FRefresh->setVisible(FCore.RefreshNeeded());
  FStatus->setText(Tr(TFrmBaseMat::RefreshNeededText));
  FStatus->setVisible(FCore.RefreshNeeded());
}

bool FormAttendBase::eventFilter(QObject* watched, QEvent* event) {
  // Only the tree and the item grid switch sides. Focus in an attendant pane changes nothing, so
  // the user can work there on the group or item chosen before.
  if (event->type() == QEvent::FocusIn && (watched == FTree || watched == FGrid)) {
    const bool group = watched == FTree;
    if (group != FCore.ActiveGroup()) {
      RunCommand([&] { FCore.SetActiveGroup(group); });
      // BindAttendants asks the core again and does not use the local value: if the switch failed
      // with an error box, the panes still match the side the core is on.
      BindAttendants();
    }
    UpdateTexts();
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Tested before plain Enter, or Ctrl+Enter in a grid would open the item editor and not accept
    // the dialog.
    if (enter && (k->modifiers() & Qt::ControlModifier)) {
      accept();
      return true;
    }
    // The item grid and the attendant grids both land here; the tree does not. The key is consumed
    // even without write access, so it does not reach the dialog's default button.
    if (enter && qobject_cast<QTableView*>(watched)) {
      if (!FCore.NoAccessWrite()) RunCommand([this] { EditItem(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Needs FAttMat and FAttOpr, so ShowGroupPanes must have run. The widths come from the pages now
// shown, and since both sides share the maps, the hidden pages' widths are not kept.
void FormAttendBase::StoreWidths() {
  StoreColumnWidths(FGrid, FColumns, FItemWidths);
  StoreColumnWidths(FAttMat, AttendMaterialColumns(), FSettings.AttendMaterialColumns);
  StoreColumnWidths(FAttOpr, AttendOperationColumns(), FSettings.AttendOperationColumns);
  FSettings.TreeWidth = FTree->width();
  FSettings.AttendWidth = FAttMat->width();
}

void FormAttendBase::done(int result) {
  if (!FSaved) {
    // Set before storing, so a failed attempt is not repeated if done is called again. Accepting
    // and rejecting both pass through done, and an error shown by RunCommand does not keep the
    // dialog open.
    FSaved = true;
    RunCommand([this] { StoreSettings(); });
  }
  QDialog::done(result);
}

} // namespace stoverk
