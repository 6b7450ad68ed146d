/*
 * Extends the shared attendant window into the materials base window, adding its commands, menus,
 * sort display and stored window state. Commands go to TFrmBaseMat, which holds the data and the
 * rules; the window hands over the selected rows and shows the resulting states. Construction
 * follows a fixed order: actions and callbacks first, then the stored settings, then the sizes and
 * window state, and last the pop-up menus. Enabled states are refreshed in two ways, by
 * UpdateTexts() for a few commands and by UpdateMenuStates() each time a pop-up menu opens.
 */
#include "stoverk/forms/FormBaseMat.h"

#include <algorithm>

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
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_MinimizePath.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/BaseWindowCommon.h"
#include "stoverk/forms/FormAccess.h"

namespace stoverk {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Captions are paired with field names by position, so a change of order in MaterialColumnFields()
// has to be repeated here. The list must hold at least seven names, f[0] to f[6].
const std::vector<TDataColumn> MaterialColumns() {
  const auto& f = TFrmBaseMat::MaterialColumnFields();
  return {{Tr("Артикул"), f[0], nullptr},      {Tr("Наименование материала"), f[1], nullptr},
          {Tr("Ед. изм."), f[2], nullptr},     {Tr("Цена"), f[3], nullptr},
          {Tr("Коэф-т"), f[4], nullptr},       {Tr("Класс"), f[5], nullptr},
          {Tr("Нет в наличии"), f[6], nullptr}};
}
} // namespace

