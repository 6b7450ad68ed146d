/*
 * Joins the program's data and commands, held by FMain, to the main window with its label page and
 * data page. Records reach the grid through a chain: FModel over the data, FProxy sorting and
 * filtering it, FView adding group rows. Actions call FMain, which reports back through the
 * callbacks set in the constructor, and RefreshGrid then rebuilds the chain, the columns, the
 * parameter list and the buttons. Row numbers differ between the layers, so a grid index has to
 * pass through FView and FProxy before it names a record.
 */
#include "tavlo/forms/FrmMainTavlo.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

#include "base/MessageDialogs.h"
#include "tavlo/TavloComplexParams.h"
#include "tavlo/TavloText.h"
#include "tavlo/forms/FormAboutTavlo.h"
#include "tavlo/forms/FormComplexParams.h"
#include "tavlo/forms/FormConstantParams.h"
#include "tavlo/forms/FormDesigner.h"
#include "tavlo/forms/FormExportToCSV.h"
#include "tavlo/forms/TavloGridModel.h"
#include "tavlo/forms/TavloLabelSide.h"

namespace orv::tavlo {

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

std::string ProgramFolderOf(const TfrmMainTavloParams& p) {
  // An explicit folder wins; otherwise the executable's folder is used, which needs the
  // application object to exist already.
  if (!p.ProgramFolder.empty()) return p.ProgramFolder;
  return QCoreApplication::applicationDirPath().toStdString();
}

std::string SettingsFolderOf(const TfrmMainTavloParams& p) {
  if (p.SettingsFolder.empty()) return TavloSettingsFolder();
  std::error_code ec;
  // The error code overload does not throw: a folder that can't be made does not stop the window
  // from opening here.
  fs::create_directories(p.SettingsFolder, ec);
  return p.SettingsFolder;
}

bool AskYesNo(const std::string& msg) {
  TMessageRequest next;
  next.MessageCaption = "Вопрос";
  return TDialogs::MsgDlgYesNo(msg, mtConfirmation);
}

} // namespace

TfrmMainTavlo::TfrmMainTavlo(TfrmMainTavloParams params, QWidget* parent) : QMainWindow(parent) {
  setObjectName("TfrmMainTavlo");
  setWindowTitle("Орвел-Тавло");
  // Comes first, since the three models below take a reference to it.
  FMain = std::make_unique<TTavloMain>(ProgramFolderOf(params), SettingsFolderOf(params));
  FModel = new TTavloGridModel(*FMain, this);
  FProxy = new TTavloProxyModel(*FMain, FModel, this);
  FView = new TTavloViewModel(*FMain, FProxy, this);
  // Before CreatePages, which puts these actions into the tool bar, the grid and the parameter
  // list.
  CreateActions();
  CreatePages();

  TTavloMain& m = *FMain;
  // Gives the records in the order the grid shows them, after sorting and filtering.
  m.DisplayOrder = [this] { return FProxy->DisplayRecords(); };
  m.OnChanged = [this] { RefreshGrid(); };
  m.OnFilterChanged = [this] {
    // FView is built on the rows of FProxy, so the proxy is filtered first and the group rows are
    // laid out after it.
    FProxy->Refilter();
    FView->Rebuild();
    LabelFilter->setText(Q(FMain->Grid().Filter().Active ? "Фильтр включён" : ""));
    LabelFilter->setVisible(FMain->Grid().Filter().Active);
    UpdateCounters();
  };
  m.OnFocusRow = [this](int32_t row) { FocusDisplayRow(row); };
  // While the flag is off, rows can't be sorted by a click on the header and duplicates can't be
  // removed.
  m.OnMoveDataChanged = [this](bool move) {
    Grid->setSortingEnabled(move);
    Grid->horizontalHeader()->setSectionsClickable(move);
    ActionRemoveDuplicates->setEnabled(move);
  };
  m.OnPrint = [this] { ActionShowPreviewExecute(); };
  m.OnTerminate = [this] { Terminate(); };
  m.OnLoadTemplate = [this](const std::string& path) {
    std::error_code ec;
    // A path that is no regular file is refused before ShablonFile changes, so the former name
    // stays.
    if (!fs::is_regular_file(path, ec)) return false;
    FMain->ShablonFile() = path;
    // Inside the lambda this is the window's own member, not the one of FMain being set here. With
    // no handler the template counts as loaded.
    return OnLoadTemplate ? OnLoadTemplate(path) : true;
  };
  m.OnNewTemplate = [this] {
    FMain->ShablonFile().clear();
    if (OnNewTemplate) OnNewTemplate();
  };

  // Created after the pages, so code that runs earlier, such as ShowDataPage from CreatePages, has
  // to test FLabelSide for null.
  FLabelSide = new TTavloLabelSide(*this);

  resize(1000, 700);
  // The settings are read once the callbacks stand and before the designer's choices and the
  // window size are taken from them.
  m.ReadSettings();
  FLabelSide->Designer()->SetChoices(m.Design().GridStepIndex, m.Design().ScaleIndex);
  // The stored size replaces 1000 by 700 only when both sides are positive; 800 by 0 would leave
  // the default.
  if (m.Design().Width > 0 && m.Design().Height > 0) resize(m.Design().Width, m.Design().Height);
  RefreshGrid();
}

