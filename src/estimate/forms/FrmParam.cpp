#include "estimate/forms/FrmParam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "estimate/forms/FrmColumn.h"

namespace estimate {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

std::string Cell(const QTableWidget* t, int row, int col) {
  const QTableWidgetItem* it = t->item(row, col);
  return it ? it->text().trimmed().toStdString() : std::string();
}

} // namespace

TFrmParam::TFrmParam(TOptionEstimate& options, TEstimateTaskList* tasks, QWidget* parent)
    : QDialog(parent), FOptions(options), FTasks(tasks) {
  setWindowTitle(Tr("Параметры"));
  resize(530, 419);
  setMinimumSize(530, 415);
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  layout->addWidget(FTabs);

  auto* common = new QWidget(FTabs);
  auto* c = new QVBoxLayout(common);
  auto* compare = new QGroupBox(Tr("Сравнивать материалы из модели с материалами из базы по"), common);
  auto* cl = new QHBoxLayout(compare);
  FByName = new QRadioButton(Tr("Наименованию"), compare);
  FByArticle = new QRadioButton(Tr("Артикулу и наименованию"), compare);
  cl->addWidget(FByName);
  cl->addWidget(FByArticle);
  c->addWidget(compare);
  auto* round = new QGroupBox(Tr("При расчете стоимости заказа учитывать способ округления"), common);
  auto* rl = new QHBoxLayout(round);
  FMatRound = new QCheckBox(Tr("Количество материала"), round);
  FOprRound = new QCheckBox(Tr("Объем работ"), round);
  rl->addWidget(FMatRound);
  rl->addWidget(FOprRound);
  c->addWidget(round);
  auto* digits = new QGroupBox(Tr("Отображаемое количество знаков после запятой"), common);
  auto* dl = new QHBoxLayout(digits);
  FDigitsPrice = new QSpinBox(digits);
  FDigitsCount = new QSpinBox(digits);
  for (QSpinBox* s : {FDigitsPrice, FDigitsCount})
    s->setRange(TOptionEstimate::MinDigits, TOptionEstimate::MaxDigits);
  dl->addWidget(new QLabel(Tr("Цены"), digits));
  dl->addWidget(FDigitsPrice);
  dl->addWidget(new QLabel(Tr("Количества"), digits));
  dl->addWidget(FDigitsCount);
  c->addWidget(digits);
  auto* columns = new QGroupBox(Tr("Отображение колонок в выходных формах при печати и экспорте"), common);
  auto* col = new QHBoxLayout(columns);
  FColumnSets = new QListWidget(columns);
  for (const TListColumns* set : {static_cast<const TListColumns*>(&options.ColumnsOutMat()),
                                  static_cast<const TListColumns*>(&options.ColumnsOutOper()),
                                  static_cast<const TListColumns*>(&options.ColumnsOutCost())})
    FColumnSets->addItem(QString::fromStdString(orv::TranslateStr(set->Name())));
  FColumnSets->setCurrentRow(0);
  FColumnsButton = new QPushButton("...", columns);
  FColumnsButton->setToolTip(Tr("Отображение колонок"));
  connect(FColumnsButton, &QPushButton::clicked, this, [this] {
    TListColumns* sets[] = {&FOptions.ColumnsOutMat(), &FOptions.ColumnsOutOper(), &FOptions.ColumnsOutCost()};
    const int row = FColumnSets->currentRow();
    if (row >= 0 && row < 3) ShowColumnSelection(*sets[row], true, this);
  });
  col->addWidget(FColumnSets);
  col->addWidget(FColumnsButton);
  c->addWidget(columns);
  FNoCorresp = new QCheckBox(
      Tr("Не показывать таблицу соответствия отсутствующих материалов, если все соответствия назначены"), common);
  FComment = new QCheckBox(Tr("Добавлять примечание материала из базы материалов"), common);
  FTableBlock = new QCheckBox(Tr("Записывать таблицы сметы блоками"), common);
  for (QCheckBox* b : {FNoCorresp, FComment, FTableBlock})
    c->addWidget(b);
  FTabs->addTab(common, Tr("Общие"));

  auto* tools = new QWidget(FTabs);
  auto* tl = new QVBoxLayout(tools);
  auto* bar = new QHBoxLayout;
  auto* add = new QPushButton(Tr("Добавить приложение"), tools);
  auto* del = new QPushButton(Tr("Удалить приложение"), tools);
  bar->addWidget(add);
  bar->addWidget(del);
  bar->addStretch();
  tl->addLayout(bar);
  connect(add, &QPushButton::clicked, this, [this] { AddTool(); });
  connect(del, &QPushButton::clicked, this, [this] { DeleteTool(); });
  FTools = new QTableWidget(tools);
  FTools->setColumnCount(3);
  FTools->setHorizontalHeaderLabels({Tr("Заголовок"), Tr("Приложение"), Tr("Параметры запуска")});
  FTools->setSortingEnabled(false);
  FTools->horizontalHeader()->setStretchLastSection(true);
  tl->addWidget(FTools);
  FTabs->addTab(tools, Tr("Инструменты"));
  if (tasks) {
    FTools->setRowCount(static_cast<int>(tasks->size()));
    for (int i = 0; i < static_cast<int>(tasks->size()); ++i) {
      const TEstimateTask& t = (*tasks)[static_cast<size_t>(i)];
      FTools->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(t.TaskName)));
      FTools->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(t.FileName)));
      FTools->setItem(i, 2, new QTableWidgetItem(QString::fromStdString(t.Parameters)));
    }
    if (!tasks->empty()) FTools->setCurrentCell(0, 0);
  } else {
    FTabs->setTabVisible(1, false);
  }

  auto* buttons = new QHBoxLayout;
  FOk = new QPushButton(Tr("ОК"), this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  (options.CompareByName() ? FByName : FByArticle)->setChecked(true);
  FMatRound->setChecked(options.HasMatAftRound());
  FOprRound->setChecked(options.HasOprAftRound());
  FDigitsPrice->setValue(options.DigitsPrice());
  FDigitsCount->setValue(options.DigitsCount());
  FNoCorresp->setChecked(options.NoCorrespMat());
  FComment->setChecked(options.HasComment());
  FTableBlock->setChecked(options.IsTableBlock());
}

