/*
 * Edits the program's composite parameters on a working copy. The constructor copies them into
 * FList, the commands change only that list, and accept hands it to the main object, so Cancel
 * drops every change. Grid row i shows FList item i, which is why each change of the list is
 * followed by FillGrid; the lower table follows the current row. OnEditParam, when set, takes the
 * place of the edit dialog, and AskFile is passed along whenever a file name is needed.
 */
#include "tavlo/forms/FormComplexParams.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/MessageDialogs.h"
#include "tavlo/TavloText.h"
#include "tavlo/forms/FormEditComplParam.h"
#include "tavlo/forms/TavloDialogButtons.h"

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString CharText(char32_t c) {
  // Code 0 stands for no character and shows as an empty cell.
  if (c == 0) return {};
  return QString::fromUcs4(&c, 1);
}

QTableWidgetItem* ReadOnly(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

constexpr const char* ComplexFilter = "Составные параметры|*.xml";

} // namespace

TfrmComplexParams::TfrmComplexParams(TTavloMain& main, QWidget* parent) : QDialog(parent), FMain(main) {
  setObjectName("frmComplexParams");
  setWindowTitle("Составные параметры");
  auto* v = new QVBoxLayout(this);
  // The button pointers are filled here and must be set before the connects below use them.
  v->addLayout(CommandRow(this, {{&ButtonAdd, "Добавить новый"},
                                 {&ButtonDelete, "Удалить параметр"},
                                 {&ButtonLoad, "Загрузить из файла"},
                                 {&ButtonSave, "Сохранить в файл"}}));
  Grid = new QTableWidget(0, 3, this);
  Grid->setObjectName("GridComplex");
  Grid->setHorizontalHeaderLabels({"Название параметра", "Заменять пробелы на", "Добавлять символ"});
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->hide();
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(Grid, 2);
  v->addWidget(new QLabel("Используемые параметры", this));
  Components = new QTableWidget(0, 2, this);
  Components->setObjectName("GridComponents");
  Components->setHorizontalHeaderLabels({"Название", "Длина"});
  Components->horizontalHeader()->setStretchLastSection(true);
  Components->verticalHeader()->hide();
  Components->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(Components, 1);
  v->addLayout(OkCancelRow(this, ButtonOK, ButtonCancel));

  connect(ButtonAdd, &QPushButton::clicked, this, [this] { AddCommand(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteCommand(); });
  connect(ButtonLoad, &QPushButton::clicked, this, [this] { LoadCommand(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveCommand(); });
  connect(ButtonOK, &QPushButton::clicked, this, &TfrmComplexParams::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The signal passes the new row first and the remaining arguments are dropped; the row is -1
  // when no cell is current.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) { ShowComponents(row); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });

  for (const TComplexParam* c : main.Params().ComplexList()) {
    // Starts from a new composite because CopyProperty adds lines to those already there. Editing
    // the copy leaves the program's own parameter untouched.
    auto copy = std::make_unique<TComplexParam>();
    copy->CopyProperty(*c);
    FList.Add(std::move(copy));
  }
  FillGrid(0);
  resize(560, 440);
}

void TfrmComplexParams::FillGrid(int focus) {
  Grid->setRowCount(FList.Count());
  for (int32_t i = 0; i < FList.Count(); ++i) {
    const TComplexParam* p = FList.Items(i);
    Grid->setItem(i, 0, ReadOnly(Q(p->Name())));
    Grid->setItem(i, 1, ReadOnly(CharText(p->ReplaceChar())));
    Grid->setItem(i, 2, ReadOnly(CharText(p->AddChar())));
  }
  if (FList.Count() > 0) {
    // The clamp keeps a row selected after a deletion: with the last of three rows deleted, focus
    // 2 becomes row 1.
    Grid->setCurrentCell(std::clamp(focus, 0, FList.Count() - 1), 0);
    // Called directly because currentCellChanged stays silent when the current cell is the same as
    // before, as after editing a row in place.
    ShowComponents(Grid->currentRow());
  } else {
    ShowComponents(-1);
  }
}

// Shows the lines as they are stored: "Code=abc" shows "abc", although such a length counts as 0.
// A row outside the list just empties the table.
void TfrmComplexParams::ShowComponents(int row) {
  Components->setRowCount(0);
  if (row < 0 || row >= FList.Count()) return;
  for (const std::string& line : FList.Items(row)->ParamList()) {
    const size_t eq = line.find('=');
    const int r = Components->rowCount();
    Components->insertRow(r);
    Components->setItem(r, 0, ReadOnly(Q(eq == std::string::npos ? line : line.substr(0, eq))));
    Components->setItem(r, 1, ReadOnly(Q(eq == std::string::npos ? std::string() : line.substr(eq + 1))));
  }
}

void TfrmComplexParams::AddCommand() {
  std::unique_ptr<TComplexParam> created;
  if (OnEditParam) {
    if (!OnEditParam(nullptr, created)) return;
  } else {
    created = TfrmEditComplParam::EditNewParam(FMain, this);
  }
  // A null result means nothing was created, and the list stays as it is.
  if (!created) return;
  FList.Add(std::move(created));
  FillGrid(FList.Count() - 1);
}

// The editor works directly on the item in FList, so after a confirmed edit only the grid has to
// be refreshed.
void TfrmComplexParams::EditRow(int row) {
  if (row < 0 || row >= FList.Count()) return;
  std::unique_ptr<TComplexParam> unused;
  const bool ok = OnEditParam ? OnEditParam(FList.Items(row), unused)
                              : TfrmEditComplParam::EditParam(FMain, *FList.Items(row), this);
  if (ok) FillGrid(row);
}

void TfrmComplexParams::DeleteCommand() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= FList.Count()) return;
  TMessageRequest next;
  next.MessageCaption = "Вопрос";
  if (TDialogs::MessageDlg("Вы действительно хотите удалить составной параметр " + FList.Items(row)->Name() + "?",
                           mtError, {mbYes, mbNo}) != mrYes)
    return;
  FList.Delete(row);
  // The next parameter has moved up into this row and becomes the current one.
  FillGrid(row);
}

void TfrmComplexParams::LoadCommand() {
  const std::string file = AskTavloFile(AskFile, {false, ComplexFilter, "xml", {}}, this);
  // An empty name means that no file was chosen.
  if (file.empty()) return;
  try {
    FList.LoadFromFile(file);
  } catch (const std::exception& e) {
    TDialogs::ErrBox("Не удалось прочитать файл " + file + ": " + e.what());
    return;
  }
  FillGrid(0);
}

// Writes the working copy, including changes not yet confirmed with OK.
void TfrmComplexParams::SaveCommand() {
  const std::string file = AskTavloFile(AskFile, {true, ComplexFilter, "xml", {}}, this);
  if (file.empty()) return;
  try {
    FList.SaveToFile(file);
  } catch (const std::exception& e) {
    TDialogs::ErrBox("Не удалось сохранить файл " + file + ": " + e.what());
  }
}

void TfrmComplexParams::accept() {
  // The program's composites are replaced before the dialog closes, so they are up to date when
  // exec returns.
  ReplaceComplexParams(FMain, FList);
  QDialog::accept();
}

// Returns true after OK, when the main object already holds the new composites; after false it
// still has its old ones.
bool TfrmComplexParams::ShowComplexParams(TTavloMain& main, QWidget* parent) {
  TfrmComplexParams d(main, parent);
  return d.exec() == QDialog::Accepted;
}

} // namespace orv::tavlo
