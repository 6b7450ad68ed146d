#include "stoverk/forms/FormBaseOpr.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/BaseWindowCommon.h"

namespace stoverk {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

const std::vector<TDataColumn> OperationColumns() {
  const auto& f = TFrmBaseOpr::OperationColumnFields();
  return {{Tr("Артикул"), f[0], nullptr},
          {Tr("Наименование операции"), f[1], nullptr},
          {Tr("Параметр с модели"), f[2], nullptr},
          {Tr("Ед. изм."), f[3], nullptr},
          {Tr("Норма выработки"), f[4], nullptr},
          {Tr("Тариф"), f[5], nullptr},
          {Tr("Класс"), f[6], nullptr},
          {Tr("Коэф-т"), f[7], nullptr}};
}
} // namespace

FormBaseOpr::FormBaseOpr(TFrmBaseOpr& base, QWidget* parent) : QDialog(parent), FBase(base) {
  setObjectName("FrmBaseOpr");
  setWindowTitle(Tr(TFrmBaseOpr::Caption));
  const TGroupGridFrame frame =
      MakeGroupGridFrame(this, true, base.Groups(), {"ID_GRO", "NAME_GROUP", "Группа операций"}, Tr("Операция"));
  QMenuBar* menu = frame.Menu;
  QSplitter* split = frame.Split;
  QToolBar* groupBar = frame.GroupBar;
  FTree = frame.Tree;
  FGroupModel = frame.GroupModel;
  // The items and the attendant panes.
  QWidget* right = frame.Right;
  QVBoxLayout* rightLayout = frame.RightLayout;
  QToolBar* matBar = frame.ItemBar;
  const TItemFilter filter = MakeItemFilter(right, true);
  FFilter = filter.Edit;
  FFilterField = filter.Field;
  FGrid = MakeBaseGrid(right, "OperationGrid", true);
  FOperationModel = new TBaseTableModel(base.Operations(), OperationColumns(), FGrid);
  FGrid->setModel(FOperationModel);
  BindCurrentRow(FGrid, FOperationModel);
  FFooter = new QLabel(right);
  FFooter->setObjectName("Footer");
  FStaticText = new QLabel(right);
  FStaticText->setObjectName("StaticText");

  const TAttendStacks attend = MakeAttendStacks(right, base, this, "Operation");
  auto* panes = attend.Panes;
  auto* matStack = attend.Materials;
  auto* oprStack = attend.Operations;
  FAttMat = nullptr;
  FAttOpr = nullptr;

  rightLayout->addWidget(FGrid, 3);
  rightLayout->addWidget(FFooter);
  rightLayout->addWidget(FStaticText);
  rightLayout->addWidget(panes, 2);
  const TStatusRow statusRow = AddStatusRow(this, frame.Layout);
  FStatus = statusRow.Status;

  // The group commands.
  AddAction(groupBar, "Добавить группу", [this] { return FBase.AddGroup(); });
  AddAction(groupBar, "Редактировать группу", [this] { return FBase.EditGroup(); });
  AddAction(groupBar, "Удалить группу", [this] { return FBase.DeleteGroup(); });
  AddAction(groupBar, "Переместить группу", [this] { return FBase.MoveGroup(); });
  AddAction(groupBar, "Присвоить всей группе код класса", [this] { return FBase.SetGroupClass(); });
  AddAction(groupBar, "Удалить у всей группы код класса", [this] { return FBase.ClearGroupClass(); });
  AddAction(groupBar, "Присвоить всей группе коэф-нт серийности", [this] { return FBase.SetGroupSeries(); });
  AddAction(groupBar, "Удалить у всей группы коэф-нт серийности", [this] { return FBase.ClearGroupSeries(); });
  AddAction(groupBar, "Присвоить всей группе стоимость нормо-часа", [this] { return FBase.SetGroupPriceClass(); });
  for (auto* a : groupBar->actions())
    FTree->addAction(a);
  auto* pasteGroup = new QAction(Tr("Вставить сопутствие из буфера"), this);
  connect(pasteGroup, &QAction::triggered, this, [this] { RunCommand([this] { FBase.PasteToGroup(); }); });
  FTree->addAction(pasteGroup);

  // The operation commands.
  AddAction(matBar, "Добавить операцию", [this] { return FBase.AddOperation(); });
  AddAction(matBar, "Редактировать операцию", [this] { return FBase.EditOperation(); });
  AddAction(matBar, "Удалить операцию", [this] {
    FBase.SetSelection(SelectedRows(FGrid));
    return FBase.DeleteOperations();
  });
  AddAction(matBar, "Создать новую на основе текущей", [this] { return FBase.CopyOperation(); });
  AddAction(matBar, "Переместить в группу...", [this] {
    FBase.SetSelection(SelectedRows(FGrid));
    return FBase.MoveOperations();
  });
  for (auto* a : matBar->actions())
    FGrid->addAction(a);
  auto* pasteOpr = new QAction(Tr("Вставить сопутствие из буфера"), this);
  connect(pasteOpr, &QAction::triggered, this, [this] {
    FBase.SetSelection(SelectedRows(FGrid));
    RunCommand([this] { FBase.PasteToOperations(); });
  });
  FGrid->addAction(pasteOpr);
  auto* info = new QAction(Tr("Информация об операции"), this);
  connect(info, &QAction::triggered, this, [this] {
    std::string text;
    for (const auto& line : FBase.OperationInfo())
      text += line + "\n";
    if (!text.empty()) orv::TDialogs::MsgBox(text);
  });
  FGrid->addAction(info);
  AddItemFilter(this, matBar, filter, FBase,
                [this, matBar](std::function<bool()> run) { AddAction(matBar, "Фильтровать", std::move(run)); });

  // The attendant commands, in the panes' menus.
  AddAttendCommands(this, matStack, oprStack, FBase, false);
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (!FBase.NoAccessWrite()) RunCommand([this] { FBase.EditOperation(); });
  });

  // The menus.
  QMenu* refs = AddEditAndReferenceMenus(this, menu, FBase, "Классы операций");
  refs->addAction(Tr("Параметры с модели"), this, [this] { RunCommand([this] { FBase.ShowModelParams(); }); });
  refs->addAction(Tr("Стоимости нормо-часа"), this, [this] { RunCommand([this] { FBase.ShowHourPrices(); }); });
  refs->addAction(Tr("Группы коэффициентов серийности"), this,
                  [this] { RunCommand([this] { FBase.ShowSeriesGroups(); }); });
  AddToolsMenu(this, menu, FBase, FRefresh);
  QMenu* settings = menu->addMenu(Tr("Настройки"));
  QAction* view = settings->addAction(Tr("В группе показывать все операции подгрупп"));
  view->setCheckable(true);
  connect(view, &QAction::toggled, this, [this](bool on) { RunCommand([this, on] { FBase.SetViewRecord(on); }); });
  QAction* keepSort = settings->addAction(Tr("Сохранять сортировку операций в подгруппах"));
  keepSort->setCheckable(true);
  connect(keepSort, &QAction::toggled, this, [this](bool on) { FBase.SetSortSubGroup(on); });
  auto* showGroup = new QAction(Tr("Показать группу"), this);
  connect(showGroup, &QAction::triggered, this, [this] { RunCommand([this] { FBase.ShowGroup(); }); });
  FGrid->addAction(showGroup);

  // Focus decides what the attendant panes follow.
  FTree->installEventFilter(this);
  FGrid->installEventFilter(this);
  BindSortHeader(this, FGrid, FBase);

  FBase.OnNotice = [this] { UpdateTexts(); };
  FSubscription = FBase.Operations().Subscribe([this](TBaseDataSet::TChange, int32_t) { UpdateTexts(); });
  FBase.LoadSettings();
  view->setChecked(FBase.Settings().ViewRecord);
  keepSort->setChecked(FBase.Settings().SortSubGroup);
  ApplyColumnWidths(FGrid, OperationColumns(), FBase.Settings().OperationColumns);
  ApplyAttendColumnWidths(matStack, oprStack, FBase.Settings().AttendMaterialColumns,
                          FBase.Settings().AttendOperationColumns);
  RestoreFrameSize(this, split, FBase.Settings(), 1000, 680);
  FAttMat = static_cast<QTableView*>(matStack->widget(1));
  FAttOpr = static_cast<QTableView*>(oprStack->widget(1));
  BindAttendants();
  UpdateTexts();
}