FormBaseMat::FormBaseMat(TFrmBaseMat& base, const std::string& basePath, QWidget* parent)
    : FormAttendBase(
          base, base.Materials(), MaterialColumns(),
          {{"ID_GRM", "NAME_GROUP", "Группа материалов"}, "Материал", "MaterialGrid", "Material", "Всего материалов"},
          base.Settings(), base.Settings().MaterialColumns, parent),
      FBase(base) {
  setObjectName("FrmBaseMat");
  const QFontMetrics metrics(font());
  // The callback measures text in pixels of the dialog's font, so the limit of 400 is a width in
  // pixels and not a number of characters.
  const std::string shortPath = MinimizePath(
      basePath, 400, [&](const std::string& s) { return static_cast<int32_t>(metrics.horizontalAdvance(Q(s))); });
  setWindowTitle(Q(base.FormCaption(shortPath)));
  QMenuBar* menu = FFrame.Menu;
  QToolBar* groupBar = FFrame.GroupBar;
  QToolBar* matBar = FFrame.ItemBar;
  // Enter belongs to the grids (the card) and the filter edit (the
  // filter): it must not press OK as a dialog's default button would.
  FStatusRow.Ok->setAutoDefault(false);

  // The group commands.
  AddAction(groupBar, "Добавить группу", [this] { return FBase.AddGroup(); });
  AddAction(groupBar, "Редактировать группу", [this] { return FBase.EditGroup(); });
  AddAction(groupBar, "Удалить группу", [this] { return FBase.DeleteGroup(); });
  AddAction(groupBar, "Переместить группу", [this] { return FBase.MoveGroup(); });
  AddAction(groupBar, "Установить группе тип материала", [this] { return FBase.SetGroupType(); });
  AddAction(groupBar, "Присвоить всей группе код класса", [this] { return FBase.SetGroupClass(); });
  AddAction(groupBar, "Удалить у всей группы код класса", [this] { return FBase.ClearGroupClass(); });
  // The paste action is kept because UpdateMenuStates() switches it directly, without a lookup by
  // caption.
  FGroupPaste = FinishGroupCommands();

  // The material commands.
  AddAction(matBar, "Добавить материал", [this] { return FBase.AddMaterial(); });
  AddAction(matBar, "Редактировать материал", [this] { return FBase.EditMaterial(); });
  AddAction(matBar, "Удалить материал", [this] {
    // The rows selected in the grid have to reach the base object before the command runs; group
    // editing and moving do the same.
    SelectItems();
    return FBase.DeleteMaterials();
  });
  AddAction(matBar, "Создать новый на основе текущего", [this] { return FBase.CopyMaterial(); });
  AddAction(matBar, "Групповое редактирование параметров", [this] {
    SelectItems();
    return FBase.GroupEdit();
  });
  AddAction(matBar, "Переместить в группу...", [this] {
    SelectItems();
    return FBase.MoveMaterials();
  });
  FMaterialPaste = FinishItemCommands([this] { FBase.PasteToMaterials(); });
  // This command is added to the grid's own actions and to no toolbar here, so it is reached
  // through the pop-up menu.
  FInfo = new QAction(Tr("Информация о материале"), this);
  connect(FInfo, &QAction::triggered, this, [this] { RunCommand([this] { FBase.ShowMaterialInfo(); }); });
  FGrid->addAction(FInfo);
  AddFilter();

  // The attendant commands, in the panes' menus; a double click is ignored,
  // without the rights message, in the read-only mode.
  AddAttendCommands(this, FAttend.Materials, FAttend.Operations, FBase, true,
                    [this](QTableView* g, QAction* add, QAction* del, QAction* copy, bool operations) {
                      // Keeps each pane's grid together with its three actions. The list later
                      // serves to attach the pop-up menus, to set the enabled states and to look
                      // up an action in AttendAction().
                      FAttendMenus.push_back({g, add, del, copy, operations});
                    });

  // The menus.
  QMenu* file = menu->addMenu(Tr("Файл"));
  FActions["Импорт номенклатуры из DBF"] =
      file->addAction(Tr("Импорт номенклатуры из DBF"), this, [this] { RunCommand([this] { FBase.ImportDBF(); }); });
  file->addSeparator();
  // Two submenus with three formats each give six actions. The item names repeat in both, so the
  // key joins caption and item, as in "Экспорт всей номенклатуры/в DBF"; the item name alone would
  // make the second submenu overwrite the first.
  for (const bool current : {false, true}) {
    const char* caption = current ? "Экспорт номенклатуры текущей группы" : "Экспорт всей номенклатуры";
    QMenu* exports = file->addMenu(Tr(caption));
    const std::pair<const char*, TTypeExportBase> kinds[] = {
        {"в DBF", TTypeExportBase::ebDBF}, {"в TXT", TTypeExportBase::ebTXT}, {"в XLS", TTypeExportBase::ebXLS}};
    for (const auto& [item, kind] : kinds)
      FActions[std::string(caption) + "/" + item] = exports->addAction(
          Tr(item), this, [this, kind, current] { RunCommand([&] { FBase.ExportBase(kind, current); }); });
  }
  QMenu* refs = AddEditAndReferenceMenus(this, menu, FBase, "Классы материалов");
  QAction* users =
      refs->addAction(Tr("Пользователи"), this, [this] { RunCommand([this] { ShowFormUserAccess(FBase.mdm()); }); });
  // The entry is hidden, not greyed out, and this is decided once, while the window is being
  // built.
  users->setVisible(FBase.UsersMenuVisible());
  QMenu* tools = AddToolsMenu(this, menu, FBase, FRefresh);
  FActions["Обновление цен"] =
      tools->addAction(Tr("Обновление цен"), this, [this] { RunCommand([this] { FBase.UpdatePrice(); }); });
  QAction* convert = tools->addAction(Tr("Конвертация базы из Орвел 7.0"), this,
                                      [this] { RunCommand([this] { FBase.ConvertOldBase(); }); });
  convert->setObjectName("ConvertOldBase");
  FActions["Конвертация базы из Орвел 7.0"] = convert;
  QMenu* archive = tools->addMenu(Tr("Архивация"));
  QAction* backup =
      archive->addAction(Tr("Создать архив базы"), this, [this] { RunCommand([this] { FBase.BackupBase(); }); });
  FActions["Создать архив базы"] = backup;
  QAction* restore = archive->addAction(Tr("Восстановить базу из архива"), this,
                                        [this] { RunCommand([this] { FBase.RestoreBase(); }); });
  FActions["Восстановить базу из архива"] = restore;
  QMenu* settings = menu->addMenu(Tr("Настройки"));
  QAction* view = settings->addAction(Tr("В группе показывать все материалы подгрупп"));
  view->setCheckable(true);
  // The handler uses two actions that are created further down. That works because it reads the
  // members when it runs, and nothing toggles the check before they exist.
  connect(view, &QAction::toggled, this, [this](bool on) {
    FShowGroupSeparator->setVisible(on);
    FShowGroup->setVisible(on);
    RunCommand([this, on] { FBase.SetViewRecord(on); });
  });
  QAction* keepSort = settings->addAction(Tr("Сохранять сортировку материалов в подгруппах"));
  keepSort->setCheckable(true);
  connect(keepSort, &QAction::toggled, this, [this](bool on) { FBase.SetSortSubGroup(on); });
  // Listed in the materials menu only while the subgroups are shown.
  FShowGroupSeparator = new QAction(this);
  FShowGroupSeparator->setSeparator(true);
  FShowGroupSeparator->setVisible(false);
  FGrid->addAction(FShowGroupSeparator);
  FShowGroup = new QAction(Tr("Показать группу"), this);
  FShowGroup->setObjectName("ShowGroup");
  FShowGroup->setVisible(false);
  connect(FShowGroup, &QAction::triggered, this, [this] {
    RunCommand([this] {
      // The tree scrolls only if ShowGroup() reports success; otherwise its position stays as it
      // was.
      if (FBase.ShowGroup()) FTree->scrollTo(FTree->currentIndex(), QAbstractItemView::PositionAtTop);
    });
  });
  FGrid->addAction(FShowGroup);

  BindSortHeader(this, FGrid, FBase);

  WatchItems();
  // When the base object drops the filter by itself, the edit would still show the old text, so it
  // is cleared and the sort arrow is redrawn. The callback is set before LoadSettings() so that a
  // drop during loading is shown as well.
  FBase.OnFilterDropped = [this] {
    FFilter->clear();
    ShowSort();
  };
  FBase.LoadSettings();
  {
    // The blocked signal keeps the stored value from being run as a user's command through
    // SetViewRecord(). It also skips the handler's visibility changes, which is why the two lines
    // after this block make them by hand.
    const QSignalBlocker block(view);
    view->setChecked(FBase.Settings().ViewRecord);
  }
  FShowGroupSeparator->setVisible(FBase.Settings().ViewRecord);
  FShowGroup->setVisible(FBase.Settings().ViewRecord);
  keepSort->setChecked(FBase.Settings().SortSubGroup);
  RestoreSizes();
  // A stored width of 0 means there is none, and the panes keep their default split. With a window
  // 1000 wide, a stored 300 gives 300 and 700; a stored 1200 would give a negative rest, which is
  // raised to 1.
  if (FBase.Settings().AttendWidth > 0)
    FAttend.Panes->setSizes({FBase.Settings().AttendWidth, std::max(1, width() - FBase.Settings().AttendWidth)});
  ShowSort();
  // The restored group at the top of the tree.
  if (FTree->currentIndex().isValid()) FTree->scrollTo(FTree->currentIndex(), QAbstractItemView::PositionAtTop);
  // The stored state last, so a maximised window comes back maximised with
  // its normal size kept underneath.
  if (FBase.Settings().WindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
  // The codes match those written by StoreSettings(): 2 for maximised, 1 for minimised, 0 for
  // normal.
  if (FBase.Settings().WindowState == 1) setWindowState(windowState() | Qt::WindowMinimized);
  // The pop-up menus compute their enabled states as they open.
  for (QWidget* w : std::initializer_list<QWidget*>{FTree, FGrid})
    AttachPopup(w);
  for (const auto& m : FAttendMenus)
    AttachPopup(m.Grid);
  ShowGroupPanes();
}

// The callback captures this window, while the base object is passed in by reference and lives on
// after it.
FormBaseMat::~FormBaseMat() {
  FBase.OnFilterDropped = nullptr;
}

void FormBaseMat::EditItem() {
  FBase.EditMaterial();
}

void FormBaseMat::UpdateTexts() {
  FormAttendBase::UpdateTexts();
  // Adding needs a focused group with an id above 1; with id 1 or lower the command is disabled.
  // The lookup may give null, so the result is tested before use.
  if (auto* add = Action("Добавить материал")) add->setEnabled(FBase.FocusedGroup() > 1);
  // An empty group has no material to edit or delete.
  const bool any = FBase.Materials().RecordCount() > 0;
  for (const char* caption : {"Редактировать материал", "Удалить материал"})
    if (auto* a = Action(caption)) a->setEnabled(any);
}

void FormBaseMat::QueueMaterialCard(int32_t idMaterial) {
  if (idMaterial <= 0) return;
  // A zero timer fires only when the event loop runs, so a card queued before exec() opens over
  // the window that is already shown. With this window as the context, the call is dropped if the
  // window is destroyed first. The attendant panes are bound again afterwards, since the card may
  // have changed what they show. Ids of 0 and below mean that no card is wanted.
  QTimer::singleShot(0, this, [this, idMaterial] {
    RunCommand([&] { FBase.ShowMaterialCard(idMaterial); });
    BindAttendants();
  });
}

void FormBaseMat::ShowSort() {
  QHeaderView* header = FGrid->horizontalHeader();
  // Without the blocker, setting the arrow would emit the header's signal as if the user had
  // clicked a column.
  const QSignalBlocker block(header);
  const auto& s = FBase.Settings();
  // A sort is shown only with a column of 0 or more and a nonzero order. Column 3 with order 2
  // gives a descending arrow on the price, with order 1 an ascending one; order 0 or column -1
  // removes the arrow.
  if (s.SortColumnIndex >= 0 && s.SortOrder != 0)
    header->setSortIndicator(s.SortColumnIndex, s.SortOrder == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
  else
    header->setSortIndicator(-1, Qt::AscendingOrder);
}

void FormBaseMat::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Ctrl with either Enter key closes the window as OK does. Other keys, plain Enter included, go
  // on to the dialog's usual handling.
  if (enter && (event->modifiers() & Qt::ControlModifier)) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void FormBaseMat::AttachPopup(QWidget* w) {
  w->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
    // States depend on the selection and the clipboard of the moment, so they are computed just
    // before the menu is filled. The menu lives only for this call and does not own the actions,
    // which remain with the window for the next opening.
    UpdateMenuStates();
    QMenu menu(this);
    menu.addActions(w->actions());
    menu.exec(w->mapToGlobal(at));
  });
}

