/*
 * Builds the estimate window and connects its widgets to the shared estimate work, which does the
 * calculation and holds the data. A command table yields the actions that menus, toolbar and
 * buttons trigger, and each handler passes its request on to the work object or to a further
 * dialog. Changes come back through two callbacks: one refills the fields and the grid, the other
 * shows the notice that the base has changed. Filling the grid raises the same signals as a user's
 * edit, so a flag marks that time and the grid handlers then do nothing. The work object has to
 * outlive the window, whose destructor takes the callbacks off again.
 */
#include "estimate/forms/FormEstimate.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "base/forms/HeaderFit.h"
#include "estimate/Un_ExecuteDLL.h"
#include "estimate/forms/FrmCustomer.h"
#include "estimate/forms/FrmExpOrdDBF.h"
#include "estimate/forms/FrmParam.h"
#include "estimate/forms/FrmPriceCost.h"
#include "estimate/forms/FrmPriceLabour.h"
#include "estimate/forms/FrmPriceMat.h"
#include "estimate/forms/FrmPriceOpr.h"
#include "estimate/forms/FrmSaveTableOut.h"
#include "stoverk/Un_BaseOption.h"

namespace estimate {

namespace {

// Goes through the library's own translation, not Qt's tr, so captions follow the language set for
// the library.
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

constexpr const char* BaseChangedText = "Была изменена база материалов. Выполните команду Пересчитать стоимость";

} // namespace

// One row of the command table: the identifier, caption, tag, handler, and
// whether the command is built in this version.
struct TFormEstimate::TCommand {
  // Serves as the action's object name and as the key for Command, so it has to be unique in the
  // table.
  const char* Name;
  const char* Caption;
  // Has a meaning only together with the handler: tag 1 clears the manual quantities in CmdToolbar
  // but opens the materials base in CmdBase.
  int Tag;
  void (TFormEstimate::*Handler)(int);
  bool Built;
};

namespace {
using F = TFormEstimate;
} // namespace

void TFormEstimate::MakeCommands() {
  // Static storage is needed: the connections below keep pointers to the rows for as long as the
  // window lives.
  static const TCommand table[] = {
      {"SpdButZeroHand", "Обнулить ручное количество в смете", 1, &F::CmdToolbar, true},
      {"SpButSaveTable", "Сохранить таблицы сметы", 2, &F::CmdToolbar, true},
      {"SpButDelData", "Удалить все данные в смете", 3, &F::CmdToolbar, true},
      {"SpButSaveEst", "Сохранить смету как...", 4, &F::CmdToolbar, true},
      {"SpButSaveTableXLS", "Сохранить таблицы сметы в формате XLS", 5, &F::CmdToolbar, true},
      {"ButViewEst", "Смета текущего файла", 1, &F::CmdView, true},
      {"ButViewAllEst", "Общая смета загруженных файлов", 2, &F::CmdView, true},
      {"ButDelEstGrid", "Удалить файл", 1, &F::CmdDeleteGrid, true},
      {"ButDelAllEstGrid", "Удалить все файлы", 2, &F::CmdDeleteGrid, true},
      {"NBaseMat", "База материалов", 1, &F::CmdBase, true},
      {"NBaseOpr", "База операций", 2, &F::CmdBase, true},
      {"NBaseCosts", "База статей затрат", 3, &F::CmdBase, true},
      {"ButPriceMat", "Расчет стоимости материала", 1, &F::CmdPrice, true},
      {"ButPriceOper", "Расчет стоимости работ", 2, &F::CmdPrice, true},
      {"ButPriceZak", "Расчет стоимости заказа", 3, &F::CmdPrice, true},
      {"ButTrud", "Расчет времени выполнения", 4, &F::CmdPrice, true},
      {"SpdButLoadEst", "Открыть файл сметы", 0, &F::CmdLoadEst, true},
      {"SpdButLoadProj", "Открыть проект", 0, &F::CmdLoadProj, true},
      {"SpButCalcEst", "Пересчитать смету", 0, &F::CmdCalcEst, true},
      {"ButSaveMatTable", "Сохранить таблицы материалов смет загруженных файлов", 0, &F::CmdSaveMatTable, true},
      {"ButExpOrdXML", "Экспорт в XML", 0, &F::CmdExportXml, true},
      {"ButExpOrdDBF", "Экспорт в DBF", 0, &F::CmdExportDbf, true},
      {"ButParams", "Параметры", 0, &F::CmdParams, true},
      {"ButCustomer", "База заказчиков", 0, &F::CmdCustomer, true},
      {"BtAbout", "О программе", 0, &F::CmdAbout, true},
      {"ButOk", "Записать смету в модель", 0, &F::CmdOk, true},
      {"ButCancel", "Отмена", 0, &F::CmdCancel, true},
      {"ButNewCalc", "Пересчитать стоимость", 0, &F::CmdNewCalc, true},
  };
  for (const TCommand& c : table) {
    auto* a = new QAction(Tr(c.Caption), this);
    a->setObjectName(c.Name);
    a->setToolTip(Tr(c.Caption));
    a->setEnabled(c.Built);
    const TCommand* row = &c;
    connect(a, &QAction::triggered, this, [this, row] { (this->*(row->Handler))(row->Tag); });
    FActions.push_back(a);
  }
}

// Gives null for an unknown name. The constructor and Refresh use the result unchecked, so
// renaming a row means changing its name there too.
QAction* TFormEstimate::Command(const std::string& name) const {
  for (QAction* a : FActions)
    if (a->objectName().toStdString() == name) return a;
  return nullptr;
}

// Finds just the edits that were added to FEdits; one left out of that list gives null here and
// also misses the signal blocking in the destructor.
QLineEdit* TFormEstimate::Edit(const std::string& name) const {
  for (QLineEdit* e : FEdits)
    if (e->objectName().toStdString() == name) return e;
  return nullptr;
}

TFormEstimate::TFormEstimate(TEstimates& work, QWidget* parent) : QDialog(parent), FWork(work) {
  setWindowTitle(Tr("Расчет стоимости"));
  resize(760, 560);
  // Has to come first, since the menus, the toolbar and the buttons below look their actions up by
  // name.
  MakeCommands();
  auto* layout = new QVBoxLayout(this);

  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  QMenu* file = menu->addMenu(Tr("Файл"));
  for (const char* n : {"SpdButLoadEst", "SpdButLoadProj", "SpButSaveEst"})
    file->addAction(Command(n));
  QMenu* exp = menu->addMenu(Tr("Экспорт сметы"));
  exp->addAction(Command("ButExpOrdXML"));
  exp->addAction(Command("ButExpOrdDBF"));
  QMenu* base = menu->addMenu(Tr("База"));
  for (const char* n : {"NBaseMat", "NBaseOpr", "NBaseCosts"})
    base->addAction(Command(n));
  menu->addMenu(Tr("Настройка"))->addAction(Command("ButParams"));
  FTools = menu->addMenu(Tr("Инструменты"));
  FTools->setObjectName("MenuTools");
  menu->addMenu(Tr("Справка"))->addAction(Command("BtAbout"));

  auto* bar = new QToolBar(this);
  // These are the same action objects as in the menus, so one setEnabled call changes both places.
  for (const char* n : {"SpdButLoadEst", "SpdButLoadProj", "SpButCalcEst", "SpdButZeroHand", "SpButDelData",
                        "SpButSaveEst", "SpButSaveTable", "SpButSaveTableXLS", "ButSaveMatTable"})
    bar->addAction(Command(n));
  layout->addWidget(bar);

  // The order header.
  auto* header = new QGroupBox(this);
  auto* hl = new QGridLayout(header);
  const struct {
    const char* Name;
    const char* Caption;
    int Tag;
  } edits[] = {{"EdtZakaz", "Заказ", 1},
               {"EdtNameIzd", "Наименование изделия", 2},
               {"EdtArtIzd", "Артикул изделия", 3},
               {"EdtCustomer", "Заказчик", 4}};
  int row = 0;
  for (const auto& e : edits) {
    auto* edit = new QLineEdit(header);
    edit->setObjectName(e.Name);
    hl->addWidget(new QLabel(Tr(e.Caption), header), row, 0);
    hl->addWidget(edit, row, 1);
    // Copied to a local so that the connection holds the number itself and not a reference to the
    // loop's entry.
    const int tag = e.Tag;
    connect(edit, &QLineEdit::editingFinished, this, [this, tag] { EditFinished(tag); });
    FEdits.push_back(edit);
    ++row;
  }
  auto* customer = new QPushButton("...", header);
  customer->setToolTip(Tr("База заказчиков"));
  connect(customer, &QPushButton::clicked, Command("ButCustomer"), &QAction::trigger);
  // Row 3 is the customer line, the fourth entry of the table above counted from 0; moving that
  // entry means moving this button.
  hl->addWidget(customer, 3, 2);
  auto* count = new QLineEdit("1", header);
  count->setObjectName("EdtCount");
  // After the loop over four edits the row is 4, so the quantity goes below the customer.
  hl->addWidget(new QLabel(Tr("Количество изделий"), header), row, 0);
  hl->addWidget(count, row, 1);
  connect(count, &QLineEdit::editingFinished, this, [this] { EditFinished(5); });
  FEdits.push_back(count);
  layout->addWidget(header);

  auto* coef = new QGroupBox(Tr("Коэффициент серийности"), this);
  auto* cl = new QHBoxLayout(coef);
  FAutoCoef = new QRadioButton(Tr("Автоматическое вычисление"), coef);
  FHandCoefRadio = new QRadioButton(Tr("Ручное задание"), coef);
  // Checked before the signal is connected, so this starting state does not call SetHandCoefMode.
  FHandCoefRadio->setChecked(true);
  auto* coefEdit = new QLineEdit("1", coef);
  coefEdit->setObjectName("EdtCoef");
  FEdits.push_back(coefEdit);
  cl->addWidget(FAutoCoef);
  cl->addWidget(FHandCoefRadio);
  cl->addWidget(coefEdit);
  // One connection covers both buttons: radio buttons of one parent exclude each other, so
  // choosing the automatic mode unchecks this one and arrives here as false.
  connect(FHandCoefRadio, &QRadioButton::toggled, this, [this, coefEdit](bool hand) {
    coefEdit->setEnabled(hand);
    FWork.SetHandCoefMode(hand);
  });
  connect(coefEdit, &QLineEdit::editingFinished, this, [this] { EditFinished(6); });
  layout->addWidget(coef);

  // The totals.
  auto* totals = new QGroupBox(this);
  auto* tl = new QGridLayout(totals);
  const struct {
    const char* Edit;
    const char* Caption;
    const char* Button;
  } sums[] = {{"EdtPriceMat", "Стоимость материала", "ButPriceMat"},
              {"EdtPriceOper", "Стоимость работы", "ButPriceOper"},
              {"EdtPriceZak", "Стоимость заказа", "ButPriceZak"},
              {"EdtTrud", "Трудоемкость", "ButTrud"}};
  row = 0;
  for (const auto& s : sums) {
    auto* edit = new QLineEdit(totals);
    edit->setObjectName(s.Edit);
    edit->setReadOnly(true);
    FEdits.push_back(edit);
    auto* button = new QPushButton(totals);
    // The caption and the enabled state are copied once. Later changes to the action do not reach
    // the button, so code that disables such a command has to set the button as well.
    button->setText(Command(s.Button)->text());
    button->setEnabled(Command(s.Button)->isEnabled());
    connect(button, &QPushButton::clicked, Command(s.Button), &QAction::trigger);
    tl->addWidget(new QLabel(Tr(s.Caption), totals), row, 0);
    tl->addWidget(edit, row, 1);
    tl->addWidget(button, row, 2);
    ++row;
  }
  // Row 3 is the labour line of the table above, so the unit stands next to its value.
  tl->addWidget(new QLabel(Tr("н-час"), totals), 3, 3);
  layout->addWidget(totals);

  // The file grid.
  FGrid = new QTableWidget(0, 4, this);
  FGrid->setObjectName("TableViewEst");
  FGrid->setHorizontalHeaderLabels({"", Tr("Наименование файла"), Tr("Количество"), Tr("Суммарная стоимость")});
  FGrid->horizontalHeader()->setStretchLastSection(true);
  orv::FitHeaderCaptions(FGrid->horizontalHeader());
  // The hidden column keeps the row's ID; the visible ones are 1 for the name, 2 for the quantity
  // and 3 for the sum.
  FGrid->setColumnHidden(0, true);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(FGrid, &QTableWidget::cellChanged, this, &TFormEstimate::GridChanged);
  // Refilling moves the current cell too, and without the test that would be reported as the user
  // choosing another file.
  connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
    if (!FFilling) FWork.FocusRow(r);
  });
  auto* gridBar = new QHBoxLayout;
  for (const char* n : {"ButViewEst", "ButViewAllEst"}) {
    auto* b = new QPushButton(Command(n)->text(), this);
    // Refresh finds the button by this name, for example "ButViewEstButton", to enable it together
    // with its action.
    b->setObjectName(QString(n) + "Button");
    connect(b, &QPushButton::clicked, Command(n), &QAction::trigger);
    gridBar->addWidget(b);
  }
  layout->addLayout(gridBar);
  layout->addWidget(FGrid);

  auto* buttons = new QHBoxLayout;
  FNewCalc = new QPushButton(Command("ButNewCalc")->text(), this);
  // Stays hidden until ShowBaseChanged reports a change of the base.
  FNewCalc->setVisible(false);
  connect(FNewCalc, &QPushButton::clicked, Command("ButNewCalc"), &QAction::trigger);
  FOk = new QPushButton(Command("ButOk")->text(), this);
  connect(FOk, &QPushButton::clicked, Command("ButOk"), &QAction::trigger);
  FCancel = new QPushButton(Command("ButCancel")->text(), this);
  connect(FCancel, &QPushButton::clicked, Command("ButCancel"), &QAction::trigger);
  buttons->addWidget(FNewCalc);
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);

  FStatusBar = new QStatusBar(this);
  FStatus = new QLabel(FStatusBar);
  FStatus->setVisible(false);
  FStatusBar->addWidget(FStatus, 1);
  layout->addWidget(FStatusBar);

  ChooseEstimateFiles = [this] {
    std::vector<std::string> out;
    const QStringList files =
        QFileDialog::getOpenFileNames(this, Tr("Открыть файл сметы"), QString::fromStdString(FWork.Options().PathEST()),
                                      Tr("Файлы смет") + " (*.est *.cmt)");
    for (const QString& f : files)
      out.push_back(f.toStdString());
    return out;
  };
  // An empty string stands for a cancelled dialog, and the callers save nothing then.
  ChooseSaveFile = [this](const std::string& filter, const std::string& ext) {
    QFileDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter(QString::fromStdString(filter));
    // The extension comes with its dot, and mid(1) removes it: ".est" gives the suffix "est".
    d.setDefaultSuffix(QString::fromStdString(ext).mid(1));
    d.setDirectory(QString::fromStdString(FWork.Options().PathEST()));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::string();
    return d.selectedFiles().first().toStdString();
  };

  // Set once the widgets exist, because Refresh writes straight into the edits, the grid and the
  // buttons.
  FWork.OnRefresh = [this] { Refresh(); };
  FWork.OnBaseChanged = [this] { ShowBaseChanged(); };
  RebuildTools();
  Refresh();
}