TfrmMainTavlo::~TfrmMainTavlo() {
  TTavloMain& m = *FMain;
  // From here on a change in the data must not reach the grid or the labels, which are about to be
  // deleted.
  m.OnChanged = nullptr;
  m.OnFocusRow = nullptr;
  m.OnFilterChanged = nullptr;
  m.DisplayOrder = nullptr;
  // A maximized window stores the size it would return to: 1000 by 700 filling a 1920 by 1080
  // screen is stored as 1000 by 700.
  m.Design().Width = isMaximized() ? normalGeometry().width() : width();
  m.Design().Height = isMaximized() ? normalGeometry().height() : height();
  m.Design().WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
  // An exception leaving a destructor would end the program, so a failed write is shown to the
  // user instead.
  try {
    m.WriteSettings();
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
  // The grid, the designer and the label side read the program's data
  // whenever they are hidden or repainted; that data goes with this
  // object's members, before the window's own destructor would close and
  // free them, so they go first.
  hide();
  // Only direct child widgets are deleted here. The models are no widgets and live until the
  // QObject part of the window is destroyed, so the grid goes before its model.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TfrmMainTavlo::CreateActions() {
  // The window is both the parent and the context of the connection, so the action and its slot
  // end with it. The slot may take the checked state, as the one for ActionEditData does.
  auto act = [this](const char* text, auto slot) {
    auto* a = new QAction(QString::fromUtf8(text), this);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  ActionLoadData = act("Загрузить данные из файла", [this] { LoadDataCommand(); });
  ActionSaveData = act("Сохранить данные в файл", [this] { SaveDataCommand(); });
  auto* newTemplate = ActionNewTemplate = act("Новый шаблон", [this] { FMain->OnNewTemplate(); });
  auto* openTemplate = ActionOpenTemplate = act("Открыть шаблон", [] {});
  auto* saveTemplate = ActionSaveTemplate = act("Сохранить шаблон", [] {});
  openTemplate->setEnabled(false);
  saveTemplate->setEnabled(false);
  ActionExit = act("Выход", [this] {
    // Choosing the exit command is taken as the answer, so closeEvent does not ask again.
    FNoCloseQuestion = true;
    close();
  });
  ActionPageSetup = act("Параметры страницы", [] {});

  QMenu* file = menuBar()->addMenu("Файл");
  file->addAction(ActionLoadData);
  file->addAction(ActionSaveData);
  file->addSeparator();
  file->addAction(newTemplate);
  file->addAction(openTemplate);
  file->addAction(saveTemplate);
  file->addSeparator();
  file->addAction(ActionExit);
  menuBar()->addAction(ActionPageSetup);
  MenuView = menuBar()->addMenu("Вид");
  for (const char* bar : {"Стандартная", "Текст", "Выравнивание", "Рамка", "Инспектор объектов"}) {
    QAction* a = MenuView->addAction(QString::fromUtf8(bar));
    a->setCheckable(true);
    a->setChecked(true);
  }
  QMenu* help = menuBar()->addMenu("Справка");
  ActionAbout = help->addAction("О программе", this, [this] { TFormAbout::ShowForm(this); });

  // At the right of the menu bar: the page switch.
  auto* corner = new QWidget(this);
  auto* cornerLayout = new QHBoxLayout(corner);
  cornerLayout->setContentsMargins(4, 0, 4, 0);
  cornerLayout->addWidget(new QLabel("Рабочее окно:", corner));
  auto* pageBar = new QToolBar(corner);
  pageBar->setObjectName("PageSwitch");
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  ActionPageTemplate = pageBar->addAction("Бирка");
  ActionPageData = pageBar->addAction("Данные");
  for (QAction* a : {ActionPageTemplate, ActionPageData}) {
    a->setCheckable(true);
    group->addAction(a);
  }
  ActionPageTemplate->setChecked(true);
  // Connected to triggered, not toggled: the setChecked call in ShowDataPage raises no triggered
  // signal and so does not call back here.
  connect(ActionPageTemplate, &QAction::triggered, this, [this] { ShowDataPage(false); });
  connect(ActionPageData, &QAction::triggered, this, [this] { ShowDataPage(true); });
  cornerLayout->addWidget(pageBar);
  menuBar()->setCornerWidget(corner, Qt::TopRightCorner);

  ActionDeleteAll = act("Удалить все", [this] { FMain->DeleteAll(); });
  ActionAddRecord = act("Добавить новую запись", [this] {
    const int32_t r = FMain->AddNewRecord();
    // AddNewRecord gives a record number, a row of FModel. If the filter hides the new record the
    // mapping is invalid and the cursor stays where it was.
    const QModelIndex at = FProxy->mapFromSource(FModel->index(r, 0));
    if (at.isValid()) Grid->setCurrentIndex(ViewIndex(at.row(), 0));
  });
  ActionCopyRecord = act("Копировать запись", [this] {
    FMain->CopyRecords(SelectedRecords());
    UpdateActions();
  });
  ActionCopyRecord->setShortcut(QKeySequence("Ctrl+C"));
  ActionPasteRecord = act("Вставить запись", [this] {
    // The position is a record number, not a grid row. Without a current record it is
    // RecordCount(), the end of the data.
    const QModelIndex current = FProxy->mapToSource(FView->ProxyIndex(Grid->currentIndex()));
    FMain->PasteRecords(current.isValid() ? current.row() : FMain->Grid().RecordCount());
  });
  ActionPasteRecord->setShortcut(QKeySequence("Ctrl+V"));
  ActionDeleteRecord = act("Удалить запись", [this] { FMain->DeleteRecords(SelectedRecords()); });
  ActionEditData = act("Редактировать данные", [this](bool on) {
    FMain->SetEditData(on);
    // Single cells can be selected while editing, whole rows otherwise. SelectedRecords copes with
    // both.
    Grid->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    RefreshGrid();
  });
  ActionEditData->setCheckable(true);
  ActionCheckData = act("Проверить правильность данных", [this] {
    if (OnCheckData) OnCheckData(*this);
  });
  ActionRemoveDuplicates = act("Удалить дубликаты записей", [this] { FMain->RemoveDuplicates(); });
  ActionAddParam = act("Добавить параметр", [this] { AddParamCommand(); });
  ActionRenameParam = act("Переименовать параметр", [this] { RenameParamCommand(); });
  ActionDeleteParam = act("Удалить параметр", [this] { DeleteParamCommand(); });
}

void TfrmMainTavlo::CreatePages() {
  Pages = new QStackedWidget(this);
  setCentralWidget(Pages);

  PageTemplate = new QWidget(Pages);
  PageTemplate->setObjectName("Бирка");
  Pages->addWidget(PageTemplate);

  PageData = new QWidget(Pages);
  PageData->setObjectName("Данные");
  auto* layout = new QVBoxLayout(PageData);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(PageData);
  bar->addAction("Загрузить из файла", this, [this] { LoadDataCommand(); });
  QAction* save = bar->addAction("Сохранить в файл", this, [this] { SaveDataCommand(); });
  // This button is a separate action with its own shorter behaviour in the tool bar, so it follows
  // the enabled state of ActionSaveData through the changed signal.
  connect(ActionSaveData, &QAction::changed, save, [this, save] { save->setEnabled(ActionSaveData->isEnabled()); });
  ActionExportCSV = bar->addAction("Экспортировать в CSV", this, [this] { TfrmExportToCSV::Execute(*FMain, this); });
  bar->addAction(ActionDeleteAll);
  ActionComplexParams =
      bar->addAction("Составные параметры", this, [this] { TfrmComplexParams::ShowComplexParams(*FMain, this); });
  ActionConstantParams = bar->addAction("Постоянные параметры", this, [this] {
    // The dialog edits a copy of the lines, which replaces the constant parameters only when it
    // reports success.
    std::vector<std::string> lines = SplitLines(FMain->Params().ConstantParamAsText());
    if (TfrmConstantParams::ShowConstantParams(lines, this)) ReplaceConstantParams(*FMain, lines);
  });
  layout->addWidget(bar);

  auto* split = new QSplitter(Qt::Horizontal, PageData);
  Grid = new QTableView(split);
  Grid->setObjectName("GridData");
  Grid->setModel(FView);
  // Spans are tied to row numbers and not to content, so after a rebuild the old ones would join
  // cells of ordinary records. They are all dropped, then each group row is stretched over the
  // full width.
  FView->OnRebuilt = [this] {
    Grid->clearSpans();
    for (int row : FView->GroupRows())
      Grid->setSpan(row, 0, 1, FView->columnCount());
  };
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSortingEnabled(true);
  Grid->horizontalHeader()->setSectionsMovable(false);
  Grid->horizontalHeader()->setSortIndicatorShown(true);
  Grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = ColumnChooser();
    menu->popup(Grid->horizontalHeader()->mapToGlobal(at));
  });
  // Turning sorting on makes the view sort by the header's current section at once. Column -1 asks
  // for no sort column, which leaves the records in their own order.
  Grid->sortByColumn(-1, Qt::AscendingOrder);
  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  ActionDeleteRecord->setShortcut(QKeySequence(Qt::Key_Delete));
  ActionAddRecord->setShortcut(QKeySequence(Qt::Key_Insert));
  // The keys act only while the grid itself has the focus. With the default window-wide context,
  // Delete or Ctrl+C could act on records while the user is in the parameter list.
  for (QAction* a : {ActionCopyRecord, ActionPasteRecord, ActionDeleteRecord, ActionAddRecord})
    a->setShortcutContext(Qt::WidgetShortcut);
  Grid->addAction(ActionAddRecord);
  Grid->addAction(ActionCopyRecord);
  Grid->addAction(ActionPasteRecord);
  Grid->addAction(ActionDeleteRecord);
  Grid->addAction(ActionEditData);
  Grid->addAction(ActionCheckData);
  Grid->addAction(ActionRemoveDuplicates);
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would hang on the old one.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    const QModelIndex source = FProxy->mapToSource(FView->ProxyIndex(current));
    // The current record is stored by its number in the data, whatever the sorting. A row that
    // maps to no record leaves the stored number alone.
    if (source.isValid()) FMain->Params().SetCurrentIndex(source.row());
    UpdateCounters();
  });

  auto* side = new QWidget(split);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->addWidget(new QLabel("Параметры", side));
  ListParams = new QListWidget(side);
  ListParams->setObjectName("Параметры");
  ListParams->setContextMenuPolicy(Qt::ActionsContextMenu);
  ListParams->addAction(ActionAddParam);
  ListParams->addAction(ActionRenameParam);
  ListParams->addAction(ActionDeleteParam);
  connect(ListParams, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  sideLayout->addWidget(ListParams);
  split->addWidget(Grid);
  split->addWidget(side);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  Pages->addWidget(PageData);

  LabelRecords = new QLabel(this);
  LabelParams = new QLabel(this);
  LabelFilter = new QLabel(this);
  LabelFilter->setVisible(false);
  statusBar()->addWidget(LabelRecords);
  statusBar()->addWidget(LabelParams);
  statusBar()->addWidget(LabelFilter);
  ShowDataPage(false);
}