FormBaseOpr::~FormBaseOpr() {
  FBase.OnNotice = nullptr;
  FBase.Operations().Unsubscribe(FSubscription);
}

QAction* FormBaseOpr::AddAction(QWidget* bar, const char* caption, std::function<bool()> command) {
  return AddNamedCommand(this, bar, caption, std::move(command), FActions);
}

QAction* FormBaseOpr::Action(const std::string& caption) const {
  return FindAction(FActions, caption);
}

std::vector<int32_t> FormBaseOpr::SelectedRows(QTableView* view) const {
  return GridSelectedRows(view);
}

void FormBaseOpr::BindAttendants() {
  ShowAttendPage(FBase.ActiveGroup(), FAttMat, FAttOpr);
}

void FormBaseOpr::UpdateTexts() {
  FFooter->setText(Tr("Всего операций") + " :  " + QString::number(FBase.Operations().RecordCount()));
  FStaticText->setText(Q(FBase.StaticText()));
  FRefresh->setVisible(FBase.RefreshNeeded());
  FStatus->setText(Tr(TFrmBaseMat::RefreshNeededText));
  FStatus->setVisible(FBase.RefreshNeeded());
  if (auto* add = Action("Добавить операцию")) add->setEnabled(FBase.CanAddOperation());
}

bool FormBaseOpr::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == FTree || watched == FGrid)) {
    const bool group = watched == FTree;
    if (group != FBase.ActiveGroup()) {
      RunCommand([&] { FBase.SetActiveGroup(group); });
      BindAttendants();
    }
    UpdateTexts();
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && (k->modifiers() & Qt::ControlModifier)) {
      accept();
      return true;
    }
    if (enter && qobject_cast<QTableView*>(watched)) {
      if (!FBase.NoAccessWrite()) RunCommand([this] { FBase.EditOperation(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FormBaseOpr::StoreSettings() {
  auto& s = FBase.Settings();
  s.FormWidth = width();
  s.FormHeight = height();
  StoreColumnWidths(FGrid, OperationColumns(), s.OperationColumns);
  StoreColumnWidths(FAttMat, AttendMaterialColumns(), s.AttendMaterialColumns);
  StoreColumnWidths(FAttOpr, AttendOperationColumns(), s.AttendOperationColumns);
  s.TreeWidth = FTree->width();
  s.AttendWidth = FAttMat->width();
  FBase.SaveSettings();
}

void FormBaseOpr::done(int result) {
  if (!FSaved) {
    FSaved = true;
    RunCommand([this] { StoreSettings(); });
  }
  QDialog::done(result);
}

void RegisterOperationWindow() {
  RegisterBaseWindow(2, [](TStoverkCallFrame& frame, int32_t) {
    TFrmBaseOpr base(frame.mdm(), frame.Options(), &frame.dm());
    FormBaseOpr w(base);
    w.exec();
    return 1;
  });
}

} // namespace stoverk
