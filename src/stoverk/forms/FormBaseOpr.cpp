/*
 * Fills the shared attendant window base with the columns, commands and menus of the operations
 * base and ties them to calls on TFrmBaseOpr. The constructor does most of the work in a fixed
 * order: commands, menus and the sort header first, the settings last, when the widgets they act
 * on exist. The plain class holds the data, and this class adds only a reference to it.
 * StoreSettings takes the window's size and column widths back to the settings object that the
 * constructor read.
 */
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
const std::vector<TDataColumn> OperationColumns() {
  // Captions and fields are paired by position, so a change in the order of OperationColumnFields
  // must be repeated here. The indexes 0 to 7 need at least eight entries there.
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

// The base class is built before FBase is bound, so its arguments come from the parameter base. It
// also makes FFrame, FGrid and FAttend, which the body uses at once. The TFrmBaseOpr is held by
// reference and must outlive the window.
FormBaseOpr::FormBaseOpr(TFrmBaseOpr& base, QWidget* parent)
    : FormAttendBase(
          base, base.Operations(), OperationColumns(),
          {{"ID_GRO", "NAME_GROUP", "Группа операций"}, "Операция", "OperationGrid", "Operation", "Всего операций"},
          base.Settings(), base.Settings().OperationColumns, parent),
      FBase(base) {
  setObjectName("FrmBaseOpr");
  setWindowTitle(Tr(TFrmBaseOpr::Caption));
  QMenuBar* menu = FFrame.Menu;
  QToolBar* groupBar = FFrame.GroupBar;
  QToolBar* matBar = FFrame.ItemBar;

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
  FinishGroupCommands();

  // The operation commands.
  AddAction(matBar, "Добавить операцию", [this] { return FBase.AddOperation(); });
  AddAction(matBar, "Редактировать операцию", [this] { return FBase.EditOperation(); });
  // SelectItems must come before the command here and in the move below. Editing and copying call
  // FBase directly without it.
  AddAction(matBar, "Удалить операцию", [this] {
    SelectItems();
    return FBase.DeleteOperations();
  });
  AddAction(matBar, "Создать новую на основе текущей", [this] { return FBase.CopyOperation(); });
  AddAction(matBar, "Переместить в группу...", [this] {
    SelectItems();
    return FBase.MoveOperations();
  });
  FinishItemCommands([this] { FBase.PasteToOperations(); });
  auto* info = new QAction(Tr("Информация об операции"), this);
  // Each line gets its own line break, so "A" and "B" become "A", break, "B", break. An empty list
  // leaves the text empty and no box opens.
  connect(info, &QAction::triggered, this, [this] {
    std::string text;
    for (const auto& line : FBase.OperationInfo())
      text += line + "\n";
    if (!text.empty()) orv::TDialogs::MsgBox(text);
  });
  FGrid->addAction(info);
  AddFilter();

  // The attendant commands, in the panes' menus.
  AddAttendCommands(this, FAttend.Materials, FAttend.Operations, FBase, false);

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
  // toggled also fires when code changes the check mark, so the setChecked at the end of the
  // constructor reaches this handler too, but only if it changes the state.
  connect(view, &QAction::toggled, this, [this](bool on) { RunCommand([this, on] { FBase.SetViewRecord(on); }); });
  QAction* keepSort = settings->addAction(Tr("Сохранять сортировку операций в подгруппах"));
  keepSort->setCheckable(true);
  connect(keepSort, &QAction::toggled, this, [this](bool on) { FBase.SetSortSubGroup(on); });
  auto* showGroup = new QAction(Tr("Показать группу"), this);
  connect(showGroup, &QAction::triggered, this, [this] { RunCommand([this] { FBase.ShowGroup(); }); });
  FGrid->addAction(showGroup);

  BindSortHeader(this, FGrid, FBase);

  WatchItems();
  // The loading has to precede the lines below, which read Settings(). Both actions start
  // unchecked: a stored true emits toggled and runs the handler, while a stored false changes
  // nothing and emits nothing.
  FBase.LoadSettings();
  view->setChecked(FBase.Settings().ViewRecord);
  keepSort->setChecked(FBase.Settings().SortSubGroup);
  RestoreSizes();
  ShowGroupPanes();
}

void FormBaseOpr::EditItem() {
  FBase.EditOperation();
}

// The inherited texts are refreshed first. The action is looked up by its caption, so the string
// must stay equal to the one given to AddAction in the constructor; if it is not found, the step
// is skipped.
void FormBaseOpr::UpdateTexts() {
  FormAttendBase::UpdateTexts();
  if (auto* add = Action("Добавить операцию")) add->setEnabled(FBase.CanAddOperation());
}

void FormBaseOpr::StoreSettings() {
  auto& s = FBase.Settings();
  // The size and widths go into the settings object before SaveSettings, otherwise the previous
  // values would be written.
  s.FormWidth = width();
  s.FormHeight = height();
  StoreWidths();
  FBase.SaveSettings();
}

// The runner for kind 2 builds the plain class and then the window on the stack, so the window is
// destroyed first and its FBase reference stays valid throughout. exec blocks until the window
// closes; its result is not used and the runner returns 1 either way. The second argument is
// ignored.
void RegisterOperationWindow() {
  RegisterBaseWindow(2, [](TStoverkCallFrame& frame, int32_t) {
    TFrmBaseOpr base(frame.mdm(), frame.Options(), &frame.dm());
    FormBaseOpr w(base);
    w.exec();
    return 1;
  });
}

} // namespace stoverk