void TfrmMainTavlo::ShowDataPage(bool data) {
  // Page, switch button and label-only menus change together here, so callers should not set the
  // page directly. The buttons are in an exclusive group: checking one unchecks the other.
  Pages->setCurrentWidget(data ? PageData : PageTemplate);
  (data ? ActionPageData : ActionPageTemplate)->setChecked(true);
  MenuView->setEnabled(!data);
  ActionPageSetup->setEnabled(!data);
  // Keys go to the designer while its page is shown.
  if (!data && FLabelSide) FLabelSide->Designer()->Workspace()->setFocus(Qt::OtherFocusReason);
}

bool TfrmMainTavlo::DataPageActive() const {
  return Pages->currentWidget() == PageData;
}

void TfrmMainTavlo::FirstShown(const std::vector<std::string>& params) {
  const std::string shablon = FMain->ExePath() + "/" + DefaultTemplateName;
  std::error_code ec;
  // The default template is optional: without the file in the program's folder a new template is
  // started. Either way this happens before the command line is processed.
  if (fs::is_regular_file(shablon, ec))
    FMain->OnLoadTemplate(shablon);
  else
    FMain->OnNewTemplate();
  // The own command line goes the way of every hand-over.
  std::string text;
  // A "\r" ends each parameter, including the last: "a" and "b" become "a\rb\r". No parameters
  // give an empty text, which is still handed over.
  for (const std::string& p : params)
    text += p + "\r";
  HandOverText(text);
  ShowDataPage(false);
}