TFormEstimate::~TFormEstimate() {
  // The edits lose the focus while the window goes: they tell nobody.
  for (QLineEdit* e : FEdits)
    e->blockSignals(true);
  FGrid->blockSignals(true);
  FHandCoefRadio->blockSignals(true);
  // The work object lives on after the window and still gets calls such as EndWindow; a callback
  // left in place would reach a destroyed form.
  FWork.OnRefresh = nullptr;
  FWork.OnBaseChanged = nullptr;
}

// Runs from the event loop after the window opens, and again when a project is loaded into the
// open window. Without lists there is nothing to load; otherwise a stored project name decides
// between the two modes.
void TFormEstimate::Start() {
  if (!FWork.ListsCreated()) return;
  if (!FWork.ProjectFileName().empty())
    FWork.StartProjectMode();
  else
    FWork.StartModelMode();
}

void TFormEstimate::RebuildTools() {
  // Clearing the menu deletes the actions it owns, and their connections go with them, so
  // rebuilding leaves no old task behind.
  FTools->clear();
  const TListTasksUser* tasks = FWork.Tasks();
  const int n = tasks ? tasks->Count() : 0;
  for (int i = 0; i < n; ++i) {
    // A copy, which the connection below copies again: a click then starts the task even if the
    // list has been edited since.
    const TTasksUser t = tasks->Items(i);
    QAction* a = FTools->addAction(QString::fromStdString(t.TaskName));
    a->setObjectName(QString("UserTask%1").arg(i + 1));
    a->setData(i);
    a->setToolTip(QString::fromStdString(TaskHint(t)));
    a->setStatusTip(a->toolTip());
    connect(a, &QAction::triggered, this, [t] { StartTaskUser(t); });
  }
  // QMenu does not show the tooltips of its actions unless told to.
  FTools->setToolTipsVisible(true);
  FTools->setEnabled(n > 0);
  FTools->menuAction()->setEnabled(n > 0);
}