void FormBaseMat::UpdateMenuStates() {
  // The base object decides the states, given the number of selected rows, and this method only
  // applies them.
  const TFrmBaseMat::TMenuStates s = FBase.MenuStates(GridSelectedRows(FGrid).size());
  FGroupPaste->setEnabled(s.GroupPaste);
  FMaterialPaste->setEnabled(s.MaterialPaste);
  if (auto* a = Action("Создать новый на основе текущего")) a->setEnabled(s.CopyMaterial);
  if (auto* a = Action("Групповое редактирование параметров")) a->setEnabled(s.GroupEdit);
  FInfo->setEnabled(s.MaterialInfo);
  for (const auto& m : FAttendMenus) {
    // Deleting and copying need rows in the pane's own list, so one pane can have them enabled
    // while the other does not. Adding depends on a separate state that both panes share.
    const bool rows = m.Operations ? s.AttendOperationRows : s.AttendMaterialRows;
    m.Add->setEnabled(s.AttendAdd);
    m.Delete->setEnabled(rows);
    m.Copy->setEnabled(rows);
  }
}

QAction* FormBaseMat::AttendAction(bool operations, const std::string& caption) const {
  for (const auto& m : FAttendMenus) {
    // Only the panes whose grids are the current FAttMat and FAttOpr are searched; entries for
    // other grids are passed over. The caption is given untranslated and compared in translation,
    // and null is returned when nothing matches.
    if (m.Operations != operations || (m.Grid != FAttMat && m.Grid != FAttOpr)) continue;
    for (QAction* a : {m.Add, m.Delete, m.Copy})
      if (a->text() == Tr(caption.c_str())) return a;
  }
  return nullptr;
}

void FormBaseMat::StoreSettings() {
  auto& s = FBase.Settings();
  // A window of 900 by 560 maximised to 1920 by 1080 is stored as state 2 with 900 by 560, so it
  // has a normal size to return to. If no valid normal geometry is known, the current size is
  // taken.
  s.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
  // The normal size, also of a maximised window.
  const QSize size =
      (isMaximized() || isMinimized()) && normalGeometry().isValid() ? normalGeometry().size() : this->size();
  s.FormWidth = size.width();
  s.FormHeight = size.height();
  // The widths have to be in the settings before SaveSettings() writes them.
  StoreWidths();
  FBase.SaveSettings();
}

void RegisterMaterialWindow() {
  RegisterBaseWindow(1, [](TStoverkCallFrame& frame, int32_t item) {
    // The base object comes first so that it outlives the window, whose destructor still touches
    // it. The card is queued before exec(), which starts the loop that opens it, and the result is
    // 1 whether the window was accepted or cancelled.
    TFrmBaseMat base(frame.mdm(), frame.Options(), &frame.dm());
    FormBaseMat w(base, frame.Options().BaseName());
    w.QueueMaterialCard(item);
    w.exec();
    return 1;
  });
}

} // namespace stoverk