void TfrmMainTavlo::HandOverText(const std::string& text) {
  // Errors of a hand-over end in a message box and do not reach the caller.
  try {
    FMain->ProcessCommandText(text);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TfrmMainTavlo::ActionShowPreviewExecute() {
  if (OnPrint) OnPrint(*this);
}

void TfrmMainTavlo::Terminate() {
  // Quitting may close the window through closeEvent, which would otherwise ask and could be
  // answered with no.
  FNoCloseQuestion = true;
  // Queued, so the command that asked for the end can first run to its finish, and a request made
  // before the event loop starts is not lost.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void TfrmMainTavlo::closeEvent(QCloseEvent* e) {
  // A refusal ignores the event, which keeps the window open.
  if (!FNoCloseQuestion && !AskYesNo("Закрыть программу?")) {
    e->ignore();
    return;
  }
  e->accept();
}

void TfrmMainTavlo::ApplyColumns() {
  const auto& columns = FMain->Grid().Columns();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    const TGridColumn& c = columns[i];
    // The error column is shown while grouping by error even when the user has it switched off;
    // its Visible flag is not touched.
    const bool shown = c.Visible || (c.Kind == TColumnKind::ckError && FMain->Grid().GroupByError());
    Grid->setColumnHidden(i, !shown);
    // A stored width below 20, such as 0, is raised to 20 so that the column can still be seen and
    // dragged.
    Grid->setColumnWidth(i, std::max(c.Width, 20));
  }
}

void TfrmMainTavlo::FillParamList() {
  // The selection is kept by row number, not by name. With five entries and the last one (row 4)
  // deleted, four remain, nothing is selected, and renaming and deleting are switched off.
  const int row = ListParams->currentRow();
  ListParams->clear();
  for (const TListEntry& e : FMain->ListEntries()) {
    auto* item = new QListWidgetItem(Q(e.Name), ListParams);
    // The mark decides what may be done with the entry: a negative one can be neither renamed nor
    // deleted.
    item->setData(Qt::UserRole, e.Mark);
  }
  if (row >= 0 && row < ListParams->count()) ListParams->setCurrentRow(row);
}

void TfrmMainTavlo::RefreshGrid() {
  // Rebuilding moves the current row and raises signals that may lead back here. Such an inner
  // call is dropped, not put off, as the outer one is already rebuilding.
  if (FUpdating) return;
  FUpdating = true;
  // The order follows the chain: the source model, then the filter over it, then the group rows
  // over that. The columns come last because hiding and widths apply to the sections of the
  // finished view.
  FModel->Reset();
  FProxy->Refilter();
  FView->Rebuild();
  ApplyColumns();
  FillParamList();
  UpdateDesignerParams();
  FUpdating = false;
  UpdateActions();
  UpdateCounters();
}

void TfrmMainTavlo::UpdateDesignerParams() {
  if (FLabelSide) FLabelSide->Designer()->SetParams(FMain->DesignerParams());
}

void TfrmMainTavlo::UpdateActions() {
  const TActionStates s = FMain->ActionStates();
  ActionSaveData->setEnabled(s.SaveData);
  ActionDeleteRecord->setEnabled(s.DeleteRecord);
  ActionCopyRecord->setEnabled(s.CopyRecord);
  ActionPasteRecord->setEnabled(s.PasteRecord);
  ActionRemoveDuplicates->setEnabled(s.RemoveDuplicates);
  // Needs a handler as well as data. One set after the window is built takes effect at the next
  // UpdateActions.
  ActionCheckData->setEnabled(s.CheckData && OnCheckData != nullptr);
  ActionEditData->setEnabled(s.EditData);
  QListWidgetItem* item = ListParams->currentItem();
  const bool data = item && item->data(Qt::UserRole).toInt() >= 0;
  ActionRenameParam->setEnabled(data);
  ActionDeleteParam->setEnabled(data);
}

void TfrmMainTavlo::UpdateCounters() {
  LabelRecords->setText(Q(FMain->RecordsCounterText()));
  LabelParams->setText(Q(FMain->ParamsCounterText()));
}

std::vector<int32_t> TfrmMainTavlo::SelectedRecords() const {
  std::vector<int32_t> records;
  auto add = [&](const QModelIndex& i) {
    const QModelIndex source = FProxy->mapToSource(FView->ProxyIndex(i));
    if (source.isValid()) records.push_back(source.row());
  };
  for (const QModelIndex& i : Grid->selectionModel()->selectedRows())
    add(i);
  // selectedRows lists wholly selected rows only, so with single cells selected in edit mode it
  // can be empty; the record under the cursor is then taken.
  if (records.empty() && Grid->currentIndex().isValid()) add(Grid->currentIndex());
  // Gives ascending record numbers without repeats, whatever the sorting or the order of clicks:
  // 7, 2, 7 becomes 2, 7.
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

QModelIndex TfrmMainTavlo::ViewIndex(int proxyRow, int column) const {
  // Group rows push the records down, so a proxy row is not a view row. A negative answer means
  // that the record has no row in the view.
  const int row = FView->ViewRow(proxyRow);
  return row < 0 ? QModelIndex() : FView->index(row, column);
}

QMenu* TfrmMainTavlo::ColumnChooser() {
  auto* menu = new QMenu(this);
  // The caller opens the menu with popup, which returns at once, so the menu has to free itself
  // when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const TGridColumn& c : FMain->Grid().Columns()) {
    if (!c.InChooser) continue;
    QAction* a = menu->addAction(Q(c.Caption));
    a->setCheckable(true);
    a->setChecked(c.Visible);
    // The id is captured rather than a reference to the column: ArrangeColumns runs in the slot,
    // and the column is looked up afresh at each toggle.
    const int32_t id = c.Id;
    connect(a, &QAction::toggled, this, [this, id](bool on) {
      if (TGridColumn* col = FMain->Grid().ColumnById(id)) col->Visible = on;
      FMain->ArrangeColumns();
      RefreshGrid();
    });
  }
  return menu;
}

void TfrmMainTavlo::SetGroupByError(bool on) {
  FMain->Grid().SetGroupByError(on);
  RefreshGrid();
}

void TfrmMainTavlo::FocusDisplayRow(int32_t row) {
  // The row is counted among the displayed records, without group rows; one that is not shown
  // leaves the cursor alone.
  const QModelIndex at = ViewIndex(row, 0);
  if (at.isValid()) Grid->setCurrentIndex(at);
}

void TfrmMainTavlo::LoadDataCommand() {
  // AskOpenDataFile, when set, stands in for the file dialog. An empty name means cancelled in
  // both cases.
  const std::string file = AskOpenDataFile
                               ? AskOpenDataFile()
                               : QFileDialog::getOpenFileName(this, {}, {}, "Данные для бирок (*.tvl)").toStdString();
  if (file.empty()) return;
  FMain->LoadDataFile(file);
}

void TfrmMainTavlo::SaveDataCommand() {
  std::string file;
  if (AskSaveDataFile) {
    file = AskSaveDataFile();
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Adds the ending when the user types none: "labels" becomes "labels.tvl".
    dialog.setDefaultSuffix("tvl");
    dialog.setNameFilter("Данные для бирок (*.tvl)");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      file = dialog.selectedFiles().front().toStdString();
  }
  if (file.empty()) return;
  try {
    FMain->SaveDataFile(file);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TfrmMainTavlo::AddParamCommand() {
  std::string name;
  if (!TDialogs::InputQuery("Редактирование параметрa", "Введине имя параметра", name)) return;
  FMain->AddParameter(name);
}

void TfrmMainTavlo::RenameParamCommand() {
  QListWidgetItem* item = ListParams->currentItem();
  // Checked here too, so that the command does nothing for a protected entry even when it is not
  // called through its action.
  if (!item || item->data(Qt::UserRole).toInt() < 0) return;
  // A copy, because a change in the data can refresh the list and delete the item.
  const std::string old = item->text().toStdString();
  std::string name = old;
  // Cancelling and an emptied name both leave the parameter as it is.
  if (!TDialogs::InputQuery("Редактирование параметрa", "Введине имя параметра", name) || name.empty()) return;
  FMain->RenameParameter(old, name);
}

void TfrmMainTavlo::DeleteParamCommand() {
  QListWidgetItem* item = ListParams->currentItem();
  if (!item || item->data(Qt::UserRole).toInt() < 0) return;
  // The name is turned into a string of its own before the call, so it outlives the item if the
  // list is refilled meanwhile.
  FMain->DeleteParameter(item->text().toStdString());
}

} // namespace orv::tavlo