void TFormEstimate::Refresh() {
  const TEstimate* e = FWork.Current();
  // Without a current estimate the fields, the grid and the button states all stay as they were.
  if (!e) return;
  const int digits = FWork.Options().DigitsPrice();
  // The value is first rounded by the work object's rule and then written with the number of
  // digits from the options.
  const auto show = [&](const char* name, double v) {
    Edit(name)->setText(QString::fromStdString(orv::FloatToStrDigits(FWork.Rounded(v), digits)));
  };
  show("EdtPriceMat", e->PriceMaterial());
  show("EdtPriceOper", e->PriceOperation());
  show("EdtPriceZak", e->PriceCosts());
  // The order cost is the sum of the cost items: a base without any says so
  // instead of a bare 0.
  QLineEdit* order = Edit("EdtPriceZak");
  const TListEstimate* lists = FWork.ListEstimate();
  if (lists && !lists->ListBaseObject().HasKind(stoverk::TTypeBaseObject::tbCosts)) {
    order->setText(Tr(NoCostItemsText));
    order->setToolTip(Tr(NoCostItemsText));
    // Moves the view to the start of the text, which may be longer than the field.
    order->setCursorPosition(0);
  } else {
    order->setToolTip(QString());
  }
  show("EdtTrud", e->LabourRatio());
  Edit("EdtZakaz")->setText(QString::fromStdString(e->OrderName()));
  Edit("EdtNameIzd")->setText(QString::fromStdString(e->ProductName()));
  Edit("EdtArtIzd")->setText(QString::fromStdString(e->ProductArticle()));
  Edit("EdtCount")->setText(QString::number(e->OrderCount()));
  Edit("EdtCustomer")->setText(QString::fromStdString(e->CustomerName()));
  Edit("EdtCount")->setEnabled(FWork.CountEditable());

  // Covers the whole refill: inserting items and moving the current cell raise signals that would
  // otherwise write quantities back or change the focused file.
  FFilling = true;
  // Read before the rows are removed, since an empty table has no current row.
  const int focused = FGrid->currentRow();
  const std::vector<TEstimateGridRow> rows = FWork.GridRows();
  FGrid->setRowCount(0);
  const bool fileMode = FWork.Mode() == TModeEstimate::meFileEstimate;
  for (const TEstimateGridRow& r : rows) {
    const int i = FGrid->rowCount();
    FGrid->insertRow(i);
    auto* id = new QTableWidgetItem(QString::number(r.ID));
    auto* name = new QTableWidgetItem(QString::fromStdString(r.FileName));
    auto* cnt = new QTableWidgetItem(QString::number(r.Count));
    auto* sum = new QTableWidgetItem(QString::fromStdString(orv::FloatToStrDigits(r.SumPrice, digits)));
    for (QTableWidgetItem* it : {id, name, sum})
      it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    // Quantities can be typed in file mode only; in the other modes the cell is read-only like its
    // neighbours.
    if (!fileMode) cnt->setFlags(cnt->flags() & ~Qt::ItemIsEditable);
    FGrid->setItem(i, 0, id);
    FGrid->setItem(i, 1, name);
    FGrid->setItem(i, 2, cnt);
    FGrid->setItem(i, 3, sum);
  }
  // Returns to the earlier row if it still exists. With row 2 focused and two rows left, 2 is out
  // of range and row 0 is taken, as it is when nothing was focused (-1). Column 1 is used because
  // column 0 is hidden.
  if (!rows.empty()) FGrid->setCurrentCell(focused > 0 && focused < static_cast<int>(rows.size()) ? focused : 0, 1);
  FGrid->setContextMenuPolicy(fileMode ? Qt::ActionsContextMenu : Qt::NoContextMenu);
  // The actions are added once, at the first refill in file mode; after that the menu policy alone
  // switches the context menu on and off.
  if (fileMode && FGrid->actions().isEmpty())
    FGrid->addActions({Command("ButDelEstGrid"), Command("ButDelAllEstGrid")});
  FFilling = false;
  const bool hasRows = !rows.empty();
  for (const char* n : {"ButViewEst", "ButViewAllEst"}) {
    Command(n)->setEnabled(hasRows);
    if (auto* b = findChild<QPushButton*>(QString(n) + "Button")) b->setEnabled(hasRows);
  }
  Command("SpButCalcEst")->setEnabled(FWork.CanRecalcEstimates());
  Command("ButSaveMatTable")->setEnabled(hasRows && FWork.HasSheetMaker());
  Command("SpButSaveTable")->setEnabled(FWork.HasSheetMaker());
}

