#include "tavlo/forms/FormConstantParams.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/MessageDialogs.h"
#include "tavlo/TavloComplexParams.h"
#include "tavlo/TavloText.h"
#include "tavlo/forms/FormEditPostParam.h"
#include "tavlo/forms/TavloDialogButtons.h"

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr const char* ConstantsFilter = "Постоянные параметры|*.txt";

} // namespace

TfrmConstantParams::TfrmConstantParams(const std::vector<std::string>& lines, QWidget* parent) : QDialog(parent) {
  setObjectName("frmConstantParams");
  setWindowTitle("Постоянные параметры");
  auto* v = new QVBoxLayout(this);
  v->addLayout(CommandRow(this, {{&ButtonAdd, "Добавить параметр"},
                                 {&ButtonDelete, "Удалить параметр"},
                                 {&ButtonLoad, "Загрузить из файла"},
                                 {&ButtonSave, "Сохранить в файл"}}));
  List = new QTableWidget(0, 2, this);
  List->setObjectName("ListParams");
  List->setHorizontalHeaderLabels({"Название", "Значение"});
  List->horizontalHeader()->setStretchLastSection(true);
  List->verticalHeader()->hide();
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click opens the record; typing or F2 edits the cell in place.
  List->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  v->addWidget(List, 1);
  v->addLayout(OkCancelRow(this, ButtonOK, ButtonCancel));

  connect(ButtonAdd, &QPushButton::clicked, this, [this] { AddParamCommand(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteParamCommand(); });
  connect(ButtonLoad, &QPushButton::clicked, this, [this] { LoadCommand(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveCommand(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(List, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
  connect(List, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (!FFilling && column == 0) NameEdited(row);
  });
  SetLines(lines);
  resize(480, 360);
}

bool TfrmConstantParams::ShowConstantParams(std::vector<std::string>& lines, QWidget* parent) {
  TfrmConstantParams d(lines, parent);
  if (d.exec() != QDialog::Accepted) return false;
  lines = d.Lines();
  return true;
}

std::vector<std::string> TfrmConstantParams::Lines() const {
  std::vector<std::string> lines;
  for (int r = 0; r < List->rowCount(); ++r) {
    const QTableWidgetItem* name = List->item(r, 0);
    const QTableWidgetItem* value = List->item(r, 1);
    lines.push_back((name ? name->text().toStdString() : std::string()) + "=" +
                    (value ? value->text().toStdString() : std::string()));
  }
  return lines;
}

void TfrmConstantParams::SetRow(int row, const std::string& name, const std::string& value) {
  FFilling = true;
  auto* n = new QTableWidgetItem(Q(name));
  n->setData(Qt::UserRole, Q(name));
  List->setItem(row, 0, n);
  List->setItem(row, 1, new QTableWidgetItem(Q(value)));
  FFilling = false;
}

void TfrmConstantParams::SetLines(const std::vector<std::string>& lines) {
  FFilling = true;
  List->setRowCount(0);
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    const int row = List->rowCount();
    List->insertRow(row);
    SetRow(row, eq == std::string::npos ? line : line.substr(0, eq),
           eq == std::string::npos ? std::string() : line.substr(eq + 1));
  }
  FFilling = false;
  if (List->rowCount() > 0) List->setCurrentCell(0, 0);
}

int TfrmConstantParams::RowOf(const std::string& name, int except) const {
  for (int r = 0; r < List->rowCount(); ++r)
    if (r != except && List->item(r, 0) && SameLatinText(List->item(r, 0)->text().toStdString(), name)) return r;
  return -1;
}

void TfrmConstantParams::NameEdited(int row) {
  QTableWidgetItem* item = List->item(row, 0);
  if (!item) return;
  const std::string name = item->text().toStdString();
  if (RowOf(name, row) >= 0) {
    TMessageRequest next;
    next.MessageCaption = "Ошибка";
    TDialogs::ErrBox("Параметр с таким именем уже существует");
    FFilling = true;
    item->setText(item->data(Qt::UserRole).toString());
    FFilling = false;
    return;
  }
  item->setData(Qt::UserRole, item->text());
}

void TfrmConstantParams::AddParamCommand() {
  std::string name, value;
  const bool ok = OnEditParam ? OnEditParam(name, value, true) : TfrmEditPostParam::EditParam(name, value, true, this);
  if (!ok) return;
  if (RowOf(name) >= 0) {
    TMessageRequest next;
    next.MessageCaption = "Ошибка";
    TDialogs::ErrBox("Параметр с таким именем уже существует");
    return;
  }
  const int row = List->rowCount();
  List->insertRow(row);
  SetRow(row, name, value);
  List->setCurrentCell(row, 0);
}

void TfrmConstantParams::DeleteParamCommand() {
  const int row = List->currentRow();
  if (row < 0 || row >= List->rowCount()) return;
  const std::string name = List->item(row, 0) ? List->item(row, 0)->text().toStdString() : std::string();
  TMessageRequest next;
  next.MessageCaption = windowTitle().toStdString();
  if (TDialogs::MessageDlg("Вы действительно хотите удалить параметр " + name + "?", mtInformation, {mbYes, mbNo}) !=
      mrYes)
    return;
  List->removeRow(row);
}

void TfrmConstantParams::EditRow(int row) {
  if (row < 0 || row >= List->rowCount()) return;
  std::string name = List->item(row, 0) ? List->item(row, 0)->text().toStdString() : std::string();
  std::string value = List->item(row, 1) ? List->item(row, 1)->text().toStdString() : std::string();
  const bool ok =
      OnEditParam ? OnEditParam(name, value, false) : TfrmEditPostParam::EditParam(name, value, false, this);
  if (!ok) return;
  if (RowOf(name, row) >= 0) {
    TMessageRequest next;
    next.MessageCaption = "Ошибка";
    TDialogs::ErrBox("Параметр с таким именем уже существует");
    return;
  }
  SetRow(row, name, value);
}

void TfrmConstantParams::LoadCommand() {
  const std::string file = AskTavloFile(AskFile, {false, ConstantsFilter, "txt", {}}, this);
  if (file.empty()) return;
  try {
    SetLines(LoadConstantsFile(file));
  } catch (const std::exception& e) {
    TDialogs::ErrBox("Не удалось прочитать файл " + file + ": " + e.what());
  }
}

void TfrmConstantParams::SaveCommand() {
  const std::string file = AskTavloFile(AskFile, {true, ConstantsFilter, "txt", {}}, this);
  if (file.empty()) return;
  try {
    SaveConstantsFile(file, Lines());
  } catch (const std::exception& e) {
    TDialogs::ErrBox("Не удалось сохранить файл " + file + ": " + e.what());
  }
}

} // namespace orv::tavlo