void TFrmParam::AddTool() {
  FTools->insertRow(FTools->rowCount());
}

void TFrmParam::DeleteTool() {
  if (FTools->rowCount() == 0) return;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Удалить приложение?"), orv::mtConfirmation)) return;
  FTools->removeRow(std::max(FTools->currentRow(), 0));
}

void TFrmParam::ApplyValues() {
  FOptions.SetCompareByName(FByName->isChecked());
  FOptions.SetHasMatAftRound(FMatRound->isChecked());
  FOptions.SetHasOprAftRound(FOprRound->isChecked());
  FOptions.SetDigitsPrice(static_cast<uint8_t>(FDigitsPrice->value()));
  FOptions.SetDigitsCount(static_cast<uint8_t>(FDigitsCount->value()));
  FOptions.SetNoCorrespMat(FNoCorresp->isChecked());
  FOptions.SetHasComment(FComment->isChecked());
  FOptions.SetIsTableBlock(FTableBlock->isChecked());
  if (!FTasks) return;
  FTasks->clear();
  for (int r = 0; r < FTools->rowCount(); ++r) {
    const std::string program = Cell(FTools, r, 1);
    if (program.empty()) continue;
    FTasks->push_back({program, Cell(FTools, r, 2), Cell(FTools, r, 0)});
  }
}

bool ShowEstimateParams(TOptionEstimate& options, const std::string& fileName, TEstimateTaskList* tasks,
                        QWidget* parent) {
  TListColumnsOutMat mat;
  TListColumnsOutOper oper;
  TListColumnsOutCost cost;
  mat.Assign(options.ColumnsOutMat());
  oper.Assign(options.ColumnsOutOper());
  cost.Assign(options.ColumnsOutCost());
  const TEstimateTaskList savedTasks = tasks ? *tasks : TEstimateTaskList();
  TFrmParam form(options, tasks, parent);
  if (form.exec() == QDialog::Accepted) {
    form.ApplyValues();
    options.SaveToXml(fileName);
    return true;
  }
  options.ColumnsOutMat().Assign(mat);
  options.ColumnsOutOper().Assign(oper);
  options.ColumnsOutCost().Assign(cost);
  if (tasks) *tasks = savedTasks;
  return false;
}

} // namespace estimate