// The notice and the button stay until a recalculation succeeds in CmdNewCalc.
void TFormEstimate::ShowBaseChanged() {
  FNewCalc->setVisible(true);
  FStatus->setText(Tr(BaseChangedText));
  QFont f = FStatus->font();
  f.setBold(true);
  FStatus->setFont(f);
  FStatus->setVisible(true);
}

void TFormEstimate::EditFinished(int tag) {
  if (tag <= 4) {
    // The order has to match the tags given in the constructor: tag 3 reads names[2], the product
    // article.
    static const char* names[] = {"EdtZakaz", "EdtNameIzd", "EdtArtIzd", "EdtCustomer"};
    FWork.SetHeaderText(tag, Edit(names[tag - 1])->text().toStdString());
  } else if (tag == 5) {
    // The work object answers with the text to show, which replaces what was typed. Setting the
    // text from code does not raise editingFinished, so this does not call itself again.
    Edit("EdtCount")->setText(QString::fromStdString(FWork.SetOrderCountText(Edit("EdtCount")->text().toStdString())));
  } else {
    Edit("EdtCoef")->setText(QString::fromStdString(FWork.SetCoefText(Edit("EdtCoef")->text().toStdString())));
  }
}

void TFormEstimate::GridChanged(int row, int column) {
  if (FFilling || column != 2) return;
  const std::string text = FGrid->item(row, 2)->text().toStdString();
  // For a refused text the cell gets back the quantity the work object still holds. The flag keeps
  // that setText from arriving here as another edit.
  if (!FWork.SetFileCount(row, text)) {
    FFilling = true;
    const std::vector<TEstimateGridRow> rows = FWork.GridRows();
    // The rows are read anew, so the index is tested against their present number.
    if (row < static_cast<int>(rows.size())) FGrid->item(row, 2)->setText(QString::number(rows[row].Count));
    FFilling = false;
  }
}

// QDialog sends accept, reject, Escape and the close button through here, so the question about
// cancelling is asked in one place. Returning without the base call keeps the window open.
void TFormEstimate::done(int result) {
  if (result != QDialog::Accepted && !FClosingWithOk && !FWork.CanCancel()) return;
  QDialog::done(result);
}

// ---- the handlers ----

void TFormEstimate::CmdToolbar(int tag) {
  switch (tag) {
  case 1: FWork.NullingHandCount(); break;
  // Both table exports need a base connection and a current estimate; if either is missing the
  // command does nothing.
  case 2:
    if (FWork.Mdm() && FWork.Current())
      SaveToOrvelWindow(*FWork.Current(), *FWork.Mdm(), FWork.SettingsFile(), FWork.Options(), this);
    break;
  case 5:
    if (FWork.Mdm() && FWork.Current())
      SaveToFileXLS(*FWork.Current(), *FWork.Mdm(), FWork.SettingsFile(), FWork.Options(), this);
    break;
  case 3: FWork.ClearCurrentData(); break;
  case 4: {
    const std::string f = ChooseSaveFile(orv::TranslateStr("Сметы") + " (*.est)", ".est");
    if (!f.empty()) FWork.SaveEstimateAs(f);
    break;
  }
  default: break;
  }
}

void TFormEstimate::CmdView(int tag) {
  // With no row selected currentRow is -1, and the first file is shown instead.
  if (tag == 1)
    FWork.ShowFileEstimate(std::max(FGrid->currentRow(), 0));
  else
    FWork.ShowAllEstimate();
}

void TFormEstimate::CmdDeleteGrid(int tag) {
  if (tag == 1)
    FWork.DeleteFile(FGrid->currentRow());
  else
    FWork.DeleteAllFiles();
}

void TFormEstimate::CmdBase(int tag) {
  // Indexed by tag - 1, so the order follows the tags of the command table: tag 2 opens the
  // operations.
  static const stoverk::TBaseTable tables[] = {stoverk::TBaseTable::btMaterial, stoverk::TBaseTable::btOperation,
                                               stoverk::TBaseTable::btCosts};
  // Caught here because an exception must not leave a slot and pass through Qt's event loop.
  try {
    TStoverkDLLFunc::ShowTable(tables[tag - 1], stoverk::BaseOption());
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
}

void TFormEstimate::CmdPrice(int tag) {
  if (!FWork.Current()) return;
  if (tag == 1) {
    // The table is an argument of this call, so it is shown and closed first, and its result is
    // then handed to the work object. Tags 2 and 3 follow the same pattern.
    FWork.PriceTableClosed(
        ShowPriceMaterial(*FWork.ListEstimate(), FWork.SettingsFile(), FWork.Options(), FWork.Mdm(), this));
    return;
  }
  if (tag == 2) {
    FWork.PriceTableClosed(
        ShowPriceOperation(*FWork.ListEstimate(), FWork.SettingsFile(), FWork.Options(), FWork.Mdm(), this));
    return;
  }
  if (tag == 3) {
    FWork.PriceTableClosed(
        ShowPriceCosts(*FWork.ListEstimate(), FWork.SettingsFile(), FWork.Options(), FWork.Mdm(), this));
    return;
  }
  if (tag != 4) return;
  ShowPriceLabour(FWork.Current()->LabourRatio(), FWork.Current()->OrderCount(), this);
  // The labour window has no closing call to the work object, so the rounding mode is set from the
  // options here and the fields are refilled directly.
  FWork.ListEstimate()->SetModeRoundEstimate(FWork.Options().HasMatAftRound(), FWork.Options().HasOprAftRound());
  Refresh();
}

void TFormEstimate::CmdOk(int) {
  // Comes before accept, since the code that opened the window looks for the saved estimate as
  // soon as the modal loop ends.
  FWork.WriteEstimateToModel();
  FClosingWithOk = true;
  accept();
  FClosingWithOk = false;
}

void TFormEstimate::CmdCancel(int) {
  // Leads to done, where the work object can still refuse to close.
  reject();
}

void TFormEstimate::CmdNewCalc(int) {
  // If the recalculation does not go through, the notice and the button remain so the user can try
  // again.
  if (!FWork.RecalculateAfterBaseChange()) return;
  FStatus->setVisible(false);
  FNewCalc->setVisible(false);
}

void TFormEstimate::CmdLoadEst(int) {
  const std::vector<std::string> files = ChooseEstimateFiles();
  // A cancelled dialog gives an empty list, and the loaded files stay as they are.
  if (files.empty()) return;
  FWork.OpenEstimateFiles(files);
}

void TFormEstimate::CmdLoadProj(int) {
  FWork.OpenProject();
}

void TFormEstimate::CmdCalcEst(int) {
  FWork.RecalcEstimates();
}

void TFormEstimate::CmdExportXml(int) {
  // The filter names the file type for the dialog, while the extension is added to a name typed
  // without one.
  const std::string f = ChooseSaveFile("XML Documents (*.xml)", ".xml");
  if (f.empty()) return;
  try {
    FWork.ExportOrderXml(f);
  } catch (const orv::Exception& e) {
    orv::TDialogs::ErrBox(e.what());
  }
}

void TFormEstimate::CmdExportDbf(int) {
  if (FWork.Current()) ExportOrderDBF(*FWork.Current(), FWork.Options(), this);
}

void TFormEstimate::CmdSaveMatTable(int) {
  FWork.SaveMaterialTablesOfFiles();
}

void TFormEstimate::CmdParams(int) {
  TListTasksUser* tasks = FWork.Tasks();
  if (!tasks) return;
  // The dialog gets the task list itself together with the options, so the Tools menu is rebuilt
  // after it is accepted.
  if (!ShowEstimateParams(FWork.Options(), FWork.SettingsFile(), &tasks->List(), this)) return;
  FWork.OptionsChanged();
  RebuildTools();
}

void TFormEstimate::CmdCustomer(int) {
  std::string name;
  if (!TFrmCustomer::ShowForm(FWork.SettingsFile(), name, this)) return;
  Edit("EdtCustomer")->setText(QString::fromStdString(name));
  // Setting the edit from code raises no editingFinished, so the name is passed on explicitly; 4
  // is the customer's tag.
  FWork.SetHeaderText(4, name);
}

void TFormEstimate::CmdAbout(int) {
  orv::TDialogs::MsgBox(orv::TranslateStr("Расчет стоимости"));
}

} // namespace estimate
